#pragma once

#include "Application/PreferencesDefaults.h"
#include "Platform/PropertyList/Value.h"

#include <QSet>
#include <QString>

#include <functional>
#include <vector>

class SceneMediaUsage;

// The application-wide settings: one dictionary (PreferencesDict) read from the preferences file with a
// default for every missing key, changed in memory by the program, and written back by SavePreferences.
// The file is an XML property list whose key "OrvantiPreferences" holds the dictionary; its other
// top-level keys are kept when it is rewritten. Also decides how an imported media file enters the
// document (GetFinalPathName) and how a stored media path is found again (GetAbsolutePathName).
class ZTPreferences
{
public:
    // A manager's contribution to SavePreferences: it writes its live state into the dictionary.
    using Collector = std::function<void(Dict& preferences)>;

    // Reads the file at once (ignoring it when `ignoreFile`, as when Alt is held at launch) and publishes
    // itself as gPreferencesObj.
    ZTPreferences(const QString& filePath, const PreferencesDefaults::Environment& environment,
                  bool ignoreFile = false);
    ~ZTPreferences();
    ZTPreferences(const ZTPreferences&) = delete;
    ZTPreferences& operator=(const ZTPreferences&) = delete;

    // The configuration folder plus "org.orvanti.Orvanti.plist".
    static QString defaultFilePath();

    void ReadPreferences(bool ignoreFile);
    // Collects the live state, then writes the file atomically. False, with a log line, when the write fails.
    bool SavePreferences();
    void addCollector(Collector collector) { mCollectors.push_back(std::move(collector)); }

    Dict GetDefaultMetadata() const { return PreferencesDefaults::GetDefaultMetadata(mEnvironment); }
    const PreferencesDefaults::Environment& environment() const { return mEnvironment; }
    Dict& gPrefDict() { return mPrefDict; }
    const Dict& gPrefDict() const { return mPrefDict; }
    const QString& gPrefFilePath() const { return mPrefFilePath; }

    // Where imported media go: the open document's folder (empty when none) and the scene's use of them.
    void setDocumentFolderProvider(std::function<QString()> provider)
    {
        mDocumentFolder = std::move(provider);
    }
    void setSceneMediaUsage(SceneMediaUsage* usage) { mMediaUsage = usage; }

    // The path to store in the document for a media file being imported: its name once it lies in the
    // document folder (with "importFileMode" 0), else the path itself. A null string after an alert.
    QString GetFinalPathName(const QString& path);
    // The path to store for a media file the user chose to keep by its absolute path, whatever
    // "importFileMode" says: the path itself, which GetAbsolutePathName then finds again.
    QString GetChosenAbsolutePathName(const QString& path);
    // A stored path made absolute from the document folder. Stored paths come from strangers' documents:
    // one that leaves the folder once cleaned and resolved (through "..", an absolute path or a link)
    // answers the null string, which names no file, so the medium counts as missing; an absolute path
    // the user chose by importing it in this session is kept. Without a document, paths stay as they are.
    QString GetAbsolutePathName(const QString& storedPath) const;

    // Whether two files have the same length and bytes; a read error answers false.
    static bool IsFileEqualToFile(const QString& a, const QString& b);

private:
    void fillMissingDefaults();
    void applyToGlobals();
    QString copyIntoFolder(const QString& source, const QString& folder, const QString& name);
    void noteImported(const QString& name);

    QString mPrefFilePath;
    PreferencesDefaults::Environment mEnvironment;
    Dict mPrefDict;
    std::vector<Collector> mCollectors;
    std::function<QString()> mDocumentFolder;
    SceneMediaUsage* mMediaUsage = nullptr;
    // Files outside the document folder that the user imported by reference (cleaned absolute paths).
    QSet<QString> mChosenOutsidePaths;
};
