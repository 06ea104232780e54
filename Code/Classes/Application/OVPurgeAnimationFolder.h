#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class SceneMediaUsage;

// The purge of media files that the animation does not use: lists the regular files of the document's
// folder that the scene does not use, lets the user untick those to keep, and deletes the rest after a
// confirmation. A purge empties the undo list, because undo steps may name the deleted files.
class OVPurgeAnimationFolder
{
public:
    struct PurgeRow
    {
        bool on = true;
        QString filePath;
    };
    // Runs the dialog modally on this model; answers the result code it ended with (0 for Cancel).
    using DialogRunner = std::function<int(OVPurgeAnimationFolder& dialog)>;

    // The rows of the files that may go: regular files of the folder other than the document file that
    // neither the scene nor the pasteboard uses, in name order.
    static std::vector<PurgeRow> UnusedFiles(const QString& documentFile, const SceneMediaUsage& usage);
    // The menu command: nothing without a document; the "already purged" alert when nothing is unused.
    static void PurgeAnimationFolder(const QString& documentFile, const SceneMediaUsage& usage,
                                     const DialogRunner& runDialog);

    void OpenPurgeWindow(std::vector<PurgeRow> rows, const DialogRunner& runDialog);
    // Tag 0 cancels; any other tag asks for confirmation. The result code that ends the dialog, or none
    // while it stays open.
    std::optional<int> ApplyButton(int tag);

    int numberOfRows() const { return static_cast<int>(mCurrFileList.size()); }
    const PurgeRow& row(int index) const { return mCurrFileList.at(index); }
    void setRowOn(int index, bool on) { mCurrFileList.at(index).on = on; }
    QString message() const;

private:
    int countOn() const;
    // The files that could not be deleted, each with the reason.
    QStringList deleteTickedFiles() const;

    std::vector<PurgeRow> mCurrFileList;
};
