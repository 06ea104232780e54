#include "Application/DocumentScene.h"

#include "Animation/DocumentSpriteTree.h"
#include "Application/ApplicationGlobals.h"
#include "Application/DocumentFormat.h"
#include "Application/DocumentMetadata.h"
#include "Application/DocumentStage.h"
#include "Application/DocumentStaticLights.h"
#include "Application/DocumentTimeline.h"
#include "Application/DocumentViewCameras.h"
#include "Application/DocumentViewLayout.h"
#include "Application/PasteboardMediaNames.h"
#include "Application/QuickLookPreview.h"
#include "Application/SceneMediaUsage.h"
#include "Application/ZTPreferences.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/FrameDrawingGlobals.h"
#include "Objects/MediaCache.h"
#include "Objects/MediaPathAnswers.h"
#include "Objects/ObjectVersionScope.h"
#include "Objects/UnshownObjects.h"
#include "Objects/ZTGLCamera.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/PropertyList/Archive.h"
#include "Platform/PropertyList/PropertyListCodec.h"
#include "Platform/PropertyList/StreamedPropertyListFile.h"
#include "Platform/System/AlertService.h"
#include "Platform/System/AtomicSaveFile.h"
#include "Platform/System/HeapPrefault.h"
#include "Platform/System/Log.h"
#include "Platform/Undo/UndoManager.h"
#include "Stage/DocumentBackground.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <system_error>
#include <utility>

namespace {

// A save takes fresh heap pages for the archive as it is made, about three times the file's size up to the
// batches it is written in (never the whole archive of a large document), and another core is free to clear
// them meanwhile. The file saved last over is the measure; a new one has none.
size_t heapTakenBySaving(const QString& path)
{
    constexpr size_t kHeapPerFileByte = 3;
    constexpr size_t kHeapAtMost = size_t(16) << 20;
    const qint64 fileBytes = QFileInfo(path).size();
    return std::min(static_cast<size_t>(std::max<qint64>(fileBytes, 0)) * kHeapPerFileByte, kHeapAtMost);
}

} // namespace

DocumentScene::DocumentScene(const DocumentParts& parts, ZTPreferences& preferences)
    : mParts(parts), mPreferences(preferences)
{
}

void DocumentScene::NewFile()
{
    mParts.stage->SetSelector(0);
    mCurrentFileVersion = DocumentFormat::kFileVersion;
    gCurrentObjectVersion = DocumentFormat::kFileVersion;
    gCameraObjectCounter = 0;
    mHasDocument = true;
    mQuickLookDict.reset();

    if (std::optional<Dict> tree = DocumentReader::NewDocumentSpritesDict())
        mParts.spriteTree->LoadSpritesDict(std::move(*tree));
    mParts.stage->ClearSelection();
    mParts.stage->EnableOutlets();
    CreateNewBackgroundWithDict(nullptr);
    mParts.viewCameras->InitCameras();
    mParts.staticLights->SetDefaultColorGlobalAmbient();
    mParts.staticLights->SetDefaultLights(mPreferences.gPrefDict());

    gPlayBackTime = 0;
    mParts.timeline->SetTimeMarkerTo(0);
    mParts.timeline->SetEndTime(mParts.timeline->defaultSpriteDuration());
    gAllowInteractivity = false;
    SetMetadataToCurrentFile(mPreferences.gPrefDict().getDict("metadata"));
    mParts.stage->ShowStageSettings();

    mParts.stage->StartRenderTimer();
    clearUndo();
}

bool DocumentScene::OpenFile(const QString& path)
{
    std::optional<DocumentReader::Contents> contents = DocumentReader::ReadDocumentFile(path);
    return contents && OpenFile(std::move(*contents));
}

bool DocumentScene::OpenFile(DocumentReader::Contents contents)
{
    const Dict& dict = contents.fileMainDict;
    mOpenReport = DocumentOpenReport();
    mOpenReport.documentPath = contents.path;
    mOpenReport.leftOutKeys = contents.leftOutKeys;
    mOpenReport.outOfRangeKeys = contents.outOfRangeKeys;
    // What an earlier document could not show is no concern of this one.
    MediaCache::current().takeMissingMedia();
    MediaCache::current().takeRefusedMedia();
    UnshownObjects::take();
    // Every reader of this document converts older data by this version, and only while it reads.
    ObjectVersionScope versionScope(contents.fileVersion);
    // Thousands of faces name the same few media files: each file is looked up once in this open.
    MediaPathAnswers mediaPathAnswers;
    mCurrentFileVersion = contents.fileVersion;
    gCameraObjectCounter = 0;
    mHasDocument = true;
    mParts.stage->SetSelector(0);

    SetMetadataToCurrentFile(dict.contains(DocumentFormat::kMetadata)
                                 ? dict.getDict(DocumentFormat::kMetadata)
                                 : mPreferences.gPrefDict().getDict("metadata"));
    mQuickLookDict.reset();
    if (const Value* quickLook = dict.find(DocumentFormat::kQuickLookDict))
        mQuickLookDict = *quickLook;

    if (dict.contains(DocumentFormat::kGLViewSize)) {
        gCurrDocStageSize = GeometryStrings::sizeFromString(dict.getString(DocumentFormat::kGLViewSize));
        mParts.stage->ApplyStageSize(gCurrDocStageSize);
    }
    applyStaticLights(dict, contents.fileVersion);

    if (gUserDocumentSwitch)
        mParts.spriteTree->ShowLoadingFileWindow(contents.spritesDict);
    if (!mParts.spriteTree->LoadSpritesDict(std::move(contents.spritesDict))) {
        mParts.stage->StartRenderTimer();
        return false;
    }
    mParts.stage->ClearSelection();
    mParts.stage->EnableOutlets();

    if (dict.contains(DocumentFormat::kOldBackgroundColor))
        mParts.stage->SetBackgroundColor(
            GeometryStrings::colorFromString(dict.getString(DocumentFormat::kOldBackgroundColor)));
    CreateNewBackgroundWithDict(contents.background ? &*contents.background : nullptr);

    applyViews(dict);
    applyClock(dict);
    finishLoading();
    mOpenReport.leftOutItems = mParts.spriteTree->LeftOutItems();
    mOpenReport.missingMedia = MediaCache::current().takeMissingMedia();
    mOpenReport.refusedMedia = MediaCache::current().takeRefusedMedia();
    mOpenReport.unshownObjects = UnshownObjects::take();
    return true;
}

void DocumentScene::applyStaticLights(const Dict& dict, int version)
{
    if (!dict.contains(DocumentFormat::kColorGlobalAmbient))
        mParts.staticLights->SetDefaultColorGlobalAmbient();
    mParts.staticLights->SetDefaultLights(mPreferences.gPrefDict());
    if (dict.contains(DocumentFormat::kStaticLights) &&
        version > DocumentFormat::kLastVersionWithoutStaticLights)
        mParts.staticLights->SetStaticLights(dict.getArray(DocumentFormat::kStaticLights),
                                             mPreferences.gPrefDict());
    // The document's own ambient is the one in force, whatever the default lights brought.
    if (dict.contains(DocumentFormat::kColorGlobalAmbient))
        mParts.staticLights->SetColorGlobalAmbient(dict.getString(DocumentFormat::kColorGlobalAmbient));
}

void DocumentScene::applyViews(const Dict& dict)
{
    mParts.viewCameras->InitCameras();
    if (dict.contains(DocumentFormat::kCameras))
        mParts.viewCameras->CameraSetArray(dict.getArray(DocumentFormat::kCameras));
    if (dict.contains(DocumentFormat::k4ViewsDicts))
        mParts.viewLayout->Set4ViewsDicts(dict.getArray(DocumentFormat::k4ViewsDicts));
    const bool documentIn4Views = dict.getBool(DocumentFormat::k4Views, false);
    if (documentIn4Views != mParts.viewLayout->is4Views())
        mParts.viewLayout->Choose4Views();
    else
        mParts.viewLayout->ApplyViewsDicts();
}

void DocumentScene::applyClock(const Dict& dict)
{
    gPlayBackTime = 0;
    mParts.timeline->SetTimeMarkerTo(0);
    mParts.timeline->SetEndTime(
        dict.getInt(DocumentFormat::kEndTime, mParts.timeline->defaultSpriteDuration()));
    if (dict.contains(DocumentFormat::kPlayInLoop))
        mParts.timeline->SetPlayInLoop(dict.getBool(DocumentFormat::kPlayInLoop));
    gAllowInteractivity = dict.getBool(DocumentFormat::kAllowInteractivity, false);
}

void DocumentScene::finishLoading()
{
    mParts.stage->EnableOutlets();
    mParts.stage->ShowStageSettings();
    mParts.stage->StartRenderTimer();
    mParts.stage->UpdateFullScreen();
    if (gUserDocumentSwitch)
        mParts.stage->ReopenWindowsAfterOpeningFile();
    clearUndo();
}

void DocumentScene::DiscardCurrentDocument()
{
    if (!mHasDocument)
        return;
    for (const auto& handler : mDiscardHandlers)
        handler();
    mParts.stage->ClearSelection();
    if (gUserDocumentSwitch)
        mParts.stage->CloseWindowsBeforeClosingFile();
    mParts.stage->StopRenderTimer();
    mParts.timeline->StopPlaying();
    gIsPlaying = false;
    mParts.stage->DetachPasteboard();

    mParts.background->EmptyBackground();
    mParts.stage->ShowStageSettings();
    SetMetadataToCurrentFile(std::nullopt);
    mParts.spriteTree->ReleaseRootNode();

    gImportedFiles.clear();
    gUnsavedImportedFiles.clear();
    gSpritesSelectedSprite = nullptr;
    mQuickLookDict.reset();
    mHasDocument = false;
}

Dict DocumentScene::GetCurrentFileMainDict()
{
    return CurrentFileMainDict(true);
}

Dict DocumentScene::CurrentFileMainDict(bool withSpritesArchive)
{
    Dict dict;
    if (mMetadata) {
        DocumentMetadata::Facts facts;
        facts.endTime = mParts.timeline->endTime();
        facts.stageSize = gCurrDocStageSize;
        facts.spriteNames = mParts.spriteTree->ItemNames();
        facts.texts = mParts.spriteTree->TextContents();
        DocumentMetadata::AddThisFileMetadataTo(*mMetadata, facts);
        dict.set(DocumentFormat::kMetadata, *mMetadata);
    }
    if (mQuickLookDict && mPreferences.gPrefDict().getBool("expSaveQuickLookPreview"))
        dict.set(DocumentFormat::kQuickLookDict, *mQuickLookDict);
    dict.set(DocumentFormat::kGLViewSize, GeometryStrings::stringFromSize(gCurrDocStageSize));
    dict.set(DocumentFormat::kColorGlobalAmbient, mParts.staticLights->GetColorGlobalAmbient());
    dict.set(DocumentFormat::kStaticLights, mParts.staticLights->GetStaticLights());
    dict.set(DocumentFormat::kBackground, Archive::archive(mParts.background->GetCastDict()));
    // One archive pass: decoding and archiving it again gives the same bytes with this archive format.
    // The tree is the largest part of the document: it is archived a sprite at a time, never held whole.
    dict.set(DocumentFormat::kSpritesDict,
             withSpritesArchive ? mParts.spriteTree->ArchiveSpritesDict() : QByteArray());
    dict.set(DocumentFormat::kCameras, mParts.viewCameras->CameraGetArray());
    dict.set(DocumentFormat::k4Views, mParts.viewLayout->is4Views() ? 1 : 0);
    dict.set(DocumentFormat::k4ViewsDicts, mParts.viewLayout->Collect4ViewsDicts());
    dict.set(DocumentFormat::kEndTime, mParts.timeline->endTime());
    dict.set(DocumentFormat::kPlayInLoop, mParts.timeline->playInLoop() ? 1 : 0);
    dict.set(DocumentFormat::kAllowInteractivity, gAllowInteractivity ? 1 : 0);

    mCurrentFileVersion = DocumentFormat::kFileVersion;
    gCurrentObjectVersion = DocumentFormat::kFileVersion;
    dict.set(DocumentFormat::kFileVersionKey, DocumentFormat::kFileVersion);
    return dict;
}

std::future<std::optional<Dict>> DocumentScene::StartQuickLookPreview()
{
    if (!mPreferences.gPrefDict().getBool("expSaveQuickLookPreview"))
        return {};
    // The encoder's first use in a session loads what it needs: on the preview's thread while the stage is
    // drawn here, not after the frame, where the rest of the save would wait for it. The future comes first,
    // so that should the drawing throw, the promise is broken before the thread waiting on it is joined.
    std::future<std::optional<Dict>> preview;
    std::promise<QImage> drawn;
    try {
        preview = std::async(std::launch::async, [frame = drawn.get_future()]() mutable {
            QuickLookPreview::loadEncoder();
            return QuickLookPreview::make(frame.get());
        });
    } catch (const std::system_error&) {
        // No thread to be had: the preview is encoded here, as the save goes on either way.
        std::promise<std::optional<Dict>> encoded;
        encoded.set_value(QuickLookPreview::make(mParts.stage->GetCurrentImageFrame()));
        return encoded.get_future();
    }
    drawn.set_value(mParts.stage->GetCurrentImageFrame());
    return preview;
}

void DocumentScene::CreateNewBackgroundWithDict(const Dict* backgroundDict)
{
    mParts.background->SetBackgroundWithDict(backgroundDict);
}

bool DocumentScene::SaveFileTo(const QString& path, QString* error)
{
    if (!WriteFileTo(path, error))
        return false;
    clearUndo();
    DeleteCastFilesImportedAndNotUsed(true);
    gUnsavedImportedFiles.clear();
    return true;
}

bool DocumentScene::WriteFileTo(const QString& path, QString* error)
{
    // The preview draws the stage, and drawing brings the objects' values to the frame shown: the document is
    // taken after it, so that the file holds what the program holds once saved, and a close or a reopen
    // finds nothing changed. When the frame the view drew last is current, the preview reads it again
    // instead (ZTGLView::drawnFrameIsCurrent): nothing was drawn, edited or asked for since, so the values
    // are already at the frame shown.
    const HeapPrefault prefault(heapTakenBySaving(path));
    std::future<std::optional<Dict>> preview;
    if (path != mTemporaryDocumentFile)
        preview = StartQuickLookPreview();
    Dict dict = CurrentFileMainDict(false);
    // The sprite tree's archive, the bulk of the file, is made as the file is written and goes into it a
    // batch at a time, never held whole: tens of megabytes of fresh memory for a large document. It comes
    // first in the file, so that it is written while the preview is encoded; the rest follows it. The rest
    // is asked for on the file's own thread: `dict` and the preview are left to it until the file is written.
    StreamedPropertyListFile::Parts parts;
    parts.key = DocumentFormat::kSpritesDict;
    parts.makeBlock = [this](const BinaryPropertyListWriter::Spill& spill, QString* problem) {
        return mParts.spriteTree->ArchiveSpritesDictSpilling(spill, problem);
    };
    parts.top = [&dict, &preview] {
        if (preview.valid()) {
            if (std::optional<Dict> quickLook = preview.get())
                dict.set(DocumentFormat::kQuickLookDict, std::move(*quickLook));
        }
        return dict;
    };
    QString problem;
    if (!StreamedPropertyListFile::write(path, parts, &problem)) {
        Log::write("SaveFileTo: " + problem);
        AlertService::instance().beep();
        if (error)
            *error = problem;
        return false;
    }
    // What an earlier save killed on its way left beside the document goes with this one.
    AtomicSaveFile::removeLeftovers(QFileInfo(path).absolutePath());
    if (path != mTemporaryDocumentFile && dict.contains(DocumentFormat::kQuickLookDict))
        mQuickLookDict = dict.value(DocumentFormat::kQuickLookDict);
    return true;
}

void DocumentScene::DeleteCastFilesImportedAndNotUsed(bool afterSave)
{
    const QString folder = documentFolder();
    if (!mHasDocument || folder.isEmpty())
        return;
    const QStringList candidates = afterSave ? gImportedFiles : gUnsavedImportedFiles;
    const PasteboardMediaNames onPasteboard;
    for (const QString& name : candidates) {
        if (afterSave && mParts.mediaUsage->IsMediaFileInUse(name))
            continue;
        const QString path = folder + "/" + name;
        const QFileInfo info(path);
        // Names come from our own lists, but only plain files of the folder are ever deleted.
        if (name.contains('/') || path == mDocumentFile || !info.isFile() || info.isSymLink() ||
            onPasteboard.names(name))
            continue;
        if (!QFile::remove(path))
            continue;
        gImportedFiles.removeAll(name);
        gUnsavedImportedFiles.removeAll(name);
    }
}

QString DocumentScene::documentFolder() const
{
    return mDocumentFile.isEmpty() ? QString() : QFileInfo(mDocumentFile).path();
}

void DocumentScene::clearUndo()
{
    if (gUndoManager)
        gUndoManager->removeAllActions();
}
