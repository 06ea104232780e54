#pragma once

#include "Animation/InspectorHooks.h"
#include "Platform/Geometry/RGBAColor.h"

#include <QImage>
#include <QSizeF>
#include <QString>

// The windows around a document as the document code drives them: the stage window, the tool windows, the
// render timer and the pasteboard. A program without these windows has nothing to do for them, which is
// what this base does; the stage and the application window override what they show.
class DocumentStage
{
public:
    virtual ~DocumentStage() = default;

    // The arrow tool (0) or the pen (3).
    virtual void SetSelector(int /*selector*/) {}
    // No sprite selected; the inspector shows no selection.
    virtual void ClearSelection() {}
    virtual void EnableOutlets() { InspectorHooks::current().EnableOutlets(); }
    // The document's stage size: the stage window or the render view follows, then the inspector's fields.
    virtual void ApplyStageSize(const QSizeF& /*size*/) {}
    // The clear colour of the stage views (older documents' "gBackgroundColor").
    virtual void SetBackgroundColor(const RGBAColor& /*color*/) {}
    // A document was opened, made or closed: the inspector's stage pane shows its size, duration and
    // background.
    virtual void ShowStageSettings() { InspectorHooks::current().ShowStageSettings(); }
    virtual void StartRenderTimer() {}
    virtual void StopRenderTimer() {}
    // One animation step and one redraw of the main view.
    virtual void UpdateFullScreen() {}
    // The current image of the working stage view; null when it gives none.
    virtual QImage GetCurrentImageFrame() { return QImage(); }

    // The tool-window bracket around a change of document (the caller skips it during script switches).
    virtual void CloseWindowsBeforeClosingFile() {}
    virtual void ReopenWindowsAfterOpeningFile() {}
    // Freezes the stage on the frame it shows while a script action replaces the document, and ends that.
    virtual void PutTemporaryImage() {}
    virtual void RemoveTemporaryImage() {}
    // Keeps what the pasteboard holds pastable once the document is gone, dropping image and movie objects.
    virtual void DetachPasteboard() {}

    // The stage window's title and represented file (empty for the untitled document).
    virtual void SetStageWindowTitle(const QString& /*title*/, const QString& /*representedFile*/) {}
    // Whether the stage window marks the document as having unsaved changes.
    virtual void SetDocumentEdited(bool /*edited*/) {}
    virtual void MakeStageWindowKeyAndFront() {}
    virtual void OpenSpritesWindow() {}
    virtual void OpenInspectorWindow() {}
    virtual void NoteRecentDocument(const QString& /*path*/) {}
};
