#pragma once

#include <QPointF>

#include <array>

class ZTGLObject;
class ZTSprite;

// A left or right drag of the selected sprites on the stage, from its first drag event to the release
// that ends it, wherever that happens: it moves, turns or sizes every selected sprite from its own values
// (or moves, sizes and turns the texture chosen on a face of the selected object), by the modifiers held
// at each event. The whole gesture is one undo step, "Geometric Change", registered when it starts.
// Axis drags move the selection along the selected sprite's local X or Z axis by vertical mouse motion.
class StageDragGesture
{
public:
    enum class Kind
    {
        Free,
        AlongX,
        AlongZ
    };
    // The design's modifier names: Command is Ctrl, Option is Alt, Control is Meta.
    struct Modifiers
    {
        bool shift = false;
        bool command = false;
        bool option = false;
        bool control = false;
        // The event comes from the right button.
        bool rightButton = false;
    };
    // The view camera the drag happens in.
    struct ViewCamera
    {
        int index = 7;
        bool orthographic = false;
        float zoom = 1.0f;
    };

    static constexpr float kPerspectiveDepth = 928.0f;

    // Starts on the selected sprite (gSpritesSelectedSprite, which must exist) and the selection
    // (gMultiSelectedSprites); `start` is the press in view coordinates (y up).
    StageDragGesture(Kind kind, QPointF start, ViewCamera camera);
    ~StageDragGesture();
    StageDragGesture(const StageDragGesture&) = delete;
    StageDragGesture& operator=(const StageDragGesture&) = delete;

    // A drag event at a point in view coordinates.
    void mouseMoved(QPointF point, const Modifiers& modifiers);
    // The modifiers changed without the pointer moving.
    void modifiersChanged(const Modifiers& modifiers);
    // The release: resamples a key-framed sprite and remakes a sized 2D text texture. Later calls do
    // nothing; destruction finishes an open gesture.
    void finish();
    // A sprite was made or went away, maybe the one dragged: the gesture ends, concluded as a release does
    // while its sprite is still the selected one (the selection never names a sprite gone), else without
    // reading it. Its undo step was recorded when it started.
    void abandon();

    bool isActive() const { return mActive; }

private:
    void registerUndo();
    void handle(const Modifiers& modifiers);
    void applyFree(float dx, float dy, const Modifiers& modifiers);
    void applyAlongAxis(float dy);
    void uniformSize(float dx);
    void depthSize(float dy);
    void planeSize(float dx, float dy);
    void rotate(float dx, float dy, bool aroundZ);
    void moveDepth(float dy);
    void moveInViewPlane(float dx, float dy);
    void moveTextureMap(float dx, float dy, bool grow);
    void addTo(int parameter, float delta);
    static void showParameters(std::initializer_list<int> tags);

    Kind mKind;
    ViewCamera mCamera;
    ZTSprite* mSprite;
    ZTGLObject* mObject;
    bool mTextureMode = false;
    int mFace = -1;
    int mTexture = -1;
    bool mSizeChanged = false;
    float mDepthOffset = 0.0f;
    float mDepthZ = 0.0f;
    std::array<float, 3> mAxis{};
    QPointF mStart;
    QPointF mRaw;
    QPointF mPrevious;
    std::array<float, 3> mLatestSize{};
    bool mActive = true;
};
