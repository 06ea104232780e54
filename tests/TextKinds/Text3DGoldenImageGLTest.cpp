/*
 * Builds the saved form of a 3D text by hand, loads it into a ZTGL3DText and compares the drawing
 * with a stored picture. The outlines are flattened into faces and turned into wall profiles,
 * archived in a cast dictionary and read back by initWithSpriteCastDict. A position must then be
 * calculated from parameter tables before DrawFaces is called inside the scene.
 */
#include "GoldenImageScene.h"

#include "Objects/AnimatableParameterTable.h"
#include "PathsAndText/ExtrudeArchive.h"
#include "PathsAndText/ExtrusionProfileBuilder.h"
#include "TextKinds/ZTGL3DText.h"
#include "TestDataPaths.h"

#include <gtest/gtest.h>

namespace {

// A glyph like an O with a square counter, as the document keeps it: two contours in points.
Dict ringGlyphCastDict()
{
    BezierPath outer;
    // Four cubic curves approximate a circle when their handles are 0.5523 of the radius long,
    // here 55.23 for a radius of 100.
    const double r = 100.0, k = 0.5523 * r;
    outer.appendMoveTo({r, 0});
    outer.appendCurveTo({r, k}, {k, r}, {0, r});
    outer.appendCurveTo({-k, r}, {-r, k}, {-r, 0});
    outer.appendCurveTo({-r, -k}, {-k, -r}, {0, -r});
    outer.appendCurveTo({k, -r}, {r, -k}, {r, 0});
    outer.closePath();
    BezierPath counter;
    // The counter runs the opposite way round from the outer contour, as a hole in a glyph does.
    counter.appendMoveTo({-40, -40});
    counter.appendLineTo({-40, 40});
    counter.appendLineTo({40, 40});
    counter.appendLineTo({40, -40});
    counter.closePath();
    std::vector<ExtrusionProfiles::Polygon> faces;
    std::vector<ExtrusionProfiles::Profile> walls;
    std::vector<QPointF> points;
    for (const BezierPath& contour : {outer, counter}) {
        // The points buffer serves both contours, so each face copies its points out of it. Faces
        // and walls use the same flatness.
        contour.flattenedEndPoints(ZTGL3DText::kFlatness, points);
        faces.emplace_back(points.begin(), points.end());
        walls.push_back(ExtrusionProfileBuilder(ZTGL3DText::kFlatness).build(contour));
    }
    // The dictionary carries outlines and no text, so what is drawn can come from the saved arrays
    // alone.
    return Dict{{"className", "ZTGL3DText"},
                {"mVertexArray", ExtrudeArchive::writeFaceArray(faces)},
                {"mExtrudeArray", ExtrudeArchive::writeExtrudeArray(walls)}};
}

SpriteValueTables unitTables()
{
    SpriteValueTables tables;
    // One value per table means index 0 is the one time that can be asked for, as the test does.
    for (auto& table : tables)
        table = {0.0f};
    for (int axis : {ZTGLObject::kSizeX, ZTGLObject::kSizeY, ZTGLObject::kSizeZ})
        tables[size_t(axis)] = {100.0f};
    for (int axis : {12, 13, 14})
        tables[size_t(axis)] = {50.0f};
    tables[ZTGLObject::kFade] = {100.0f};
    tables[ZTGLObject::kVolume] = {255.0f};
    return tables;
}

// The front cap, the walls lit from the side and, through the counter, the inside of the back cap.
TEST(Text3DGoldenImageGLTest, SavedOutlinesDrawAsTheReviewedImage)
{
    // The key list is a global that an earlier test in the same process may have filled already.
    if (gParameterKeys.isEmpty())
        AnimatableParameterTable::MakeDefaulParameterList();
    GoldenImageScene scene;
    ASSERT_TRUE(scene.isValid()) << scene.errorString().toStdString();
    ZTGL3DText text;
    ASSERT_TRUE(text.initWithSpriteCastDict(nullptr, ringGlyphCastDict()));
    SpriteValueTables tables = unitTables();
    text.CalculatePositionAtSpriteTime(&tables, 0);
    EXPECT_TRUE(scene.drawingMatchesFile([&] { text.DrawFaces(); },
                                         QString(ORVANTI_FIXTURES_DIR "/text/text3d.png")));
}

} // namespace
