/*
 * Reads an XBEL list into a tree of nodes, edits one application's records in that tree and writes
 * the tree back, so elements and attributes it has no use for are carried along. Everything meets
 * in update: it stamps the file, reads it through fromXml, lets the caller change the list,
 * serialises it with toXml and commits only if the stamp still holds. noteUse and
 * forgetApplication change the tree, documentsOf reads it. Nodes hold their children by value in
 * vectors, so a pointer or reference to a child is good only until its parent's vector grows or
 * shrinks.
 */
#include "Platform/System/RecentlyUsedList.h"

#include "Platform/System/AtomicSaveFile.h"
#include "Platform/System/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QTimeZone>
#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <climits>
#include <map>

#include <sys/stat.h>

namespace {

// Elements are matched by these URIs and not by prefix, so a list that binds other prefixes to
// them is understood too.
const QString kBookmarkNamespace = QStringLiteral("http://www.freedesktop.org/standards/desktop-bookmarks");
const QString kMimeNamespace = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
const QString kMetadataOwner = QStringLiteral("http://freedesktop.org");
// Writers that changed the file between the read and the replacement are met again this many times.
constexpr int kUpdateAttempts = 3;

// Looks only at attributes without a namespace. A missing attribute and an empty one both come
// back as an empty string, and callers treat them alike.
QString attribute(const QXmlStreamAttributes& attributes, const QString& name)
{
    for (const QXmlStreamAttribute& attribute : attributes)
        if (attribute.namespaceUri().isEmpty() && attribute.name() == name)
            return attribute.value().toString();
    return QString();
}

// An existing attribute is replaced where it stands, which keeps the order of the others; only a
// missing one goes to the end.
void setAttribute(QXmlStreamAttributes& attributes, const QString& name, const QString& value)
{
    for (QXmlStreamAttribute& attribute : attributes) {
        if (attribute.namespaceUri().isEmpty() && attribute.name() == name) {
            attribute = QXmlStreamAttribute(name, value);
            return;
        }
    }
    attributes.append(name, value);
}

// Always in UTC, so the text carries a zone and means the same moment to a reader in another one.
QString timeText(const QDateTime& time)
{
    return time.toUTC().toString(Qt::ISODateWithMs);
}

// Gives an invalid time for text that does not parse, an empty string included; callers test
// isValid before using it.
QDateTime parsedTime(const QString& text)
{
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    return time.isValid() ? time.toUTC() : QDateTime();
}

// XML 1.0 has no place for control characters; a command line holding one is written without them.
QString withoutControlCharacters(QString text)
{
    // Line breaks go as well: "a", newline, "b" becomes "ab". Only the tab is kept.
    text.removeIf([](QChar c) { return c.unicode() < 0x20 && c != '\t'; });
    return text;
}

// A list read through the encoding it declares may hold what XML cannot carry: a lone surrogate out of
// UTF-7, a control character the parser let through, in a text, a value, a name or a namespace. Written back
// as they are, they would cut the list short and lose every program's entries; they are replaced by U+FFFD
// as they are read, which a name may hold too.
bool isCharacterXmlCannotCarry(char16_t c)
{
    // Judges one UTF-16 unit by itself. Surrogates are left to xmlWritable, which has to see the
    // unit that follows.
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || c == 0xFFFE || c == 0xFFFF;
}

QString xmlWritable(QStringView text)
{
    QString written = text.toString();
    // Each bad unit is replaced by one unit, so the length stays the same and the index stays
    // right.
    for (qsizetype i = 0; i < written.size(); ++i) {
        const char16_t c = written[i].unicode();
        // A high surrogate followed by a low one is a whole character, and both are stepped over:
        // D83D DE00 stays. D83D followed by "a" becomes U+FFFD and "a".
        if (QChar::isHighSurrogate(c) && i + 1 < written.size() && QChar::isLowSurrogate(written[i + 1].unicode()))
            ++i;
        else if (QChar::isSurrogate(c) || isCharacterXmlCannotCarry(c))
            written[i] = QChar::ReplacementCharacter;
    }
    return written;
}

// A namespaced attribute is kept as URI and local name; its prefix is dropped, and the writer
// finds one for the URI when the list is written.
QXmlStreamAttributes xmlWritable(const QXmlStreamAttributes& attributes)
{
    QXmlStreamAttributes written;
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QString value = xmlWritable(attribute.value());
        if (attribute.namespaceUri().isEmpty())
            written.append(xmlWritable(attribute.qualifiedName()), value);
        else
            written.append(xmlWritable(attribute.namespaceUri()), xmlWritable(attribute.name()), value);
    }
    return written;
}

// An empty string counts as blank, since all_of holds for an empty range.
bool isBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// What identifies the file on disk: a replacement by another writer changes one of them.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};

    // Follows symbolic links, so the stamp is that of the file the link leads to. When stat fails
    // the stamp keeps its defaults, and two such stamps are equal: a list that was missing and
    // still is counts as unchanged.
    static FileStamp of(const QString& path)
    {
        FileStamp stamp;
        struct stat status
        {
        };
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return stamp;
        stamp.exists = true;
        stamp.device = status.st_dev;
        stamp.inode = status.st_ino;
        stamp.size = status.st_size;
        stamp.modified = status.st_mtim;
        return stamp;
    }
    // Size and whole seconds alone would miss a quick rewrite of the same length; the inode and
    // the nanoseconds tell it apart.
    bool operator==(const FileStamp& other) const
    {
        return exists == other.exists && device == other.device && inode == other.inode &&
               size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

} // namespace

// Searches direct children only and returns the first match. The pointer must not be used after
// something is added to or removed from this node's children.
RecentlyUsedList::Node* RecentlyUsedList::Node::child(const QString& uri, const QString& elementName)
{
    for (Node& node : children)
        if (node.name == elementName && node.namespaceUri == uri)
            return &node;
    return nullptr;
}

const RecentlyUsedList::Node* RecentlyUsedList::Node::child(const QString& uri,
                                                            const QString& elementName) const
{
    // The cast only reaches the shared search, which changes nothing.
    return const_cast<Node*>(this)->child(uri, elementName);
}

// A new child is added at the end. The reference dies with the next child added to this node, so
// callers finish with it or fetch it again.
RecentlyUsedList::Node& RecentlyUsedList::Node::ensureChild(const QString& uri, const QString& elementName)
{
    if (Node* existing = child(uri, elementName))
        return *existing;
    Node node;
    node.namespaceUri = uri;
    node.name = elementName;
    children.push_back(std::move(node));
    return children.back();
}

// The root a new list file gets. fromXml puts the file's own root in its place, with whatever
// attributes that has.
RecentlyUsedList::RecentlyUsedList()
{
    mRoot.name = QStringLiteral("xbel");
    mRoot.attributes.append(QStringLiteral("version"), QStringLiteral("1.0"));
}

QString RecentlyUsedList::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("recently-used.xbel"));
}

// Builds the tree without recursion. Each start tag pushes a node on a stack; each end tag pops it
// and moves it into the node below, or into mRoot when the stack is empty. Any refusal drops the
// partly built list, so a caller never sees half of one.
std::optional<RecentlyUsedList> RecentlyUsedList::fromXml(const QByteArray& data, QString* error)
{
    const auto refuse = [error](const QString& reason) -> std::optional<RecentlyUsedList> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // Checked before parsing, so an oversized list costs no tree.
    if (data.size() > kMaxFileBytes)
        return refuse(QStringLiteral("the list is larger than %1 bytes").arg(kMaxFileBytes));
    RecentlyUsedList list;
    // A file a writer left empty holds nothing to keep.
    if (data.trimmed().isEmpty())
        return list;

    QXmlStreamReader reader(data);
    // Elements whose end tag has not come yet, outermost first. Its size is the current depth.
    std::vector<Node> open;
    bool rootRead = false;
    int nodes = 0;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        // Entities are declared in a document type, and a few short ones can expand to far more
        // text than the file holds.
        case QXmlStreamReader::DTD:
            return refuse(QStringLiteral("the list declares a document type"));
        case QXmlStreamReader::EntityReference:
            return refuse(QStringLiteral("the list refers to an undeclared entity"));
        case QXmlStreamReader::StartElement: {
            if (rootRead)
                return refuse(QStringLiteral("the list has more than one root element"));
            if (open.empty() && (reader.name() != u"xbel" || !reader.namespaceUri().isEmpty()))
                return refuse(QStringLiteral("the list's root element is not \"xbel\""));
            // Tested before the push: level 32 is accepted and level 33 refused. The same bound
            // limits how deep writeNode recurses over a list that was read.
            if (int(open.size()) >= kMaxDepth)
                return refuse(QStringLiteral("the list is nested deeper than %1 levels").arg(kMaxDepth));
            // Elements and pieces of text share this counter, so neither can be used to get past
            // the limit.
            if (++nodes > kMaxNodes)
                return refuse(QStringLiteral("the list has more than %1 parts").arg(kMaxNodes));
            Node node;
            node.namespaceUri = xmlWritable(reader.namespaceUri());
            node.name = xmlWritable(reader.name());
            node.attributes = xmlWritable(reader.attributes());
            open.push_back(std::move(node));
            break;
        }
        case QXmlStreamReader::EndElement: {
            Node node = std::move(open.back());
            open.pop_back();
            const bool holdsElements =
                std::any_of(node.children.begin(), node.children.end(), [](const Node& c) { return c.isElement(); });
            // Whitespace between elements is only layout, and toXml lays the list out afresh. An
            // element without child elements keeps its text even when that is blank, as it may be
            // the value.
            if (holdsElements)
                std::erase_if(node.children, [](const Node& c) { return !c.isElement() && isBlank(c.text); });
            if (open.empty()) {
                list.mRoot = std::move(node);
                rootRead = true;
            } else {
                open.back().children.push_back(std::move(node));
            }
            break;
        }
        case QXmlStreamReader::Characters:
            // Outside the root there is no node to take the text.
            if (open.empty())
                break;
            if (++nodes > kMaxNodes)
                return refuse(QStringLiteral("the list has more than %1 parts").arg(kMaxNodes));
            // The parser may hand over one run of text in several pieces, for example around a
            // CDATA section. They are joined into one node, so the blank test at the end tag
            // judges the run as a whole.
            if (!open.back().children.empty() && !open.back().children.back().isElement())
                open.back().children.back().text += xmlWritable(reader.text());
            else
                open.back().children.push_back(Node{{}, {}, {}, xmlWritable(reader.text()), {}});
            break;
        // The document's start and end, comments and processing instructions add no node.
        default:
            break;
        }
    }
    // The loop also ends when the parser meets an error, so this has to come before the list is
    // returned.
    if (reader.hasError())
        return refuse(QStringLiteral("line %1: %2").arg(reader.lineNumber()).arg(reader.errorString()));
    if (!rootRead)
        return refuse(QStringLiteral("the list has no \"xbel\" element"));
    return list;
}

// Recurses once per level. A namespace that toXml did not declare on the root is declared by the
// stream writer where it is first needed.
void RecentlyUsedList::writeNode(QXmlStreamWriter& writer, const Node& node)
{
    if (!node.isElement()) {
        writer.writeCharacters(node.text);
        return;
    }
    // Attributes have to follow the start tag at once: the first text or child closes it.
    writer.writeStartElement(node.namespaceUri, node.name);
    writer.writeAttributes(node.attributes);
    for (const Node& child : node.children)
        writeNode(writer, child);
    writer.writeEndElement();
}

// Writes the root by hand instead of through writeNode, because the namespaces must be declared on
// it before any child uses them. The root has no namespace of its own, since fromXml refuses one
// that does.
QByteArray RecentlyUsedList::toXml() const
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument();
    writer.writeStartElement(mRoot.name);
    // Declared on the root under the prefixes every reader of these lists knows.
    writer.writeNamespace(kBookmarkNamespace, QStringLiteral("bookmark"));
    writer.writeNamespace(kMimeNamespace, QStringLiteral("mime"));
    writer.writeAttributes(mRoot.attributes);
    for (const Node& child : mRoot.children)
        writeNode(writer, child);
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

// Walks bookmark, info, metadata, applications. A metadata element of the right owner but without
// applications does not end the search, as a later one may have them. Children of the root that
// are not bookmarks, such as folders, give null.
RecentlyUsedList::Node* RecentlyUsedList::applicationsOf(Node& bookmark)
{
    if (bookmark.name != u"bookmark" || !bookmark.namespaceUri.isEmpty())
        return nullptr;
    Node* info = bookmark.child(QString(), QStringLiteral("info"));
    if (!info)
        return nullptr;
    for (Node& metadata : info->children) {
        if (metadata.name != u"metadata" || !metadata.namespaceUri.isEmpty() ||
            attribute(metadata.attributes, QStringLiteral("owner")) != kMetadataOwner)
            continue;
        if (Node* applications = metadata.child(kBookmarkNamespace, QStringLiteral("applications")))
            return applications;
    }
    return nullptr;
}

// Returns the first record of that name; removeApplication takes out every one.
RecentlyUsedList::Node* RecentlyUsedList::applicationOf(Node& bookmark, const QString& name)
{
    Node* applications = applicationsOf(bookmark);
    if (!applications)
        return nullptr;
    for (Node& application : applications->children)
        if (isApplicationNamed(application, name))
            return &application;
    return nullptr;
}

bool RecentlyUsedList::isApplicationNamed(const Node& node, const QString& name)
{
    return node.name == u"application" && node.namespaceUri == kBookmarkNamespace &&
           attribute(node.attributes, QStringLiteral("name")) == name;
}

// True needs both that a record was removed and that no element remains. A bookmark that never had
// this application's record gives false even if its group is empty, so callers that erase on true
// leave it in place.
bool RecentlyUsedList::removeApplication(Node& bookmark, const QString& name)
{
    Node* applications = applicationsOf(bookmark);
    if (!applications)
        return false;
    const auto removed = std::erase_if(applications->children,
                                       [&name](const Node& node) { return isApplicationNamed(node, name); });
    return removed > 0 && std::none_of(applications->children.begin(), applications->children.end(),
                                       [](const Node& node) { return node.isElement(); });
}

// Tries the most exact source first: the record's own "modified", then its "timestamp" in seconds,
// then the times of the bookmark, which other applications may have moved. The result is invalid
// when none can be read.
QDateTime RecentlyUsedList::usedTime(const Node& bookmark, const Node& application)
{
    if (QDateTime time = parsedTime(attribute(application.attributes, QStringLiteral("modified")));
        time.isValid())
        return time;
    bool isNumber = false;
    const qint64 seconds = attribute(application.attributes, QStringLiteral("timestamp")).toLongLong(&isNumber);
    // The limit, 1099511627776 seconds, keeps the conversion to milliseconds from overflowing. A
    // value already in milliseconds, such as 1700000000000, lies above it and is passed over.
    if (isNumber && seconds >= 0 && seconds < (qint64(1) << 40))
        return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
    for (const char* name : {"visited", "modified", "added"})
        if (QDateTime time = parsedTime(attribute(bookmark.attributes, QString::fromLatin1(name)));
            time.isValid())
            return time;
    return QDateTime();
}

// Empty for anything that is not a valid URL of a local file with an absolute path. Cleaning makes
// "/a/../b" and "/b" the same document, and noteUse cleans its path likewise before comparing.
QString RecentlyUsedList::pathOf(const Node& bookmark)
{
    const QUrl url(attribute(bookmark.attributes, QStringLiteral("href")), QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile())
        return QString();
    const QString path = url.toLocalFile();
    return QDir::isAbsolutePath(path) ? QDir::cleanPath(path) : QString();
}

std::vector<RecentlyUsedList::Document> RecentlyUsedList::documentsOf(const QString& applicationName) const
{
    // Keyed by path, so two bookmarks of one file become one document, and documents with equal
    // times end up in path order after the stable sort.
    std::map<QString, QDateTime> latest;
    for (const Node& bookmark : mRoot.children) {
        // The lookup takes a mutable node for the sake of its other callers; nothing is changed
        // here.
        const Node* application = applicationOf(const_cast<Node&>(bookmark), applicationName);
        const QString path = pathOf(bookmark);
        if (!application || path.isEmpty())
            continue;
        const QDateTime used = usedTime(bookmark, *application);
        // emplace leaves an existing entry alone, so the later time is put in by hand: uses at
        // 10:00 and at 12:00 give 12:00.
        auto [place, added] = latest.emplace(path, used);
        if (!added && used > place->second)
            place->second = used;
    }
    std::vector<Document> documents;
    for (const auto& [path, used] : latest)
        documents.push_back({path, used});
    std::stable_sort(documents.begin(), documents.end(),
                     [](const Document& a, const Document& b) { return a.used > b.used; });
    return documents;
}

// Finds or makes each level down to the application's record, fills in the record, then trims the
// list. Levels that exist are reused, so what other programs stored in them stays.
void RecentlyUsedList::noteUse(const QString& path, const QString& mimeType, const Application& application,
                               const QDateTime& now)
{
    // A relative path is taken from the current directory. Symbolic links are not resolved, so a
    // link and its target are separate documents.
    const QString cleaned = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString when = timeText(now);
    auto found = std::find_if(mRoot.children.begin(), mRoot.children.end(), [&cleaned](const Node& node) {
        return node.name == u"bookmark" && node.namespaceUri.isEmpty() && pathOf(node) == cleaned;
    });
    if (found == mRoot.children.end()) {
        Node bookmark;
        bookmark.name = QStringLiteral("bookmark");
        // The encoded URL is plain ASCII, a space becoming "%20", so reading it as Latin-1 loses
        // nothing.
        bookmark.attributes.append(QStringLiteral("href"),
                                   QString::fromLatin1(QUrl::fromLocalFile(cleaned).toEncoded()));
        bookmark.attributes.append(QStringLiteral("added"), when);
        mRoot.children.push_back(std::move(bookmark));
        // The push may have moved the vector's storage, so the iterator is taken again.
        found = std::prev(mRoot.children.end());
    }
    // Good until dropOldestOwn, the next step that changes the root's children.
    Node& bookmark = *found;
    setAttribute(bookmark.attributes, QStringLiteral("modified"), when);
    setAttribute(bookmark.attributes, QStringLiteral("visited"), when);

    Node* applications = applicationsOf(bookmark);
    if (!applications) {
        Node& info = bookmark.ensureChild(QString(), QStringLiteral("info"));
        Node* metadata = nullptr;
        // Takes the first metadata element of this owner. One of another owner is left alone, and
        // a new one is put beside it.
        for (Node& candidate : info.children)
            if (!metadata && candidate.name == u"metadata" && candidate.namespaceUri.isEmpty() &&
                attribute(candidate.attributes, QStringLiteral("owner")) == kMetadataOwner)
                metadata = &candidate;
        if (!metadata) {
            Node node;
            node.name = QStringLiteral("metadata");
            node.attributes.append(QStringLiteral("owner"), kMetadataOwner);
            info.children.push_back(std::move(node));
            metadata = &info.children.back();
        }
        // A type that is already recorded is kept. The given one is used only where the
        // applications group is made here and no type is present.
        if (!metadata->child(kMimeNamespace, QStringLiteral("mime-type"))) {
            Node& mime = metadata->ensureChild(kMimeNamespace, QStringLiteral("mime-type"));
            mime.attributes.append(QStringLiteral("type"), mimeType);
        }
        applications = &metadata->ensureChild(kBookmarkNamespace, QStringLiteral("applications"));
    }
    Node* record = applicationOf(bookmark, application.name);
    if (!record) {
        Node node;
        node.namespaceUri = kBookmarkNamespace;
        node.name = QStringLiteral("application");
        node.attributes.append(QStringLiteral("name"), application.name);
        // Added first and pointed to afterwards, since the push may move the records.
        applications->children.push_back(std::move(node));
        record = &applications->children.back();
    }
    bool isNumber = false;
    const int count = attribute(record->attributes, QStringLiteral("count")).toInt(&isNumber);
    setAttribute(record->attributes, QStringLiteral("exec"), withoutControlCharacters(application.exec));
    setAttribute(record->attributes, QStringLiteral("modified"), when);
    // Refreshed only where the record has one; left alone it would contradict "modified" for a
    // program that reads it.
    if (!attribute(record->attributes, QStringLiteral("timestamp")).isEmpty())
        setAttribute(record->attributes, QStringLiteral("timestamp"), QString::number(now.toSecsSinceEpoch()));
    // "4" becomes "5". A missing, unreadable, zero or negative count starts at 1, and so does
    // INT_MAX, where adding one would overflow.
    setAttribute(record->attributes, QStringLiteral("count"),
                 QString::number(isNumber && count > 0 && count < INT_MAX ? count + 1 : 1));
    // Last, so that the use just noted is counted and ranked by its new time.
    dropOldestOwn(application.name);
}

// With 21 documents the one at index 20, the least recently used, loses this application's record.
// Its bookmark goes too only if no other application is left in it.
void RecentlyUsedList::dropOldestOwn(const QString& applicationName)
{
    const std::vector<Document> own = documentsOf(applicationName);
    if (int(own.size()) <= kMaxOwnDocuments)
        return;
    QSet<QString> dropped;
    for (size_t index = kMaxOwnDocuments; index < own.size(); ++index)
        dropped.insert(own[index].path);
    // The predicate also edits: removeApplication takes the record out even where it returns false
    // and the bookmark stays. The path is tested first, so bookmarks of documents that are kept
    // are not touched.
    std::erase_if(mRoot.children, [&](Node& bookmark) {
        return dropped.contains(pathOf(bookmark)) && removeApplication(bookmark, applicationName);
    });
}

void RecentlyUsedList::forgetApplication(const QString& applicationName)
{
    // As in dropOldestOwn, the predicate edits each bookmark and its result decides whether the
    // bookmark goes.
    std::erase_if(mRoot.children,
                  [&applicationName](Node& bookmark) { return removeApplication(bookmark, applicationName); });
}

std::optional<RecentlyUsedList> RecentlyUsedList::read(const QString& filePath, QString* error)
{
    const QFileInfo info(filePath);
    // exists() follows links and is false for a link that leads nowhere. Such a link is not taken
    // for a missing list; it goes on to the open.
    if (!info.exists() && !info.isSymLink())
        return RecentlyUsedList();
    QString reason;
    const std::unique_ptr<QFile> file = RegularFile::openForReading(filePath, &reason);
    if (!file) {
        if (error)
            *error = reason;
        return std::nullopt;
    }
    if (file->size() > kMaxFileBytes) {
        if (error)
            *error = QStringLiteral("the list is larger than %1 bytes").arg(kMaxFileBytes);
        return std::nullopt;
    }
    // One byte past the limit is asked for: if the file grew after the size check, fromXml sees
    // 8388609 bytes and refuses them, where a read cut at the limit could pass for the whole list.
    return fromXml(file->read(kMaxFileBytes + 1), error);
}

// Nothing is written until the list has been read and accepted, so a refusal leaves the file
// alone.
bool RecentlyUsedList::update(const QString& filePath, const std::function<void(RecentlyUsedList&)>& change,
                              QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    for (int attempt = 0; attempt < kUpdateAttempts; ++attempt) {
        // Taken before the read, so that a change made while reading is noticed as well.
        const FileStamp before = FileStamp::of(filePath);
        QString reason;
        std::optional<RecentlyUsedList> list = read(filePath, &reason);
        if (!list)
            return fail(reason);
        // May run up to three times, each time on a freshly read list, so it must not count on
        // being called once.
        change(*list);
        const QByteArray bytes = list->toXml();
        if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
            return fail(QStringLiteral("its folder cannot be made"));
        // Belongs to this attempt alone; each further attempt opens a new one.
        AtomicSaveFile file(filePath);
        if (!file.open() || !file.write(bytes.constData(), bytes.size()))
            return fail(file.errorString());
        // Another program replaced the list meanwhile: the temporary is given up, and the change is made
        // again on what it wrote.
        if (!(FileStamp::of(filePath) == before))
            continue;
        if (!file.commit())
            return fail(file.errorString());
        // A list of the user's documents is the user's alone.
        if (!before.exists)
            QFile::setPermissions(filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return true;
    }
    // Reached when all three attempts found the file changed; what the other programs wrote stays.
    return fail(QStringLiteral("other programs kept changing it"));
}
