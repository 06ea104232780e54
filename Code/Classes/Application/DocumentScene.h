#pragma once

#include "Application/DocumentOpenReport.h"
#include "Application/DocumentParts.h"
#include "Application/DocumentReader.h"
#include "Objects/DocumentMediaCache.h"
#include "Platform/PropertyList/Value.h"

#include <QString>

#include <functional>
#include <future>
#include <optional>
#include <vector>

class ZTPreferences;

// The document family of the scene manager: builds the scene of a new document, applies a document read
// by DocumentReader, empties the scene when a document closes, and turns the scene back into a
// FileMainDict and a file. The parts of the scene are reached through their owners' document interfaces.
class DocumentScene
{
public:
    DocumentScene(const DocumentParts& parts, ZTPreferences& preferences);

    void NewFile();
    // Reads and applies the document; false after an alert or when no sprite tree could be built. A file
    // that cannot be read changes nothing.
    bool OpenFile(const QString& path);
    // Takes the contents: the sprite tree's dictionary is let go of once the sprites are built, before the
    // first frame is drawn, so that a large document is not held twice at the peak of its opening.
    bool OpenFile(DocumentReader::Contents contents);
    // What the last OpenFile left out, for the alert once the document is open.
    const DocumentOpenReport& openReport() const { return mOpenReport; }
    // Empties the scene; nothing when no document is in it.
    void DiscardCurrentDocument();
    // Heard before the scene is emptied, whoever closes the document (a script that replaces it too), so
    // that what holds a part of the scene (an open text editor) lets go of it in time.
    void addDiscardHandler(std::function<void()> handler) { mDiscardHandlers.push_back(std::move(handler)); }
    // Writes the current document atomically; false, with a beep, when the write fails.
    // False when the file cannot be written, with the reason in `error`.
    bool SaveFileTo(const QString& path, QString* error = nullptr);
    // Writes the document as SaveFileTo does, but leaves it unsaved: its undo steps and the media imported
    // since the last save stay, for a save that is not over once the file is written.
    bool WriteFileTo(const QString& path, QString* error = nullptr);
    Dict GetCurrentFileMainDict();
    // The preview of the stage as it stands, drawn now and encoded on a thread of its own while the rest of
    // the document is taken; nothing when the preferences ask for no preview.
    std::future<std::optional<Dict>> StartQuickLookPreview();
    void CreateNewBackgroundWithDict(const Dict* backgroundDict);

    // Deletes media files imported into the folder and no longer wanted: after a save those of
    // gImportedFiles that the scene does not use, otherwise ("Don't Save") those of gUnsavedImportedFiles;
    // never what the pasteboard names, which the next paste takes.
    void DeleteCastFilesImportedAndNotUsed(bool afterSave);

    // The document's metadata (none while no document is open).
    void SetMetadataToCurrentFile(std::optional<Dict> metadata) { mMetadata = std::move(metadata); }
    const std::optional<Dict>& gMetadataDict() const { return mMetadata; }

    // The document file and the untitled document's file; saving to the latter adds no preview.
    void setDocumentFile(const QString& path) { mDocumentFile = path; }
    void setTemporaryDocumentFile(const QString& path) { mTemporaryDocumentFile = path; }

    int gCurrentFileVersion() const { return mCurrentFileVersion; }
    bool hasDocument() const { return mHasDocument; }
    const DocumentParts& parts() const { return mParts; }

private:
    // The main dictionary, with the sprite tree's archive or, where the save makes it as it writes the
    // file, an empty data block standing in for it.
    Dict CurrentFileMainDict(bool withSpritesArchive);
    void applyStaticLights(const Dict& fileMainDict, int version);
    void applyViews(const Dict& fileMainDict);
    void applyClock(const Dict& fileMainDict);
    void finishLoading();
    void clearUndo();
    QString documentFolder() const;

    DocumentParts mParts;
    ZTPreferences& mPreferences;
    std::optional<Dict> mMetadata;
    DocumentOpenReport mOpenReport;
    // The preview as it is in the document file, so that an unchanged document serialises to its bytes.
    std::optional<Value> mQuickLookDict;
    QString mDocumentFile;
    QString mTemporaryDocumentFile;
    int mCurrentFileVersion = 0;
    bool mHasDocument = false;
    std::vector<std::function<void()>> mDiscardHandlers;
};
