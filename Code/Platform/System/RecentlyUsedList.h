#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QXmlStreamAttributes>

#include <functional>
#include <optional>
#include <vector>

// The desktop's list of recently used files: the XBEL file every program of the user's session reads and
// writes ($XDG_DATA_HOME/recently-used.xbel). The list is shared, so everything another program wrote is
// kept as it stands (its bookmarks, their groups, titles and applications, in their order); only this
// program's own application records change. It comes from strangers: a file that is too large, nested too
// deeply, not well-formed, with a document type, or whose root is not "xbel" is refused, and a refused file
// is never written over.
class RecentlyUsedList
{
public:
    static constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;
    static constexpr int kMaxDepth = 32;
    static constexpr int kMaxNodes = 200000;
    // The documents this program keeps in the list; the oldest beyond it lose this program's record.
    static constexpr int kMaxOwnDocuments = 20;

    // The program as the list names it beside each document it used.
    struct Application
    {
        QString name;
        // The command that opens a document, "%u" standing for its URL.
        QString exec;
    };
    struct Document
    {
        QString path;
        QDateTime used;
    };

    // An empty list.
    RecentlyUsedList();

    // $XDG_DATA_HOME/recently-used.xbel (~/.local/share when XDG_DATA_HOME is not set).
    static QString defaultPath();

    // None, with the reason in `error`, for bytes that are no list this program may rewrite.
    static std::optional<RecentlyUsedList> fromXml(const QByteArray& data, QString* error);
    QByteArray toXml() const;

    // The local files the application used, most recently used first, each once.
    std::vector<Document> documentsOf(const QString& applicationName) const;
    // The application used the file now: its bookmark is made or brought up to date.
    void noteUse(const QString& path, const QString& mimeType, const Application& application,
                 const QDateTime& now);
    // The application's records go; bookmarks no other application used go with them.
    void forgetApplication(const QString& applicationName);

    // The list in the file; an empty one when there is no file. None, with the reason, when the file cannot
    // be read or is refused.
    static std::optional<RecentlyUsedList> read(const QString& filePath, QString* error);
    // Reads the file, changes the list and replaces the file atomically (a missing file is made, readable by
    // its owner only). When another program replaced the file meanwhile, the change is made again on what it
    // wrote. False, with the reason, when the file was refused or could not be written; the file is then
    // as it was.
    static bool update(const QString& filePath, const std::function<void(RecentlyUsedList&)>& change,
                       QString* error);

private:
    struct Node
    {
        // An element, or text when `name` is empty.
        QString namespaceUri;
        QString name;
        QXmlStreamAttributes attributes;
        QString text;
        std::vector<Node> children;

        bool isElement() const { return !name.isEmpty(); }
        Node* child(const QString& namespaceUri, const QString& name);
        const Node* child(const QString& namespaceUri, const QString& name) const;
        Node& ensureChild(const QString& namespaceUri, const QString& name);
    };

    // The freedesktop metadata's applications of a bookmark, and the record of one of them; null when none.
    static Node* applicationsOf(Node& bookmark);
    static Node* applicationOf(Node& bookmark, const QString& name);
    static bool isApplicationNamed(const Node& node, const QString& name);
    // Takes the application's record out of the bookmark; true when no application is left in it.
    static bool removeApplication(Node& bookmark, const QString& name);
    static QDateTime usedTime(const Node& bookmark, const Node& application);
    static QString pathOf(const Node& bookmark);
    void dropOldestOwn(const QString& applicationName);
    static void writeNode(class QXmlStreamWriter& writer, const Node& node);

    Node mRoot;
};
