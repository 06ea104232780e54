#pragma once

#include <QByteArray>
#include <QList>

class ZTGL3DS;
class ZTSprites;
class ZTTreeNode;

// The surfaces of the selected 3DS model as commands: copy, paste and removal of surfaces (the clipboard
// holds them as "ZTSurfacePboardType": the archived CastDict of the copied surfaces), and a new model made
// of surfaces split off the selected one, from a drop of dragged surface rows (the archived index set) or
// the timeline's command. Clipboard and drag data come from strangers: sizes are bounded and what does not
// unarchive into the expected form is ignored.
class ModelSurfaceCommands
{
public:
    static constexpr const char* kSurfacePboardType = "ZTSurfacePboardType";
    static constexpr qsizetype kMaxClipboardBytes = 256 * 1024 * 1024;

    explicit ModelSurfaceCommands(ZTSprites& tree);

    // The selected sprite's model, when it is a 3DS model.
    static ZTGL3DS* selectedModel();
    // Whether the selected sprite's object gives its faces as surfaces: a 3DS model or an extruded outline.
    static bool selectedObjectCopiesSurfaces();
    // Puts the listed surfaces of the selected model, or faces of the selected extruded outline, on the
    // clipboard; false when nothing was copied.
    static bool CopySurfaces(const QList<int>& indexes);
    // Removes the listed surfaces from the selected model as one undo step under the action name; false
    // when it has none of them.
    static bool DeleteSurfaces(const QList<int>& indexes, const char* actionName = "Delete Surfaces");
    // Appends the clipboard's surfaces to the selected model as one undo step; answers how many were added.
    static int PasteSurfaces();
    // The drag form of surface rows.
    static QByteArray ArchivedIndexes(const QList<int>& indexes);

    // The surfaces named by the drag data move out of the selected model into a new model item; nullptr
    // when the data or the selection do not allow it.
    ZTTreeNode* Create3DSItemWithSurfacesDragged(const QByteArray& data);
    // A new model item of the listed surfaces of the selected model, with its sprite's timing and
    // animation, inserted and selected; the source model is left as it is.
    ZTTreeNode* Create3DSItemWithSurfaces(const QList<int>& indexes);

private:
    ZTSprites& mTree;
};
