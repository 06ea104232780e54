#pragma once

#include "Inspector/TextureWellHost.h"
#include "Platform/Geometry/RGBAColor.h"

#include <QWidget>

#include <functional>
#include <vector>

class OVTextureRowController;
class OVTextureTableView;
class QTimer;
class ValueControlOwner;
class ZTGLObject;
class ZTSprite;

// The surfaces pane: the faces of the selected sprite's object in the surfaces table, one row each. It
// keeps the rows in step with the selection, the selected rows that other commands act on, and hosts the
// rows' wells; a double click on a row or a well opens the Texture Options window on that face.
class SurfacesPane : public QWidget, public TextureWellHost
{
    Q_OBJECT

public:
    struct Hooks
    {
        // A change of the faces made here: every window showing them follows.
        std::function<void()> surfacesChanged;
        // The Texture Options window on a face and unit.
        std::function<void(int face, int unit)> openTextureOptions;
    };

    explicit SurfacesPane(ValueControlOwner& owner, QWidget* parent = nullptr);
    ~SurfacesPane() override;

    void setHooks(Hooks hooks) { mHooks = std::move(hooks); }
    OVTextureTableView* surfacesList() const { return mTable; }
    int rowCount() const { return int(mRows.size()); }
    OVTextureRowController* rowController(int face) const;

    // Follows the selection: the rows are made again for another object or face count, else filled
    // again; another sprite (or none) clears the row selection.
    void showSelection();
    std::vector<int> selectedRows() const;
    void selectRows(int first, int count);
    // A face picked on the stage: its row alone, or with Shift toggled in the selection; the first
    // selected row is scrolled into view.
    void SelectSurfaceRow(int face, bool shift);
    // The face's well of a unit (0 image, 1 movie) takes the keyboard focus in its window; without such a
    // well no widget of that window keeps it.
    void focusWell(int face, int unit);
    void SetSurfaceRowValue(int face, int tag, float value);

    // ---- The wells' host ----
    bool wellTakesEdits(const OVSurfaceTextureImageView& well) const override;
    void applyTextureSlot(OVSurfaceTextureImageView& well, const Dict& textureDict, Arrival arrival) override;
    void applyMediaFile(OVSurfaceTextureImageView& well, const QString& storedPath, bool movie,
                        Arrival arrival) override;
    void deleteTexture(OVSurfaceTextureImageView& well) override;
    void wellFocused(OVSurfaceTextureImageView& well) override;
    void wellDoubleClicked(OVSurfaceTextureImageView& well) override;

private:
    void rebuildRows(const ZTGLObject* object);
    void fillRows();
    void showThumbnails();
    void selectionChanged();
    void chooseMapOn(int face);
    void chooseColor(int face, const RGBAColor& color);
    void changed();

    ValueControlOwner& mOwner;
    Hooks mHooks;
    OVTextureTableView* mTable;
    std::vector<OVTextureRowController*> mRows;
    const ZTGLObject* mShownObject = nullptr;
    ZTSprite* mLastSelectedSprite = nullptr;
    QTimer* mThumbnailRetry;
    int mRetries = 0;
};
