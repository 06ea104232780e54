/*
 * Runs the metadata dialog with real widgets, first by itself as a form that is filled from a
 * dictionary and read back, then as part of a document. In the second case OpenMetadataWindow does
 * not return until the dialog closes, so a test first queues what the user will do with
 * whenTheDialogRuns. The outcome is checked in the saved file and not in the window, which covers
 * the path from the fields through DocumentLifeCycle to disk.
 */
#include "Application/ZTMetadataWindow.h"

#include "Application/DocumentFormat.h"
#include "Application/DocumentLifeCycle.h"
#include "Application/DocumentScene.h"
#include "DocumentTestDoubles.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "WidgetTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

auto* const gMetadataWindowEnvironment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

// Acts on the metadata dialog once it runs modally.
void whenTheDialogRuns(std::function<void(ZTMetadataWindow&)> action)
{
    // A timer of zero delay fires when an event loop next runs, here the dialog's own modal loop.
    // It must therefore be queued before the dialog is opened, and the action has to close the
    // dialog, or the call that opened it would not return.
    QTimer::singleShot(0, [action] {
        auto* window = qobject_cast<ZTMetadataWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        action(*window);
    });
}

QLineEdit* field(ZTMetadataWindow& window, const char* outlet)
{
    // Finds a line edit by its object name. The result is null if there is none, which the first
    // test rules out for the outlets in MetadataFields.
    return window.findChild<QLineEdit*>(outlet);
}

TEST(ZTMetadataWindowTest, EveryKeyHasItsFieldAndMissingKeysShowEmpty)
{
    ZTMetadataWindow window;
    // One value of each interesting kind: a string, a number that is shown as "1999", and a
    // dictionary, which has no text form and leaves its field empty.
    window.FillMetadataWindowWith(Dict{{"comment", "note"}, {"year", 1999}, {"title", Dict()}});
    for (const MetadataFields::Field& entry : MetadataFields::fields())
        ASSERT_NE(field(window, entry.outlet), nullptr) << entry.outlet;
    EXPECT_EQ(field(window, "metadataComments")->text(), "note");
    EXPECT_EQ(field(window, "metadataYear")->text(), "1999");
    EXPECT_EQ(field(window, "metadataTitle")->text(), "");

    const Dict edited = window.GetMetadataFromWindow();
    // Reading back yields a key for each field, even those that were not passed in: authors
    // returns as an empty string and is not left out.
    EXPECT_EQ(edited.keys().size(), MetadataFields::kCount);
    EXPECT_EQ(edited.getString("comment"), "note");
    EXPECT_EQ(edited.value("authors"), Value(QString()));
}

class MetadataDialogDocumentTest : public ::testing::Test
{
protected:
    // The members are initialized in the order of their declaration, world, scene, documents,
    // since each needs the ones before it.
    MetadataDialogDocumentTest()
        : scene(world.parts, world.preferences), documents(scene, world.preferences, world.temporaryFolders)
    {
        world.preferences.setDocumentFolderProvider([this] { return documents.DocumentFolder(); });
        // Plugs in the real dialog, without a parent window. OpenMetadataWindow goes through this
        // function.
        documents.setMetadataDialog([](const Dict& shown) { return ZTMetadataWindow::run(shown, nullptr); });
        documents.FileNew();
        file = world.path("Film/Film.ovx");
        // The argument is the folder; the document file inside takes its name, so "Film" gives
        // Film/Film.ovx. Saving here gives the tests a file to compare with.
        EXPECT_TRUE(documents.SaveTheFileAsFolder(world.path("Film")));
    }

    // Reads from disk, not from the open document. An unreadable file gives an empty dictionary,
    // so the expectations fail and nothing crashes.
    Dict savedMetadata() const
    {
        const std::optional<Value> saved = PropertyListCodec::readFile(file, nullptr);
        return saved ? saved->dict().getDict(DocumentFormat::kMetadata) : Dict();
    }

    DocumentWorld world;
    DocumentScene scene;
    DocumentLifeCycle documents;
    QString file;
};

TEST_F(MetadataDialogDocumentTest, OKPutsTheFieldsIntoTheSavedDocument)
{
    whenTheDialogRuns([](ZTMetadataWindow& window) {
        // Checked before any edit: the dialog opens with the document's current author.
        EXPECT_EQ(field(window, "metadataAuthors")->text(), "Ada");
        field(window, "metadataTitle")->setText("Night Flight");
        field(window, "metadataKeywords")->setText("plane, stars");
        window.findChild<QPushButton*>("metadataOK")->click();
    });
    documents.OpenMetadataWindow();
    ASSERT_TRUE(documents.SaveTheFile());

    const Dict metadata = savedMetadata();
    EXPECT_EQ(metadata.getString("title"), "Night Flight");
    EXPECT_EQ(metadata.getString("keywords"), "plane, stars");
    EXPECT_EQ(metadata.getString("authors"), "Ada");
    // This test does not edit creator, yet it has to be in the saved metadata after the dialog's
    // values were taken over.
    EXPECT_EQ(metadata.getString("creator"), "ORVX");
}

TEST_F(MetadataDialogDocumentTest, CancelAndEscapeChangeNothing)
{
    const Dict before = savedMetadata();
    // Each ending types a title first, so that there is something to throw away. Escape goes to
    // the window as a key event, because it takes another way in than the button.
    const std::function<void(ZTMetadataWindow&)> endings[] = {
        [](ZTMetadataWindow& window) {
            field(window, "metadataTitle")->setText("Discarded");
            window.findChild<QPushButton*>("metadataCancel")->click();
        },
        [](ZTMetadataWindow& window) {
            field(window, "metadataTitle")->setText("Discarded");
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&window, &escape);
        },
    };
    for (const auto& ending : endings) {
        whenTheDialogRuns(ending);
        documents.OpenMetadataWindow();
        EXPECT_FALSE(documents.IsDocumentChanged());
    }
    // Saved although nothing changed, so that the comparison would also catch a discarded title
    // still waiting in memory.
    ASSERT_TRUE(documents.SaveTheFile());
    EXPECT_EQ(savedMetadata(), before);
}

} // namespace
