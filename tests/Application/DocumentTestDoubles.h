/*
 * Stands in for the windows, lights and views around the document code, so that documents can be
 * opened, edited and saved in a test without any of them. The stage double turns requests into
 * strings in the order they arrive, while the light and view doubles keep what they are given and
 * hand it back. One world object owns these doubles, points a parts structure at them and
 * publishes its undo manager through the program's globals. Those globals are shared by the whole
 * process, so one world should live at a time and everything built on it must go first.
 */
#pragma once

#include "Application/ApplicationGlobals.h"
#include "Application/DocumentParts.h"
#include "Application/DocumentStage.h"
#include "Application/DocumentStaticLights.h"
#include "Application/DocumentViewLayout.h"
#include "Application/HeldDocumentParts.h"
#include "Application/MainViewCameras.h"
#include "Application/MediaFileKinds.h"
#include "Application/PreferencesDefaults.h"
#include "Application/TemporaryFolders.h"
#include "Application/WindowLayouts.h"
#include "Application/ZTPreferences.h"
#include "Application/ZTUtilities.h"
#include "Objects/AnimationGlobals.h"
#include "Objects/DocumentMediaCache.h"
#include "Objects/ObjectServices.h"
#include "Platform/Undo/UndoManager.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

// Records what the document code asks of the windows, in order.
class RecordingStage : public DocumentStage
{
public:
    // The argument is written into the entry, so a test checks both the call and its value by
    // comparing strings: selector 3 leaves "SetSelector 3".
    void SetSelector(int selector) override { calls << QString("SetSelector %1").arg(selector); }
    void ApplyStageSize(const QSizeF& size) override
    {
        // The two numbers are formatted as doubles without padding, so a size of 640 by 360 reads
        // "ApplyStageSize 640x360".
        calls << QString("ApplyStageSize %1x%2").arg(size.width()).arg(size.height());
    }
    void StartRenderTimer() override { calls << "StartRenderTimer"; }
    void StopRenderTimer() override { calls << "StopRenderTimer"; }
    void CloseWindowsBeforeClosingFile() override { calls << "CloseWindows"; }
    void ReopenWindowsAfterOpeningFile() override { calls << "ReopenWindows"; }
    void DetachPasteboard() override { calls << "DetachPasteboard"; }
    // The entry takes the switch's value at the moment of the call, which shows whether the
    // document code changed it before or after freezing the picture.
    void PutTemporaryImage() override { calls << QString("Freeze switch %1").arg(gUserDocumentSwitch); }
    void RemoveTemporaryImage() override { calls << "Unfreeze"; }
    // The second argument is dropped, so the log shows nothing of it.
    void SetStageWindowTitle(const QString& title, const QString&) override { calls << "Title " + title; }
    void NoteRecentDocument(const QString& path) override { calls << "Recent " + path; }
    // Kept as a flag and not logged: the edited mark can change often without disturbing an
    // expected list of calls.
    void SetDocumentEdited(bool isEdited) override { edited = isEdited; }
    QImage GetCurrentImageFrame() override
    {
        // Set drawingFails to test how a caller copes with an exception from drawing. Otherwise
        // the caller gets whatever image the test stored, which is a null image by default.
        if (drawingFails)
            throw std::runtime_error("the stage could not be drawn");
        return image;
    }

    QStringList calls;
    QImage image;
    bool drawingFails = false;
    bool edited = false;
};

// Static lights as plain values.
class FakeStaticLights : public DocumentStaticLights
{
public:
    // A fixed string marks the default, so a test can tell it from a colour the document supplied.
    void SetDefaultColorGlobalAmbient() override { ambient = "{{0.2, 0.2}, {0.2, 1}}"; }
    // The argument is ignored: the result is one light named "default", whatever the caller
    // passes.
    void SetDefaultLights(const Dict&) override { lights = {Dict{{"name", "default"}}}; }
    // Stored lights come back unchanged from GetStaticLights, which lets a save be compared with
    // what was opened. The second argument is ignored.
    void SetStaticLights(const ValueArray& stored, const Dict&) override { lights = stored; }
    void SetColorGlobalAmbient(const QString& colorString) override { ambient = colorString; }
    QString GetColorGlobalAmbient() const override { return ambient; }
    ValueArray GetStaticLights() const override { return lights; }

    QString ambient;
    ValueArray lights;
};

// The four-view flag and settings as plain values.
class FakeViewLayout : public DocumentViewLayout
{
public:
    bool is4Views() const override { return fourViews; }
    void Set4ViewsDicts(const ValueArray& viewsDicts) override { dicts = viewsDicts; }
    ValueArray Collect4ViewsDicts() override { return dicts; }
    // A toggle, as in a menu command: calling it twice returns to the first state.
    void Choose4Views() override { fourViews = !fourViews; }
    void ApplyViewsDicts() override {}

    bool fourViews = false;
    // Starts with the program's default settings, so a collection made before anything is set
    // still yields usable view dictionaries.
    ValueArray dicts = WindowLayouts::Default4ViewsDicts();
};

// Media kinds from the program's own lists, as the running program answers them; installed while it lives.
class MediaKindServices : public ObjectServices
{
public:
    // Registers this object's own address, which is why copying is forbidden below.
    MediaKindServices() { install(this); }
    // Clears the registration and does not bring back an earlier one, so two of these must not
    // overlap in lifetime.
    ~MediaKindServices() override { install(nullptr); }
    MediaKindServices(const MediaKindServices&) = delete;
    MediaKindServices& operator=(const MediaKindServices&) = delete;

    int WhichFileKind(const QString& absolutePath) const override
    {
        return mKinds.WhichFileKind(absolutePath);
    }
    bool isFileMovie(const QString& path) const override { return mKinds.isFileMovie(path); }

private:
    // Must stay above mKinds, whose initialiser uses it: members are built in the order they are
    // declared.
    ZTUtilities mUtilities;
    MediaFileKinds mKinds{mUtilities};
};

// A document world in a temporary folder: preferences, this instance's temporary folders, held parts,
// recording windows and an undo manager published as the program's.
class DocumentWorld
{
public:
    // Preferences and temporary folders both lie inside the temporary directory, and the clock is
    // fixed at second 0 of the epoch, so a run depends on neither the user's settings nor the day.
    DocumentWorld()
        : preferences(
              dir.path() + "/prefs.plist",
              PreferencesDefaults::Environment{dir.path(), QDateTime::fromSecsSinceEpoch(0), "Ada", "ada"}),
          temporaryFolders(dir.path() + "/local")
    {
        temporaryFolders.acquire();
        // One held object fills four roles: sprite tree, background, timeline and media usage. A
        // change made through one of them is therefore made to the same object the others see.
        parts.spriteTree = &held;
        parts.background = &held;
        parts.staticLights = &lights;
        parts.viewCameras = &viewCameras;
        parts.viewLayout = &layout;
        parts.timeline = &held;
        parts.stage = &stage;
        parts.mediaUsage = &held;
        // From here code that reaches for the global undo manager uses this world's one, until the
        // destructor clears the pointer.
        gUndoManager = &undo;
        gLaunchFinished = true;
        gUserDocumentSwitch = true;
        // These lists outlive a world, so entries from an earlier test would otherwise count as
        // imports of this one.
        gImportedFiles.clear();
        gUnsavedImportedFiles.clear();
    }
    ~DocumentWorld() { gUndoManager = nullptr; }

    QString path(const QString& relative) const { return dir.path() + "/" + relative; }

    // Declared first because the preferences and temporary folders take their paths from it; for
    // the same reason it is destroyed last.
    QTemporaryDir dir;
    ZTPreferences preferences;
    TemporaryFolders temporaryFolders;
    HeldDocumentParts held;
    MainViewCameras viewCameras;
    FakeStaticLights lights;
    FakeViewLayout layout;
    RecordingStage stage;
    UndoManager undo;
    // Holds plain addresses of the members above, so it must not be used after the world is gone.
    DocumentParts parts;
};
