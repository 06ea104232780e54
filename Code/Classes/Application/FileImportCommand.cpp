/*
 * Runs one import from the open panel through to the callback that does the work. The layer
 * question comes up only for a file that offers a split, and its answer travels on as a flag
 * beside the path.
 */
#include "Application/FileImportCommand.h"

#include "Application/DroppedFilesImport.h"
#include "Platform/System/AlertService.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString fileImportCommandText(const char* text)
{
    return QCoreApplication::translate("FileImportCommand", text);
}
} // namespace

bool FileImportCommand::Run(const Import& import)
{
    AlertService& alerts = AlertService::instance();
    // Every file: tables and pictures are recognised by their contents too, and what cannot be used is
    // refused with its reason.
    const QString path = alerts.runOpenPanel(fileImportCommandText("Import"), {}, QString());
    // An empty path means no file was chosen; an empty callback could not be called.
    if (path.isEmpty() || !import)
        return false;
    bool split = false;
    if (DroppedFilesImport::OffersLayerSplit(path)) {
        const int answer = alerts.runAlert(
            fileImportCommandText("Import \u201c%1\u201d as one picture, or one rectangle per layer?").arg(QFileInfo(path).fileName()),
            fileImportCommandText("Split into layers: each layer becomes a rectangle placed where it lies in the picture, all in a "
               "folder named after the file."),
            {fileImportCommandText("One Picture"), fileImportCommandText("Split into Layers"), fileImportCommandText("Cancel")});
        // The answer is a button's index, so the button list and SplitAnswer must keep the same
        // order: 1 splits, while 2 or any unexpected value cancels.
        if (answer != kOnePicture && answer != kSplitIntoLayers)
            return false;
        split = answer == kSplitIntoLayers;
    }
    return import({path}, split);
}
