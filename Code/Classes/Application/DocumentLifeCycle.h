#pragma once

#include "Application/DocumentReader.h"
#include "Application/SaveSpritePanel.h"
#include "Platform/PropertyList/Value.h"
#include "Platform/System/AlertService.h"

#include <QString>

#include <functional>
#include <optional>

class DocumentScene;
class DocumentStage;
class TemporaryFolders;
class ZTPreferences;

// The life of the one open document: the untitled document in this instance's temporary folder, opening a
// document file, saving, saving as a new animation folder, and closing with the save prompt and its change
// test. The scene itself is read and written by DocumentScene.
class DocumentLifeCycle
{
public:
    DocumentLifeCycle(DocumentScene& scene, ZTPreferences& preferences, TemporaryFolders& temporaryFolders);

    // Menu actions.
    void FileNew();
    void FileOpen();
    bool SaveFile() { return SaveTheFile(); }
    bool SaveFileAs() { return SaveTheFileAs(); }

    // The system's request to open a document (a document file, or an animation folder holding one).
    // Before launch has finished the path is only remembered (the last request wins). A file that
    // cannot be read is refused with its alert and the open document stays as it is.
    bool ApplicationOpenFile(const QString& path);
    // False when the user cancelled the save prompt.
    bool FileClose();
    bool CheckDocumentHasToBeSaved(bool* saved);
    // Whether the document differs from its file; a file that cannot be read to its end counts as changed.
    bool IsDocumentChanged();
    bool SaveTheFile();
    bool SaveTheFileAs();
    // Save As into an animation folder chosen beforehand (the Save panel's answer).
    bool SaveTheFileAsFolder(const QString& folder);
    // Copies the media in use into a new folder; false, with the reason in `reason`, when it cannot.
    bool CopyAnimationFolderFromTo(const QString& source, const QString& target, QString* reason = nullptr);

    const QString& DocumentFile() const { return pathDocumentFile; }
    QString DocumentFolder() const;
    bool isDocumentOpen() const { return mIsDocumentOpen; }
    bool isDocumentSaved() const { return mIsDocumentSaved; }
    bool isTempFile() const { return mIsTempFile; }

    // The document that the system asked to open before launch finished; taken by the last start-up stage.
    QString takeFileToOpenAfterLaunch();

    // ---- Metadata dialog, Save Sprite, pasteboard rescue, documents opened by scripts ----

    // Shows a metadata dictionary for editing; the edited dictionary, or none when cancelled.
    using MetadataDialog = std::function<std::optional<Dict>(const Dict& shown)>;
    // Asks where to save a sprite file; none when cancelled.
    using SpriteSavePanelRunner =
        std::function<std::optional<SpriteSaveChoice>(const QString& suggestedName)>;
    // The application installs the widgets; without them the two commands do nothing.
    void setMetadataDialog(MetadataDialog dialog) { mMetadataDialog = std::move(dialog); }
    void setSpriteSavePanel(SpriteSavePanelRunner panel) { mSpriteSavePanel = std::move(panel); }

    // The metadata dialog on the open document's metadata (or, with no document open, the preference
    // "metadata"); OK stores the edited dictionary back where it came from. Not undoable.
    void OpenMetadataWindow();
    // Saves the selected sprite as a sprite file, with its media or with their paths only.
    void SaveSprite();
    // While the untitled document is open, or while the sprite pasteboard data names media in its folder:
    // the media that the data names are copied into the copy folder, and the data is rewritten to name the
    // copies, so that a paste still finds them once the untitled folder is gone.
    void CheckPasterboard();
    // A script action replaces the document during playback: no save prompt, the stage frozen meanwhile,
    // playback going on in the new document; when it cannot be opened the previous one stays (or is
    // reopened at the frame where playback was). True when a document is open afterwards.
    bool OpenFileFromSpriteScript(const QString& path);

private:
    bool openContents(DocumentReader::Contents contents);
    static void refuseForLackOfMemory(const QString& path);
    // How writing over the document's own file leaves the document: saved, or still unsaved with its undo
    // steps (the untitled document before a Save As has moved its folder).
    enum class LeftAs
    {
        Saved,
        Unsaved
    };
    // The document written over its file; the alert with `failureFormat` and the reason when that fails.
    bool saveInPlace(const QString& failureFormat, LeftAs left = LeftAs::Saved);
    bool moveUntitledTo(const QString& folder, const QString& newFile);
    bool copySavedTo(const QString& folder, const QString& newFile);
    bool refuseSaveAsTarget(const QString& folder, const QString& currentFolder);
    bool refuseWhileExporting(const QString& path);
    bool confirmReplacing(const QString& chosen, const QString& folder);
    void setDocumentFile(const QString& path);
    void becomeSavedDocument(const QString& path);
    void saveAsAlert(const QString& text, const QString& reason = QString());
    // Panels start in the folder that held the last document opened or saved (kept in the preferences for
    // the next run), else in the user's documents folder.
    static inline const QString kPanelFolderKey = QStringLiteral("documentPanelFolder");
    QString panelFolder() const;
    void notePanelChoice(const QString& path);
    static PanelDocumentType documentType();
    void clearFlags();
    DocumentStage& stage() const;
    static QString scriptDocumentPath(const QString& requested);
    void reopenPreviousDocument(const QString& previous, bool previousWasUntitled, int frame);

    DocumentScene& mScene;
    ZTPreferences& mPreferences;
    TemporaryFolders& mTemporaryFolders;
    QString pathDocumentFile;
    QString gFileToOpenAfterApplicationFinishedLaunching;
    bool mIsDocumentOpen = false;
    bool mIsDocumentSaved = false;
    bool mIsTempFile = false;
    MetadataDialog mMetadataDialog;
    SpriteSavePanelRunner mSpriteSavePanel;
};
