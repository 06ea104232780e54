/*
 * Runs the import command with scripted answers in place of the file panel and the question about
 * layers, and catches what it passes to the import callback. Each row gives the file chosen and
 * the answer, then checks whether the callback ran, with which path and with which split flag.
 */
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"

#include "Application/FileImportCommand.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

// The panel takes every file; a layered picture asks whether to split it, and the answer goes to the import.
TEST(FileImportCommand, APanelChoosesTheFileAndALayeredPictureAsksAboutItsLayers)
{
    QTemporaryDir folder;
    const QString layered = folder.filePath("poster.psd");
    const QString model = folder.filePath("teapot.obj");
    for (const QString& path : {layered, model}) {
        QFile file(path);
        // Opening for writing creates an empty file, so the layered picture can be told from the
        // model only by its name.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A row without an answer also expects that no question is asked.
    const struct
    {
        const char* what;
        QString chosen;
        std::optional<int> answer;
        bool imported;
        bool split;
    } cases[] = {
        {"a model: no question", model, {}, true, false},
        {"a layered picture as one picture", layered, FileImportCommand::kOnePicture, true, false},
        {"a layered picture split", layered, FileImportCommand::kSplitIntoLayers, true, true},
        {"a layered picture, cancelled", layered, FileImportCommand::kCancel, false, false},
        {"the panel cancelled", QString(), {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New for each row, so answers and counts do not carry over.
        ScriptedAlertService alerts;
        ScopedAlertService installed(alerts);
        alerts.answerPanel(ScriptedAlertService::PanelKind::Open, c.chosen);
        if (c.answer)
            alerts.answerAlert(*c.answer);
        // Stays empty unless the callback runs, which keeps "not called" apart from "called with
        // split false".
        std::optional<std::pair<QStringList, bool>> imported;
        const bool made = FileImportCommand::Run([&imported](const QStringList& paths, bool split) {
            imported = std::make_pair(paths, split);
            return true;
        });
        EXPECT_EQ(made, c.imported);
        // Fatal, so a row that disagrees stops before its contents are compared.
        ASSERT_EQ(imported.has_value(), c.imported);
        if (imported) {
            EXPECT_EQ(imported->first, QStringList{c.chosen});
            EXPECT_EQ(imported->second, c.split);
        }
        ASSERT_EQ(alerts.panels().size(), 1u);
        EXPECT_TRUE(alerts.panels()[0].extensions.isEmpty()) << "every kind a drop takes";
        EXPECT_EQ(alerts.alerts().size(), c.answer ? 1u : 0u);
    }
}

} // namespace
