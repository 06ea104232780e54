#pragma once

#include <QPointF>

#include <cstdint>
#include <functional>
#include <vector>

class ZTGLView;
class ZTSprite;

// One record of a sprite pick prepared for sorting: the sprite's pick name (its index in gPickSprites), the
// nearest window depth of what it drew in the pick region, and whether it draws with depth testing.
struct SelectionHit
{
    int name = -1;
    uint32_t depth = 0;
    bool depthOn = true;
};

// Finds what lies under a click with OpenGL's selection mode: the frame is drawn once more, without
// overlays, with a pick matrix 5 x 5 pixels around the click, while every sprite drawn carries a name (the
// sprite pick) or the faces of one object carry face x 1000 (the face pick). Main thread, with nothing
// else drawing between a pass and its evaluation.
class StagePicker
{
public:
    static constexpr int kSelectBufferSize = 512;
    // Loaded by every sprite drawn in a face pick, so that whatever another object draws in the pick
    // region is never counted as a face of the object asked about.
    static constexpr int kOutsideFaceName = 0x7FFFFFFF;
    static constexpr int kFaceNameStep = 1000;

    // Makes the drawing context current (false: no context yet), and draws the frame without overlays.
    using MakeCurrent = std::function<bool()>;
    using DrawPass = std::function<void()>;

    StagePicker(MakeCurrent makeCurrent, DrawPass draw);
    // Picks in a stage view (its context, its DrawGLView).
    static StagePicker forView(ZTGLView& view);

    // The sprite pick at a point in view coordinates: the index into gPickSprites of the chosen sprite, or
    // -1. With `secondObject` the second in hit order is taken when there are two or more. `sortedHits`,
    // when given, receives every usable hit in hit order. gPickSprites keeps the pass's sprites until the
    // caller empties it.
    int PickSprite(QPointF point, bool secondObject, std::vector<SelectionHit>* sortedHits = nullptr);
    // The face pick at a point: the name of the nearest face of the sprite's object (face index x 1000),
    // or -1 when the nearest thing drawn there is not one of its faces, or nothing is.
    int SelectSubObject(int kind, ZTSprite* sprite, QPointF point);

    // ---- Evaluation of a selection buffer (no OpenGL) ----

    // The hit order: with both objects depth-tested the nearer first; otherwise, and on equal depths, the
    // one drawn later (larger name) first.
    static bool CompareSelectionHits(const SelectionHit& a, const SelectionHit& b);
    // Sorts the usable records (names that index `pickSprites`) of a buffer of `hits` records and answers
    // the chosen name, or -1. A negative `hits` (the buffer overflowed) counts as no hit.
    static int SortSelectedBuffer(const uint32_t* buffer, int hits, bool selectionSecondObject,
                                  std::vector<SelectionHit>& clickedObjects,
                                  const std::vector<ZTSprite*>& pickSprites);
    // The name of the record with the smallest minimum depth (the earlier on ties), -1 for none.
    static int NearestRecordName(const uint32_t* buffer, int hits);

private:
    // Records in a buffer, each checked against the buffer's end: (first name, minimum depth).
    static std::vector<std::pair<uint32_t, uint32_t>> readRecords(const uint32_t* buffer, int hits);

    MakeCurrent mMakeCurrent;
    DrawPass mDraw;
};
