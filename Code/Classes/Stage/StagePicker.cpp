/*
 * Runs OpenGL selection passes and turns their hit records into a sprite index or a face name.
 * Both picks make the context current, enter selection mode, draw the frame once and return to
 * render mode, which yields the record count. The sprite pick then sorts its hits, while the face
 * pick takes the nearest record. Point and pick names travel to the drawing code through globals,
 * so passes must not overlap.
 */
#include "Stage/StagePicker.h"

#include "Animation/ZTSprite.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/ZTGLObject.h"
#include "Stage/ZTGLView.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

// Selection mode for the lifetime of the pass: the buffer is handed over, a single name is pushed, and
// the record count is taken back however the pass ends.
class SelectionPass
{
public:
    SelectionPass(GLuint* buffer, GLuint firstName)
    {
        // OpenGL needs the buffer before selection mode is entered. The name stack is only changed
        // in that mode, and a name must be pushed before drawing code can replace it with
        // glLoadName.
        glSelectBuffer(StagePicker::kSelectBufferSize, buffer);
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(firstName);
    }
    int finish() { return glRenderMode(GL_RENDER); }
};

} // namespace

StagePicker::StagePicker(MakeCurrent makeCurrent, DrawPass draw)
    : mMakeCurrent(std::move(makeCurrent)), mDraw(std::move(draw))
{
}

StagePicker StagePicker::forView(ZTGLView& view)
{
    return StagePicker([&view] { return view.SetSelfContextAndViewport(); }, [&view] { view.DrawGLView(); });
}

int StagePicker::PickSprite(QPointF point, bool secondObject, std::vector<SelectionHit>* sortedHits)
{
    // Cleared before the context check, so a failed pick leaves no sprites from an earlier pass.
    gPickSprites.clear();
    if (!mMakeCurrent())
        return -1;
    gPickPoint = point;
    GLuint buffer[kSelectBufferSize] = {};
    SelectionPass pass(buffer, 0);
    gPickName = 0;
    mDraw();
    gPickName = -1;
    const int hits = pass.finish();
    std::vector<SelectionHit> clicked;
    const int chosen = SortSelectedBuffer(buffer, hits, secondObject, clicked, gPickSprites);
    if (sortedHits)
        *sortedHits = std::move(clicked);
    return chosen;
}

int StagePicker::SelectSubObject(int kind, ZTSprite* sprite, QPointF point)
{
    ZTGLObject* object = sprite ? sprite->gCastOfSprite() : nullptr;
    if (!object || !mMakeCurrent())
        return -1;
    gPickPoint = point;
    GLuint buffer[kSelectBufferSize] = {};
    // Starting with the outside name makes anything drawn before a name is loaded count as not a
    // face.
    SelectionPass pass(buffer, GLuint(kOutsideFaceName));
    gSubObjectPickName = kOutsideFaceName;
    object->DetectSubObjects(kind);
    mDraw();
    object->DetectSubObjects(0);
    gSubObjectPickName = -1;
    const int name = NearestRecordName(buffer, pass.finish());
    return name == kOutsideFaceName ? -1 : name;
}

bool StagePicker::CompareSelectionHits(const SelectionHit& a, const SelectionHit& b)
{
    if (a.depthOn && b.depthOn && a.depth != b.depth)
        return a.depth < b.depth;
    // With names 3 and 5, where only 5 is depth-tested, 5 comes first whatever the depths.
    return a.name > b.name;
}

std::vector<std::pair<uint32_t, uint32_t>> StagePicker::readRecords(const uint32_t* buffer, int hits)
{
    std::vector<std::pair<uint32_t, uint32_t>> records;
    int at = 0;
    for (int record = 0; record < hits; ++record) {
        // A record is a name count, the minimum and maximum depth, then the names. At offset 508
        // the three header values fit and leave room for 512 - 508 - 3 = 1 name; a larger count
        // ends the reading. This check comes first so that the subtraction below cannot go
        // negative.
        if (at + 3 > kSelectBufferSize)
            break;
        const uint32_t names = buffer[at];
        if (names > uint32_t(kSelectBufferSize - at - 3))
            break;
        // A record without names is skipped, but its three values are still stepped over.
        if (names > 0)
            records.emplace_back(buffer[at + 3], buffer[at + 1]);
        at += 3 + int(names);
    }
    return records;
}

int StagePicker::SortSelectedBuffer(const uint32_t* buffer, int hits, bool selectionSecondObject,
                                    std::vector<SelectionHit>& clickedObjects,
                                    const std::vector<ZTSprite*>& pickSprites)
{
    const auto count = uint32_t(pickSprites.size());
    if (count == 0)
        return -1;
    for (const auto& [name, depth] : readRecords(buffer, hits)) {
        if (name >= count)
            continue;
        // A sprite without an object is treated as depth-tested.
        const ZTGLObject* object = pickSprites[name] ? pickSprites[name]->gCastOfSprite() : nullptr;
        clickedObjects.push_back(SelectionHit{int(name), depth, object ? object->GetDepth() : true});
    }
    if (clickedObjects.empty())
        return -1;
    std::stable_sort(clickedObjects.begin(), clickedObjects.end(), CompareSelectionHits);
    const size_t chosen = selectionSecondObject && clickedObjects.size() >= 2 ? 1 : 0;
    return clickedObjects[chosen].name;
}

int StagePicker::NearestRecordName(const uint32_t* buffer, int hits)
{
    const auto records = readRecords(buffer, hits);
    if (records.empty())
        return -1;
    const auto nearest = std::min_element(records.begin(), records.end(),
                                          [](const auto& a, const auto& b) { return a.second < b.second; });
    // Larger names would not fit an int. The outside name itself passes and is turned into -1 by
    // SelectSubObject.
    return nearest->first > uint32_t(kOutsideFaceName) ? -1 : int(nearest->first);
}
