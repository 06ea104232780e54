/*
 * Takes extruded outlines through their life: made from a drawing, stored, reread, rebuilt with
 * other slices, and built ahead of the object that will use them. Objects come from the registry
 * by the dictionary's className, and their outlines are flattened into face and extrude profiles
 * from which the caps and walls of a mesh are made. Limits on flattening and on caps are tested by
 * what survives them: the outlines stay even where the mesh does not. A build can also be offered
 * through a static call that affects objects made afterwards, so it has to be withdrawn once used.
 */
#include "PathsAndText/ZTGLPathExtrude.h"

#include "Objects/ObjectSprite.h"
#include "Objects/SceneObjectRegistry.h"
#include "PathsAndText/ExtrudeArchive.h"
#include "PathsAndText/ExtrudeOutlines.h"
#include "PathsAndText/ExtrusionBuild.h"
#include "PathsAndText/OVImportFromSVG.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/System/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace {

constexpr RGBAColor kExtrudeRed{1, 0, 0, 1};
constexpr RGBAColor kExtrudeBlue{0, 0, 1, 1};

// The sprite of a new extrusion, which takes the sizes the outline gives it.
class SizedSprite : public ObjectSprite
{
public:
    QString spriteName() const override { return "Outline"; }
    int spriteKind() const override { return kCastKindPathExtrusion; }
    bool GetLocked() const override { return false; }
    ZTGLObject* castObject() const override { return nullptr; }
    void AddOwner(ObjectSprite*) override {}
    void RemoveOwner(ObjectSprite*) override {}
    std::vector<ObjectSprite*> childSprites() const override { return {}; }
    std::vector<ObjectSprite*> descendantSprites() const override { return {}; }
    void SetTimeParameterTo(int tag, float value) override { values[tag] = value; }

    std::map<int, float> values;
};

// The corner lies at (10, 20) and not at the origin, so that a centre or a minimum cannot be
// mistaken for half the size or for zero.
BezierPath rectangle(double width, double height)
{
    BezierPath path;
    path.appendMoveTo({10, 20});
    path.appendLineTo({10 + width, 20});
    path.appendLineTo({10 + width, 20 + height});
    path.appendLineTo({10, 20 + height});
    path.closePath();
    return path;
}

// Ownership moves from the base pointer to the derived one. The result is null when the registry
// makes no object, so the tests assert it before use.
std::unique_ptr<ZTGLPathExtrude> make(ObjectSprite* sprite, const Dict& dict)
{
    std::unique_ptr<ZTGLObject> object = SceneObjectRegistry::CreateCastFromDict(sprite, dict);
    return std::unique_ptr<ZTGLPathExtrude>(dynamic_cast<ZTGLPathExtrude*>(object.release()));
}

TEST(ZTGLPathExtrudeTest, NewObjectTakesTheOutlinesSizeAndColours)
{
    SizedSprite sprite;
    const auto object = make(&sprite, ZTGLPathExtrude::newCastDict({rectangle(200, 100), kExtrudeRed, kExtrudeBlue}));
    ASSERT_TRUE(object);
    EXPECT_EQ(sprite.values, (std::map<int, float>{{6, 200.0f}, {7, 100.0f}, {8, 300.0f}}));
    float min = 0, max = 0;
    // The return value is the middle of the outline and min its left edge: 10 + 200 / 2 = 110. For
    // y it is 20 + 100 / 2 = 70, asked with null pointers because both outputs are optional.
    EXPECT_FLOAT_EQ(object->GetDeltaX(&min, &max), 110.0f);
    EXPECT_FLOAT_EQ(min, 10.0f);
    EXPECT_FLOAT_EQ(object->GetDeltaY(nullptr, nullptr), 70.0f);
    // The fill colours the front and the back, and the stroke colours the extrusion between them.
    EXPECT_EQ(object->GetColorFromFace(ZTGLPathExtrude::kFront), kExtrudeRed);
    EXPECT_EQ(object->GetColorFromFace(ZTGLPathExtrude::kBack), kExtrudeRed);
    EXPECT_EQ(object->GetColorFromFace(ZTGLPathExtrude::kExtrusion), kExtrudeBlue);
    // A rectangle's cap is two triangles, hence six indexes.
    EXPECT_EQ(object->mesh().capIndexes().size(), 6u);
    EXPECT_EQ(object->mesh().wallIndexes().size(), 32u);
}

TEST(ZTGLPathExtrudeTest, SavedObjectReopensWithTheSameMeshWithoutTheDrawing)
{
    SizedSprite sprite;
    BezierPath ring = rectangle(100, 100);
    BezierPath hole;
    hole.appendMoveTo({30, 40});
    hole.appendCurveTo({30, 60}, {50, 60}, {50, 40});
    hole.closePath();
    ring.appendBezierPath(hole);
    const auto object = make(&sprite, ZTGLPathExtrude::newCastDict({ring, kExtrudeRed, std::nullopt}));
    ASSERT_TRUE(object);
    // Through the document's own bytes, as a saved file would be read.
    const QByteArray bytes = PropertyListCodec::toXml(object->GetCastDict());
    const std::optional<Value> reread = PropertyListCodec::fromData(bytes, nullptr);
    ASSERT_TRUE(reread);
    SizedSprite other;
    const auto reopened = make(&other, reread->dict());
    ASSERT_TRUE(reopened);
    // Unlike an object made from newCastDict, the reread one sets no sizes on its sprite, so sizes
    // changed since the import would not be overwritten on opening.
    EXPECT_TRUE(other.values.empty());
    EXPECT_EQ(reopened->mesh().capIndexes(), object->mesh().capIndexes());
    EXPECT_EQ(reopened->mesh().capVertices(), object->mesh().capVertices());
    EXPECT_EQ(reopened->mesh().wallVertices(), object->mesh().wallVertices());
    EXPECT_EQ(reopened->mesh().wallNormals(), object->mesh().wallNormals());
    // The ring and its hole went in as one path with two subpaths and come back as two outlines.
    EXPECT_EQ(reopened->outlines().size(), 2u);
    EXPECT_EQ(reopened->GetColorFromFace(ZTGLPathExtrude::kFront), kExtrudeRed);
    // Writing the reopened object must give the same bytes, so anything lost or rounded
    // differently between reading and writing shows here even if the mesh looks equal.
    EXPECT_EQ(PropertyListCodec::toXml(reopened->GetCastDict()), bytes);
}

// Curves are halved until flat, so only a large change of the flatness changes the point count.
TEST(ZTGLPathExtrudeTest, SlicesSetTheCurvesFlatnessAndKeepTheUsersColours)
{
    SizedSprite sprite;
    BezierPath round;
    round.appendMoveTo({0, 0});
    round.appendCurveTo({0, 100}, {100, 100}, {100, 0});
    round.closePath();
    const auto object = make(&sprite, ZTGLPathExtrude::newCastDict({round, kExtrudeRed, kExtrudeBlue}));
    ASSERT_TRUE(object);
    // The point count at the default slices, taken before SetSlices replaces the profiles.
    const size_t fine = object->profiles().faceArray()[0].size();
    // The colour is changed before the slices, because the rebuild goes back to the outlines,
    // whose own fill is still red. Taking the colours from them again would undo this change.
    object->SetColorToFace(RGBAColor{0, 1, 0, 1}, ZTGLPathExtrude::kFront);
    object->SetSlices(2);
    EXPECT_LT(object->profiles().faceArray()[0].size(), fine);
    EXPECT_EQ(object->GetColorFromFace(ZTGLPathExtrude::kFront), (RGBAColor{0, 1, 0, 1}));
}

TEST(ZTGLPathExtrudeTest, BrokenDictionariesAreRefusedOrReadSafely)
{
    SizedSprite sprite;
    {
        LogCapture log;
        EXPECT_FALSE(make(&sprite, Dict{{"className", "ZTGLPathExtrude"}}));
        // The name in the message is the one spriteName() gives. The capture ends with this block,
        // so the objects made below do not write into it.
        EXPECT_TRUE(log.contains("ZTGLPathExtrude gPaths of object Outline is nil"));
    }
    // Stored arrays of the wrong shapes and no usable outline: an object that draws nothing.
    const auto odd = make(&sprite, Dict{{"className", "ZTGLPathExtrude"},
                                        {"gPaths", ValueArray{Value(3), Dict{{"path", "nonsense"}}}},
                                        {"mFaceArray", ValueArray{Value(1), ValueArray{Dict{{"x", "a"}}}}},
                                        {"mExtrudeArray", Value("none")}});
    // Unlike a missing gPaths, an unreadable one still gives an object; its bad entries are
    // skipped and nothing is left to draw.
    ASSERT_TRUE(odd);
    EXPECT_TRUE(odd->outlines().empty());
    EXPECT_TRUE(odd->mesh().wallIndexes().empty());
    // An outline without any colour is dropped: the object exists and has no mesh.
    const auto colourless = make(&sprite, ZTGLPathExtrude::newCastDict({rectangle(10, 10), {}, {}}));
    ASSERT_TRUE(colourless);
    EXPECT_TRUE(colourless->mesh().capIndexes().empty());
}

TEST(ZTGLPathExtrudeTest, OutlinesPastTheFlatteningBudgetAreKeptButNotBuilt)
{
    // Each outline's curves are huge enough to flatten to the most elements a path may get; three of them
    // together pass the budget of one drawing, as a document from a stranger may hold them.
    std::vector<SVGPathDict> outlines;
    for (int i = 0; i < 3; ++i) {
        // The ends of the curves stay within a few units of the origin while their control points
        // lie at 1e30 and beyond, up to 16e30 for the last curve. Halving such a curve leaves it
        // far from flat for a very long time, so a short document can ask for a huge number of
        // points.
        BezierPath path;
        path.appendMoveTo({0, 0});
        for (int curve = 1; curve <= 16; ++curve)
            path.appendCurveTo({curve * 1e30, 0}, {curve * 1e30, 1e30}, {double(i), double(curve % 2)});
        path.closePath();
        outlines.push_back({path, kExtrudeRed, kExtrudeBlue});
    }
    SizedSprite sprite;
    LogCapture log;
    const auto object = make(
        &sprite, Dict{{"className", "ZTGLPathExtrude"}, {"gPaths", ExtrudeArchive::writeOutlines(outlines)}});
    ASSERT_TRUE(object);
    // One line for the whole object, not one for each outline.
    EXPECT_EQ(log.lines().filter("ZTGLPathExtrude outlines would flatten to more than").size(), 1);
    // The budget is for the outlines together: when it is passed none of them is built, not even
    // those that would have fitted on their own.
    EXPECT_TRUE(object->profiles().faceArray().empty());
    EXPECT_TRUE(object->mesh().capIndexes().empty());
    EXPECT_EQ(object->outlines().size(), 3u) << "what the document holds stays to be saved again";
}

TEST(ZTGLPathExtrudeTest, OutlinesCrossingThemselvesTooOftenAreKeptButGetNoCaps)
{
    // A star of 4096 points joined every 17th crosses itself about 65536 times: more than the caps
    // hand to the tessellator, as a document from a stranger may hold it.
    BezierPath path;
    // 17 and 4096 share no factor, so i * 17 % 4096 visits every point once before the path
    // closes. Each of the 4096 chords spans 17 points, which gives 4096 * (17 - 1) = 65536
    // crossings.
    for (int i = 0; i < 4096; ++i) {
        const double a = 2.0 * std::numbers::pi * double((i * 17) % 4096) / 4096.0;
        const QPointF point(100.0 * std::cos(a), 100.0 * std::sin(a));
        if (i == 0)
            path.appendMoveTo(point);
        else
            path.appendLineTo(point);
    }
    path.closePath();
    SizedSprite sprite;
    LogCapture log;
    const auto object = make(&sprite, Dict{{"className", "ZTGLPathExtrude"},
                                           {"gPaths", ExtrudeArchive::writeOutlines({{path, kExtrudeRed, kExtrudeBlue}})}});
    ASSERT_TRUE(object);
    EXPECT_EQ(log.lines().filter("Error Path Extrude Tessellation").size(), 1);
    // Only the caps need the tessellator. The walls follow the outline's edges one by one, so they
    // are built however often it crosses itself.
    EXPECT_TRUE(object->mesh().capIndexes().empty());
    EXPECT_FALSE(object->mesh().wallIndexes().empty());
    EXPECT_EQ(object->outlines().size(), 1u) << "what the document holds stays to be saved again";
}

// A thin strip under a row of arches, each rising height above a chord of width: finer slices cut each
// arch into more segments.
std::vector<SVGPathDict> archedStrip(int arches, double width, double height)
{
    // With the control points at thirds of the width, x grows evenly along each curve, so arches
    // do not overlap their neighbours. Both control points lie at height, which puts the top at
    // three quarters of it: 7500 for a height of 10000.
    BezierPath path;
    path.appendMoveTo({0, 0});
    for (int i = 0; i < arches; ++i)
        path.appendCurveTo({(i + 1.0 / 3.0) * width, height}, {(i + 2.0 / 3.0) * width, height},
                           {(i + 1.0) * width, 0});
    // The way back runs one unit below the arches' feet, so the outline encloses an area without
    // crossing itself. Too many segments is then the reason the caps are refused, not crossings.
    path.appendLineTo({arches * width, -1});
    path.appendLineTo({0, -1});
    path.closePath();
    return {{path, kExtrudeRed, kExtrudeBlue}};
}

TEST(ZTGLPathExtrudeTest, SlicesThatMakeTheOutlinesTooComplexAreRefusedAndTheObjectStaysAsItWas)
{
    // About 13,000 segments at one slice, more than ten times as many at 128: caps too complex to fill.
    const std::vector<SVGPathDict> outlines = archedStrip(2200, 200, 10000);
    SizedSprite sprite;
    // The object starts at one slice because the dictionary says so; at that setting 2200 arches
    // of about six segments each can still be filled.
    const auto object = make(&sprite, Dict{{"className", "ZTGLPathExtrude"},
                                           {"gPaths", ExtrudeArchive::writeOutlines(outlines)},
                                           {"mSlices", 1}});
    ASSERT_TRUE(object);
    ASSERT_EQ(object->GetSlices(), 1);
    ASSERT_FALSE(object->mesh().capIndexes().empty());
    // Confirms that the same outlines do pass the limit at the finest slices, so the refusal below
    // has its cause in their complexity.
    ASSERT_TRUE(ExtrusionBuild::of(outlines, ZTGLObject::kMaxSlices, false).tooComplex())
        << "an object made at the finest slices builds no caps";
    // These are copies, not references: SetSlices could replace the arrays inside the object, and
    // a reference would then compare them with themselves.
    const std::vector<ExtrusionProfiles::Profile> walls = object->profiles().extrudeArray();
    const std::vector<uint32_t> caps = object->mesh().capIndexes();
    const std::vector<float> wallVertices = object->mesh().wallVertices();
    // Capturing starts after the object and the trial build are made, so the one line counted
    // below comes from SetSlices.
    LogCapture log;
    object->SetSlices(ZTGLObject::kMaxSlices);
    EXPECT_EQ(
        log.lines().filter("Error Path Extrude Tessellation, the outlines have too many segments").size(), 1);
    // The refused value must not stay behind. A slice count of 128 beside a mesh made for 1 would
    // be saved and would build no caps on the next opening.
    EXPECT_EQ(object->GetSlices(), 1);
    EXPECT_EQ(object->profiles().extrudeArray(), walls);
    EXPECT_EQ(object->mesh().capIndexes(), caps);
    EXPECT_EQ(object->mesh().wallVertices(), wallVertices);
}

// Floats are compared exactly, without a tolerance, so both meshes must come from the same
// arithmetic on the same input. The winding and the error count as part of the mesh.
void expectSameMesh(const ExtrusionMesh& built, const ExtrusionMesh& expected)
{
    EXPECT_EQ(built.capVertices(), expected.capVertices());
    EXPECT_EQ(built.capTexCoords(), expected.capTexCoords());
    EXPECT_EQ(built.capIndexes(), expected.capIndexes());
    EXPECT_EQ(built.wallVertices(), expected.wallVertices());
    EXPECT_EQ(built.wallNormals(), expected.wallNormals());
    EXPECT_EQ(built.wallTexCoords(), expected.wallTexCoords());
    EXPECT_EQ(built.wallIndexes(), expected.wallIndexes());
    EXPECT_EQ(built.wallFrontFaceCounterClockwise(), expected.wallFrontFaceCounterClockwise());
    EXPECT_EQ(built.error(), expected.error());
}

// Each step adds two paths, a filled ring and a stroked bar, so a page of 60 holds 120 outlines.
QString pageOfRings(int count)
{
    QString svg = QStringLiteral("<svg width=\"2000\" height=\"2000\">");
    for (int i = 0; i < count; ++i) {
        // Ten cells to a row, 60 apart: i = 13 gives x = 10 + 3 * 60 = 190 and y = 10 + 1 * 60 =
        // 70. No path reaches more than 50 past x, so neighbours do not touch. The arg() calls
        // below fill the lowest marker left each time, so their order is the order of the marker
        // numbers.
        const int x = 10 + (i % 10) * 60, y = 10 + (i / 10) * 60;
        // A square ring whose hole runs the other way, with a curved corner, beside a stroked bar.
        svg += QStringLiteral(
                   "<path d=\"M%1,%2 L%3,%2 C%4,%5 %4,%5 %3,%6 L%1,%6 Z M%7,%8 L%7,%9 L%10,%9 L%10,%8 Z\" "
                   "fill=\"#FF0000\"/><path d=\"M%11,%2 L%12,%2 L%12,%6 L%11,%6 Z\" fill=\"none\" "
                   "stroke=\"#0000FF\"/>")
                   .arg(x)
                   .arg(y)
                   .arg(x + 40)
                   .arg(x + 50)
                   .arg(y + 20)
                   .arg(y + 40)
                   .arg(x + 10)
                   .arg(y + 10)
                   .arg(y + 30)
                   .arg(x + 30)
                   .arg(x + 45)
                   .arg(x + 48);
    }
    return svg + QStringLiteral("</svg>");
}

// The import builds the objects of a drawing's outlines at once on several threads, each from its outline as
// the object stores it; each object made one by one from its outline builds the same.
TEST(ZTGLPathExtrudeTest, OutlinesBuiltTogetherBuildWhatEachObjectBuildsAlone)
{
    const struct
    {
        const char* name;
        QString svg;
        size_t outlines;
    } pages[] = {
        {"a ring with a hole", pageOfRings(1), 2},
        {"one outline",
         QStringLiteral(R"(<svg><rect x="5" y="5" width="80" height="20" fill="#00FF00"/></svg>)"), 1},
        {"many outlines", pageOfRings(60), 120},
        {"an empty page", QStringLiteral("<svg width=\"10\" height=\"10\"></svg>"), 0},
        {"an unclosed path beside a closed one",
         QStringLiteral(R"(<svg><path d="M0,0 L50,50 L90,10" fill="none" stroke="#0000FF"/>)"
                        R"(<circle cx="40" cy="40" r="30" fill="#FF0000"/></svg>)"),
         2},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        OVImportFromSVG reader;
        reader.setReverseCoords(true);
        const std::vector<SVGPathDict> outlines =
            ExtrudeOutlines::eliminateDuplicatedPaths(reader.parseSVGData(page.svg.toUtf8()).value());
        ASSERT_EQ(outlines.size(), page.outlines);
        // The inverted normals are part of what a build is made for, so both settings are built
        // and compared.
        for (const bool invert : {false, true}) {
            std::vector<ExtrusionBuild> builds =
                ExtrusionBuild::ofEachStored(outlines, ZTGLPathExtrude::kDefaultSlices, invert);
            ASSERT_EQ(builds.size(), outlines.size());
            for (size_t i = 0; i < outlines.size(); ++i) {
                SCOPED_TRACE(i);
                SizedSprite sprite;
                // The object alone gets the dictionary an import would write, with only the
                // normals changed to match the build.
                Dict dict = ZTGLPathExtrude::newCastDict(outlines[i]);
                dict.set("mInvertNormals", invert);
                EXPECT_EQ(Value(builds[i].storedOutlines()), dict.value("gPaths"));
                const auto alone = make(&sprite, dict);
                ASSERT_TRUE(alone);
                // The build is asked about the outlines as read back from the dictionary, since
                // those are what an object compares with; storing may change them from the parsed
                // ones.
                const std::optional<std::vector<SVGPathDict>> readBack =
                    ExtrudeArchive::readOutlines(dict.value("gPaths"));
                ASSERT_TRUE(readBack);
                EXPECT_TRUE(builds[i].isBuildOf(*readBack, alone->GetSlices(), invert));
                expectSameMesh(builds[i].mesh(), alone->mesh());
                // An outline that leaves the object without any outlines must not be reported as
                // built, and one that it keeps must be.
                EXPECT_EQ(builds[i].outcome() == ExtrusionBuild::Outcome::Built, !alone->outlines().empty());
                EXPECT_EQ(builds[i].profiles().faceArray(), alone->profiles().faceArray());
                EXPECT_EQ(builds[i].profiles().extrudeArray(), alone->profiles().extrudeArray());
            }
        }
    }
}

TEST(ZTGLPathExtrudeTest, NewObjectTakesTheBuildOfferedForItsOutlinesOnly)
{
    const SVGPathDict wide{rectangle(200, 100), kExtrudeRed, kExtrudeBlue};
    const SVGPathDict tall{rectangle(100, 200), kExtrudeRed, kExtrudeBlue};
    ExtrusionBuild offered = ExtrusionBuild::of({wide}, ZTGLPathExtrude::kDefaultSlices, false);
    // Only the pointer is kept, so offered has to outlive every object made before the offer is
    // withdrawn.
    ZTGLPathExtrude::offerBuild(&offered);
    // Another outline's object builds its own and leaves the build offered.
    SizedSprite tallSprite;
    const auto other = make(&tallSprite, ZTGLPathExtrude::newCastDict(tall));
    ASSERT_TRUE(other);
    EXPECT_FLOAT_EQ(tallSprite.values[7], 200.0f);
    // Still filled, so the object above did not empty a build that was not for its outline.
    EXPECT_FALSE(offered.mesh().capIndexes().empty());
    // Its own outline's object, read back from the dictionary the import writes, takes it.
    SizedSprite sprite;
    const auto object = make(&sprite, ZTGLPathExtrude::newCastDict(wide));
    // Withdrawn before the assertions: ASSERT_TRUE returns from the test on failure, and the
    // pointer would then be left to a destroyed local.
    ZTGLPathExtrude::offerBuild(nullptr);
    ASSERT_TRUE(object);
    EXPECT_TRUE(offered.mesh().capIndexes().empty()) << "the mesh was handed over, not built again";
    EXPECT_EQ(sprite.values, (std::map<int, float>{{6, 200.0f}, {7, 100.0f}, {8, 300.0f}}));
    EXPECT_EQ(object->GetColorFromFace(ZTGLPathExtrude::kExtrusion), kExtrudeBlue);
    // Compared with a fresh build, because the offered one was emptied when the object took its
    // mesh.
    expectSameMesh(object->mesh(), ExtrusionBuild::of({wide}, ZTGLPathExtrude::kDefaultSlices, false).mesh());
}

} // namespace
