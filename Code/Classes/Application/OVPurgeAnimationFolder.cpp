/*
 * Offers the files beside a document that neither the scene nor the pasteboard names, and deletes
 * the ones left ticked. PurgeAnimationFolder collects the rows and passes them to OpenPurgeWindow,
 * which keeps them in mCurrFileList while the supplied runner works on this object. ApplyButton
 * answers the code with which the dialog may end, and a nonzero result from the runner starts the
 * deletion. The rows are cleared once the run is over.
 */
#include "Application/OVPurgeAnimationFolder.h"

#include "Application/ApplicationGlobals.h"
#include "Application/PasteboardMediaNames.h"
#include "Application/SceneMediaUsage.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/AtomicSaveFile.h"
#include "Platform/Undo/UndoManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QString purgeAnimationFolderText(const char* text)
{
    return QCoreApplication::translate("OVPurgeAnimationFolder", text);
}

// The singular covers every count below two, so 0 and 1 give "item" and 2 gives "items".
QString items(int count)
{
    return count < 2 ? purgeAnimationFolderText("item") : purgeAnimationFolderText("items");
}

} // namespace

std::vector<OVPurgeAnimationFolder::PurgeRow>
OVPurgeAnimationFolder::UnusedFiles(const QString& documentFile, const SceneMediaUsage& usage)
{
    std::vector<PurgeRow> rows;
    // The System flag also brings in special files and broken links, which the loop filters out
    // again.
    const QFileInfoList entries =
        QFileInfo(documentFile)
            .dir()
            .entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    // What the pasteboard names goes into the next paste: it is not offered.
    const PasteboardMediaNames onPasteboard;
    for (const QFileInfo& entry : entries) {
        // Links and special files are not media the document imported.
        if (entry.isSymLink() || !entry.isFile() || entry.filePath() == documentFile)
            continue;
        // Both lookups go by the bare file name, without its folder. A row starts ticked, so the
        // user opts out of a deletion rather than into it.
        if (!usage.IsMediaFileInUse(entry.fileName()) && !onPasteboard.names(entry.fileName()))
            rows.push_back({true, entry.filePath()});
    }
    return rows;
}

void OVPurgeAnimationFolder::PurgeAnimationFolder(const QString& documentFile, const SceneMediaUsage& usage,
                                                  const DialogRunner& runDialog)
{
    if (documentFile.isEmpty())
        return;
    // Runs before the listing, so that whatever it removes cannot turn up as a row.
    AtomicSaveFile::removeLeftovers(QFileInfo(documentFile).absolutePath());
    std::vector<PurgeRow> rows = UnusedFiles(documentFile, usage);
    if (rows.empty()) {
        AlertService::instance().runAlert(purgeAnimationFolderText("Purge Animation Folder:"),
                                          purgeAnimationFolderText("The animation folder is already purged."), {"OK"});
        return;
    }
    // The model lives only for this call, so the runner must not keep its reference after
    // returning.
    OVPurgeAnimationFolder dialog;
    dialog.OpenPurgeWindow(std::move(rows), runDialog);
}

void OVPurgeAnimationFolder::OpenPurgeWindow(std::vector<PurgeRow> rows, const DialogRunner& runDialog)
{
    // The rows must be in place before the runner starts, because row(), numberOfRows() and
    // message() read them.
    mCurrFileList = std::move(rows);
    const int result = runDialog(*this);
    if (result != 0) {
        const QStringList failures = deleteTickedFiles();
        // The undo list goes even when some deletions failed, since others may have succeeded.
        if (gUndoManager)
            gUndoManager->removeAllActions();
        if (!failures.isEmpty())
            AlertService::instance().runAlert(purgeAnimationFolderText("Purge Animation Folder"),
                                              purgeAnimationFolderText("%1 %2 could not be deleted:")
                                                      .arg(failures.size())
                                                      .arg(items(failures.size())) +
                                                  "\n" + failures.join('\n'),
                                              {"OK"});
    }
    // Runs after a cancel as well, so row indexes taken during the dialog are invalid from here
    // on.
    mCurrFileList.clear();
}

// Counts every row, ticked or not. With three rows the text begins "3 items in the animation
// folder".
QString OVPurgeAnimationFolder::message() const
{
    return purgeAnimationFolderText("%1 %2 in the animation folder are not used by the animation.\rDo you want to delete them?")
        .arg(numberOfRows())
        .arg(items(numberOfRows()));
}

std::optional<int> OVPurgeAnimationFolder::ApplyButton(int tag)
{
    // Cancel is answered before the ticks are counted, so it works with nothing ticked.
    if (tag == 0)
        return 0;
    const int ticked = countOn();
    if (ticked == 0) {
        AlertService::instance().runAlert(purgeAnimationFolderText("Purge Animation Folder"),
                                          purgeAnimationFolderText("Select at least one file to delete or cancel the whole task."),
                                          {"OK"});
        // No result keeps the dialog open, so the user can still tick a file.
        return std::nullopt;
    }
    const int answer =
        AlertService::instance().runAlert(purgeAnimationFolderText("Purge Animation Folder"),
                                          purgeAnimationFolderText("Orvanti is going to delete %1 %2. This action cannot be "
                                             "undone. Also, the undo list will be deleted "
                                             "too. Do you want to continue?")
                                              .arg(ticked)
                                              .arg(items(ticked)),
                                          {purgeAnimationFolderText("OK"), purgeAnimationFolderText("Cancel")});
    // Only the answer 0, the place of OK in the button list, goes on. Any other answer leaves the
    // dialog open with its ticks unchanged.
    if (answer != 0)
        return std::nullopt;
    return tag;
}

int OVPurgeAnimationFolder::countOn() const
{
    return static_cast<int>(std::count_if(mCurrFileList.begin(), mCurrFileList.end(),
                                          [](const PurgeRow& row) { return row.on; }));
}

QStringList OVPurgeAnimationFolder::deleteTickedFiles() const
{
    QStringList failures;
    for (const PurgeRow& row : mCurrFileList) {
        // Built anew from the path, so it tells the present state of the file. isFile() follows
        // links, so a link to a plain file needs the separate isSymLink() test.
        const QFileInfo info(row.filePath);
        // The listing may be old, so only plain files go. One that cannot be deleted is named with the
        // reason once the others have gone, so that the user does not take the folder for purged.
        if (!row.on || !info.isFile() || info.isSymLink())
            continue;
        QFile file(row.filePath);
        // A failed removal counts only while the path still exists: a file that something else
        // deleted in the meantime is gone, as wanted.
        if (!file.remove() && QFileInfo::exists(row.filePath))
            failures.append(row.filePath + ": " + file.errorString());
    }
    return failures;
}
