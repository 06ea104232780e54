#pragma once

#include "Platform/Geometry/RGBAColor.h"
#include "Platform/PropertyList/Value.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

class ZTGLObject;
class ZTSprite;

// The scene manager's commands on the selected sprites (texture settings and colours of faces, a media
// file put on faces) and on the stage (its size, the stage window's size, the clear colour of all views).
// The inspector, the texture options, the menus and drops onto the stage call them. Each starts from the
// selected sprite (gSpritesSelectedSprite) and does nothing without one or without its scene object; a
// face an object cannot map is skipped for that object. Shift is the caller's: the modifiers of the event
// being handled.
class StageSelectionCommands
{
public:
    // Texture unit 0 takes images, unit 1 movies.
    static constexpr int kImageUnit = 0;
    static constexpr int kMovieUnit = 1;

    // The object of a sprite the commands may change: a locked sprite keeps its faces whatever else is
    // selected.
    static ZTGLObject* editableObjectOf(const ZTSprite* sprite);

    // With Shift every mappable face of every selected sprite takes the dictionary; otherwise the faces
    // of the rows selected in the inspector's surfaces table, or the face alone when none is. No undo step
    // (the callers bracket it). True when at least one face took it.
    static bool SetTexDictFaceIndexTexIndex(const Dict& textureDict, int face, int unit, bool shiftKeyDown);
    static void SetTexRectFaceIndexTexIndex(const QRectF& rect, int face, int unit);
    static void SetTexFillModeFaceIndexTexIndex(int mode, int face, int unit);
    // Colours the face (every face with Shift) of each selected sprite and of everything inside them,
    // as one undo step "Set Color".
    static void SetColorToFace(const RGBAColor& color, int face, bool shiftKeyDown);
    // Puts a media file (a path as the document stores it) on the unit of the face of every selected
    // sprite (every mappable face with Shift; also the faces of the surfaces table's selected rows), as
    // one undo step "Set Texture".
    static void SetTexPathFaceIndexTexIndex(const QString& path, int face, int unit, bool shiftKeyDown);

    // The document's stage size; the main view takes it unless four views are shown.
    static void SetRenderViewSize(const QSizeF& size);
    // The stage window's content becomes the size plus its tool bar, keeping its top-left corner.
    static void SetStageWindowSize(const QSizeF& size);
    // The clear colour of every stage view.
    static void SetBackgroundColor(const RGBAColor& color);
    // x, y, width, height of the rectangle into the four floats (a colour's red, green, blue, alpha).
    static void Set4FloatArrayToRect(float* values, const QRectF& rect);
};
