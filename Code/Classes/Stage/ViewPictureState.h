#pragma once

#include "Objects/CameraRecord.h"

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QOpenGLContext;
class ZTGLObject;
class ZTSprite;
class ZTDragRect;

// What a stage view's picture was drawn from: a frame is current while all of it is as it was. It holds the
// counts that move with any change the view cannot see in its own state (a frame drawn by any view into any
// context, which brings the objects' values to that frame's time; an edit, undo or redo; a redraw asked for
// or announced by an event), and the state of the view and the program that its frame and overlays show.
struct ViewPictureState
{
    const QOpenGLContext* context = nullptr;
    QSize pixels;
    int samples = 0;
    int playBackTime = 0;
    int pendingPlayBackTime = 0;
    bool playing = false;
    std::uint64_t framesDrawn = 0;
    std::uint64_t edits = 0;
    std::uint64_t redrawRequests = 0;

    std::array<CameraRecord, 9> cameras;
    int currentCamera = 0;
    bool gridShown = false;
    unsigned polygonMode = 0;
    bool tvSafeArea = false;
    bool externalArea = false;
    bool highlighted = false;
    bool frozen = false;
    bool lightsStale = false;
    bool working = false;

    std::array<float, 4> backColor{};
    bool antialias = false;
    bool showCameraIcon = false;
    bool fullScreen = false;
    bool fourViews = false;
    int selector = 0;
    QPointF mouseLocation;
    std::array<float, 3> stageMousePoint{};
    const ZTDragRect* cropMarker = nullptr;
    std::optional<QRectF> cropMarkerSelection;
    bool selectedSpriteOnly = false;
    bool exporting = false;
    bool allowInteractivity = false;
    std::array<bool, 4> pointsShown{};
    float wireframeLineWidth = 0;
    float fadeFactor = 0;
    unsigned globalPolygonMode = 0;
    QSizeF documentStageSize;
    // Script input that the next frame takes (a key, a click): drawing consumes it.
    bool scriptInputPending = false;
    const ZTSprite* selectedSprite = nullptr;
    std::vector<ZTSprite*> selectedSprites;
    std::vector<ZTGLObject*> selectedCasts;

    bool operator==(const ViewPictureState&) const = default;
};
