#pragma once

#include <QString>

class ZTGLPath;
class ZTSprite;

// The path commands of the parameters pane, each on the selected path sprites (locked ones are left alone):
// putting a handle onto its node, stepping through the nodes, closing or opening the paths, choosing the
// profile and replacing the paths by the outlines of an SVG file. Every command that changes a path is one
// undo step; a command that changes nothing records none.
class PathPaneCommands
{
public:
    // The path of the sprite when it is an unlocked path sprite, else null.
    static ZTGLPath* editablePathOf(ZTSprite* sprite);

    // 1 puts the selected node's control 1 onto its point, 2 its incoming control; with Option both.
    static void ChooseZeroOutControlPointPath(int which, bool option);
    // +1 the next node, -1 the previous one, wrapping through all paths.
    static void ChooseSelectNextPrevNode(int step);
    static void ChooseClose3DPath(bool close);
    // Answers whether a path changed. A first profile on a path drawn 0 wide also makes it 100 wide, as a
    // second undo step of the same name.
    static bool ChoosePathProfile(int kind);
    // Asks for the file; answers whether the paths were replaced.
    static bool ChooseImportSVGPath();
    // The outlines of the file replace the selected paths' nodes; a file that cannot be read or holds no
    // outline is named in an alert and changes nothing.
    static bool ImportSVGPath(const QString& file);
};
