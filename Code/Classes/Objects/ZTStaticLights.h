#pragma once

#include "Objects/InspectorTag.h"
#include "Platform/Geometry/RGBAColor.h"
#include "Platform/PropertyList/Value.h"

#include <array>
#include <functional>
#include <set>

// The OpenGL form of one static light (index = list index = GL_LIGHT0 + index).
struct StaticLightRecord
{
    bool on = false;
    float position[4] = {};
    float target[3] = {};
    float direction[4] = {};
    float ambient[4] = {};
    float diffuse[4] = {};
    float specular[4] = {};
    float spotAngle = 0; // half of the dictionary's "spotAngle"
    float focus = 0;
    float decayConstant = 0;
    float decayLinear = 0;
    float decayQuadratic = 0;
    int kind = 0;
};

// The scene's fixed lights and the global ambient light: the list of StaticLightDict that documents store
// ("gStaticLights", "gColorGlobalAmbientStr") and preferences keep as the defaults of new documents
// ("staticLightsDict"), and their OpenGL state. Static light i is GL_LIGHT0 + i. The static lights window
// shows this model and forwards its edits; the selection of that window's table lives here.
//
// OpenGL calls go to the current context only (none without one); the other stage views are told to send
// their lights again (gOtherStageViewsNeedLights) rather than having their contexts made current mid-frame.
class ZTStaticLights
{
public:
    enum StaticLightTag
    {
        kTagPositionX = InspectorTag::kStaticLightPositionX,
        kTagTargetX = InspectorTag::kStaticLightTargetX,
        kTagSpotAngle = InspectorTag::kStaticLightSpotAngle,
        kTagFocus = InspectorTag::kStaticLightFocus,
        kTagDecayConstant = InspectorTag::kStaticLightDecayConstant,
        kTagColorAmbient = InspectorTag::kStaticLightAmbient,
        kTagColorDiffuse = InspectorTag::kStaticLightDiffuse,
        kTagColorSpecular = InspectorTag::kStaticLightSpecular,
        kTagDecayLinear = InspectorTag::kStaticLightDecayLinear,
        kTagDecayQuadratic = InspectorTag::kStaticLightDecayQuadratic,
    };
    enum LightKind
    {
        kSun = 0,
        kBulb = 1,
        kSpot = 2
    };
    // The add operations refuse a ninth light; the list read from a document may hold more, which stay dark.
    static constexpr int kMaxLights = 8;
    // Documents before this version have no list of their own that can be read.
    static constexpr int kFirstVersionWithStaticLights = 902;

    ZTStaticLights();
    ~ZTStaticLights();

    // ---- OpenGL ----

    void ReleaseStaticLights();
    void AllocateStaticLights();
    void SetAllStaticLightsToOpenGL();
    void SetSelectedStaticLightToOpenGL();
    void SetStaticLightToOpenGL(int index);
    void SetStaticLightItemToOpenGL(int index);
    // Per frame, after the camera's look-at: the positions of the lights that are on.
    void DisplayLights();
    const StaticLightRecord& record(int index) const { return mGLLights[index]; }

    // ---- The list ----

    // The lights of a new document: the preferences' "staticLightsDict", else the two built-in lights.
    void SetDefaultLights(const Dict& preferences);
    void AddDefaultStaticLight1();
    void AddDefaultStaticLight2();
    // Reader of a document's "gStaticLights" at version gCurrentObjectVersion; false, and the default
    // lights, when its first light lacks a required key.
    bool SetStaticLights(const ValueArray& list, const Dict& preferences);
    const ValueArray& GetStaticLights() const { return gTableArray; }
    int mTotStaticLights() const { return mStaticLightCountSent; }

    void SetDefaultColorGlobalAmbient();
    void SetColorGlobalAmbient(const QString& colorString);
    QString GetColorGlobalAmbient() const;
    const RGBAColor& colorGlobalAmbient() const { return mColorGlobalAmbient; }

    // Open document: the ambient, the defaults, then the document's own list when it has one and is of
    // version 902 or later. Save document: the two keys.
    void ReadFromDocument(const Dict& fileMainDict, const Dict& preferences);
    void WriteToDocument(Dict& fileMainDict) const;

    // ---- Window actions ----

    void AddStaticLight();
    void DeleteStaticLight();
    // Writes "staticLightsDict" into the preferences; the caller saves them.
    void ChooseSaveToDefault(Dict& preferences) const;
    // With Option held the built-in lights, whatever the preferences hold.
    void ChooseRestoreDefaultStaticLights(const Dict& preferences, bool optionKeyDown);

    void SetSelectedRows(const std::set<int>& rows) { mSelectedRows = rows; }
    const std::set<int>& selectedRows() const { return mSelectedRows; }
    int selectedRow() const { return mSelectedRows.empty() ? -1 : *mSelectedRows.begin(); }
    const Dict* GetSelectedLightDict() const;
    // Values of the selected light by StaticLightTag; 0 without a selection.
    double GetTimeParameter(int tag) const;
    // Sets a value of the selected light by StaticLightTag and sends the light to OpenGL.
    void SetTimeParameterTo(int tag, double value);

    // ---- The window's controls (each does nothing without a selected light) ----

    // The value controls' callback: position and target coordinates, spot angle, focus and the three
    // attenuations by tag; other tags do nothing. The window shows the change.
    void SetValueToSprite(int tag, double value);
    void ChooseOn(bool on);
    // A new kind puts the light in that kind's usual place: a sun at (1500, 1000, 1000) aimed at the
    // origin, a spot with an opening of 60.
    void ChooseKind(int kind);
    // Tags 1609, 1610, 1611: the ambient, diffuse and specular colour of the selected light.
    void ChooseColor(int tag, const RGBAColor& colour);
    // The global ambient light, in every stage view.
    void ChooseColorGlobalAmbient(const RGBAColor& colour);
    // Which controls a light of this kind uses: the target for sun and spot, spot angle and focus for a
    // spot, the attenuations for all but the sun; position and colours always.
    static bool IsTagEnabledForKind(int tag, int kind);
    // The kind a light is lit, drawn and shown as: OpenGL gets a spot for every stored kind but sun and bulb.
    static int KindOf(const Dict& light);

    // ---- The window's table ----

    int numberOfRowsInTableView() const { return static_cast<int>(gTableArray.size()); }
    // By column identifier: "num" the row number from 1, "icon" the name of the kind's image, any other
    // the light's value under that key ("" when absent).
    Value tableViewObjectValueForTableColumnRow(const QString& column, int row) const;
    // Rows outside the list are ignored.
    void tableViewSetObjectValueForTableColumnRow(const Value& value, const QString& column, int row);

    // ---- Undo ----

    // The lights, the global ambient and the table's selection: what an undo step returns to.
    struct Snapshot
    {
        ValueArray lights;
        RGBAColor ambient;
        std::set<int> selection;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const;
    void RestoreSnapshot(const Snapshot& state);

    // ---- The selected light on the stage ----

    // The selected light when its icons show: a row below kMaxLights whose light is on.
    const Dict* lightWithIcons() const;
    // A light's point under `key` ("position", "target") as four floats.
    static void readPoint(const Dict& light, const QString& key, float* out);

    // The window reloads its table and runs its selection change.
    void setListChangedHandler(std::function<void()> handler) { mListChanged = std::move(handler); }
    // An edit changed the lights that every stage view shows: each must send them again in its own
    // context before its next frame, and redraw. Without a handler the other views of the four-view
    // layout are told (gOtherStageViewsNeedLights).
    void setStageNeedsLightsHandler(std::function<void()> handler) { mStageNeedsLights = std::move(handler); }

    static Dict BuiltInLight1();
    static Dict BuiltInLight2();
    static void UpdateRotationToTarget(Dict& light);

private:
    static bool migrateAndCheck(ValueArray& list, int version);
    void replaceList(ValueArray list);
    void addLight(const Dict& light);
    void listChanged();
    void sendAmbient();
    void lightsChangedInCurrentContext();
    void lightsEdited();
    Dict* selectedLight();

    ValueArray gTableArray;
    std::array<StaticLightRecord, kMaxLights> mGLLights{};
    int mStaticLightCountSent = 0;
    RGBAColor mColorGlobalAmbient{0.2f, 0.2f, 0.2f, 1.0f};
    std::set<int> mSelectedRows;
    std::function<void()> mListChanged;
    std::function<void()> mStageNeedsLights;
};

// The one controller of the program (set by the application at start-up), used by cameras to send the
// light positions again under their look-at.
extern ZTStaticLights* gStaticLightsObj;
