#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QMenu;

// File > Open Recent: the documents this program opened or saved, as the desktop's list of recently used
// files holds them (shared with the user's other programs), most recent first; choosing one opens it.
// Documents no longer on disk are not offered; "Clear Menu" takes this program's records out of the list.
class RecentDocumentsMenu : public QObject
{
    Q_OBJECT

public:
    static constexpr int kShownDocuments = 10;
    static inline const QString kApplicationName = QStringLiteral("Orvanti");
    static inline const QString kDocumentMimeType = QStringLiteral("application/x-orvanti-document");

    // Fills `menu` each time it opens; `open` opens a chosen document; `listPath` is the list's file.
    RecentDocumentsMenu(QMenu& menu, std::function<void(const QString& path)> open, QString listPath);

    // A document was opened or saved. A list that cannot be read or written is left as it is, with a log
    // line: the document itself is never refused for it.
    void noteDocument(const QString& path);
    void clear();
    // The documents the menu offers now.
    QStringList documents() const;
    // Whether the menu's items may be chosen (nothing opens while an export runs).
    void setAvailability(std::function<bool()> available) { mAvailable = std::move(available); }

private:
    void fill();
    // "name", or "name — folder" where two documents share a name.
    static QStringList titlesOf(const QStringList& paths);
    bool update(const QString& what, const std::function<void(class RecentlyUsedList&)>& change);

    QMenu& mMenu;
    std::function<void(const QString&)> mOpen;
    QString mListPath;
    std::function<bool()> mAvailable;
};
