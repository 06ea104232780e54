#pragma once

#include <QFileDialog>
#include <QStringList>

// The open panel for documents that may be folders: a folder N holding its document file "N.<extension>"
// is chosen as a whole, as the file it holds, rather than entered; other folders are entered as usual. Qt's
// own dialog is used, because a desktop's native dialog would enter every folder.
class DocumentFileDialog : public QFileDialog
{
public:
    DocumentFileDialog(QWidget* parent, const QString& title, const QString& directory,
                       const QStringList& extensions);

    // The chosen document file (after the dialog was accepted).
    QString chosenPath() const;
    // The document file of a document folder (the first extension that names a regular file); empty when
    // the path is no such folder.
    static QString documentFileOfFolder(const QString& folder, const QStringList& extensions);

protected:
    void accept() override;

private:
    QStringList mExtensions;
    QString mChosenDocumentFile;
};
