#include "Application/DocumentLifeCycle.h"

#include "Animation/PlaybackClock.h"
#include "Animation/ZTSprite.h"
#include "Application/ApplicationGlobals.h"
#include "Application/DocumentFormat.h"
#include "Application/DocumentReader.h"
#include "Application/DocumentScene.h"
#include "Application/DocumentStage.h"
#include "Application/ReplacedAnimationFolder.h"
#include "Application/SceneMediaUsage.h"
#include "Application/TemporaryFolders.h"
#include "Application/ZTPreferences.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/AtomicSaveFile.h"
#include "Platform/System/FileOperations.h"
#include "Platform/System/FolderSync.h"
#include "Platform/System/HeapPrefault.h"
#include "Platform/System/Log.h"
#include "Platform/Text/VisibleText.h"
#include "Platform/Undo/UndoManager.h"
#include "Timeline/SpriteArchive.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <new>
#include <utility>

namespace {

QString documentLifeCycleText(const char* text)
{
    return QCoreApplication::translate("DocumentLifeCycle", text);
}

constexpr qint64 kCompareChunk = 0x20000;
constexpr qint64 kLargestComparedFile = qint64(1) << 32;
// The XML declaration, the document type and the dictionary's start come before the first key.
constexpr qint64 kFirstKeyWithin = 1024;
constexpr int kScriptPlaybackDelayMs = 100;
constexpr size_t kHeapPerFileByte = 4;

// A save writes the sprite archive first; files saved by earlier versions hold every entry in key order.
// Either is compared with the document's text as it was written.
bool archiveComesFirst(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    const QByteArray head = file.read(kFirstKeyWithin);
    const qsizetype firstKey = head.indexOf("<key>");
    return firstKey >= 0 && QByteArrayView(head).sliced(firstKey).startsWith(
                                "<key>" + DocumentFormat::kSpritesDict.toUtf8() + "</key>");
}

// Script switches happen without the save prompt and without closing the tool windows; whatever happens
// during one, the next user switch has them again.
class ScriptDocumentSwitch
{
public:
    ScriptDocumentSwitch() { gUserDocumentSwitch = false; }
    ~ScriptDocumentSwitch() { gUserDocumentSwitch = true; }
    ScriptDocumentSwitch(const ScriptDocumentSwitch&) = delete;
    ScriptDocumentSwitch& operator=(const ScriptDocumentSwitch&) = delete;
};

void startPlaybackSoon()
{
    QTimer::singleShot(kScriptPlaybackDelayMs, [] {
        if (gPlaybackClock && !gIsPlaying)
            gPlaybackClock->PlayStopMovie();
    });
}

QClipboard* generalPasteboard()
{
    // A program without a GUI application has no pasteboard.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

// The string paths of "usedCastFiles"; none when the list is missing or holds anything but strings.
std::optional<QStringList> usedCastFilesOf(const Dict& archiveDict)
{
    const Value& list = archiveDict.value("usedCastFiles");
    if (!list.isArray())
        return std::nullopt;
    QStringList paths;
    for (const Value& path : list.array()) {
        if (!path.isString())
            return std::nullopt;
        paths.append(path.toString());
    }
    return paths;
}

// Every document's window reads "name - Stage", with the unsaved-changes mark after the name.
QString stageWindowTitle(const QString& documentName)
{
    return VisibleText::name(documentName) + "[*] - " + documentLifeCycleText("Stage");
}

} // namespace

DocumentLifeCycle::DocumentLifeCycle(DocumentScene& scene, ZTPreferences& preferences,
                                     TemporaryFolders& temporaryFolders)
    : mScene(scene), mPreferences(preferences), mTemporaryFolders(temporaryFolders)
{
    mScene.setTemporaryDocumentFile(mTemporaryFolders.docFile());
}

DocumentStage& DocumentLifeCycle::stage() const
{
    return *mScene.parts().stage;
}

QString DocumentLifeCycle::DocumentFolder() const
{
    return pathDocumentFile.isEmpty() ? QString() : QFileInfo(pathDocumentFile).path();
}

QString DocumentLifeCycle::takeFileToOpenAfterLaunch()
{
    return std::exchange(gFileToOpenAfterApplicationFinishedLaunching, QString());
}

void DocumentLifeCycle::setDocumentFile(const QString& path)
{
    pathDocumentFile = path;
    mScene.setDocumentFile(path);
}

void DocumentLifeCycle::clearFlags()
{
    mIsDocumentOpen = false;
    mIsDocumentSaved = false;
    mIsTempFile = false;
}

void DocumentLifeCycle::FileNew()
{
    CheckPasterboard();
    if (!FileClose())
        return;
    mScene.NewFile();
    setDocumentFile(QString());
    const QString folder = mTemporaryFolders.docFolder();
    if (!folder.isEmpty()) {
        if (QFileInfo(folder).isDir())
            FileOperations::removeFolder(folder);
        if (QDir().mkpath(folder))
            setDocumentFile(mTemporaryFolders.docFile());
    }
    // Without a temporary folder the untitled document has no file: the save beeps, and the document
    // behaves as one that was never saved.
    mScene.SaveFileTo(pathDocumentFile);
    mIsDocumentOpen = true;
    mIsDocumentSaved = false;
    mIsTempFile = true;
    stage().SetStageWindowTitle(stageWindowTitle(documentLifeCycleText("Untitled")), QString());
    if (gFullScreen)
        stage().UpdateFullScreen();
    if (gUserDocumentSwitch)
        stage().ReopenWindowsAfterOpeningFile();
}

void DocumentLifeCycle::FileOpen()
{
    const QString path =
        AlertService::instance().runOpenDocumentPanel(documentLifeCycleText("Open"), documentType(), panelFolder());
    if (path.isEmpty())
        return;
    notePanelChoice(path);
    ApplicationOpenFile(path);
}

PanelDocumentType DocumentLifeCycle::documentType()
{
    return PanelDocumentType{documentLifeCycleText("Orvanti Documents"), {DocumentFormat::kExtension}};
}

QString DocumentLifeCycle::panelFolder() const
{
    const QString last = mPreferences.gPrefDict().getString(kPanelFolderKey);
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// A document is a folder: the panels come back to the folder that holds it, in this run and the next.
void DocumentLifeCycle::notePanelChoice(const QString& path)
{
    const QFileInfo chosen(path);
    const QString documentFolder = chosen.isDir() ? chosen.absoluteFilePath() : chosen.absolutePath();
    mPreferences.gPrefDict().set(kPanelFolderKey, QFileInfo(documentFolder).absolutePath());
}

bool DocumentLifeCycle::ApplicationOpenFile(const QString& requested)
{
    if (!gLaunchFinished) {
        gFileToOpenAfterApplicationFinishedLaunching = requested;
        return true;
    }
    const QString path =
        QFileInfo(requested).isDir() ? DocumentFormat::documentFileOfFolder(requested) : requested;
    // An open takes fresh heap pages about four times its file's size (its text, its archive decoded, the
    // objects built, the first frame's meshes), and another core is free to clear them meanwhile. A file of
    // another kind is refused: the pages made present would only be held while its alert shows.
    const qint64 fileBytes = DocumentReader::BeginsAsPropertyList(path) ? QFileInfo(path).size() : 0;
    const HeapPrefault prefault(static_cast<size_t>(std::max<qint64>(fileBytes, 0)) * kHeapPerFileByte);
    std::optional<DocumentReader::Contents> contents;
    try {
        contents = DocumentReader::ReadDocumentFile(path);
    } catch (const std::bad_alloc&) {
        refuseForLackOfMemory(path);
        return false;
    }
    if (!contents)
        return false;
    if (!FileClose())
        return true;

    setDocumentFile(path);
    if (!openContents(std::move(*contents))) {
        mScene.DiscardCurrentDocument();
        setDocumentFile(QString());
        return false;
    }
    mIsDocumentOpen = true;
    mIsDocumentSaved = true;
    mIsTempFile = false;
    AtomicSaveFile::removeLeftovers(QFileInfo(path).absolutePath());
    ReplacedAnimationFolder::recoverLeftovers(QFileInfo(path).absolutePath());
    stage().SetStageWindowTitle(stageWindowTitle(QFileInfo(path).completeBaseName()), path);
    if (mPreferences.gPrefDict().getBool("spritesWindowOpen"))
        stage().OpenSpritesWindow();
    if (mPreferences.gPrefDict().getBool("inspectorWindowOpen"))
        stage().OpenInspectorWindow();
    stage().MakeStageWindowKeyAndFront();
    notePanelChoice(path);
    stage().NoteRecentDocument(path);
    mPreferences.SavePreferences();
    mScene.openReport().show();
    return true;
}

bool DocumentLifeCycle::openContents(DocumentReader::Contents contents)
{
    const QString path = contents.path;
    // Whatever was built of the document before memory ran out goes with the failed open; the program and
    // the user's other documents and files stay.
    try {
        return mScene.OpenFile(std::move(contents));
    } catch (const std::bad_alloc&) {
        refuseForLackOfMemory(path);
        return false;
    }
}

void DocumentLifeCycle::refuseForLackOfMemory(const QString& path)
{
    Log::write("OpenFile " + path + ": out of memory");
    AlertService::instance().runAlert(
        documentLifeCycleText("Not enough memory:"),
        documentLifeCycleText("Cannot open the file %1 because there is not enough memory for it.").arg(path), {"OK"});
}

bool DocumentLifeCycle::FileClose()
{
    if (!mIsDocumentOpen)
        return true;
    // The export holds the sprite tree, stretched to its frame rate: the document neither closes under it
    // nor is saved stretched. A close asked for meanwhile (the stage window's close box) does nothing.
    if (gIsExporting) {
        AlertService::instance().beep();
        return false;
    }
    if (gUserDocumentSwitch) {
        bool saved = false;
        if (!CheckDocumentHasToBeSaved(&saved))
            return false;
    }
    bool disabledHere = false;
    if (gUndoManager) {
        gUndoManager->removeAllActions();
        if (gUndoManager->isUndoRegistrationEnabled()) {
            gUndoManager->disableUndoRegistration();
            disabledHere = true;
        }
        gUndoManager->removeAllActions();
    }
    mScene.DiscardCurrentDocument();
    setDocumentFile(QString());
    clearFlags();
    if (disabledHere)
        gUndoManager->enableUndoRegistration();
    return true;
}

bool DocumentLifeCycle::CheckDocumentHasToBeSaved(bool* saved)
{
    *saved = false;
    if (!IsDocumentChanged())
        return true;
    const QString name =
        mIsDocumentSaved ? VisibleText::name(QFileInfo(pathDocumentFile).completeBaseName()) : documentLifeCycleText("Untitled");
    const int answer = AlertService::instance().runAlert(
        documentLifeCycleText("Do you want to save changes to the document “%1” before closing?").arg(name),
        documentLifeCycleText("If you don't save, your changes will be lost."), {documentLifeCycleText("Save"), documentLifeCycleText("Don't Save"), documentLifeCycleText("Cancel")});
    switch (answer) {
    case 0:
        *saved = SaveTheFile();
        return *saved;
    case 1:
        mScene.DeleteCastFilesImportedAndNotUsed(false);
        return true;
    default:
        return false;
    }
}

bool DocumentLifeCycle::IsDocumentChanged()
{
    if (gUndoManager && gUndoManager->canUndo())
        return true;
    const Dict current = mScene.GetCurrentFileMainDict();
    const QByteArray serialised =
        archiveComesFirst(pathDocumentFile)
            ? PropertyListCodec::toXmlWithEntryFirst(current, DocumentFormat::kSpritesDict)
            : PropertyListCodec::toXml(Value(current));
    if (serialised.isEmpty())
        return false;
    QFile file(pathDocumentFile);
    const qint64 length = QFileInfo(pathDocumentFile).size();
    if (length != serialised.size() || length >= kLargestComparedFile)
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return true;
    for (qint64 offset = 0; offset < length; offset += kCompareChunk) {
        const qint64 size = qMin(kCompareChunk, length - offset);
        const QByteArray chunk = file.read(size);
        // A short read or an error is no proof of equality: the prompt had better appear.
        if (chunk.size() != size || chunk != QByteArrayView(serialised).sliced(offset, size))
            return true;
    }
    return false;
}

// While an export runs the sprite tree is stretched to the export's frame rate and the stage draws the
// export's frames: a save would write the stretched timings, and its preview would draw into the export.
bool DocumentLifeCycle::refuseWhileExporting(const QString& path)
{
    if (!gIsExporting)
        return false;
    saveAsAlert(documentLifeCycleText("Cannot save the file to %1").arg(path),
                documentLifeCycleText("The animation is being exported."));
    return true;
}

bool DocumentLifeCycle::SaveTheFile()
{
    if (refuseWhileExporting(pathDocumentFile))
        return false;
    if (!pathDocumentFile.isEmpty() && !mIsTempFile) {
        const bool saved = saveInPlace(documentLifeCycleText("Cannot save the file to %1"));
        if (saved) {
            ReplacedAnimationFolder::recoverLeftovers(DocumentFolder());
            stage().NoteRecentDocument(pathDocumentFile);
        }
        return saved;
    }
    return mIsDocumentOpen ? SaveTheFileAs() : true;
}

bool DocumentLifeCycle::SaveTheFileAs()
{
    if (refuseWhileExporting(pathDocumentFile))
        return false;
    const QString suggested =
        mIsDocumentSaved ? QFileInfo(pathDocumentFile).completeBaseName() : documentLifeCycleText("Untitled");
    const QString chosen = AlertService::instance().runSaveDocumentPanel(documentLifeCycleText("Save As"), suggested,
                                                                         documentType(), panelFolder());
    if (chosen.isEmpty())
        return false;
    const QString folder = DocumentFormat::folderForSavedName(chosen);
    mPreferences.gPrefDict().set(kPanelFolderKey, QFileInfo(folder).absolutePath());
    // A Save As into this name that was killed on its way is settled first, so that the question below is
    // about the folder the user knows.
    ReplacedAnimationFolder::recoverLeftovers(folder);
    if (!confirmReplacing(chosen, folder))
        return false;
    return SaveTheFileAsFolder(folder);
}

// The panel asks before it names a file that exists; a typed name whose animation folder exists beside it
// names no such file, and replacing that folder deletes a whole animation: the user is asked here.
bool DocumentLifeCycle::confirmReplacing(const QString& chosen, const QString& folder)
{
    // What is no animation folder is refused later, unasked; the document's own folder saves in place.
    if (QFileInfo::exists(chosen) || !ReplacedAnimationFolder(folder).refusal().isEmpty() ||
        FileOperations::canonicalPath(folder) == FileOperations::canonicalPath(DocumentFolder()))
        return true;
    const int answer = AlertService::instance().runAlert(
        documentLifeCycleText("“%1” already exists. Do you want to replace it?")
            .arg(QFileInfo(folder).fileName()),
        documentLifeCycleText("Replacing it deletes the folder %1 and everything in it.").arg(folder),
        {documentLifeCycleText("Cancel"), documentLifeCycleText("Replace")});
    return answer == 1;
}

void DocumentLifeCycle::saveAsAlert(const QString& text, const QString& reason)
{
    AlertService::instance().runAlert(documentLifeCycleText("Cannot save the file:"),
                                      reason.isEmpty() ? text : text + "\n" + reason, {"OK"});
}

bool DocumentLifeCycle::saveInPlace(const QString& failureFormat, LeftAs left)
{
    QString reason;
    const bool written = left == LeftAs::Saved ? mScene.SaveFileTo(pathDocumentFile, &reason)
                                               : mScene.WriteFileTo(pathDocumentFile, &reason);
    if (written)
        return true;
    saveAsAlert(failureFormat.arg(pathDocumentFile), reason);
    return false;
}

bool DocumentLifeCycle::refuseSaveAsTarget(const QString& folder, const QString& currentFolder)
{
    if (FileOperations::isSameOrInside(folder, currentFolder)) {
        saveAsAlert(
            documentLifeCycleText("Cannot save the file within the same current document folder %1.").arg(currentFolder));
        return true;
    }
    // Replacing the chosen folder deletes it: never one that holds the document or the user's files.
    if (FileOperations::isSameOrInside(currentFolder, folder) ||
        FileOperations::isSameOrInside(QDir::homePath(), folder)) {
        saveAsAlert(documentLifeCycleText("Cannot save the file to %1 because that folder contains the current document or your "
                       "home folder.")
                        .arg(folder));
        return true;
    }
    return false;
}

bool DocumentLifeCycle::SaveTheFileAsFolder(const QString& chosen)
{
    const QString folder = QDir::cleanPath(chosen);
    const QString newFile = DocumentFormat::documentFileOfFolder(folder);
    const QString currentFolder = DocumentFolder();
    if (refuseWhileExporting(newFile))
        return false;

    if (!currentFolder.isEmpty() &&
        FileOperations::canonicalPath(folder) == FileOperations::canonicalPath(currentFolder)) {
        if (!saveInPlace(documentLifeCycleText("Cannot save the file to %1")))
            return false;
        mIsDocumentSaved = mIsDocumentOpen = true;
        mIsTempFile = false;
        return true;
    }
    if (!currentFolder.isEmpty() && refuseSaveAsTarget(folder, currentFolder))
        return false;

    ReplacedAnimationFolder replaced(folder);
    if (replaced.exists()) {
        const QString refusal = replaced.refusal();
        QString reason;
        if (!refusal.isEmpty() || !replaced.setAside(&reason)) {
            saveAsAlert(
                documentLifeCycleText(
                    "Cannot delete the existing folder %1 therefore cannot save the new file therein.")
                    .arg(folder),
                refusal.isEmpty() ? reason : refusal);
            return false;
        }
    }
    QDir().mkpath(QFileInfo(folder).path());
    const bool wasUntitled = mIsTempFile;
    const bool saved = wasUntitled ? moveUntitledTo(folder, newFile) : copySavedTo(folder, newFile);
    if (!saved)
        return false;
    replaced.discard();
    becomeSavedDocument(newFile);
    // The untitled document was written where no preview goes; written once more in its new place, it
    // carries the preview the preferences ask for.
    if (wasUntitled)
        return saveInPlace(documentLifeCycleText("Cannot save the file to %1"));
    return true;
}

bool DocumentLifeCycle::moveUntitledTo(const QString& folder, const QString& newFile)
{
    const QString currentFolder = DocumentFolder();
    // Until its folder has moved, the untitled document is not saved: a move that fails leaves its undo
    // steps, and with them the prompt before its temporary folder goes at a close.
    if (!saveInPlace(documentLifeCycleText("Cannot save the current file to %1"), LeftAs::Unsaved))
        return false;
    QString reason;
    if (!FileOperations::moveFolder(currentFolder, folder, &reason)) {
        saveAsAlert(documentLifeCycleText("Cannot save the file within the folder: %1").arg(folder), reason);
        return false;
    }
    const QString movedFile = folder + "/" + QFileInfo(pathDocumentFile).fileName();
    // Never over a file of the new name (a media file named as the document would be).
    if (!FileOperations::renameWithoutReplacing(movedFile, newFile, &reason) ||
        !FolderSync::syncFolderOf(newFile, &reason)) {
        saveAsAlert(documentLifeCycleText("Cannot rename the file: %1\rto: %2").arg(movedFile, newFile),
                    reason);
        // The untitled document goes back where it was, so that its path stays true.
        if (QFileInfo(newFile).isFile() && !QFileInfo::exists(movedFile))
            QFile::rename(newFile, movedFile);
        if (!FileOperations::moveFolder(folder, currentFolder))
            setDocumentFile(movedFile);
        return false;
    }
    return true;
}

bool DocumentLifeCycle::copySavedTo(const QString& folder, const QString& newFile)
{
    QString reason;
    // A folder deleted or moved behind the program's back took its media along, but the document is still
    // here: it is saved without them rather than nowhere, the open report naming them when it is reopened.
    const bool folderGone = !QFileInfo(DocumentFolder()).isDir() || QDir(DocumentFolder()).isEmpty();
    const bool made = folderGone ? FileOperations::makeNewFolder(folder, &reason)
                                 : CopyAnimationFolderFromTo(DocumentFolder(), folder, &reason);
    if (!made) {
        saveAsAlert(documentLifeCycleText("Cannot save the file within the folder: %1").arg(folder), reason);
        return false;
    }
    const QString previous = pathDocumentFile;
    setDocumentFile(newFile);
    if (!mScene.SaveFileTo(newFile, &reason)) {
        setDocumentFile(previous);
        FileOperations::removeFolder(folder);
        saveAsAlert(documentLifeCycleText("Cannot save the new file to %1").arg(newFile), reason);
        return false;
    }
    return true;
}

void DocumentLifeCycle::becomeSavedDocument(const QString& path)
{
    setDocumentFile(path);
    mIsDocumentSaved = true;
    mIsDocumentOpen = true;
    mIsTempFile = false;
    stage().SetStageWindowTitle(stageWindowTitle(QFileInfo(path).completeBaseName()), path);
    stage().NoteRecentDocument(path);
}

bool DocumentLifeCycle::CopyAnimationFolderFromTo(const QString& source, const QString& target,
                                                  QString* reason)
{
    const auto fail = [reason](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (source.isEmpty() || target.isEmpty() || !mIsDocumentOpen)
        return fail(documentLifeCycleText("No document is open."));
    if (!QFileInfo(source).isDir() || QDir(source).isEmpty())
        return fail(documentLifeCycleText("The document's folder %1 is gone.").arg(source));
    if (!FileOperations::makeNewFolder(target, reason))
        return false;
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    QString why;
    for (const QFileInfo& entry : entries) {
        if (entry.filePath() == pathDocumentFile || entry.isSymLink() ||
            !mScene.parts().mediaUsage->IsMediaFileInUse(entry.fileName()))
            continue;
        if (!FileOperations::copyFile(entry.filePath(), target + "/" + entry.fileName(), &why)) {
            Log::write("CopyAnimationFolderFrom. Error copying file " + entry.filePath());
            FileOperations::removeFolder(target);
            return fail(documentLifeCycleText("Cannot copy %1: %2").arg(entry.filePath(), why));
        }
    }
    return true;
}

// ---- Metadata dialog, Save Sprite, pasteboard rescue, documents opened by scripts ----

void DocumentLifeCycle::OpenMetadataWindow()
{
    if (!mMetadataDialog)
        return;
    Dict& preferences = mPreferences.gPrefDict();
    const Dict shown =
        mIsDocumentOpen ? mScene.gMetadataDict().value_or(Dict()) : preferences.getDict("metadata");
    const std::optional<Dict> edited = mMetadataDialog(shown);
    if (!edited)
        return;
    if (mIsDocumentOpen) {
        mScene.SetMetadataToCurrentFile(*edited);
        // Metadata changes are not undoable, yet they are unsaved changes all the same.
        stage().SetDocumentEdited(true);
    } else
        preferences.set("metadata", *edited);
}

void DocumentLifeCycle::SaveSprite()
{
    ZTSprite* sprite = gSpritesSelectedSprite;
    if (!sprite || gIsExporting || !mSpriteSavePanel)
        return;
    const QString name = sprite->name().isEmpty() ? QStringLiteral("SpriteObject") : sprite->name();
    const std::optional<SpriteSaveChoice> choice = mSpriteSavePanel(name);
    if (!choice || choice->path.isEmpty())
        return;
    QString error;
    if (!SpriteArchive::SaveSpriteToFileIncludeTextures(sprite, choice->path,
                                                        !choice->texturesAsPathReferences, &error))
        AlertService::instance().runAlert(documentLifeCycleText("Cannot save the sprite:"),
                                          documentLifeCycleText("Cannot save the sprite to %1\n%2").arg(choice->path, error),
                                          {"OK"});
}

void DocumentLifeCycle::CheckPasterboard()
{
    const QString temporaryFolder = mTemporaryFolders.docFolder();
    if (temporaryFolder.isEmpty())
        return;
    QClipboard* pasteboard = generalPasteboard();
    const QMimeData* data = pasteboard ? pasteboard->mimeData() : nullptr;
    if (!data || !data->hasFormat(SpriteArchive::kPasteboardType))
        return;
    std::optional<Dict> archiveDict = SpriteArchive::unarchive(data->data(SpriteArchive::kPasteboardType));
    if (!archiveDict)
        return;
    const std::optional<QStringList> usedCastFiles = usedCastFilesOf(*archiveDict);
    if (!usedCastFiles)
        return;
    // The untitled folder goes at the next File New, whichever document is open by then: data copied from
    // the untitled document and still on the pasteboard after another was opened needs its media too.
    const bool namesUntitledMedia =
        std::any_of(usedCastFiles->begin(), usedCastFiles->end(), [&](const QString& path) {
            return FileOperations::isSpelledInside(path, temporaryFolder);
        });
    const QString copyFolder = mTemporaryFolders.copyFolder();
    if ((DocumentFolder() != temporaryFolder && !namesUntitledMedia) || copyFolder.isEmpty() ||
        !QDir().mkpath(copyFolder))
        return;
    // The copy folder holds nothing but media parked for the pasteboard's one archive, so a stale file of
    // the same name is replaced rather than handed to the paste.
    archiveDict->set("usedCastFiles",
                     SpriteArchive::CopyCastFileBeforePasteToFolder(
                         *usedCastFiles, copyFolder, SpriteArchive::SameNameInFolder::Replace));
    const QByteArray archived = SpriteArchive::archive(*archiveDict);
    if (archived.isEmpty())
        return;
    auto* rewritten = new QMimeData;
    rewritten->setData(SpriteArchive::kPasteboardType, archived);
    pasteboard->setMimeData(rewritten);
}

QString DocumentLifeCycle::scriptDocumentPath(const QString& requested)
{
    if (requested.isEmpty())
        return QString();
    // A bare name designates a document in the folder that holds the program.
    const QString path = QFileInfo(requested).isAbsolute()
                             ? QDir::cleanPath(requested)
                             : QDir::cleanPath(QCoreApplication::applicationDirPath() + "/" + requested);
    const QFileInfo info(path);
    const QString extension = info.suffix().toLower();
    if (!info.isFile() || (extension != "ovx" && extension != "ovxx"))
        return QString();
    return path;
}

bool DocumentLifeCycle::OpenFileFromSpriteScript(const QString& requested)
{
    const int frame = gPlayBackTime;
    const QString path = scriptDocumentPath(requested);
    if (path.isEmpty())
        return false;
    {
        ScriptDocumentSwitch scriptSwitch;
        PlaybackClock::StopIfPlaying();
        stage().PutTemporaryImage();
        const QString previous = pathDocumentFile;
        const bool previousWasUntitled = mIsTempFile;
        // A document that cannot be read is refused before anything closes, so the previous one is still
        // open; it has to be reopened only when the new one failed after the close.
        if (!ApplicationOpenFile(path) && !mIsDocumentOpen && !previous.isEmpty())
            reopenPreviousDocument(previous, previousWasUntitled, frame);
        stage().RemoveTemporaryImage();
        stage().MakeStageWindowKeyAndFront();
    }
    if (mIsDocumentOpen)
        startPlaybackSoon();
    return mIsDocumentOpen;
}

void DocumentLifeCycle::reopenPreviousDocument(const QString& previous, bool previousWasUntitled, int frame)
{
    if (!ApplicationOpenFile(previous) || !mIsDocumentOpen)
        return;
    if (previousWasUntitled) {
        mIsDocumentSaved = false;
        mIsTempFile = true;
        stage().SetStageWindowTitle(stageWindowTitle(documentLifeCycleText("Untitled")), QString());
    }
    gPlayBackTime = frame;
    if (gPlaybackClock)
        gPlaybackClock->UpdateWithPlayBackTimer();
}
