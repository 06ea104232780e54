#pragma once

#include "Platform/Geometry/RGBAColor.h"

#include <QWidget>

#include <map>

class OVSliderStaticLights;
class QCheckBox;
class QComboBox;
class QPushButton;
class StaticLightColorWell;
class StaticLightsTableModel;
class ZTStaticLights;
class ZTStaticLightsTableView;

// The static lights panel, shown in the inspector's static lights pane: the table of the lights above the
// selected light's switch, kind, position, target, spot, attenuations and colours, the global ambient
// colour, and the add, delete, save-as-default and restore-defaults buttons. A thin face over
// ZTStaticLights: every control forwards to the controller, each edit is one undo step, and the panel shows
// the controller's state again whenever it changes.
class ZTStaticLightsWindow : public QWidget
{
    Q_OBJECT

public:
    explicit ZTStaticLightsWindow(ZTStaticLights& lights, QWidget* parent = nullptr);
    ~ZTStaticLightsWindow() override;

    // Every stage view sends the static lights again in its own context before its next frame, and is
    // redrawn: the handler the program gives ZTStaticLights for its edits.
    static void RefreshStageViews();

    // The selected light in the controls; without one, the controls are disabled.
    void SetAllFields();
    void DisableAllFields();

    // The controls' actions, each one undo step.
    void ChooseOn(bool on);
    void ChooseKind(int kind);
    void ChooseColor(int tag, const RGBAColor& color);
    void ChooseColorGlobalAmbient(const RGBAColor& color);
    void AddStaticLight();
    void DeleteStaticLight();
    void ChooseSaveToDefault();
    void ChooseRestoreDefaultStaticLights(bool optionKeyDown);

    OVSliderStaticLights* slider(int tag) const { return mSliders.at(tag); }
    ZTStaticLightsTableView* table() const { return theList; }
    QCheckBox* onCheckBox() const { return onCheck; }
    QComboBox* kindPopUpButton() const { return kindPopUp; }
    StaticLightColorWell* colorWell(int tag) const;

private:
    QWidget* buildTablePane();
    QWidget* buildLightPane();
    OVSliderStaticLights* addSlider(int tag, const QString& title);
    void linkTriple(int firstTag);
    void reload();
    void showSelection();
    void tableViewSelectionDidChange();
    template <typename Edit> void asUndoStep(const QString& actionName, Edit edit);

    ZTStaticLights& mLights;
    StaticLightsTableModel* mTableModel;
    ZTStaticLightsTableView* theList = nullptr;
    QCheckBox* onCheck = nullptr;
    QComboBox* kindPopUp = nullptr;
    std::map<int, OVSliderStaticLights*> mSliders;
    StaticLightColorWell* colorAmbient = nullptr;
    StaticLightColorWell* colorDiffuse = nullptr;
    StaticLightColorWell* colorSpecular = nullptr;
    StaticLightColorWell* colorGlobalAmbient = nullptr;
    bool mShowingSelection = false;
};
