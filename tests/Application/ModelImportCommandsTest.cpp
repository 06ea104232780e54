/*
 * Imports OBJ and 3DS model files through the program's commands and checks both what is inserted
 * and what is refused. The files are written into the fixture's folder, and a scripted alert
 * service stands in for the user: answers are queued before a command runs, and the panels and
 * alerts it showed are read back afterwards. The first test goes through NewObject and its file
 * panel, the second calls the import methods directly with a path.
 */
#include "Model3DSBytes.h"
#include "NewObjectCommandFixture.h"

#include "Animation/OVUndo.h"
#include "Animation/SpriteTreeObjectServices.h"
#include "Animation/ZTSprite.h"
#include "Animation/ZTSprites.h"
#include "Animation/ZTTreeNode.h"
#include "Application/NewObjectCommands.h"
#include "ObjectKinds/ZTGL3DS.h"
#include "ObjectKinds/ZTGLObj.h"
#include "Objects/AnimatableParameterTable.h"
#include "Objects/AnimationGlobals.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/StageCommands.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Adds nothing to the fixture. It gives these tests a suite name of their own.
class ModelImportCommandsTest : public NewObjectCommandFixture
{
};

TEST_F(ModelImportCommandsTest, ChosenModelsBecomeSelectedItemsNamedAfterTheirFiles)
{
    const QString obj = write("Teapot.obj", "v 0 0 0\nv 1 0 0\nv 0 1 1\nf 1 2 3\n");
    const QString tds =
        write("Ship.v2.3DS", Model3DSBytes::toByteArray(Model3DSBytes::file({Model3DSBytes::twoTriangles("Hull")})));
    // The answer has to be queued before NewObject, which asks for the file while it runs.
    alerts.answerPanel(ScriptedAlertService::PanelKind::Open, obj);
    ZTTreeNode* objNode = commands->NewObject(NewObjectCommands::kTagImportOBJ);
    ASSERT_TRUE(objNode && objNode->sprite());
    EXPECT_EQ(objNode->GetDict().getString("name"), "Teapot");
    EXPECT_TRUE(dynamic_cast<ZTGLObj*>(objNode->sprite()->castObject()));
    EXPECT_EQ(gSpritesSelectedSprite, objNode->sprite());
    alerts.answerPanel(ScriptedAlertService::PanelKind::Open, tds);
    ZTTreeNode* tdsNode = commands->NewObject(NewObjectCommands::kTagImport3DS);
    ASSERT_TRUE(tdsNode && tdsNode->sprite());
    // Only the last extension is dropped: "Ship.v2.3DS" becomes "Ship.v2", not "Ship".
    EXPECT_EQ(tdsNode->GetDict().getString("name"), "Ship.v2");
    auto* model = dynamic_cast<ZTGL3DS*>(tdsNode->sprite()->castObject());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetSurfaceName(0), "Hull");
    ASSERT_EQ(alerts.panels().size(), 2u);
    EXPECT_EQ(alerts.panels()[0].title, "Import OBJ model file");
    EXPECT_EQ(alerts.panels()[0].extensions, QStringList{"obj"});
    EXPECT_EQ(alerts.panels()[1].title, "Import 3DS model file");
    EXPECT_TRUE(alerts.alerts().empty());
    // A cancelled panel imports nothing.
    alerts.answerPanel(ScriptedAlertService::PanelKind::Open, QString());
    // The empty path is how the script cancels the panel. The item count below must still be the
    // two models imported before.
    EXPECT_EQ(commands->NewObject(NewObjectCommands::kTagImport3DS), nullptr);
    EXPECT_EQ(itemCount(), 2);
}

TEST_F(ModelImportCommandsTest, FilesThatGiveNoModelAreRefusedWithAnAlertNamingThemAndInsertNothing)
{
    QByteArray damaged = Model3DSBytes::toByteArray(Model3DSBytes::file({Model3DSBytes::twoTriangles("A")}));
    // Cutting the last four bytes leaves the lengths written in the chunk headers larger than the
    // data that follows.
    damaged.chop(4);
    QDir(folder.path()).mkdir("folder.obj");
    const QString fifo = folder.filePath("pipe.3ds");
    // Opening a named pipe for reading normally blocks until a writer appears, so an importer that
    // simply opened this path would hang the test.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // An empty reason means that the exact wording is not checked. In flat.obj the only face names
    // vertex 7 of three, so no drawable face is left.
    const struct
    {
        QString path;
        bool is3DS;
        QString reason;
    } cases[] = {
        {write("cut.3ds", damaged), true, "A chunk runs past the end of the chunk or file that holds it."},
        {write("lights.3ds", Model3DSBytes::toByteArray(Model3DSBytes::file({}))), true,
         "The file holds no mesh with vertices and faces."},
        {write("empty.obj", "# nothing\n"), false, "The file has fewer than three vertices."},
        {write("flat.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 7\n"), false,
         "The file has no face that can be drawn."},
        {folder.filePath("missing.obj"), false, {}},
        {folder.filePath("folder.obj"), false, {}},
        {fifo, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        alerts.answerAlert(0);
        ZTTreeNode* node =
            c.is3DS ? commands->models().Import3DSFile(c.path) : commands->models().ImportObjFile(c.path);
        EXPECT_EQ(node, nullptr);
        // Stops the test here if no alert came, because back() on an empty list is undefined.
        ASSERT_FALSE(alerts.alerts().empty());
        const ScriptedAlertService::Alert& alert = alerts.alerts().back();
        EXPECT_EQ(
            alert.title,
            QString("The model file \u201c%1\u201d cannot be imported.").arg(QFileInfo(c.path).fileName()));
        if (!c.reason.isEmpty())
            EXPECT_EQ(alert.text, c.reason);
        else
            EXPECT_FALSE(alert.text.isEmpty());
    }
    // Checked after all the cases, so a stray item from any of them fails here.
    EXPECT_EQ(itemCount(), 0);
}

} // namespace
