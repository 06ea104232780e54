/*
 * Exercises cutting, copying, pasting, deleting and dragging single surfaces of 3DS models, along
 * with their undo steps. A stub inspector supplies the selected rows, EditRouting sends the edit
 * to the selected sprite, and the system clipboard carries surfaces from one model to another. The
 * commands act on whichever sprite is selected, so the order of imports and SelectSprite calls
 * decides which model changes. Undo tests must also close the event group after each edit, or
 * neighbouring edits would fall into one step.
 */
#include "Model3DSBytes.h"
#include "SpriteTreeCommandFixture.h"

#include "Animation/InspectorHooks.h"
#include "Animation/OVUndo.h"
#include "Animation/SpriteTreeObjectServices.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/EditRouting.h"
#include "Application/EditTargets.h"
#include "Application/ModelSurfaceCommands.h"
#include "Application/NewObjectCommands.h"
#include "Inspector/OVTextureTableView.h"
#include "ObjectKinds/ZTGL3DS.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "PathsAndText/ZTGLPathExtrude.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/StageDropTarget.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Model3DSBytes;

// The rows selected in the surfaces table.
class SurfaceRows : public InspectorHooks
{
public:
    // Row numbers refer to the model's current list of surfaces, so a test has to set them again
    // after an edit that shifts the list.
    std::vector<int> selectedSurfaceRows() const override { return rows; }
    void EnableOutlets() override { ++refreshes; }
    // Only records the request. It does not change rows, so the next edit still uses what the test
    // assigned last.
    void SelectSurfaceRows(int first, int count) override { selected = {first, count}; }
    std::vector<int> rows;
    int refreshes = 0;
    // Keeps -1 and 0 until a command asks for a selection, so an absent call can be told from a
    // real one.
    std::pair<int, int> selected{-1, 0};
};

class ModelSurfaceCommandsTest : public SpriteTreeCommandFixture
{
protected:
    void SetUp() override
    {
        SpriteTreeCommandFixture::SetUp();
        // The hook holds a plain pointer to this fixture's member, which is why TearDown takes it
        // out again before the fixture is destroyed.
        InspectorHooks::install(&rows);
        commands = std::make_unique<NewObjectCommands>(*tree, nullptr);
    }

    void TearDown() override
    {
        InspectorHooks::install(nullptr);
        // The commands were made over the tree, so they go before the base fixture is torn down.
        commands.reset();
        SpriteTreeCommandFixture::TearDown();
    }

    // An imported model of the named surfaces, selected.
    ZTGL3DS* importModel(const char* fileName, std::initializer_list<const char*> surfaces)
    {
        // The surfaces are laid end to end and then wrapped in two nested chunks, which makes them
        // surfaces of one model rather than separate models.
        Bytes body;
        for (const char* name : surfaces) {
            const Bytes object = twoTriangles(name);
            body.insert(body.end(), object.begin(), object.end());
        }
        const Bytes bytes = chunk(0x4D4D, {}, {chunk(0x3D3D, body)});
        const QString path = folder.filePath(fileName);
        QFile out(path);
        // ASSERT cannot be used in a function that returns a value, so a failure is only recorded
        // here. Callers assert on the returned pointer instead.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        // Closing writes out the buffered bytes, which the import needs because it reads the file
        // by its path.
        out.close();
        ZTTreeNode* node = commands->models().Import3DSFile(path);
        if (!node || !node->sprite())
            return nullptr;
        // Leaves the new model as the target of later surface edits. Tests rely on this and read
        // gSpritesSelectedSprite right after the call.
        tree->SelectSprite(node->sprite());
        return dynamic_cast<ZTGL3DS*>(node->sprite()->castObject());
    }

    // A null model gives an empty list, so a comparison with expected names fails instead of
    // crashing.
    static QStringList namesOf(const ZTGL3DS* model) { return model ? model->surfaceNames() : QStringList(); }

    SurfaceRows rows;
    std::unique_ptr<NewObjectCommands> commands;
};

TEST_F(ModelSurfaceCommandsTest, CopyCutPasteAndDeleteActOnTheSurfacesSelectedInTheInspector)
{
    ZTGL3DS* ship = importModel("ship.3ds", {"Hull", "Mast", "Sail", "Flag"});
    // Kept because the later import and the new cube each move the selection away from this model.
    ZTSprite* shipSprite = gSpritesSelectedSprite;
    ASSERT_TRUE(ship);
    EditTargets targets;
    EditRouting routing(targets);
    EXPECT_TRUE(targets.objectCopiesSurfaces());
    // Rows 1 and 3 are Mast and Flag, so Hull and Sail remain in their old order.
    rows.rows = {1, 3};
    routing.cut();
    EXPECT_EQ(namesOf(ship), (QStringList{"Hull", "Sail"}));
    EXPECT_EQ(targets.firstPasteboardType(), ModelSurfaceCommands::kSurfacePboardType);
    // After the cut, row 0 is Hull. Copy replaces the two cut surfaces on the clipboard, and the
    // delete that follows must leave that copy intact.
    rows.rows = {0};
    routing.copy();
    routing.del();
    EXPECT_EQ(namesOf(ship), (QStringList{"Sail"}));
    // Paste into another model: the hull, copied last.
    ZTGL3DS* boat = importModel("boat.3ds", {"Keel"});
    ASSERT_TRUE(boat);
    // The import of the boat has just selected it, so the paste goes there and the hull is added
    // after the existing Keel.
    routing.paste();
    EXPECT_EQ(namesOf(boat), (QStringList{"Keel", "Hull"}));
    EXPECT_GT(rows.refreshes, 0);
    // With a sprite of another kind selected, surfaces are left alone.
    commands->NewObject(NewObjectCommands::kTagNewCube);
    EXPECT_FALSE(targets.objectCopiesSurfaces());
    EXPECT_FALSE(ModelSurfaceCommands::DeleteSurfaces({0}));
    // The clipboard still holds the hull, so the count of 0 comes from the cube being selected,
    // not from a lack of data.
    EXPECT_EQ(ModelSurfaceCommands::PasteSurfaces(), 0);
    EXPECT_EQ(namesOf(boat), (QStringList{"Keel", "Hull"}));
    tree->SelectSprite(shipSprite);
    EXPECT_EQ(namesOf(ship), (QStringList{"Sail"}));
}

// The faces of an extruded outline paste into a model as surfaces that face outward with the model's one
// winding: the back cap on the front's triangles read backwards, the walls still quads.
TEST_F(ModelSurfaceCommandsTest, AnExtrusionsFacesCopyIntoAModelFacingOutward)
{
    ZTGL3DS* boat = importModel("boat.3ds", {"Keel"});
    // Needed to return to the boat once the extrusion has been selected for copying.
    ZTSprite* boatSprite = gSpritesSelectedSprite;
    ASSERT_TRUE(boat);
    const QString svg = folder.filePath("Square.svg");
    QFile out(svg);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(
        R"(<svg width="100" height="100"><rect x="10" y="10" width="80" height="40" fill="#FF0000"/></svg>)");
    out.close();
    ZTTreeNode* node = commands->svgImports().ImportSVGExtrudeFile(svg);
    ASSERT_TRUE(node && node->sprite());
    tree->SelectSprite(node->sprite());
    auto* extrusion = dynamic_cast<ZTGLPathExtrude*>(node->sprite()->castObject());
    ASSERT_TRUE(extrusion);
    EditTargets targets;
    EditRouting routing(targets);
    EXPECT_TRUE(targets.objectCopiesSurfaces());
    // The faces are listed in the order expected after the paste: walls, back, front.
    rows.rows = {ZTGLPathExtrude::kExtrusion, ZTGLPathExtrude::kBack, ZTGLPathExtrude::kFront};
    routing.copy();
    ASSERT_EQ(targets.firstPasteboardType(), ModelSurfaceCommands::kSurfacePboardType);
    EXPECT_EQ(itemCount(), 2) << "copying faces leaves the extrusion in place";

    tree->SelectSprite(boatSprite);
    routing.paste();
    // Keel keeps index 0, so the pasted faces are at 1, 2 and 3. The assertion must hold before
    // those elements are read below.
    ASSERT_EQ(namesOf(boat), (QStringList{"Keel", "Extrusion", "Back", "Front"}));
    const ExtrusionMesh& mesh = extrusion->mesh();
    const OV3DSSurface& walls = boat->surfaces()[1];
    const OV3DSSurface& back = boat->surfaces()[2];
    const OV3DSSurface& front = boat->surfaces()[3];
    // In OpenGL 7 is the quad primitive and 4 the triangle primitive. The pasted walls therefore
    // keep a different primitive from the front cap.
    EXPECT_EQ(boat->face(1)->drawPrimitive, 7u);
    EXPECT_EQ(boat->face(3)->drawPrimitive, 4u);
    // A rectangle: 8 wall quads (four of no width at the corners), 32 indexes, stored as 10 whole triples.
    ASSERT_EQ(mesh.wallIndexes().size(), 32u);
    // 32 / 3 gives 10 whole triples, so 30 indexes are stored here and the last two of the mesh
    // are not among them.
    EXPECT_EQ(walls.polygon.size(), 30u);
    EXPECT_EQ(walls.vertex, mesh.wallVertices());
    EXPECT_EQ(walls.normal, mesh.wallNormals());
    EXPECT_EQ(front.polygon, mesh.capIndexes());
    // Reversing the whole list also reverses each triangle: a b c d e f becomes f e d, then c b a.
    EXPECT_EQ(back.polygon, std::vector<uint32_t>(mesh.capIndexes().rbegin(), mesh.capIndexes().rend()));
    for (size_t v = 0; v < front.vertexCount(); ++v) {
        // Vertices and normals are stored as three floats each, so 3 * v + 2 is the z value. The
        // front lies at z = 1 and the back at z = -1, each with a normal pointing away from the
        // other.
        EXPECT_EQ(front.vertex[3 * v + 2], 1.0f);
        EXPECT_EQ(back.vertex[3 * v + 2], -1.0f);
        EXPECT_EQ(front.normal[3 * v + 2], 1.0f);
        EXPECT_EQ(back.normal[3 * v + 2], -1.0f);
    }
    // Every front triangle winds counter-clockwise seen from the front, every back one seen from behind.
    for (size_t t = 0; t + 2 < front.polygon.size(); t += 3) {
        // Gives twice the signed area of a triangle in the xy plane, positive when it runs
        // counter-clockwise seen from positive z. The points (0,0), (1,0), (0,1) give 1 * 1 - 0 *
        // 0 = 1.
        const auto area = [](const OV3DSSurface& s, size_t t) {
            // polygon holds vertex numbers, and times three they become offsets into the float
            // array.
            const float* a = &s.vertex[3 * s.polygon[t]];
            const float* b = &s.vertex[3 * s.polygon[t + 1]];
            const float* c = &s.vertex[3 * s.polygon[t + 2]];
            return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        };
        EXPECT_GT(area(front, t), 0.0f);
        // Counter-clockwise from behind is clockwise from the front, hence the negative sign. Both
        // comparisons are strict, so a triangle of no area would fail as well.
        EXPECT_LT(area(back, t), 0.0f);
    }
}

TEST_F(ModelSurfaceCommandsTest, EachSurfaceEditIsOneUndoStepWithItsRedo)
{
    ZTGL3DS* ship = importModel("ship.3ds", {"Hull", "Mast", "Sail", "Flag"});
    ASSERT_TRUE(ship);
    // Closes the group of the import, so that undoing the first edit does not take the model away
    // too.
    undoManager.closeEventGroup();
    EditTargets targets;
    EditRouting routing(targets);
    // Runs an edit, then undoes and redoes it, checking the names each time. It ends in the redone
    // state, so each call starts from the result of the one before.
    const auto step = [&](const std::function<void()>& edit, const QString& name, const QStringList& after,
                          const QStringList& before) {
        SCOPED_TRACE(name.toStdString());
        edit();
        // Ends the undo step, as the end of a user event would. Without it the following edit
        // could join the same step.
        undoManager.closeEventGroup();
        EXPECT_EQ(namesOf(ship), after);
        EXPECT_EQ(undoManager.undoActionName(), name);
        ASSERT_TRUE(undoManager.undo());
        EXPECT_EQ(namesOf(ship), before);
        ASSERT_TRUE(undoManager.redo());
        EXPECT_EQ(namesOf(ship), after);
    };
    rows.rows = {1, 3};
    step([&] { routing.cut(); }, "Cut Surfaces", {"Hull", "Sail"}, {"Hull", "Mast", "Sail", "Flag"});
    // Mast and Flag are still on the clipboard from the cut, and they come back at the end rather
    // than at their old places.
    step([&] { routing.paste(); }, "Paste Surfaces", {"Hull", "Sail", "Mast", "Flag"}, {"Hull", "Sail"});
    // First row 2 and count 2: the pasted surfaces are rows 2 and 3 of the four.
    EXPECT_EQ(rows.selected, std::make_pair(2, 2)) << "the pasted rows are the selection";
    rows.rows = {0, 1, 2, 3};
    step([&] { routing.del(); }, "Delete Surfaces", {}, {"Hull", "Sail", "Mast", "Flag"});
    // A deletion that removes nothing leaves no step.
    ASSERT_TRUE(undoManager.undo());
    // The undone deletion now waits to be redone. Registering a new step would normally discard
    // it, so an unchanged name shows that nothing was registered.
    const QString last = undoManager.redoActionName();
    // The model has four surfaces, so row 7 names none of them.
    rows.rows = {7};
    routing.del();
    undoManager.closeEventGroup();
    EXPECT_EQ(undoManager.redoActionName(), last);
    EXPECT_EQ(namesOf(ship), (QStringList{"Hull", "Sail", "Mast", "Flag"}));
}

TEST_F(ModelSurfaceCommandsTest, ClipboardDataThatIsNotSurfacesIsIgnored)
{
    ZTGL3DS* ship = importModel("ship.3ds", {"Hull"});
    ASSERT_TRUE(ship);
    // Three stages of wrong data: bytes that are no archive, an archive holding a number, and a
    // dictionary with the expected key but a number under it.
    for (const QByteArray& data : {QByteArray("garbage"), Archive::archive(Value(42)),
                                   Archive::archive(Value(Dict{{"mSurfacesArray", Value(7)}}))}) {
        // Not deleted here, because QClipboard takes ownership of the data given to setMimeData.
        auto* mime = new QMimeData;
        mime->setData(ModelSurfaceCommands::kSurfacePboardType, data);
        QGuiApplication::clipboard()->setMimeData(mime);
        EXPECT_EQ(ModelSurfaceCommands::PasteSurfaces(), 0);
    }
    EXPECT_EQ(namesOf(ship), (QStringList{"Hull"}));
}

// What a drag of rows of the surfaces table carries.
QByteArray draggedRows(const std::vector<int>& rows)
{
    // The caller owns what dragData returns, hence the unique_ptr.
    const std::unique_ptr<QMimeData> data(OVTextureTableView::dragData(rows));
    EXPECT_TRUE(data && data->formats() == QStringList{StageDropTarget::kSurfacesFormat});
    EXPECT_STRNE(StageDropTarget::kSurfacesFormat, ModelSurfaceCommands::kSurfacePboardType)
        << "the drag form and the copy form are told apart by their types";
    return data ? data->data(StageDropTarget::kSurfacesFormat) : QByteArray();
}

TEST_F(ModelSurfaceCommandsTest, DraggedSurfacesMoveIntoANewModelNamedAfterTheFirst)
{
    ZTGL3DS* ship = importModel("ship.3ds", {"Hull", "Mast", "Sail", "Flag"});
    ASSERT_TRUE(ship);
    ZTSprite* shipSprite = gSpritesSelectedSprite;
    // Read before the move, to check later that the new model is given the same value.
    const float width = shipSprite->GetTimeParameter(6);
    undoManager.closeEventGroup();
    ModelSurfaceCommands surfaces(*tree);
    // The rows are dragged as 3, 1 but arrive in the order of the model: Mast, then Flag. So the
    // new item is named after Mast, the lower row.
    ZTTreeNode* node = surfaces.Create3DSItemWithSurfacesDragged(draggedRows({3, 1}));
    ASSERT_TRUE(node && node->sprite());
    EXPECT_EQ(node->GetDict().getString("name"), "Mast");
    EXPECT_EQ(gSpritesSelectedSprite, node->sprite());
    EXPECT_EQ(namesOf(dynamic_cast<ZTGL3DS*>(node->sprite()->castObject())), (QStringList{"Mast", "Flag"}));
    EXPECT_FLOAT_EQ(node->sprite()->GetTimeParameter(6), width);
    EXPECT_EQ(namesOf(ship), (QStringList{"Hull", "Sail"}));
    // One undo takes the new model away and gives the surfaces back.
    undoManager.closeEventGroup();
    EXPECT_EQ(undoManager.undoActionName(), "Move Surfaces to a New Model");
    ASSERT_TRUE(undoManager.undo());
    EXPECT_EQ(namesOf(ship), (QStringList{"Hull", "Mast", "Sail", "Flag"}));
    // The count drops from 2 to 1, since only the imported ship is left.
    EXPECT_EQ(itemCount(), 1);
    ASSERT_TRUE(undoManager.redo());
    EXPECT_EQ(namesOf(ship), (QStringList{"Hull", "Sail"}));
    EXPECT_EQ(itemCount(), 2);
    // Drag data naming no surface of the selected model, or not an index set, makes nothing.
    tree->SelectSprite(shipSprite);
    // The ship again has just Hull and Sail, so index 2 is one past the end. In {1, 9} the valid 1
    // does not save the set: one bad index refuses the whole drag. The raw bytes need their length
    // given, because the first is zero and would otherwise end the string.
    const QByteArray refused[] = {
        ModelSurfaceCommands::ArchivedIndexes({2}), ModelSurfaceCommands::ArchivedIndexes({1, 9}),
        ModelSurfaceCommands::ArchivedIndexes({}), QByteArray("\x00\x01", 2), Archive::archive(Value("0"))};
    for (const QByteArray& data : refused)
        EXPECT_EQ(surfaces.Create3DSItemWithSurfacesDragged(data), nullptr);
    // Hull and Sail must both still be there, so a refused drag removes nothing, not even the
    // surface at the valid index 1.
    EXPECT_EQ(namesOf(ship), (QStringList{"Hull", "Sail"}));
}

} // namespace
