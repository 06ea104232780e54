/*
 * Decodes a document file in stages, each of which can end the reading with an alert and an empty
 * result. ReadDocumentFile reads the outer property list, checks its version, sorts out the
 * optional values, then unarchives the sprite tree and the background nested inside it. An
 * unusable optional value costs only its key, which is noted in Contents for a later report; a bad
 * version, sprite tree or background costs the whole document. The optional keys must be checked
 * before the background is migrated, since migration copies one of them without looking at its
 * type.
 */
#include "Application/DocumentReader.h"

#include "Animation/FrameTableBudget.h"
#include "Application/DocumentFormat.h"
#include "Objects/CastKind.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/Log.h"
#include "Platform/System/RegularFile.h"
#include "Platform/Text/VisibleText.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString documentReaderText(const char* text)
{
    // The lookup uses the text as passed, so callers fill in "%1" only on the result; filling it
    // in earlier would miss the translation.
    return QCoreApplication::translate("DocumentReader", text);
}

void refuse(const QString& title, const QString& text)
{
    AlertService::instance().runAlert(title, text, {documentReaderText("OK")});
}

// As the refusals show it: on one line, whatever the name holds.
QString fileName(const QString& path)
{
    return VisibleText::name(QFileInfo(path).fileName());
}

void refuseDamaged(const QString& path, const QString& text)
{
    refuse(documentReaderText("The document \u201c%1\u201d cannot be opened because it is damaged.").arg(fileName(path)),
           text);
}

void refuseForeignFile(const QString& path)
{
    refuse(documentReaderText("\u201c%1\u201d is not an Orvanti document.").arg(fileName(path)),
           documentReaderText("Orvanti opens animation documents: folders holding a file of the same name with the extension "
              "\u201c.ovx\u201d."));
}

void refuseDamagedPart(const QString& path, const QString& key, const QString& reason)
{
    // One arg() call with three strings replaces the places in a single pass, so a path that
    // itself contains "%2" is left as it is.
    Log::write(QString("OpenFile %1: \"%2\" cannot be read: %3").arg(path, key, reason));
    refuseDamaged(path, documentReaderText("Cannot open the file %1 because its \"%2\" is damaged.").arg(path, key) + "\n" +
                            reason);
}

// How a file that could not be read as a document begins: a failure to read a property list is damage, while
// a file of another kind (an image, a movie) was chosen by mistake and is not called damaged.
enum class FileStart
{
    Unreadable,
    PropertyList,
    Other
};

// Judges by the first bytes alone and decodes nothing, so PropertyList says how the file starts,
// not that it can be read.
FileStart fileStart(const QString& path)
{
    // This reason is dropped: refuseUnreadFile already has the decoder's, and BeginsAsPropertyList
    // needs only the answer.
    QString unreadable;
    const std::unique_ptr<QFile> file = RegularFile::openForReading(path, &unreadable);
    if (!file)
        return FileStart::Unreadable;
    QByteArray start = file->read(256);
    // The binary form is matched on the raw bytes, before anything is stripped for the XML test.
    if (start.startsWith("bplist"))
        return FileStart::PropertyList;
    // The byte order mark has to go before trimming: trimmed() does not count it as white space,
    // so blanks after it would stay and hide the tag.
    if (start.startsWith("\xEF\xBB\xBF"))
        start.remove(0, 3);
    start = start.trimmed();
    const bool xml =
        start.startsWith("<?xml") || start.startsWith("<!DOCTYPE plist") || start.startsWith("<plist");
    return xml ? FileStart::PropertyList : FileStart::Other;
}

// Opens the file a second time, only to choose the alert that fits; what is wrong with it was
// already found by the caller and comes in as the reason.
void refuseUnreadFile(const QString& path, const QString& reason)
{
    const QString text = documentReaderText("Cannot open the file %1.").arg(path) + "\n" + reason;
    switch (fileStart(path)) {
    case FileStart::Unreadable:
        refuse(documentReaderText("The document \u201c%1\u201d cannot be opened.").arg(fileName(path)), text);
        break;
    case FileStart::PropertyList:
        refuseDamaged(path, text);
        break;
    case FileStart::Other:
        // The reason is not shown here, as a decoding error means little for a file of another
        // kind; ReadDocumentFile has logged it.
        refuseForeignFile(path);
        break;
    }
}

// Why a value cannot be used: a value of the right kind but beyond its bounds says so, so that the user
// is not told its type is wrong.
enum class Usability
{
    Usable,
    WrongType,
    OutOfRange
};

// For checks that look at the type alone, so their keys can end up in leftOutKeys but not in
// outOfRangeKeys.
Usability usableIf(bool rightType)
{
    return rightType ? Usability::Usable : Usability::WrongType;
}

Usability stageSizeUsability(const Value& value)
{
    if (!value.isString())
        return Usability::WrongType;
    // A size is written "{width, height}"; other text is no size at all.
    static const QRegularExpression sizeForm(QStringLiteral(
        "^\\s*\\{\\s*[-+]?[0-9.]+(?:[eE][-+]?[0-9]+)?\\s*,\\s*[-+]?[0-9.]+(?:[eE][-+]?[0-9]+)?\\s*\\}\\s*$"));
    // The form is tested before the numbers are parsed: "640x480" is of the wrong type, while
    // "{-5, 480}" has the form and is left to isUsableStageSize to judge.
    if (!sizeForm.match(value.toString()).hasMatch())
        return Usability::WrongType;
    return DocumentFormat::isUsableStageSize(GeometryStrings::sizeFromString(value.toString()))
               ? Usability::Usable
               : Usability::OutOfRange;
}

// An empty array passes; a single entry of another kind fails the whole array.
bool isArrayOfDicts(const Value& value)
{
    if (!value.isArray())
        return false;
    for (const Value& entry : value.array()) {
        if (!entry.isDict())
            return false;
    }
    return true;
}

Usability arrayOfDictsUsability(const Value& value)
{
    return usableIf(isArrayOfDicts(value));
}

// Three dictionaries, or an empty array, are out of range; four entries of which one is a string
// are of the wrong type, because the entries are checked before the count.
Usability fourViewsUsability(const Value& value)
{
    if (!isArrayOfDicts(value))
        return Usability::WrongType;
    return value.array().size() == 4 ? Usability::Usable : Usability::OutOfRange;
}

Usability numberUsability(const Value& value)
{
    // The same check serves the on/off settings and the end time, so a boolean is accepted for
    // either.
    return usableIf(value.isNumber() || value.isBool());
}

Usability dictUsability(const Value& value)
{
    return usableIf(value.isDict());
}

Usability stringUsability(const Value& value)
{
    return usableIf(value.isString());
}

// Optional values that cannot be used are dropped, so that they take the defaults of missing keys.
void dropUnusableOptionalKeys(Dict& dict, const QString& path, DocumentReader::Contents& contents)
{
    const std::pair<QString, Usability (*)(const Value&)> checks[] = {
        {DocumentFormat::kMetadata, dictUsability},
        {DocumentFormat::kQuickLookDict, dictUsability},
        {DocumentFormat::kGLViewSize, stageSizeUsability},
        {DocumentFormat::kColorGlobalAmbient, stringUsability},
        {DocumentFormat::kStaticLights, arrayOfDictsUsability},
        {DocumentFormat::kCameras, arrayOfDictsUsability},
        {DocumentFormat::k4Views, numberUsability},
        {DocumentFormat::k4ViewsDicts, fourViewsUsability},
        {DocumentFormat::kEndTime, numberUsability},
        {DocumentFormat::kPlayInLoop, numberUsability},
        {DocumentFormat::kAllowInteractivity, numberUsability},
        {DocumentFormat::kOldBackgroundColor, stringUsability},
    };
    for (const auto& [key, usability] : checks) {
        const Value* value = dict.find(key);
        // A missing key counts as usable, so only values that are present and wrong are logged and
        // reported.
        const Usability found = value ? usability(*value) : Usability::Usable;
        if (found == Usability::Usable)
            continue;
        const bool outOfRange = found == Usability::OutOfRange;
        Log::write(QString("OpenFile %1: the value of \"%2\" %3 and is left out")
                       .arg(path, key, outOfRange ? "is out of range" : "has the wrong type"));
        // `value` points into the dictionary and must not be used after this removal.
        dict.remove(key);
        (outOfRange ? contents.outOfRangeKeys : contents.leftOutKeys).push_back(key);
    }
    if (const Value* endTime = dict.find(DocumentFormat::kEndTime)) {
        // An end time beyond its bounds is kept and limited, not dropped or reported: -5 becomes
        // 0. Limiting in 64 bits comes before the cast, as 4294967297 cast to int first would turn
        // into 1.
        const int64_t frames = std::clamp<int64_t>(endTime->toInt64(), 0, DocumentFormat::kMaxEndTime);
        dict.set(DocumentFormat::kEndTime, static_cast<int>(frames));
    }
}

// A few hundred bytes of sprite tree can ask for hours of frames on every axis of many sprites; such a
// document is refused before anything is allocated for it.
bool fitsFrameTableBudget(const QString& path, const Dict& spritesDict)
{
    const std::int64_t entries = FrameTableBudget::entriesOfSpriteTree(spritesDict);
    if (entries <= FrameTableBudget::kMaxDocumentEntries)
        return true;
    // Each entry is a float of 4 bytes and the division rounds down: 26214400 entries give 100 MB,
    // 1000000 give 3.
    const auto megabytes = [](std::int64_t floats) { return QString::number(floats * 4 / (1024 * 1024)); };
    Log::write(QString("OpenFile %1: the animated values need %2 table entries").arg(path).arg(entries));
    refuse(
        documentReaderText("The document \u201c%1\u201d is too large to open.").arg(fileName(path)),
        documentReaderText("Cannot open the file %1 because its animations would take %2 MB of memory; a document may take "
           "at most %3 MB.")
            .arg(path, megabytes(entries), megabytes(FrameTableBudget::kMaxDocumentEntries)));
    return false;
}

// `error` must not be null, since two of the failures write to it directly.
std::optional<Dict> unarchiveDict(const Value& value, QString* error)
{
    if (!value.isData()) {
        *error = "not an archive";
        return std::nullopt;
    }
    std::optional<Value> decoded = Archive::unarchive(value.toData(), error);
    if (!decoded)
        return std::nullopt;
    if (!decoded->isDict()) {
        *error = "the archive holds no dictionary";
        return std::nullopt;
    }
    return std::move(decoded->dict());
}

} // namespace

bool DocumentReader::BeginsAsPropertyList(const QString& path)
{
    // A file that cannot be opened gives false, the same as a file of another kind.
    return fileStart(path) == FileStart::PropertyList;
}

std::optional<DocumentReader::Contents> DocumentReader::ReadDocumentFile(const QString& path)
{
    QString error;
    std::optional<Value> file = PropertyListCodec::readFile(path, &error);
    if (!file || !file->isDict()) {
        // A file that decodes to something other than a dictionary is a sound property list of
        // another program, so it is refused as foreign, not as damaged.
        const QString reason = file ? documentReaderText("The file holds no dictionary.") : error;
        Log::write("OpenFile " + path + ": " + reason);
        if (file)
            refuseForeignFile(path);
        else
            refuseUnreadFile(path, reason);
        return std::nullopt;
    }
    Contents contents;
    contents.path = path;
    contents.fileMainDict = std::move(file->dict());
    // An alias, not a copy: the keys removed through it below are gone from the returned contents
    // too.
    Dict& dict = contents.fileMainDict;

    const Value* version = dict.find(DocumentFormat::kFileVersionKey);
    // Version 0 is accepted; a missing, non-numeric or negative one marks the file as foreign.
    if (!version || !version->isNumber() || version->toInt64(-1) < 0) {
        Log::write("OpenFile: " + path + " has no usable \"fileVersion\"");
        refuseForeignFile(path);
        return std::nullopt;
    }
    if (version->toInt64() > DocumentFormat::kFileVersion) {
        refuse(documentReaderText("The document \u201c%1\u201d was made by a newer version of Orvanti.").arg(fileName(path)),
               documentReaderText("Cannot open this file because it has been created by a higher version (%1).")
                   .arg(version->toInt64()));
        return std::nullopt;
    }
    // Narrowing to int is harmless here, because the 64-bit comparison above has already turned
    // away values over kFileVersion.
    contents.fileVersion = version->toInt();

    dropUnusableOptionalKeys(dict, path, contents);

    if (const Value* sprites = dict.find(DocumentFormat::kSpritesDict)) {
        std::optional<Dict> tree = unarchiveDict(*sprites, &error);
        if (!tree) {
            refuseDamagedPart(path, DocumentFormat::kSpritesDict, error);
            return std::nullopt;
        }
        // Without its root item no tree can be built; found here, the open document stays.
        if (tree->getInt("kind", kCastKindRoot) != kCastKindRoot) {
            // A tree with no "kind" is taken to be a root, so only one that names another kind is
            // refused.
            refuseDamagedPart(path, DocumentFormat::kSpritesDict, "the sprite list has no root item");
            return std::nullopt;
        }
        contents.spritesDict = std::move(*tree);
        // The archive, megabytes for a large document, is read: the sprites are built from the tree alone.
        dict.remove(DocumentFormat::kSpritesDict);
        if (!fitsFrameTableBudget(path, contents.spritesDict))
            return std::nullopt;
    } else if (std::optional<Dict> tree = NewDocumentSpritesDict()) {
        // If the built-in tree cannot be read, spritesDict stays empty and the reading goes on.
        contents.spritesDict = std::move(*tree);
    }

    if (const Value* background = dict.find(DocumentFormat::kBackground)) {
        std::optional<Dict> decoded = unarchiveDict(*background, &error);
        if (!decoded) {
            refuseDamagedPart(path, DocumentFormat::kBackground, error);
            return std::nullopt;
        }
        // Takes place while the main dictionary still holds the old colour, which
        // dropUnusableOptionalKeys has kept only if it is a string.
        MigrateBackground(*decoded, dict);
        contents.background = std::move(decoded);
    }
    return contents;
}

std::optional<Dict> DocumentReader::NewDocumentSpritesDict()
{
    QString error;
    std::optional<Value> tree = PropertyListCodec::readFile(":/spriteDict", &error);
    if (!tree || !tree->isDict()) {
        // Logged without an alert; ReadDocumentFile and DocumentScene::NewFile both carry on
        // without the tree.
        Log::write("NewFile: the sprite tree of a new document cannot be read: " + error);
        return std::nullopt;
    }
    return std::move(tree->dict());
}

// The main dictionary is only read: its old colour key stays, and DocumentScene::OpenFile looks
// for it again.
void DocumentReader::MigrateBackground(Dict& background, const Dict& fileMainDict)
{
    if (fileMainDict.contains(DocumentFormat::kOldBackgroundColor)) {
        // The colour from the main dictionary replaces any "mColorUnique" the background already
        // has.
        background.set("mColorUnique", fileMainDict.value(DocumentFormat::kOldBackgroundColor));
        background.remove(DocumentFormat::kOldBackgroundColor);
    }
    const std::pair<QString, QString> renames[] = {{"gFillMode", "mapFillMode"}, {"imagePath", "mapPath"}};
    for (const auto& [oldKey, newKey] : renames) {
        if (const Value* value = background.find(oldKey)) {
            // Copied first, because removing the old key would leave `value` pointing at an entry
            // that is gone. When both names are present, the old key's value wins.
            const Value moved = *value;
            background.remove(oldKey);
            background.set(newKey, moved);
        }
    }
}
