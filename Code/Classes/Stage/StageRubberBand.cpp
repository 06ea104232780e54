#include "Stage/StageRubberBand.h"

#include "Animation/ZTSprites.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Stage/StageSpriteSelection.h"
#include "Stage/ZTDragRect.h"
#include "Stage/ZTGLView.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <GL/gl.h>

#include <array>

namespace {

// 256 records of one name each (name count, depth range, name).
constexpr int kSelectBufferWords = 1024;

// The first name of each record, in buffer order; records cut off by the buffer's end are dropped.
std::vector<GLuint> namesOfRecords(const GLuint* buffer, int records)
{
    std::vector<GLuint> names;
    int word = 0;
    for (int record = 0; record < records && word + 3 <= kSelectBufferWords; ++record) {
        const GLuint count = buffer[word];
        if (count > GLuint(kSelectBufferWords - word - 3))
            break;
        if (count > 0)
            names.push_back(buffer[word + 3]);
        word += 3 + int(count);
    }
    return names;
}

} // namespace

StageRubberBand::StageRubberBand(ZTGLView& view, const QPointF& location, bool shiftKeyDown)
    : QObject(&view), mView(view), mMarker(ZTDragRect::cropMarkerForView(view)), mShiftKeyDown(shiftKeyDown)
{
    gCropMarker = mMarker.get();
    mMarker->mouseDown(location);
    mMarker->SetZoomColors();
    view.installEventFilter(this);
}

StageRubberBand::~StageRubberBand()
{
    if (gCropMarker == mMarker.get())
        gCropMarker = nullptr;
}

void StageRubberBand::ZoomByArea(ZTGLView& view, const QPointF& location, bool shiftKeyDown)
{
    if (gCropMarker)
        return;
    new StageRubberBand(view, location, shiftKeyDown);
}

bool StageRubberBand::isRunning()
{
    return gCropMarker != nullptr;
}

QPointF StageRubberBand::locationOf(const QPointF& widgetPosition) const
{
    const qreal ratio = mView.devicePixelRatioF();
    return QPointF(widgetPosition.x() * ratio, mView.pixelHeight() - widgetPosition.y() * ratio);
}

bool StageRubberBand::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &mView || mFinished)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        mShiftKeyDown = mouse->modifiers().testFlag(Qt::ShiftModifier);
        // The view tracks the mouse: a move without the button follows a release it never saw, the pointer
        // taken meanwhile by a window that opened. The band ends there as the release would have ended it,
        // not at the next click, which would then select by this rectangle instead of what it hits.
        if (!mouse->buttons().testFlag(Qt::LeftButton)) {
            finish(true);
            return true;
        }
        mMarker->mouseDragged(locationOf(mouse->position()));
        mView.redrawSoon();
        return true;
    }
    // A view taken off the screen (the layout changed under the drag) sees no release: the band ends
    // choosing nothing.
    case QEvent::Hide:
        finish(false);
        return false;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        mShiftKeyDown = static_cast<QKeyEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier);
        return false;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        mShiftKeyDown = static_cast<QMouseEvent*>(event)->modifiers().testFlag(Qt::ShiftModifier);
        finish(true);
        return true;
    default:
        return false;
    }
}

void StageRubberBand::finish(bool select)
{
    mFinished = true;
    mView.removeEventFilter(this);
    if (select)
        SelectSpritesInRect(mView, mMarker->selectedRect(), mShiftKeyDown);
    mMarker->mouseUp();
    mView.redrawSoon();
    gCropMarker = nullptr;
    deleteLater();
}

std::vector<ZTSprite*> StageRubberBand::SpritesInRect(ZTGLView& view, const QRectF& rect)
{
    gPickSprites.clear();
    if (!view.SetSelfContextAndViewport())
        return {};
    std::array<GLuint, kSelectBufferWords> buffer{};
    glSelectBuffer(kSelectBufferWords, buffer.data());
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    gPickName = 0;
    gCropMarkerSelection = rect;
    view.DrawGLView();
    gCropMarkerSelection.reset();
    gPickName = -1;
    // A full buffer answers a negative count: taken as no record.
    const int records = glRenderMode(GL_RENDER);
    std::vector<ZTSprite*> inside;
    for (GLuint name : namesOfRecords(buffer.data(), records))
        if (name < gPickSprites.size())
            inside.push_back(gPickSprites[name]);
    gPickSprites.clear();
    return inside;
}

// The band selects as a click does, so sprites inside closed groups show their rows and the first row
// selected is the selected sprite.
void StageRubberBand::SelectSpritesInRect(ZTGLView& view, const QRectF& rect, bool shiftKeyDown)
{
    if (rect.width() <= 0 || rect.height() <= 0) {
        gPickSprites.clear();
        if (gSpritesObj)
            StageSpriteSelection(*gSpritesObj).SelectSprite(nullptr, false);
        return;
    }
    const std::vector<ZTSprite*> inside = SpritesInRect(view, rect);
    if (inside.empty() || !gSpritesObj)
        return;
    StageSpriteSelection selection(*gSpritesObj);
    if (!shiftKeyDown)
        selection.SelectSprite(nullptr, false);
    selection.SelectSprites(inside);
}
