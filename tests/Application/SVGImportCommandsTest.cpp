#include "NewObjectCommandFixture.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteTreeObjectServices.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/NewObjectCommands.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "PathsAndText/ZTGLPathExtrude.h"
#include "PathsAndText/ZTGLPathRevolve.h"
#include "Platform/System/LogCapture.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/StageCommands.h"
#include "TestDataPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr RGBAColor kRed{1, 0, 0, 1};
constexpr RGBAColor kBlue{0, 0, 1, 1};

// Two squares of 100 and 50 drawn on a 400 x 300 canvas: the large one at (0, 0) .. (100, 100) and the
// small one at (300, 250) .. (350, 300) in SVG coordinates, so y up (flipped about 300) they lie at
// (0, 200) .. (100, 300) and (300, 0) .. (350, 50). Each is drawn twice, once filled and once stroked.
const char* const kTwoSquaresTwice = R"(<svg width="400" height="300">
<rect x="0" y="0" width="100" height="100" fill="#FF0000"/>
<rect x="0" y="0" width="100" height="100" fill="none" stroke="#0000FF"/>
<rect x="300" y="250" width="50" height="50" fill="#FF0000"/>
<rect x="300" y="250" width="50" height="50" fill="none" stroke="#0000FF"/>
</svg>)";

class SVGImportCommandsTest : public NewObjectCommandFixture
{
protected:
    static float value(ZTTreeNode* node, int axis) { return node->sprite()->GetTimeParameter(axis); }
};

TEST_F(SVGImportCommandsTest, OneOutlineIsOneExtrusionNamedAfterTheFileAndCentred)
{
    const QString path =
        write("Badge.svg", R"(<svg width="400" height="300"><rect x="10" y="20" width="200" height="100"
                              fill="#FF0000"/></svg>)");
    alerts.answerPanel(ScriptedAlertService::PanelKind::Open, path);
    ZTTreeNode* node = commands->NewObject(NewObjectCommands::kTagImportSVGExtrude);
    ASSERT_TRUE(node && node->sprite());
    EXPECT_EQ(alerts.panels().at(0).title, "Import SVG path to extrude");
    EXPECT_EQ(node->GetDict().getString("name"), "Badge");
    EXPECT_EQ(node->kind(), kCastKindPathExtrusion);
    EXPECT_EQ(gSpritesSelectedSprite, node->sprite());
    EXPECT_FLOAT_EQ(value(node, 0), 0.0f);
    EXPECT_FLOAT_EQ(value(node, 1), 0.0f);
    EXPECT_FLOAT_EQ(value(node, 6), 200.0f);
    EXPECT_FLOAT_EQ(value(node, 7), 100.0f);
    EXPECT_FLOAT_EQ(value(node, 8), 300.0f);
    auto* object = dynamic_cast<ZTGLPathExtrude*>(node->sprite()->castObject());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetColorFromFace(ZTGLPathExtrude::kExtrusion), kRed) << "a fill alone gives the walls";
}

TEST_F(SVGImportCommandsTest, OutlinesDrawnTwiceMakeOneObjectEachPlacedAsInTheDrawing)
{
    const QString path = write("Squares.svg", kTwoSquaresTwice);
    ZTTreeNode* folderNode = commands->svgImports().ImportSVGExtrudeFile(path);
    ASSERT_TRUE(folderNode);
    EXPECT_EQ(folderNode->kind(), kCastKindGroup);
    EXPECT_EQ(folderNode->GetDict().getString("name"), "Squares");
    EXPECT_FALSE(folderNode->isItemExpanded()) << "the folder of a drawing starts closed";
    ASSERT_EQ(folderNode->numberOfChildren(), 2);
    ZTTreeNode* large = folderNode->childAtIndex(0);
    ZTTreeNode* small = folderNode->childAtIndex(1);
    EXPECT_EQ(large->GetDict().getString("name"), "1");
    EXPECT_EQ(small->GetDict().getString("name"), "2");
    // The drawing spans (0, 0) .. (350, 300): its centre (175, 150) goes to the origin.
    EXPECT_FLOAT_EQ(value(large, 0), 50.0f - 175.0f);
    EXPECT_FLOAT_EQ(value(large, 1), 250.0f - 150.0f);
    EXPECT_FLOAT_EQ(value(small, 0), 325.0f - 175.0f);
    EXPECT_FLOAT_EQ(value(small, 1), 25.0f - 150.0f);
    for (ZTTreeNode* node : {large, small}) {
        auto* object = dynamic_cast<ZTGLPathExtrude*>(node->sprite()->castObject());
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetColorFromFace(ZTGLPathExtrude::kFront), kRed);
        EXPECT_EQ(object->GetColorFromFace(ZTGLPathExtrude::kExtrusion), kBlue);
    }
    // One undo step takes the whole import back, and redo puts it back placed as before.
    undoManager.closeEventGroup();
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(itemCount(), 0);
    ASSERT_TRUE(undoManager.redo());
    ASSERT_EQ(itemCount(), 1);
    ZTTreeNode* redone = tree->rootNode()->childAtIndex(0);
    ASSERT_EQ(redone->numberOfChildren(), 2);
    EXPECT_FLOAT_EQ(value(redone->childAtIndex(1), 0), 150.0f);
}

TEST_F(SVGImportCommandsTest, UnusableFilesAreRefusedNamingTheFile)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* log;
    };
    const Case cases[] = {
        {"Broken.svg", "<svg><rect", "Import SVG path to extrude Failed! allPaths is 0, count 0"},
        {"Empty.svg", "<svg width=\"10\" height=\"10\"><text>hi</text></svg>",
         "Import SVG path to extrude Failed! allPaths is 1, count 0"},
        {"Drawing.png", kTwoSquaresTwice, "Import SVG path to extrude Failed! allPaths is 0, count 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(c.name, c.bytes);
        LogCapture log;
        alerts.answerAlert(0);
        EXPECT_EQ(commands->svgImports().ImportSVGExtrudeFile(path), nullptr);
        EXPECT_TRUE(log.contains(c.log));
        ASSERT_FALSE(alerts.alerts().empty());
        EXPECT_TRUE(alerts.alerts().back().title.contains(c.name));
        EXPECT_EQ(itemCount(), 0);
    }
    EXPECT_EQ(alerts.beepCount(), 3);
}

// Outlines that read but shrink to a point make no solid: both imports say so, naming the file, rather than
// doing nothing or making an object that draws nothing.
TEST_F(SVGImportCommandsTest, OutlinesThatMakeNoSolidAreRefusedNamingTheFile)
{
    const QByteArray drawings[] = {
        R"(<svg width="100" height="100"><path d="M 10 10"/></svg>)",
        R"(<svg width="100" height="100"><path d="M 10 10 L 10 10 Z"/></svg>)",
    };
    for (const QByteArray& drawing : drawings) {
        SCOPED_TRACE(drawing.toStdString());
        const QString path = write("Dot.svg", drawing);
        const std::function<ZTTreeNode*()> imports[] = {
            [&] { return commands->svgImports().ImportSVGExtrudeFile(path); },
            [&] { return commands->svgImports().ImportSVGRevolveFile(path, 0.0f); },
        };
        for (const auto& import : imports) {
            const size_t before = alerts.alerts().size();
            alerts.answerAlert(0);
            EXPECT_EQ(import(), nullptr);
            ASSERT_EQ(alerts.alerts().size(), before + 1);
            EXPECT_TRUE(alerts.alerts().back().title.contains("Dot.svg"));
            EXPECT_EQ(alerts.alerts().back().text, "The file holds no outline that can be drawn.");
            EXPECT_EQ(itemCount(), 0);
        }
    }
}

TEST_F(SVGImportCommandsTest, RevolvedProfilesStayAtTheOriginWithTheRadiusOfThePanel)
{
    // An open profile from (0, 0) up to (40, 50), drawn with a closing segment that is not revolved.
    const QString path = write("Vase.svg", R"(<svg width="100" height="100">
        <path d="M 0 100 L 40 100 L 40 50 Z" stroke="#0000FF" fill="none"/></svg>)");
    float offered = -1.0f;
    commands->svgImports().setRevolvePanel([&](const QString& title, float& radius) {
        EXPECT_EQ(title, "Import SVG path to revolve");
        offered = radius;
        radius = 10.0f;
        return path;
    });
    ZTTreeNode* node = commands->NewObject(NewObjectCommands::kTagImportSVGRevolve);
    ASSERT_TRUE(node && node->sprite());
    EXPECT_EQ(offered, 0.0f) << "the field starts at 0";
    EXPECT_EQ(node->kind(), kCastKindPathRevolution);
    EXPECT_EQ(node->GetDict().getString("name"), "Vase");
    auto* object = dynamic_cast<ZTGLPathRevolve*>(node->sprite()->castObject());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetRadius(), 10.0f);
    EXPECT_EQ(object->profilePoints(), (std::vector<QPointF>{{0, 0}, {40, 0}, {40, 50}}));
    EXPECT_EQ(object->GetColorFromFace(0), kBlue);
    EXPECT_FLOAT_EQ(value(node, 0), 0.0f);
    EXPECT_FLOAT_EQ(value(node, ZTGLPathRevolve::kRevolveAngle), 360.0f);
    EXPECT_FLOAT_EQ(value(node, 6), 80.0f);
    EXPECT_FLOAT_EQ(value(node, 7), 50.0f);

    commands->svgImports().setRevolvePanel([](const QString&, float&) { return QString(); });
    EXPECT_EQ(commands->NewObject(NewObjectCommands::kTagImportSVGRevolve), nullptr);
    EXPECT_EQ(itemCount(), 1) << "a cancelled panel changes nothing";
}

TEST_F(SVGImportCommandsTest, DrawingsWhoseCurvesWouldFlattenPastTheBudgetAreRefused)
{
    // Coordinates of 10^30 make each curve flatten to the most segments a curve may get, so each of these
    // sub-paths reaches the element budget of a flattened path, and three of them pass the file's budget,
    // whether they are outlines of their own or one outline (which the extrusion still flattens piece by
    // piece). Only the control points differ in size; the ends differ a little, so that no outline is a
    // duplicate.
    const auto subPath = [](int index) {
        QByteArray d = " M 0 0";
        for (int curve = 1; curve <= 16; ++curve)
            d += QStringLiteral(" C %1e30 0 %1e30 1e30 %2 %3").arg(curve).arg(index).arg(curve % 2).toUtf8();
        return d;
    };
    QByteArray outlines = "<svg width=\"10\" height=\"10\">";
    QByteArray subPaths = outlines + "<path stroke=\"#0000FF\" d=\"";
    for (int index = 0; index < 3; ++index) {
        outlines += "<path stroke=\"#0000FF\" d=\"" + subPath(index) + "\"/>";
        subPaths += subPath(index);
    }
    outlines += "</svg>";
    subPaths += "\"/></svg>";
    for (const QByteArray& svg : {outlines, subPaths}) {
        const QString path = write("Huge.svg", svg);
        const std::function<ZTTreeNode*()> imports[] = {
            [&] { return commands->svgImports().ImportSVGExtrudeFile(path); },
            [&] { return commands->svgImports().ImportSVGRevolveFile(path, 0.0f); },
        };
        for (const auto& import : imports) {
            alerts.answerAlert(0);
            EXPECT_EQ(import(), nullptr);
            ASSERT_FALSE(alerts.alerts().empty());
            EXPECT_TRUE(alerts.alerts().back().title.contains("Huge.svg"));
            EXPECT_TRUE(alerts.alerts().back().text.contains("line segments"));
            EXPECT_EQ(itemCount(), 0);
        }
    }
}

// Public path-data test files, drawn by others: none is refused, and each makes an extrusion of its coloured
// outlines (named "green" or "black") and a revolution.
TEST_F(SVGImportCommandsTest, PublicTestFilesAreNotRefused)
{
    const QDir folder(qEnvironmentVariable("ORVANTI_TESTDATA_DIR", ORVANTI_TESTDATA_DIR) + "/svg-resvg-path");
    const QStringList files = folder.entryList({"*.svg"}, QDir::Files);
    if (files.isEmpty())
        GTEST_SKIP() << "no test files in " << folder.path().toStdString();
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_NE(commands->svgImports().ImportSVGExtrudeFile(folder.filePath(name)), nullptr);
        EXPECT_NE(commands->svgImports().ImportSVGRevolveFile(folder.filePath(name), 0.0f), nullptr);
        EXPECT_TRUE(alerts.alerts().empty());
    }
}

} // namespace
