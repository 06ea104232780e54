#pragma once

#include "Application/ModelImportCommands.h"
#include "Application/SVGImportCommands.h"
#include "Application/SoundAndScriptCommands.h"
#include "Platform/PropertyList/Value.h"
#include "TextEditors/TextEditorCommands.h"

#include <QRectF>

class QTextDocument;
class StageCommands;
class ZTSprites;
class ZTTreeNode;

// The creation commands of the scene manager for the folder, the ten primitive solids, the camera and the
// light, and the new-object dispatch of the application controller (menu items, toolbar and palette
// buttons carry the tags below). Each command writes the kind's new item (NewObjectDefaults) starting at
// the current frame and lasting the timeline's default sprite duration, inserts it into the document's
// sprite tree where the selection says, with the tree's "Add <name>" undo, and answers the new node or
// nullptr. The application controller and the scene manager keep one instance and forward to it.
class NewObjectCommands
{
public:
    // NewObjectTags: the tags of the new-object menu items and buttons.
    enum Tag : int
    {
        kTagNew2DText = 4001,
        kTagNewRectangle = 4002,
        kTagNewCube = 4003,
        kTagNewSphere = 4004,
        kTagNewCylinder = 4005,
        kTagNewCake = 4006,
        kTagNewTube = 4007,
        kTagNewCone = 4008,
        kTagNewGroup = 4011,
        kTagNewTorus = 4013,
        kTagNewDisk = 4014,
        kTagImportSVGExtrude = 4016,
        kTagImportSVGRevolve = 4017,
        kTagNew3DText = 4015,
        kTagNewStar = 4018,
        kTagNewLettering = 4025,
        kTagNewCamera = 4026,
        kTagNew2DCounter = 4027,
        kTagNewLight = 4028,
        // The path leaves the pen as the stage's tool.
        kTagNewPath = 4029,
        kTagImportOBJ = 4030,
        kTagImport3DS = 4031,
    };

    // `stage` sets the stage's mouse tool after a creation; none leaves the tool alone.
    NewObjectCommands(ZTSprites& tree, StageCommands* stage);

    // The folder item, not inserted.
    Dict MakeGroupDict() const;
    // Both expand the new folder, so that what is created next goes inside it.
    ZTTreeNode* NewGroup();
    ZTTreeNode* NewGroupToParentIndex(ZTTreeNode* parent, int index);

    ZTTreeNode* NewRectangle();
    ZTTreeNode* NewCube();
    ZTTreeNode* NewSphere();
    ZTTreeNode* NewCylinder();
    ZTTreeNode* NewCake();
    ZTTreeNode* NewTube();
    ZTTreeNode* NewCone();
    ZTTreeNode* NewTorus();
    ZTTreeNode* NewStar();
    ZTTreeNode* NewDisk();
    ZTTreeNode* NewCamera();
    ZTTreeNode* NewLight();
    // The path, with its travel (axis 69) keyed from 0 % at its first frame to 100 % at its last.
    ZTTreeNode* NewPath();
    // The rich-text editor for a new 2D text.
    ZTTreeNode* New2DText();
    // Beeps and creates nothing: lettering is not a kind of object.
    ZTTreeNode* NewLettering();
    // CreateNewTextWithData: a 2D text of the rich text `rtf` in a frame of `rect`'s size, named after its
    // plain text.
    ZTTreeNode* CreateNewTextWithData(const QByteArray& rtf, const QString& plainText, const QRectF& rect);
    // A 3D text of the rich text, sized to its outlines and named after its text.
    ZTTreeNode* New3DTextWithAttributedString(const QTextDocument& text);
    // A counter of the default counter text; none when that text cannot be read.
    ZTTreeNode* New2DCounter();
    // The model files' open panels and imports.
    ModelImportCommands& models() { return mModels; }
    // Sounds and the script presets.
    SoundAndScriptCommands& soundsAndScripts() { return mSoundsAndScripts; }
    // The editors of 2D texts, counters and 3D texts.
    TextEditorCommands& textEditors() { return mTextEditors; }
    // The SVG drawings' open panels and imports as extrusions and revolutions.
    SVGImportCommands& svgImports() { return mSVGImports; }

    // The action of the new-object menu items and buttons: runs the command of the sender's tag; when it
    // answers a node, lets the sprite draw, selects it and sets the stage's tool (the pen after the path,
    // else the arrow). Tags of kinds this program cannot create yet, and 4009 and 4010, do nothing.
    ZTTreeNode* NewObject(int tag);
    // Whether NewObject has a command for the tag (menus disable the others).
    static bool HasCommandForTag(int tag);

private:
    // The kind's item at the current frame, for the duration of a new sprite.
    Dict itemDictOfKind(int kind) const;
    ZTTreeNode* insertNewItemOfKind(int kind);
    ZTTreeNode* runCommandOfTag(int tag);
    void afterCreation(ZTTreeNode& node, int tag);

    ZTSprites& mTree;
    StageCommands* mStage;
    ModelImportCommands mModels;
    SoundAndScriptCommands mSoundsAndScripts;
    SVGImportCommands mSVGImports;
    TextEditorCommands mTextEditors;
};
