#pragma once

#include <QPointF>

#include <functional>

class QMimeData;
class ZTSprite;

// What a drag over a stage view means: files, music-library tracks, a colour or a model's surfaces.
// An image or movie dropped on a face of the selected object becomes that face's texture (unit 0 for an
// image, 1 for a movie); with Option it becomes the stage background wherever it lands; other files
// become new sprites. A colour colours the face under the cursor, or the background. While the drag moves,
// the face of the selected object under the cursor is tracked, so the drop uses the face last seen there.
// The stage view forwards its drag events and draws the highlight this object asks for.
class StageDropTarget
{
public:
    // The drop mode carried to the importer: Option (a copy-only drag) makes the background drop.
    static constexpr int kBackgroundDrop = -1;
    // Command (a generic-only drag): layered images split into layers.
    static constexpr int kLayersDrop = -2;
    // Faces of a model dragged out of the inspector's surfaces table (an archived index set).
    static constexpr const char* kSurfacesFormat = "ZTSurfaceDragPboardType";

    // The face of the sprite's object under a point of the view, -1 for none.
    using FacePick = std::function<int(ZTSprite& sprite, const QPointF& location)>;

    explicit StageDropTarget(FacePick facePick = {});
    void setFacePick(FacePick facePick) { mFacePick = std::move(facePick); }

    static int dropModeOf(Qt::KeyboardModifiers modifiers);

    // Whether the view takes the drag: not while an export runs or a modal window is up (`refused`).
    bool draggingEntered(bool refused);
    void draggingUpdated(const QPointF& location);
    void draggingExited();
    // Whether the data may be let go where the drag was last seen: a texture or colour over a face of a
    // locked selection would change nothing, and is refused.
    bool acceptsDrop(const QMimeData& data, int dropMode) const;
    bool prepareForDragOperation(bool refused);
    // Answers whether the drop was taken. Location: device pixels, y up.
    bool performDragOperation(const QMimeData& data, const QPointF& location, int dropMode,
                              bool shiftKeyDown);

    bool highlightView() const { return mHighlightView; }
    int importDraggedFileOntoSurface() const { return mImportDraggedFileOntoSurface; }

private:
    bool dropFiles(const QStringList& paths, const QPointF& location, int dropMode, bool shiftKeyDown);
    bool dropColor(const QMimeData& data, bool shiftKeyDown);
    bool importFiles(const QStringList& paths, const QPointF& location, int dropMode);
    bool ontoFace() const;
    bool ontoFaceOfLockedSelection() const;

    FacePick mFacePick;
    bool mHighlightView = false;
    int mImportDraggedFileOntoSurface = -1;
};
