/*
 * Checks that ungrouping a folder leaves its row as it was inside: same place, light, visible
 * frames, fade and volume. A test builds a document from dictionaries, measures or saves the row,
 * selects the folder, runs ChooseUngroupSprites and compares. Places are measured by sending the
 * transformations of folder and row through an OpenGL context and reading the result back, so
 * afterwards the row alone must yield what the chain gave. The measuring helpers start from an
 * identity matrix and need the context made current in SetUp.
 */
#include "Animation/SpriteCommands.h"
#include "Animation/UngroupPlacement.h"
#include "DocumentTreeFixture.h"
#include "GLTestContext.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/OpenGLLightAllocator.h"
#include "Objects/ZTGLGroup.h"
#include "Objects/ZTGLLight.h"

#include <gtest/gtest.h>

#include <QMatrix4x4>
#include <QVector3D>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <map>
#include <optional>

using namespace SpriteFixtures;

namespace {

using AxisValues = std::map<int, Value>;

// Makes a curve of values (y) over frames (x) with flat handles 10 frames long. For {0, -20} and
// {40, 30} the control points are {10, -20} and {30, 30}, so the curve eases in and out at its
// keys. Keys should lie at least 20 frames apart to keep the handles from crossing.
BezierPath smoothCurve(std::initializer_list<QPointF> keys)
{
    BezierPath curve = KeyFrameCurve::DefaultBezierPath();
    QPointF previous;
    for (const QPointF& key : keys) {
        if (curve.isEmpty())
            curve.appendMoveTo(key);
        else
            curve.appendCurveTo(previous + QPointF(10, 0), key - QPointF(10, 0), key);
        previous = key;
    }
    return curve;
}

// Constant general axes of an object in the middle of the stage, then the case's own values.
Dict timeDict(const AxisValues& values)
{
    // These values leave a folder neutral: sizes of 100 are full scale, 15 is a fade of 100
    // percent and 16 a volume of 255, its full amount. Axes 0 and 1 are X and Y, and 5 turns about
    // Z.
    std::map<int, Value> all{{0, 0.0},   {1, 0.0},   {2, 0.0},   {3, 0.0},    {4, 0.0},   {5, 0.0},
                             {6, 100.0}, {7, 100.0}, {8, 100.0}, {9, 0.0},    {10, 0.0},  {11, 0.0},
                             {12, 50.0}, {13, 50.0}, {14, 50.0}, {15, 100.0}, {16, 255.0}};
    for (const auto& [axis, value] : values)
        all[axis] = value;
    Dict dict;
    for (const auto& [axis, value] : all)
        dict.set(AnimatableParameterTable::TimeKeyFromIndex(axis), value);
    return dict;
}

struct Span
{
    int start = 0;
    int duration = 100;
};

// A flat object draws at a depth of 1 whatever its Z size; a cube has depth.
Dict rectangle(const AxisValues& values, Span span = {})
{
    return spriteItem("Card", kCastKindRectangle,
                      spriteDict("ZTGLImage", span.start, span.duration, timeDict(values)));
}

Dict cube(const AxisValues& values)
{
    return spriteItem("Card", kCastKindCube, spriteDict("ZTGLCube", 0, 100, timeDict(values)));
}

Dict light(int kind, const AxisValues& values)
{
    Dict sprite = spriteDict("ZTGLLight", 0, 100, timeDict(values));
    // The kind goes into the cast's dictionary, since spot, point and directional lights share one
    // class.
    sprite.set("castDict", Dict{{"className", "ZTGLLight"}, {"kind", kind}});
    return spriteItem("Card", kCastKindLight, sprite);
}

Dict folderOf(const AxisValues& values, Dict child, Span span = {})
{
    return groupItem("Folder", groupSpriteDict(span.start, span.duration, timeDict(values)),
                     {std::move(child)});
}

class UngroupPlacementGLTest : public DocumentTreeFixture
{
protected:
    void SetUp() override
    {
        DocumentTreeFixture::SetUp();
        ASSERT_TRUE(gl.isValid()) << gl.errorString().toStdString();
        gl.makeCurrent();
        commands = std::make_unique<SpriteCommands>(*tree);
    }

    // Where the drawing puts the object's corners at a frame, each sprite of the chain placing its object
    // inside the one before. A flat object has its corners at depth 0.
    static std::vector<QVector3D> drawnCorners(std::initializer_list<ZTSprite*> chain, int frame, bool flat)
    {
        gPlayBackTime = frame;
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // The chain runs from the outermost sprite inwards: each ApplyTransformation works on the
        // matrix left by the sprite before.
        for (ZTSprite* sprite : chain) {
            ZTGLObject* object = sprite->gCastOfSprite();
            object->SetCanDraw(true);
            sprite->ResetSpriteTime();
            // Parameter values count from the sprite's own start, so document frame 13 is index 3
            // in a sprite starting at 10.
            object->CalculatePositionAtSpriteTime(&sprite->mParametersCode(), frame - sprite->startFrame());
            object->ApplyTransformation();
        }
        std::array<double, 16> m;
        glGetDoublev(GL_MODELVIEW_MATRIX, m.data());
        // OpenGL returns the matrix column by column, while this constructor takes it row by row,
        // so the indexes step by four; the translation in m[12] to m[14] lands in the last column.
        const QMatrix4x4 modelView(m[0], m[4], m[8], m[12], m[1], m[5], m[9], m[13], m[2], m[6], m[10], m[14],
                                   m[3], m[7], m[11], m[15]);
        // The unit shape reaches from -1 to 1, giving four corners when flat and eight with depth.
        // Their order is fixed, so an index names the same corner before and after.
        std::vector<QVector3D> corners;
        for (float z : flat ? std::vector<float>{0} : std::vector<float>{-1, 1})
            for (float y : {-1, 1})
                for (float x : {-1, 1})
                    corners.push_back(modelView.map(QVector3D(x, y, z)));
        return corners;
    }

    // Ungroups the folder at the root's row `at` and checks that its row is drawn where it was.
    void expectUngroupKeepsTheRowInPlace(const char* name, bool flat, int at = 0)
    {
        SCOPED_TRACE(name);
        // Frames 13 and 77 fall between the cases' keys, where a curve that is right at its keys
        // alone would show its error.
        const std::vector<int> frames{0, 13, 50, 77, 100};
        std::vector<std::vector<QVector3D>> before;
        for (int frame : frames)
            before.push_back(drawnCorners({sprite({at}), sprite({at, 0})}, frame, flat));
        tree->selection().SelectNodes({node({at})});
        ASSERT_EQ(commands->ChooseUngroupSprites(), 1);
        endEvent();
        ASSERT_EQ(node({at})->name(), "Card");
        for (size_t f = 0; f < frames.size(); ++f) {
            const std::vector<QVector3D> after = drawnCorners({sprite({at})}, frames[f], flat);
            // The tolerance grows with distance: a corner 150 units out may be off by 0.3, one
            // within a unit of the origin by 0.002.
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_LT((after[i] - before[f][i]).length(), 2e-3f * std::max(1.0f, before[f][i].length()))
                    << "frame " << frames[f] << ", corner " << i;
        }
    }

    // The light's position and spot direction as OpenGL keeps them (in eye space), placed inside the
    // chain's sprites; directions are normalised.
    static std::array<QVector3D, 2> sentLight(std::initializer_list<ZTSprite*> chain, int frame)
    {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        auto* light = dynamic_cast<ZTGLLight*>(std::data(chain)[chain.size() - 1]->gCastOfSprite());
        for (ZTSprite* sprite : chain) {
            ZTGLObject* object = sprite->gCastOfSprite();
            object->SetCanDraw(true);
            sprite->ResetSpriteTime();
            if (object == light) {
                // OpenGL applies the modelview matrix to a light's position and spot direction at
                // the moment they are set, so the folder's transformation must already be on the
                // matrix here. That is why the light has to come last in the chain.
                light->StartMedia(0);
                light->PlaceObjectWithSpriteCodeAndTime(&sprite->mParametersCode(),
                                                        frame - sprite->startFrame());
            } else {
                object->CalculatePositionAtSpriteTime(&sprite->mParametersCode(),
                                                      frame - sprite->startFrame());
                object->ApplyTransformation();
            }
        }
        const GLenum number = GL_LIGHT0 + light->lightNumber().value_or(0);
        float position[4];
        float direction[3];
        glGetLightfv(number, GL_POSITION, position);
        glGetLightfv(number, GL_SPOT_DIRECTION, direction);
        QVector3D where(position[0], position[1], position[2]);
        // A w of 0 marks a directional light, whose position is just a direction, so its length is
        // dropped. Otherwise dividing by w gives the point.
        if (position[3] == 0.0f)
            where.normalize();
        else
            where /= position[3];
        return {where, QVector3D(direction[0], direction[1], direction[2]).normalized()};
    }

    GLTestContext gl;
    std::unique_ptr<SpriteCommands> commands;
};

TEST_F(UngroupPlacementGLTest, RowsStayWhereTheyWereDrawn)
{
    // cubicX and cubicZ have keys at the same frames and laterY at others, so the cases cover
    // curves whose keys line up and curves whose keys do not.
    const Value cubicX = smoothCurve({{0, -20}, {40, 30}, {100, 5}}).toValue();
    const Value cubicZ = smoothCurve({{0, 8}, {40, -12}, {100, 40}}).toValue();
    const Value laterY = curveThrough({{10, 0}, {80, 25}}).toValue();
    const Value turning = curveThrough({{0, 0}, {100, 270}}).toValue();
    struct Case
    {
        const char* name;
        AxisValues folder;
        AxisValues row;
        bool flat = true;
        // A sprite before the folder that the folder follows, with the look-ahead of the link.
        std::optional<AxisValues> leader = std::nullopt;
        int lookAhead = -1;
    };
    // Where a folder's sizes differ in amount, the row is unturned or turns about an axis that
    // mixes two equal sizes, such as an X size of 80 with a turn about X. An uneven size across a
    // turn would shear the row, and position, turn and size values cannot express that.
    const Case cases[] = {
        {"turned, moved and evenly sized folder, off-centre",
         {{0, 10.0},
          {1, -5.0},
          {2, 3.0},
          {3, 30.0},
          {4, 45.0},
          {5, 60.0},
          {6, 150.0},
          {7, 150.0},
          {8, 150.0},
          {9, 2.0},
          {10, 1.0},
          {12, 40.0},
          {13, 60.0}},
         {{0, 4.0},
          {1, 2.0},
          {2, -1.0},
          {3, 10.0},
          {4, 20.0},
          {5, 30.0},
          {6, 24.0},
          {7, 12.0},
          {8, 6.0},
          {9, 1.0},
          {12, 20.0}}},
        {"unevenly sized turned folder around an unturned row",
         {{5, 90.0}, {6, 200.0}, {7, 50.0}, {0, 7.0}},
         {{0, 3.0}, {1, 4.0}, {6, 10.0}, {7, 20.0}, {8, 30.0}}},
        {"mirrored folder around a turned row", {{6, -100.0}, {4, 25.0}}, {{0, 3.0}, {3, 40.0}, {5, -70.0}}},
        {"cube in a turned, deep and mirrored folder",
         {{3, 30.0}, {4, 45.0}, {8, -250.0}, {14, 70.0}},
         {{0, 3.0}, {5, 40.0}, {6, 30.0}, {7, 20.0}, {8, 30.0}, {14, 10.0}},
         false},
        {"row moving along keys at the same frames",
         {{4, 90.0}, {0, 5.0}, {6, 50.0}, {7, 50.0}, {8, 50.0}},
         {{0, cubicX}, {2, cubicZ}}},
        {"row moving along keys at other frames", {{5, 35.0}}, {{0, cubicX}, {1, laterY}}},
        {"row turning under a turned folder", {{3, 20.0}, {4, -30.0}}, {{4, turning}, {0, 6.0}}},
        {"moving and turning folder", {{0, cubicX}, {5, turning}, {6, 80.0}}, {{1, laterY}, {3, 15.0}}},
        {"turned folder following a moving sprite",
         {{5, 30.0}, {6, 150.0}},
         {{0, 4.0}, {3, 20.0}},
         true,
         AxisValues{{0, cubicX}, {1, laterY}}},
        {"folder following a moving, turning sprite and turning with it",
         {{0, 6.0}, {4, 20.0}},
         {{1, 3.0}, {5, 10.0}},
         true,
         AxisValues{{0, cubicX}, {5, turning}},
         0},
    };
    for (const Case& c : cases) {
        const Dict folder = folderOf(c.folder, c.flat ? rectangle(c.row) : cube(c.row));
        if (!c.leader) {
            load({folder});
            expectUngroupKeepsTheRowInPlace(c.name, c.flat);
            continue;
        }
        Dict leader = rectangle(*c.leader);
        leader.set("name", "Leader");
        load({leader, folder});
        sprite({0})->gCastOfSprite()->SetCanDraw(true);
        ZTGLObject* follower = sprite({1})->gCastOfSprite();
        // The link joins live sprites, so it is made after load(). The leader is not in the
        // measured chain: its motion reaches the folder through the link.
        ASSERT_TRUE(follower->LinkPositionsToSprite(sprite({0})));
        follower->SetLookAhead(c.lookAhead);
        expectUngroupKeepsTheRowInPlace(c.name, c.flat, 1);
        // The row has to take over the folder's link and follow the leader itself.
        EXPECT_EQ(sprite({1})->gCastOfSprite()->linkedSprite(), sprite({0})) << c.name;
    }
}

TEST_F(UngroupPlacementGLTest, CurvesWithKeysAtTheSameFramesKeepTheirKeys)
{
    const BezierPath x = smoothCurve({{0, -20}, {40, 30}, {100, 5}});
    load({folderOf({{5, 90.0}, {1, 12.0}}, rectangle({{0, x.toValue()}}))});
    tree->selection().SelectNodes({node({0})});
    commands->ChooseUngroupSprites();
    // Turned a quarter about Z, the row's X becomes its Y, with the folder's own offset.
    const BezierPath* y = sprite({0})->axisEntry(1).curve();
    ASSERT_NE(y, nullptr);
    ASSERT_EQ(y->elementCount(), x.elementCount());
    for (int e = 0; e < x.elementCount(); ++e)
        for (int k = 0; k < x.elementAt(e).associatedPointCount(); ++k) {
            // Frames must match while values gain the folder's Y offset of 12: the key {40, 30}
            // becomes {40, 42}, and its handles move up with it.
            EXPECT_DOUBLE_EQ(y->elementAt(e).points[size_t(k)].x(), x.elementAt(e).points[size_t(k)].x());
            EXPECT_NEAR(y->elementAt(e).points[size_t(k)].y(), x.elementAt(e).points[size_t(k)].y() + 12.0,
                        1e-9);
        }
    EXPECT_TRUE(sprite({0})->axisEntry(0).isConstant());
    EXPECT_NEAR(sprite({0})->axisEntry(5).constant(), 90.0, 1e-4);
}

TEST_F(UngroupPlacementGLTest, LightsShineFromAndTowardsWhereTheyDid)
{
    OpenGLLightAllocator::shared().SetStaticLightCount(0);
    const Value sourceX = smoothCurve({{0, -20}, {40, 30}, {100, 5}}).toValue();
    const Value sourceY = curveThrough({{10, 0}, {80, 25}}).toValue();
    const Value turning = curveThrough({{0, 0}, {100, 270}}).toValue();
    struct Case
    {
        const char* name;
        AxisValues folder;
        int kind;
        AxisValues light;
    };
    // Axes 25 to 27 are the point a light shines from and 28 to 30 the one it shines towards. As
    // points they can absorb an uneven folder size that a turned shape could not.
    const Case cases[] = {
        {"spot in a turned, moved, unevenly sized folder",
         {{0, 10.0}, {2, -40.0}, {3, 30.0}, {5, 60.0}, {6, 200.0}, {7, 50.0}, {9, 3.0}, {12, 30.0}},
         ZTGLLight::kSpot,
         {{25, 5.0}, {26, 10.0}, {27, 30.0}, {28, -4.0}, {29, 0.0}, {30, 2.0}}},
        {"moving point light in a turned folder",
         {{4, 90.0}, {1, 7.0}},
         ZTGLLight::kPoint,
         {{25, sourceX}, {26, sourceY}, {27, 12.0}}},
        {"directional light in a turning folder",
         {{5, turning}, {0, 20.0}},
         ZTGLLight::kDirectional,
         {{25, 0.0}, {26, 40.0}, {27, 10.0}, {28, 3.0}, {29, 0.0}, {30, 0.0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load({folderOf(c.folder, light(c.kind, c.light))});
        const std::vector<int> frames{0, 13, 50, 77, 100};
        std::vector<std::array<QVector3D, 2>> before;
        for (int frame : frames)
            before.push_back(sentLight({sprite({0}), sprite({0, 0})}, frame));
        tree->selection().SelectNodes({node({0})});
        ASSERT_EQ(commands->ChooseUngroupSprites(), 1);
        for (size_t f = 0; f < frames.size(); ++f) {
            const std::array<QVector3D, 2> after = sentLight({sprite({0})}, frames[f]);
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_LT((after[i] - before[f][i]).length(), 2e-3f * std::max(1.0f, before[f][i].length()))
                    << "frame " << frames[f] << (i == 0 ? ", position" : ", spot direction");
        }
    }
}

TEST_F(UngroupPlacementGLTest, RowsShowOnlyWhenTheirFolderShowed)
{
    // The curve rises by 30 over the first 60 frames and by 70 over the last 40, so a row whose
    // curve was shifted or stretched by trimming would give other values.
    const Value risingX = curveThrough({{0, 0}, {60, 30}, {100, 100}}).toValue();
    struct Case
    {
        const char* name;
        Span folder;
        bool folderOn;
        Span row;
        Span shown;
        bool on;
    };
    // The row keeps the frames it shares with its folder. A folder at 20 to 60 and a row at 50 to
    // 100 leave 50 to 60, a span of {50, 10}. With no shared frame, as for a row at 70 to 90, the
    // row keeps its span and is switched off.
    const Case cases[] = {
        {"longer row", {20, 40}, true, {0, 100}, {20, 40}, true},
        {"row inside", {20, 40}, true, {30, 10}, {30, 10}, true},
        {"row ending later", {20, 40}, true, {50, 50}, {50, 10}, true},
        {"row after the folder", {20, 40}, true, {70, 20}, {70, 20}, false},
        {"folder switched off", {0, 100}, false, {0, 100}, {0, 100}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dict folder = folderOf({}, rectangle({{0, risingX}}, c.row), c.folder);
        folder.set("onOff", c.folderOn);
        load({folder});
        // Values are keyed by document frame because trimming moves the sprite's start: frame 30
        // is index 30 in a row starting at 0, and index 10 once it starts at 20. The end frame is
        // included, as the sprite holds a value there too.
        std::map<int, float> xAt;
        for (int frame = c.shown.start; frame <= c.shown.start + c.shown.duration; ++frame)
            xAt[frame] = sprite({0, 0})->mParametersCode()[0][size_t(frame - c.row.start)];
        tree->selection().SelectNodes({node({0})});
        ASSERT_EQ(commands->ChooseUngroupSprites(), 1);
        endEvent();
        EXPECT_EQ(sprite({0})->startFrame(), c.shown.start);
        EXPECT_EQ(sprite({0})->durationFrames(), c.shown.duration);
        EXPECT_EQ(node({0})->onOff(), c.on);
        for (const auto& [frame, x] : xAt)
            EXPECT_FLOAT_EQ(sprite({0})->mParametersCode()[0][size_t(frame - c.shown.start)], x)
                << "frame " << frame;
    }
}

TEST_F(UngroupPlacementGLTest, FadeAndVolumeTakeTheFoldersShare)
{
    const BezierPath fadeOut = curveThrough({{0, 100}, {100, 0}});
    load({folderOf({{15, 50.0}, {16, 51.0}}, rectangle({{15, fadeOut.toValue()}, {16, 200.0}}))});
    tree->selection().SelectNodes({node({0})});
    commands->ChooseUngroupSprites();
    // Fade is a share of 100 and volume a share of 255: half of 100 to 0 is 50 to 0, and 200 * 51
    // / 255 is 40.
    EXPECT_EQ(*sprite({0})->axisEntry(15).curve(), curveThrough({{0, 50}, {100, 0}}));
    EXPECT_FLOAT_EQ(sprite({0})->axisEntry(16).constant(), 40.0f);
}

TEST_F(UngroupPlacementGLTest, UndoBringsTheRowsOwnValuesBackAndAPlainFolderChangesNothing)
{
    const Dict row = rectangle({{0, smoothCurve({{0, 1}, {50, 9}}).toValue()}, {3, 12.0}, {6, 40.0}});
    Dict leader = rectangle({});
    leader.set("name", "Leader");
    Dict tail = rectangle({});
    tail.set("name", "Tail");
    // The folder spans 10 to 60 and the row 0 to 100, so ungrouping also trims the row, and undo
    // has to restore its timing as well as its axes.
    load({leader, folderOf({{4, 60.0}, {2, -9.0}}, row, {10, 50}), tail});
    ASSERT_TRUE(sprite({1})->gCastOfSprite()->LinkPositionsToSprite(sprite({0})));
    const QByteArray inside = PropertyListCodec::toXml(node({1, 0})->GetDict());
    tree->selection().SelectNodes({node({1})});
    commands->ChooseUngroupSprites();
    endEvent();
    // Without this the comparison after undo could pass on a row that ungrouping had left alone.
    EXPECT_NE(PropertyListCodec::toXml(node({1})->GetDict()), inside);
    undoManager.undo();
    EXPECT_EQ(outline(), "Leader Folder[Card] Tail");
    EXPECT_EQ(PropertyListCodec::toXml(node({1, 0})->GetDict()), inside);
    // Ungrouping hands the folder's link to the row, so undo must take it off the row again.
    EXPECT_EQ(sprite({1, 0})->gCastOfSprite()->linkedSprite(), nullptr);
    // The folder comes back selected before its row does: it stays selected, and the row is boxed with it.
    EXPECT_EQ(gSpritesSelectedSprite, sprite({1}));
    EXPECT_EQ(static_cast<ZTGLObject*>(sprite({1, 0})->gCastOfSprite()->boundingBoxFolder()),
              sprite({1})->gCastOfSprite());

    // A folder with default values adds nothing, so the row must come out byte for byte the same,
    // its curve included.
    load({folderOf({}, row)});
    const QByteArray plain = PropertyListCodec::toXml(node({0, 0})->GetDict());
    tree->selection().SelectNodes({node({0})});
    commands->ChooseUngroupSprites();
    EXPECT_EQ(PropertyListCodec::toXml(node({0})->GetDict()), plain);
}

} // namespace
