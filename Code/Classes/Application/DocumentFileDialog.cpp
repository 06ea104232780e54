/*
 * Steps in when the user confirms a selection: a document folder ends the dialog with the file
 * inside it, anything else takes the normal route. The file found is kept aside, because the
 * dialog's own selection still names the folder.
 */
#include "Application/DocumentFileDialog.h"

#include "Platform/System/NameOnlyFileIconProvider.h"

#include <QDir>
#include <QFileInfo>

DocumentFileDialog::DocumentFileDialog(QWidget* parent, const QString& title, const QString& directory,
                                       const QStringList& extensions)
    : QFileDialog(parent, title, directory), mExtensions(extensions)
{
    setOption(QFileDialog::DontUseNativeDialog);
    setIconProvider(NameOnlyFileIconProvider::shared());
    setFileMode(QFileDialog::ExistingFile);
    setAcceptMode(QFileDialog::AcceptOpen);
}

QString DocumentFileDialog::chosenPath() const
{
    return mChosenDocumentFile.isEmpty() ? selectedFiles().value(0) : mChosenDocumentFile;
}

QString DocumentFileDialog::documentFileOfFolder(const QString& folder, const QStringList& extensions)
{
    const QFileInfo info(folder);
    if (!info.isDir())
        return QString();
    const QDir dir(info.absoluteFilePath());
    for (const QString& extension : extensions) {
        // Lower case is tried before upper: for a folder Walk and "ovx", Walk.ovx and then
        // Walk.OVX. Where case counts, a mixed spelling such as Walk.Ovx is not found.
        for (const QString& suffix : {extension.toLower(), extension.toUpper()}) {
            const QFileInfo file(dir.filePath(info.fileName() + QLatin1Char('.') + suffix));
            if (file.isFile())
                return file.absoluteFilePath();
        }
    }
    return QString();
}

void DocumentFileDialog::accept()
{
    const QStringList selected = selectedFiles();
    if (selected.size() == 1) {
        const QString document = documentFileOfFolder(selected.front(), mExtensions);
        if (!document.isEmpty()) {
            mChosenDocumentFile = document;
            // The base class's accept would enter the folder, so it is bypassed.
            QDialog::accept();
            return;
        }
    }
    // Without this, chosenPath() could return a document from an earlier acceptance.
    mChosenDocumentFile.clear();
    QFileDialog::accept();
}
