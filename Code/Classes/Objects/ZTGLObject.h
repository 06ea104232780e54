#pragma once

#include "Objects/AnimatableParameterTable.h"
#include "Objects/CastKind.h"
#include "Objects/FaceSet.h"
#include "Objects/HierarchicalIndex.h"
#include "Objects/InspectorTag.h"
#include "Objects/LinkedPointProvider.h"
#include "Objects/PositionLink.h"
#include "Objects/SpriteValueTables.h"
#include "Objects/TextureSlot.h"
#include "Platform/Geometry/RGBAColor.h"
#include "Platform/PropertyList/BinaryPropertyListWriter.h"
#include "Platform/PropertyList/Value.h"

#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class LastSurfaceRead;
class MediaTexture;
class ObjectSprite;
class ZTGLGroup;

// The base of every scene object (the cast of a sprite). It is made from its CastDict by the scene-object
// registry, owned by its sprite, and holds the 76 current parameter values, the faces with their materials
// and texture slots, the render settings, an optional position link to another sprite, an optional
// interactive script and the selection state. It writes itself back into the dictionaries it came from.
//
// Operations keep the design's names with the colons dropped (SetTimeParameter:to: is SetTimeParameterTo).
// Accessors of fields whose design name is the field's own name take the Qt form (mTotSurfaces is
// totSurfaces()). Face index f and texture unit k are range-checked wherever a caller could pass any
// number: out-of-range setters do nothing and getters answer the empty value.
class ZTGLObject : public LinkedPointProvider
{
public:
    static constexpr int kParameterCount = AnimatableParameterTable::kParameterCount;
    // A document cannot make an object with more faces than this.
    static constexpr int kMaxSurfaces = 4096;
    static constexpr int kDefaultSlices = 64;
    static constexpr int kMaxSlices = 128;

    // Parameter indexes the base reads by number.
    enum Parameter
    {
        kPosZ = 2,
        kSizeX = 6,
        kSizeY = 7,
        kSizeZ = 8,
        kRotationCentreX = 9,
        kAnchorX = 12,
        kFade = 15,
        kVolume = 16,
        kTexOffsetX = 73,
        kTexOffsetY = 74,
        kLinkOffset = 75,
    };
    // Loop modes of a position link: outside the followed sprite's span the follower is hidden, holds the
    // first or last placement, or sees the followed animation repeat.
    enum LinkLoopMode
    {
        kLinkLoopNone = 0,
        kLinkLoopClamp = 1,
        kLinkLoopRepeat = 2
    };
    // Surface parameter tags of SetSurfaceParameterOfFaceToValue.
    enum SurfaceTag
    {
        kTagReflection = InspectorTag::kReflection,
        kTagSpecular = InspectorTag::kSpecular,
        kTagShininess = InspectorTag::kShininess,
        kTagAmbient = InspectorTag::kAmbient,
        kTagDiffuse = InspectorTag::kDiffuse,
        kTagEmission = InspectorTag::kEmission,
        kTagFaceProjection = InspectorTag::kFaceProjection,
    };
    // Texture parameter tags of SetTextureParameterOfFaceOfTextureToValue.
    enum TextureTag
    {
        kTagTexProjection = InspectorTag::kTexProjection,
        kTagTexBlendMode = InspectorTag::kTexBlendMode,
        kTagTexOpacity = InspectorTag::kTexOpacity,
        kTagTexFillMode = InspectorTag::kTexFillMode,
        kTagTexMapX = InspectorTag::kTexMapX,
        kTagTexMapY = InspectorTag::kTexMapY,
        kTagTexMapWidth = InspectorTag::kTexMapWidth,
        kTagTexMapHeight = InspectorTag::kTexMapHeight,
        kTagTexKind = InspectorTag::kTexKind,
        kTagTexOn = InspectorTag::kTexOn,
        kTagMovieStart = InspectorTag::kMovieStart,
        kTagMovieLoop = InspectorTag::kMovieLoop,
        kTagMovieRestart = InspectorTag::kMovieRestart,
        kTagTexAngle = InspectorTag::kTexAngle,
        kTagTexSourceChannels = InspectorTag::kTexSourceChannels,
    };
    // Kinds of the selected texture (gFaceSelectedKind).
    enum FaceSelectedKind
    {
        kNoFaceSelected = 0,
        kImageFaceSelected = 1,
        kMovieFaceSelected = 2
    };

    ZTGLObject();
    // dealloc: returns every texture use, drops the position link and the script.
    virtual ~ZTGLObject();
    ZTGLObject(const ZTGLObject&) = delete;
    ZTGLObject& operator=(const ZTGLObject&) = delete;

    // ---- Life cycle and dictionaries ----

    // The designated initializer: defaults, faces from "mTotSurfaces" and "faceNames", then the base keys.
    // A subclass puts its face count and names into the dictionary, calls this first, then reads its own
    // keys. Answers false when the object cannot be made.
    virtual bool initWithSpriteCastDict(ObjectSprite* sprite, const Dict& castDict);
    // The designated initializer for a subclass that knows its faces: `faces` of them named by `faceNames`
    // (none without names), then the base keys of `castDict`, whose own face keys are not looked at.
    bool initWithFaces(ObjectSprite* sprite, const Dict& castDict, int faces, const ValueArray& faceNames);
    void InitDefault();
    void SetCastDict(const Dict& castDict);
    // The base keys; a subclass adds "className" and its own keys.
    virtual Dict GetCastDict() const;
    // GetCastDict() written straight into the list being written, at most kCastDictWrittenLevels containers
    // deep; answers its object. A kind written as its value (the default) gives the same bytes.
    virtual BinaryPropertyListWriter::Ref WriteCastDict(BinaryPropertyListWriter& writer) const;
    // The dictionary and SurfacesArrayWriter's levels.
    static constexpr int kCastDictWrittenLevels = 5;
    // The listed base keys, for undo; an empty list gives an empty dictionary.
    virtual Dict GetUndoCastDictWithKeys(const QStringList& keys) const;
    virtual void SetUndoCastDictWithDict(const Dict& undoDict);

    // Class operations; each subclass hides them with its own.
    static int GetCastKind() { return 0; }
    static void GetCastParameterFlags(CastParameterFlags& flags);

    virtual bool CanMapFace(int face) const;
    virtual bool AcceptsValuesOnPos(int indexOrTag) const;
    virtual void Init3DParametersArray() {}
    virtual const QList<int>& Get3DParametersArray() const { return m3DParametersArray; }

    virtual ObjectSprite* sprite() const { return mSprite; }
    float* timeParameters() { return mTimeParameters.data(); }
    const float* timeParameters() const { return mTimeParameters.data(); }
    int totSurfaces() const { return mTotSurfaces; }
    int maxTextureUnits() const { return mMaxTextureUnits; }
    virtual void SetCanDraw(bool canDraw) { mCanDraw = canDraw; }
    bool canDraw() const { return mCanDraw; }
    bool endMakeObject() const { return gEndMakeObject; }
    float sizeScaleFactor() const { return mSizeScaleFactor; }
    float sizeW2() const { return mSizeW2; }
    float sizeH2() const { return mSizeH2; }
    float sizeD2() const { return mSizeD2; }

    // ---- Geometry of the object kinds (the base has none) ----

    virtual void CreateLists() {}
    virtual void SetDefaultFillMode() {}

    // ---- Per frame ----

    // The sprite's per-frame entry: takes the values of the local frame (at most once per frame; a setter
    // marks the object stale). Null tables, or an object that may not draw, do nothing.
    virtual void PlaceObjectWithSpriteCodeAndTime(const SpriteValueTables* tables, int frame);
    // The values of the local frame, the point of a followed sprite and, while other objects follow this
    // one, its transformation.
    virtual void CalculatePositionAtSpriteTime(const SpriteValueTables* tables, int frame);
    // Draws the object at the values CalculatePositionAtSpriteTime took, with the view's context current.
    // Fade and volume stay multiplied, and the modelview transformed, for the children that the tree walk
    // draws after it.
    virtual void PlaceObjectAtSpriteTime(const SpriteValueTables* tables, int frame);
    // Multiplies the modelview by the object's placement: link, position, rotation, anchor, size.
    virtual void ApplyTransformation();
    // The object's world matrix and point from the current modelview and the saved camera modelview.
    virtual void CalculateABSMatrix();
    // Whether the object draws while only the selected sprite is shown (children of a shown object do).
    bool CheckShowSelectedSpriteOnly();
    bool showSelectedSpriteOnlyHasDrawn() const { return mShowSelectedSpriteOnlyHasDrawn; }
    // Colour, pick name, material and texture units of one face, before a subclass draws its geometry.
    // Texture-unit state goes through gTextureUnitStates, so only what differs reaches OpenGL.
    void MakeTextureForFace(int face);
    // Unbinds every texture unit a face enabled.
    virtual void ResetTex();
    // Selection outline, selected faces, anchor and rotation-centre points.
    virtual void DrawStrokeLines();
    // The unit box of the selection outline.
    virtual void DrawBoundingBoxObjectList();
    virtual void DrawFaces() {}
    virtual void DrawFace(int /*face*/) {}
    virtual void DrawSelectedFaces(const QList<int>& /*faces*/) {}

    // LinkedPointProvider: the world point of the object at a global frame for a follower; false when
    // the follower's loop mode puts the frame outside the object's span. The frame offset is the
    // follower's own business (paths use it).
    bool GetLinkedPointAtGlobalTimeOffsetLoopMode(float* point, int globalFrame, int offset,
                                                  int loopMode) override;
    // The sprite-local frame at which a follower with the loop mode sees the sprite (start and length in
    // frames); nothing when the follower is out of the link.
    static std::optional<int> LinkedLocalFrame(int globalFrame, int start, int length, int loopMode);

    // Viewport, modelview and projection of the current context, kept for Point3DToScreen2D.
    void GetMatrices();
    // Window coordinates of an object-space point through the matrices kept by GetMatrices.
    void Point3DToScreen2D(const float* point, double* window) const;
    // World matrix and point of the object, refreshed while others follow it.
    const double* objectMatrix() const { return mObjectMatrix; }
    const float* absolutePoint() const { return mAbsolutePoint; }
    // The orientation that followers aligned to this object take (its world matrix unless the kind
    // orients itself otherwise).
    virtual void GetRotationMatrix(double* matrix) const;
    // The followed sprite's rotation without translation, taken while the look-ahead is set.
    const double* linkedSpriteRotationMatrix() const { return mPositionLink.rotationMatrix(); }
    const float* absoluteLinkedPoint() const { return mPositionLink.linkedPoint(); }
    bool outOfLink() const { return mPositionLink.outOfLink(); }
    // The placement computed for followers in the last CalculatePositionAtSpriteTime; null when no
    // object follows this one.
    const double* transformationMatrix() const
    {
        return mHasTransformationMatrix ? mCurrModelMatrix : nullptr;
    }

    // ---- Faces ----

    void InitTextures(const ValueArray& faceNames);
    void ReleaseTextures();
    void RemoveSurfaceIndex(int face);
    void RemoveSurfaceAtIndexes(const QList<int>& faces);
    const FaceRecord* face(int f) const;

    void SetMapOnToFace(bool on, int face);
    bool GetMapOnFromFace(int face) const;
    QString GetSurfaceName(int face) const;
    void SetColorToFace(const RGBAColor& colour, int face);
    void SetColorToAllFaces(const RGBAColor& colour);
    RGBAColor GetColorFromFace(int face) const;
    void SetEmissionToFace(float level, int face);
    float GetEmissionFromFace(int face) const;
    void SetBlendColorToFace(const RGBAColor& colour, int face);
    const RGBAColor& blendColor() const { return mBlendColor; }
    void SetSurfaceParameterOfFaceToValue(int tag, int face, float value);
    float GetSurfaceParameterOfFace(int tag, int face) const;
    void ResetSizeToFaceWithTextureIndex(int face, int unit);
    void SelectTextureOfFace(int unit, int face);
    int FaceSelected() const { return mSelectedFace; }
    int TextureSelected() const;
    int faceSelectedKind() const { return gFaceSelectedKind; }
    // The distinct movie textures shown on the object.
    std::vector<MediaTexture*> GetMovieObjArray() const;

    // ---- Texture slots ----

    void SetTexPathFaceIndexTexIndex(const QString& path, int face, int unit);
    void EmptyTextureOfFace(int unit, int face);
    void SetTexUVOfFace(int unit, int face);
    void MakeTexUnitMappedIndexesOfFace(int face);
    void SetTexFillModeFaceIndexTexIndex(int mode, int face, int unit);
    void SetTextureBlendModeOfFaceBlendMode(int unit, int face, unsigned mode);
    void SetTextureSourceChannelsOfFaceSourceChannels(int unit, int face, unsigned channels);
    void SetMinFilterTexIndex(TextureSlot& slot, int unit);
    void SetTextureParameterOfFaceOfTextureToValue(int tag, int face, int unit, float value);
    float GetTextureParameterOfFaceOfTexture(int tag, int face, int unit) const;
    void SetTexRectFaceIndexTexIndex(const QRectF& rect, int face, int unit);
    void SetMapRectToTextureOfFace(const QRectF& rect, int unit, int face);
    QRectF GetRectFromTexIndexOfFace(int unit, int face) const;
    QRectF GetMapRectOfFaceOfTexture(int face, int unit) const;
    // The slot's TextureDict; null out of range.
    Value GetTexFromFaceTexIndex(int face, int unit) const;
    Dict GetTextureDictFromTexture(const TextureSlot& slot) const { return slot.textureDict(); }
    bool SetTexDictFaceIndexTexIndex(const Dict& textureDict, int face, int unit);
    MediaTexture* GetTexObjOfFaceOfTexture(int face, int unit) const;
    QImage GetTextureThumbnailOfFace(int face, int unit) const;
    QString GetPathNameOfFaceOfTexture(int face, int unit) const;
    void SetHRMoviePathNameToFaceToTexture(const QString& path, int face, int unit);
    QString GetHRMoviePathNameOfFaceOfTexture(int face, int unit) const;
    const TextureSlot* slot(int face, int unit) const;

    // Slot 0 carries the face's image, slot 1 its movie.
    MediaTexture* GetImageObj(int face) const;
    QImage GetImageThumbnail(int face) const;
    void SetImageObjToFace(MediaTexture* texture, int face);
    MediaTexture* GetMovieObj(int face) const;
    QImage GetMovieThumbnail(int face) const;
    void SetMovieObjToFace(MediaTexture* texture, int face);
    QString GetMoviePathHR(int face) const;
    void SetMoviePathHRToFace(const QString& path, int face);
    void SetTexIndexOfFaceToObj(int unit, int face, MediaTexture* texture);

    // SurfaceDict array of the faces.
    ValueArray GetSurfacesArray() const;
    bool SetSurfacesArray(const ValueArray& surfaces);
    // The per-face arrays of the oldest documents.
    void SetSurfacesWithOldDict(const Dict& castDict);
    void SetMapOnArray(const Value& array);
    void SetColorFaceArray(const Value& array);
    void SetPlasticValueArray(const Value& array);
    void SetPlasticFlagArray(const Value& array);
    void SetSpecularArray(const Value& specular);
    void SetShininessArray(const Value& shininess);
    void SetImagePathsArray(const Value& array);
    void SetImageFramesArray(const Value& array);
    void SetMoviePathsArray(const Value& array);
    void SetMovieFramesArray(const Value& array);
    void SetMoviePathsHRArray(const Value& array);
    void SetMovieStartArray(const Value& array);
    void SetMovieAutorepeatArray(const Value& array);
    void SetMovieDontRestartWhenLoopArray(const Value& array);

    // ---- Media of the faces and the script ----

    virtual void SetMediaTime(float seconds);
    virtual void StartMedia(int mode);
    virtual void StopMedia();
    virtual bool castMediaIsAnimating() const { return mCastMediaIsAnimating; }
    // Frames.
    virtual float mediaDuration() const { return 800.0f; }
    void ChangeLRMoviesToHRMovies();
    void ChangeHRMoviesToLRMovies();
    void SetMovieHRLRToFaceToTextureIndex(const QString& path, int face, int unit);
    virtual void SetEvent(int event);
    virtual ZTGLObject* GetCastScript() const { return mCastScript.get(); }

    // ---- Parameters and time ----

    virtual void SetTimeParameterTo(int index, float value);
    virtual float GetTimeParameter(int index) const;
    // A stage drag by delta: moves the selected texture map, or the parameter. Answers the new value.
    virtual float IncrementParameterTo(int index, float delta);
    void SetSpriteTime(int frame);
    int spriteTime() const { return mSpriteTime; }

    // ---- Position link ----

    // Follows the sprite (null drops the link). A link that would close a loop is refused: answers false.
    // The followed sprite is not owned: before it goes away, every object following it (its owners) must
    // be sent RemoveAllLinksToMe with it.
    bool LinkPositionsToSprite(ObjectSprite* sprite);
    // A given index replaces the stored one; then links to the sprite the stored index names now.
    virtual void LinkMeToSpritesWithDict(const HierarchicalIndex* index);
    virtual void RemoveAllLinksToMe(ObjectSprite* sprite);
    // Whether this object's place depends on `sprite`: it is the sprite's object or lies inside it, or a
    // sprite it follows (position, eye, target, source) or a folder it lies in depends on it. Following
    // this object from `sprite` would then close a loop.
    bool IsCircularLinkedSprite(ObjectSprite* sprite) const;
    // The link is kept but not followed while the followed sprite's place depends on this object: a
    // folder that followed a sprite inside it would be carried by that sprite's offset once more at every
    // frame. Links read from documents and rows moved into their follower's folder can set such a loop up.
    bool positionLinkHeld() const;
    void SetLookAhead(int lookAhead);
    void SetLinkedSpriteLoopMode(int mode);
    int lookAhead() const { return mPositionLink.lookAhead(); }
    int linkedSpriteLoopMode() const { return mPositionLink.loopMode(); }
    ObjectSprite* linkedSprite() const { return mPositionLink.sprite(); }
    ZTGLObject* linkedCast() const { return mPositionLink.cast(); }
    const std::optional<HierarchicalIndex>& linkedPosSpriteHierarchicalIndex() const
    {
        return mPositionLink.storedIndex();
    }
    QString GetPositionsLinkedSpriteName() const;

    // ---- Render settings ----

    virtual void SetDepth(bool depth) { mDepth = depth; }
    virtual bool GetDepth() const { return mDepth; }
    virtual void SetShowInternalFaces(bool show) { mShowInternalFaces = show; }
    virtual bool GetShowInternalFaces() const { return mShowInternalFaces; }
    virtual void SetReceiveLights(bool receive) { mReceiveLights = receive; }
    virtual bool GetReceiveLights() const { return mReceiveLights; }
    void SetSmoothSurface(bool smooth);
    bool GetSmoothSurface() const { return mSmoothSurface; }
    unsigned shadeModel() const { return mShadeModel; }
    virtual bool CanSmoothSurface() const { return mTotSurfaces > 0; }
    void SetWireFrame(bool wireFrame);
    bool wireFrame() const;
    int polygonMode() const { return mWireFrame; }
    void SetInvertNormals(bool invert);
    bool invertNormals() const { return mInvertNormals; }
    void SetFrontFace();
    unsigned frontFace() const { return mFrontFace; }
    unsigned backFace() const { return mBackFace; }
    float frontNormalFace() const { return mFrontNormalFace; }
    float backNormalFace() const { return mBackNormalFace; }
    virtual void SetSlices(int slices);
    virtual int GetSlices() const { return mSlices; }
    virtual void SetRadius(float radius);
    virtual float GetRadius() const { return mRadius; }

    // ---- Selection and mouse ----

    virtual void SetSelected(bool selected);
    bool isSelected() const { return mSelected; }
    virtual void SetSelectedMulti(bool selectedMulti);
    bool selectedMulti() const { return mSelectedMulti; }
    // The selection outline colour, one of the program's selection colours.
    const float* strokeColor() const { return mStrokeColor; }
    virtual void SelectImageFace(int face);
    virtual int ImageFaceSelected() const;
    virtual void SelectMovieFace(int face);
    virtual int MovieFaceSelected() const;
    void DetectSubObjects(int flag) { mDetectClickedFaceFlag = flag; }
    int detectClickedFaceFlag() const { return mDetectClickedFaceFlag; }
    // A press on the object at a point of the stage view last clicked, and its end.
    virtual void mouseDown(const QPointF& pointInWorkingView);
    virtual void mouseUp();
    bool detectClickOnPoint() const { return mDetectClickOnPoint; }
    QPointF mouseDownPoint() const { return mMouseDownPoint; }

    // ---- Bounding box of a selected folder ----

    // The folder that collects this object's box while it draws, or null.
    virtual void SetMakeBoundingBox(ZTGLGroup* folder);
    ZTGLGroup* boundingBoxFolder() const { return mBoundingBoxFolder; }
    // Reports the object's unit box, placed by the modelview it was drawn with, to the folder.
    virtual void MakeBoundingBox(const double* currentModelView);
    const double* boundingBoxModelViewMatrix() const { return mBoundingBoxModelViewMatrix; }

protected:
    // Following `sprite` would close a loop: its place depends on this object, through links or folders.
    bool followingClosesLoop(ObjectSprite* sprite) const;
    bool isFaceInRange(int face) const;
    bool isSlotInRange(int face, int unit) const;
    TextureSlot* mutableSlot(int face, int unit);
    // Any stored value may come from a document, so sizes are read back from the parameters.
    void updateHalfSizes();
    // The base keys of GetCastDict() with `surfaces` as the faces' array: a null value where the faces are
    // written straight by writeCastDictHoldingSurfaces().
    Dict castDictHoldingSurfaces(Value surfaces) const;
    // A cast dictionary made with castDictHoldingSurfaces(Value()) and a kind's own keys, written straight.
    BinaryPropertyListWriter::Ref writeCastDictHoldingSurfaces(BinaryPropertyListWriter& writer,
                                                               const Dict& castDict) const;

    bool mCanDraw = false;
    bool gEndMakeObject = true;
    ObjectSprite* mSprite = nullptr;
    int mMaxTextureUnits = 0;
    std::array<float, kParameterCount> mTimeParameters{};
    float mSizeW2 = 150.0f;
    float mSizeH2 = 150.0f;
    float mSizeD2 = 150.0f;
    float mSizeScaleFactor = 2.0f;
    float mParameter1 = 0.0f;
    float mParameter2 = 0.0f;
    float mParameter3 = 0.0f;
    float mParameter4 = 0.0f;
    float mParameter5 = 0.0f;
    FaceSet mFaces;
    int mTotSurfaces = 0;
    bool mReceiveLights = true;
    RGBAColor mBlendColor{1.0f, 0.0f, 0.0f, 0.25f};
    const float* mStrokeColor = nullptr;
    bool mFrontFaceCounterClockWise = true;
    bool mInvertNormals = false;
    unsigned mFrontFace = 0;
    unsigned mBackFace = 0;
    float mFrontNormalFace = 1.0f;
    float mBackNormalFace = -1.0f;
    bool mDepth = true;
    bool mSmoothSurface = true;
    bool mShowInternalFaces = false;
    int mSlices = kDefaultSlices;
    int mWireFrame = 0;
    float mRadius = 0.0f;
    unsigned mShadeModel = 0;
    QList<int> m3DParametersArray;
    double mBoundingBoxModelViewMatrix[16] = {};
    int mDetectClickedFaceFlag = 0;
    int mSelectedFace = -1;
    int mSelectedTexture = -1;
    int gFaceSelectedKind = kNoFaceSelected;
    std::unique_ptr<ZTGLObject> mCastScript;
    // A script dictionary kept as read while the script kind cannot be built, so it is written back.
    std::optional<Dict> mUnbuiltScriptDict;
    PositionLink mPositionLink;
    bool mDetectClickOnPoint = false;
    QPointF mMouseDownPoint;
    int mSpriteTime = -1;
    bool mSelected = false;
    bool mSelectedMulti = false;
    ZTGLGroup* mBoundingBoxFolder = nullptr;
    bool mCastMediaIsAnimating = false;
    // The movies this object started, once per start. Each is stopped exactly once, by StopMedia, by its slot
    // switched off, or before its slot lets go of it: a movie shared with other faces and sprites plays
    // while any of them counts a start, so a start never stopped would keep it playing for good.
    std::vector<MediaTexture*> mStartedMovies;
    // Placement for followers and for the stage.
    double mCurrModelMatrix[16] = {};
    double mObjectMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool mHasTransformationMatrix = false;
    float mAbsolutePoint[3] = {};
    bool mShowSelectedSpriteOnlyHasDrawn = true;
    // Viewport, modelview and projection as GetMatrices found them; all zero before. Only an object picked
    // or edited on the stage needs them, so they are held from its first GetMatrices on.
    struct ScreenMatrices
    {
        int viewport[4] = {};
        double modelView[16] = {};
        double projection[16] = {};
    };
    const ScreenMatrices& screenMatrices() const;
    std::unique_ptr<ScreenMatrices> mScreenMatrices;

private:
    // The loop check keeps the objects it has seen, so links that already form a loop end the walk. Without
    // `throughFolders` only links are walked.
    bool dependsOnSprite(ObjectSprite* sprite, bool throughFolders,
                         std::set<const ZTGLObject*>& visited) const;
    bool wouldCloseLoop(ObjectSprite* sprite, bool throughFolders) const;
    void readRenderSettings(const Dict& dict);
    void readLinkIndex(const Value& value);
    void attachScriptFromDict(const Dict& scriptDict);
    Value scriptDictValue() const;
    Value linkIndexValue() const;
    void makeFace(int face, const ValueArray& faceNames);
    // Makes the face as a copy of `from`, made before it as it would be made; false when the copy cannot
    // take its own use of the media `from` shows, and nothing is changed.
    bool copyStartingFace(int face, int from, const ValueArray& faceNames);
    void makeDefaultSlot(int face, int unit);
    void readSurfaceDict(const Dict& surface, int face);
    // Gives the face the result of the last face read, as reading the same dictionary would; false when it
    // may not (LastSurfaceRead::repeats), and nothing is changed.
    bool repeatSurfaceRead(const LastSurfaceRead& last, const Dict& surface, int face);
    // The same with a read another object's face made of the dictionary (SharedSurfaceReads).
    bool repeatSharedSurfaceRead(const Dict& surface, int face);
    // Makes the face `result` but for its name, with its own uses of the images `result` shows; false when
    // their paths no longer give them, and nothing is changed.
    bool takeSurfaceRead(const FaceRecord& result, int face);
    // One more use of each medium the face shows, taken again by its path; false, with none taken, when a
    // medium is not a plain image that its path gives.
    bool takeUsesOfShownImages(const FaceRecord& record);
    // The same for a face known to show plain images only, whose media are not looked at: a face read
    // before may name media let go of since, which its paths then no longer give.
    bool takeUsesOfImagesAtTheirPaths(const FaceRecord& record);
    void releaseUse(MediaTexture* texture);
    // Sets the media the old per-face keys named on the slots, once all of them are read.
    void loadStoredMedia();
    void applyStoredMovieSettings(int face, int unit);
    void applyMovieSettingsToTexture(TextureSlot& slot);
    // SetTexPathFaceIndexTexIndex, answering false when the path was left alone: it leads out of the
    // document folder or names no picture or movie.
    bool assignMedia(const QString& path, int face, int unit);
    void replaceMedia(int face, int unit, const QString& path, int kind);
    void returnTexture(TextureSlot& slot);
    // One start of a movie this object started is stopped, when it holds one.
    void stopStartedMovie(MediaTexture* texture);
    void replaceHRMoviePath(TextureSlot& slot, const QString& path);
    void setSlotOn(int face, int unit, float value);
    void swapMovies(bool toHighResolution);
    bool moveSelectedMap(int index, float delta);
    void clearFaceSelection();
    void selectFaceWithTextureKind(int face, int unit, int kind);
    bool hasFollowers() const;
    void applyRenderSettings();
    void drawFacesInObjectPolygonMode();
    void applyMaterial(const FaceRecord& record);
    void applyTextureUnit(int unit, const FaceRecord& record, const TextureSlot& slot);
    void applyEnvironment(int unit, const TextureSlot& slot);
    void applyTextureMatrix(int unit, const TextureSlot& slot);
    void updateMoviesVolume(const FaceRecord& record);
    void drawPoint(const float* colour, float x, float y, float z);
};
