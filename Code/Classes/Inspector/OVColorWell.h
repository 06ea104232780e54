#pragma once

#include "Inspector/OVColorWellComponent.h"
#include "Stage/StaticLightColorWell.h"

#include <array>
#include <memory>

class QToolButton;

// A colour well of the inspector. The light colour wells (tags 34 ambient, 38 diffuse, 42 specular) stand
// for four animatable parameters each, their red, green, blue and alpha in percent, and expose them as
// components tagged tag to tag + 3; any other well (the camera's border colour) is a plain colour. A well
// may carry a key-frame button, shared by its components.
class OVColorWell : public StaticLightColorWell
{
    Q_OBJECT

public:
    OVColorWell(int tag, bool keyFrameButton, QWidget* parent = nullptr);
    ~OVColorWell() override;

    static bool hasComponents(int tag);
    // Red to alpha; empty for a well without components.
    const std::vector<OVColorWellComponent*>& GetColorComponents() const { return mComponentList; }
    OVColorWellComponent* component(int tag) const;
    // The colour becomes the components' percentages × 0.01.
    void RefreshColorWell();

    QToolButton* keyFrameButton() const { return mKeyFrame; }
    // The well with its key-frame button beside it, for a pane's layout.
    QWidget* row() const { return mRow; }
    void setWellEnabled(bool enabled);
    void SetKeyFrameButtonState(bool on);
    bool gKeyFrameState() const { return mKeyFrameState; }

Q_SIGNALS:
    void keyFrameClicked(int tag, Qt::KeyboardModifiers modifiers);

private:
    std::array<std::unique_ptr<OVColorWellComponent>, 4> mComponents;
    std::vector<OVColorWellComponent*> mComponentList;
    QWidget* mRow;
    QToolButton* mKeyFrame = nullptr;
    bool mKeyFrameState = false;
};
