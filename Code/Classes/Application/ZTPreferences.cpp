#include "Application/ZTPreferences.h"

#include "Application/ApplicationGlobals.h"
#include "Application/SceneMediaUsage.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/SelectionColors.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/FileOperations.h"
#include "Platform/System/Log.h"
#include "Stage/StageViewGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cmath>

namespace {

const QString kTopLevelKey = QStringLiteral("OrvantiPreferences");

// Whether a stored value can stand for a key whose default is `def`: the same kind of value (a flag and a
// number stand for each other), and a number only when it is finite.
bool fitsDefault(const Value& stored, const Value& def)
{
    const bool numeric = stored.isNumber() || stored.isBool();
    if (numeric && stored.isReal() && !std::isfinite(stored.toReal()))
        return false;
    if (def.isNumber() || def.isBool())
        return numeric;
    return stored.type() == def.type();
}

// A missing key takes its default. So does a stored value of another kind than its key's default, which
// would be read as some arbitrary value (a word as 0, a number as a colour, infinity as a width), and the
// log names it.
void takeDefaults(Dict& dict, const std::vector<PreferencesDefaults::Entry>& entries)
{
    for (const auto& [key, value] : entries) {
        const Value* stored = dict.find(key);
        if (!stored) {
            dict.set(key, value);
        } else if (!fitsDefault(*stored, value)) {
            Log::write("ReadPreferences: \"" + key +
                       "\" holds a value of the wrong kind; the default is used");
            dict.set(key, value);
        }
    }
}

Dict readFileDictionary(const QString& path)
{
    if (!QFileInfo::exists(path))
        return Dict();
    QString error;
    const std::optional<Value> contents = PropertyListCodec::readFile(path, &error);
    if (!contents) {
        Log::write("ReadPreferences: " + error);
        return Dict();
    }
    return contents->dict();
}

void addOnce(QStringList& list, const QString& name)
{
    if (!list.contains(name))
        list.append(name);
}

} // namespace

ZTPreferences::ZTPreferences(const QString& filePath, const PreferencesDefaults::Environment& environment,
                             bool ignoreFile)
    : mPrefFilePath(filePath), mEnvironment(environment)
{
    gPreferencesObj = this;
    gSaveStagePreferences = [this] { SavePreferences(); };
    ReadPreferences(ignoreFile);
}

ZTPreferences::~ZTPreferences()
{
    if (gPreferencesObj == this) {
        gPreferencesObj = nullptr;
        gSaveStagePreferences = nullptr;
    }
}

QString ZTPreferences::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + "/org.orvanti.Orvanti.plist";
}

void ZTPreferences::ReadPreferences(bool ignoreFile)
{
    mPrefDict.clear();
    if (!ignoreFile) {
        const Dict file = readFileDictionary(mPrefFilePath);
        if (const Value* stored = file.find(kTopLevelKey); stored && stored->isDict())
            mPrefDict = stored->dict();
    }
    fillMissingDefaults();
    applyToGlobals();
}

void ZTPreferences::fillMissingDefaults()
{
    takeDefaults(mPrefDict, PreferencesDefaults::table(mEnvironment));
    takeDefaults(mPrefDict["gridDict"].dict(), PreferencesDefaults::gridTable());
}

void ZTPreferences::applyToGlobals()
{
    const RGBAColor selection = GeometryStrings::colorFromString(mPrefDict.getString("genSelectionColorStr"));
    gSelectionColor[0] = selection.r;
    gSelectionColor[1] = selection.g;
    gSelectionColor[2] = selection.b;
    gSelectionColor[3] = selection.a;
    gWireframeLineWidth = mPrefDict.getFloat("genWireframeLineWidth", gWireframeLineWidth);
}

bool ZTPreferences::SavePreferences()
{
    for (const Collector& collect : mCollectors)
        collect(mPrefDict);
    mPrefDict.set("preferencesVersion", PreferencesDefaults::kPreferencesVersion);
    mPrefDict.set("lastVersionRun", PreferencesDefaults::kLastVersionRun);

    // Other top-level keys of our own file are kept; a file that is not ours is replaced.
    Dict file = readFileDictionary(mPrefFilePath);
    if (!file.contains(kTopLevelKey))
        file.clear();
    file.set(kTopLevelKey, mPrefDict);

    QDir().mkpath(QFileInfo(mPrefFilePath).path());
    QString error;
    if (!PropertyListCodec::writeFile(mPrefFilePath, file, PropertyListCodec::Format::Xml, &error)) {
        Log::write("SavePreferences: " + error);
        return false;
    }
    return true;
}

QString ZTPreferences::GetAbsolutePathName(const QString& storedPath) const
{
    // The program's own resources (":/…") are as absolute as a path from the root.
    if (storedPath.isEmpty() || storedPath.startsWith(QStringLiteral(":/")))
        return storedPath;
    const QString folder = mDocumentFolder ? mDocumentFolder() : QString();
    if (folder.isEmpty())
        return storedPath.startsWith('/') ? storedPath : "/" + storedPath;
    const bool absolute = storedPath.startsWith('/');
    const QString cleaned = QDir::cleanPath(absolute ? storedPath : folder + "/" + storedPath);
    if (absolute && mChosenOutsidePaths.contains(cleaned))
        return storedPath;
    // Even asking whether a file outside the folder exists would answer a hostile document: such a path is
    // refused on its spelling, before any system call touches it. One spelled inside is still resolved, so
    // that a link leading out is refused too.
    if (!FileOperations::isSpelledInside(cleaned, folder) &&
        !FileOperations::isSpelledInside(cleaned, FileOperations::canonicalPath(folder)))
        return QString();
    if (!FileOperations::isSameOrInside(cleaned, folder) ||
        FileOperations::canonicalPath(cleaned) == FileOperations::canonicalPath(folder))
        return QString();
    return cleaned;
}

QString ZTPreferences::GetFinalPathName(const QString& path)
{
    const QString folder = mDocumentFolder ? mDocumentFolder() : QString();
    if (path.isEmpty() || mPrefDict.getInt("importFileMode") != 0 || folder.isEmpty()) {
        if (path.startsWith('/'))
            mChosenOutsidePaths.insert(QDir::cleanPath(path));
        return path;
    }

    const QString name = QFileInfo(path).fileName();
    const QString target = folder + "/" + name;
    if (FileOperations::canonicalPath(path) == FileOperations::canonicalPath(target))
        return name;

    const QFileInfo targetInfo(target);
    if (!targetInfo.exists() && !targetInfo.isSymLink()) {
        const QString copied = copyIntoFolder(path, folder, name);
        if (!copied.isNull() && mMediaUsage && mMediaUsage->IsImageFileInUse(copied))
            mMediaUsage->ReloadTexture(copied);
        return copied;
    }
    if (FileOperations::filesEqual(path, target)) {
        addOnce(gImportedFiles, name);
        return name;
    }
    // Another file of that name is in the folder, and the document may use it: the import takes a new
    // name rather than replacing it.
    const QString unique = FileOperations::uniquePathInFolder(target);
    if (unique.isEmpty()) {
        AlertService::instance().runAlert(
            QCoreApplication::translate("ZTPreferences", "Cannot copy the file to:"), target, {"OK"});
        return QString();
    }
    return copyIntoFolder(path, folder, QFileInfo(unique).fileName());
}

QString ZTPreferences::GetChosenAbsolutePathName(const QString& path)
{
    if (!path.startsWith('/'))
        return QString();
    mChosenOutsidePaths.insert(QDir::cleanPath(path));
    return path;
}

QString ZTPreferences::copyIntoFolder(const QString& source, const QString& folder, const QString& name)
{
    const QString target = folder + "/" + name;
    if (!FileOperations::copyFile(source, target)) {
        AlertService::instance().runAlert(
            QCoreApplication::translate("ZTPreferences", "Cannot copy the file to:"), target, {"OK"});
        return QString();
    }
    noteImported(name);
    return name;
}

void ZTPreferences::noteImported(const QString& name)
{
    addOnce(gImportedFiles, name);
    addOnce(gUnsavedImportedFiles, name);
}

bool ZTPreferences::IsFileEqualToFile(const QString& a, const QString& b)
{
    return FileOperations::filesEqual(a, b);
}
