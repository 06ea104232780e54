/*
 * Keeps the scene's static lights in two forms, editable dictionaries in gTableArray and
 * ready-to-send records in mGLLights, and turns the first into the second and then into
 * fixed-function OpenGL light state. An edit changes a dictionary, rebuilds and sends that light's
 * record, then tells the stage views and the window. Operations that replace or shorten the list
 * resend the whole list, since a light's row is also its OpenGL index. DisplayLights works from
 * the records alone, so a dictionary changed without a send does not reach the lighting. OpenGL
 * calls here are skipped when no context is current, while the list and the records are still
 * updated.
 */
#include "Objects/ZTStaticLights.h"

#include "Objects/FrameDrawingGlobals.h"
#include "Objects/LightRecord.h"
#include "Objects/ObjectVersionScope.h"
#include "Objects/OpenGLLightAllocator.h"
#include "Objects/VectorMath.h"
#include "Platform/Geometry/GeometryStrings.h"
#include "Platform/System/AlertService.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QtGui/qopengl.h>

#include <algorithm>
#include <map>
#include <optional>

ZTStaticLights* gStaticLightsObj = nullptr;

namespace {

const QStringList& requiredFirstKeys()
{
    static const QStringList keys = {"name", "on", "kind", "position"};
    return keys;
}

// Checked apart from the first keys because migrateAndCheck turns an old "rotation" into "target"
// between the two checks; a light with only "rotation" would otherwise fail here.
const QStringList& requiredLaterKeys()
{
    static const QStringList keys = {"target", "colorAmbient",  "colorDiffuse", "colorSpecular", "spotAngle",
                                     "focus",  "decayConstant", "decayLinear",  "decayQuadratic"};
    return keys;
}

// Four-component points are stored as rectangle strings: x and y are the origin, the width carries
// z and the height carries w. readFour is the inverse, so both must keep the same order.
QString rectString(float x, float y, float w, float h)
{
    return GeometryStrings::stringFromRect(QRectF(x, y, w, h));
}

void readFour(const Dict& light, const QString& key, float* out)
{
    const QRectF rect = GeometryStrings::rectFromString(light.getString(key));
    out[0] = static_cast<float>(rect.x());
    out[1] = static_cast<float>(rect.y());
    out[2] = static_cast<float>(rect.width());
    out[3] = static_cast<float>(rect.height());
}

void readColor(const Dict& light, const QString& key, float* out)
{
    const RGBAColor c = GeometryStrings::colorFromString(light.getString(key));
    out[0] = c.r, out[1] = c.g, out[2] = c.b, out[3] = c.a;
}

// OpenGL refuses cut-offs outside [0, 90] other than 180, exponents outside [0, 128] and negative
// attenuation; documents and preferences may hold any number.
float clampedCutoff(float cutoff)
{
    // The comparison with 180 is exact: 180 passes unchanged, while 179 and 120 become 90 and -5
    // becomes 0.
    return cutoff == 180.0f ? cutoff : std::clamp(cutoff, 0.0f, 90.0f);
}

// Fills in every key that migrateAndCheck requires, so a list that starts with a built-in light
// passes the check when a document is read back. Kind 1 is a bulb, for which the target, spot
// angle and focus have no effect on the lighting.
Dict builtInLight(float x, float y, float z, float ambient, float diffuse, float specular)
{
    Dict light;
    light.set("name", QCoreApplication::translate("ZTStaticLights", "Static Light"));
    light.set("on", true);
    light.set("kind", 1);
    light.set("position", rectString(x, y, z, 1));
    light.set("target", rectString(0, 0, 0, 0));
    light.set("colorAmbient", GeometryStrings::colorString({ambient, ambient, ambient, 1}));
    light.set("colorDiffuse", GeometryStrings::colorString({diffuse, diffuse, diffuse, 1}));
    light.set("colorSpecular", GeometryStrings::colorString({specular, specular, specular, 1}));
    light.set("spotAngle", 360.0);
    light.set("focus", 64.0);
    light.set("decayConstant", 1.0);
    light.set("decayLinear", 0.0);
    light.set("decayQuadratic", 0.0);
    return light;
}

} // namespace

ZTStaticLights::ZTStaticLights() = default;

ZTStaticLights::~ZTStaticLights()
{
    gTableArray.clear();
    ReleaseStaticLights();
    // Cleared only when it points to this object, so destroying a second instance leaves the
    // registered one reachable.
    if (gStaticLightsObj == this)
        gStaticLightsObj = nullptr;
}

// ---- OpenGL ----

void ZTStaticLights::ReleaseStaticLights()
{
    // Switches off all eight lights, used or not, but only in the current context; another context
    // keeps its enabled lights until they are sent there again. The records are blanked either
    // way.
    if (QOpenGLContext::currentContext())
        for (int i = 0; i < kMaxLights; ++i)
            glDisable(GL_LIGHT0 + i);
    mGLLights.fill(StaticLightRecord());
}

void ZTStaticLights::AllocateStaticLights()
{
    ReleaseStaticLights();
}

void ZTStaticLights::SetAllStaticLightsToOpenGL()
{
    // Starting from disabled lights and blank records keeps slots beyond a list that became
    // shorter from still shining with their former light.
    AllocateStaticLights();
    // The count is the length of the list and may exceed kMaxLights. With ten lights it is 10,
    // SetStaticLightToOpenGL ignores rows 8 and 9, and DisplayLights limits its loop to 8.
    mStaticLightCountSent = static_cast<int>(gTableArray.size());
    OpenGLLightAllocator::shared().SetStaticLightCount(mStaticLightCountSent);
    for (int i = 0; i < mStaticLightCountSent; ++i)
        SetStaticLightToOpenGL(i);
    lightsChangedInCurrentContext();
}

void ZTStaticLights::SetSelectedStaticLightToOpenGL()
{
    const int row = selectedRow();
    if (row >= 0 && row < kMaxLights)
        SetStaticLightToOpenGL(row);
}

// Rebuilds the record from the dictionary, then sends it if a context is current. The record is
// filled even without a context, because DisplayLights and lightWithIcons read it later. As a side
// effect the modelview matrix is left as the identity.
void ZTStaticLights::SetStaticLightToOpenGL(int index)
{
    if (index < 0 || index >= static_cast<int>(gTableArray.size()) || index >= kMaxLights)
        return;
    const Dict& light = gTableArray[index].dict();
    StaticLightRecord& r = mGLLights[index];
    r.on = light.getBool("on");
    r.kind = KindOf(light);
    readFour(light, "position", r.position);
    float target[4];
    readFour(light, "target", target);
    std::copy_n(target, 3, r.target);
    // The two branches pass the points in opposite order because OpenGL wants opposite directions:
    // a directional light's GL_POSITION points towards the light, a spot's direction points away
    // from it.
    if (r.kind == kSun) {
        Vec3DirectionNormalized(r.position, r.target, r.direction);
        // A w of 0 makes OpenGL treat GL_POSITION as a direction, without distance or attenuation.
        r.direction[3] = 0.0f;
    } else {
        Vec3DirectionNormalized(r.target, r.position, r.direction);
        // Forces a positional light whatever w is stored. ChooseKind stores a sun's position with
        // w 0, and a later change to bulb keeps that position, so without this line the bulb would
        // be lit as a directional light.
        r.position[3] = 1.0f;
        r.direction[3] = 1.0f;
    }
    readColor(light, "colorAmbient", r.ambient);
    readColor(light, "colorDiffuse", r.diffuse);
    readColor(light, "colorSpecular", r.specular);
    r.focus = light.getFloat("focus");
    r.spotAngle = light.getFloat("spotAngle") * 0.5f;
    r.decayConstant = light.getFloat("decayConstant");
    r.decayLinear = light.getFloat("decayLinear");
    r.decayQuadratic = light.getFloat("decayQuadratic");
    if (!QOpenGLContext::currentContext())
        return;
    // OpenGL transforms a light's position and spot direction by the modelview matrix at the time
    // of the call. The identity keeps a leftover matrix out of them; DisplayLights sends them
    // again under the camera's matrix.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    SetStaticLightItemToOpenGL(index);
}

// Sends the stored record as it is, without reading the dictionary. The position and spot
// direction are taken under the modelview matrix that is current, so the caller has to set that
// first.
void ZTStaticLights::SetStaticLightItemToOpenGL(int index)
{
    if (index < 0 || index >= kMaxLights || !QOpenGLContext::currentContext())
        return;
    const StaticLightRecord& r = mGLLights[index];
    const GLenum light = GL_LIGHT0 + index;
    if (r.kind == kSun) {
        glLightfv(light, GL_POSITION, r.direction);
        // 180 is OpenGL's value for a light without a cone. It is sent for suns and bulbs too,
        // because the same slot may have held a spot before and would keep its narrow cut-off.
        glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    } else if (r.kind == kBulb) {
        glLightfv(light, GL_POSITION, r.position);
        glLightf(light, GL_SPOT_CUTOFF, 180.0f);
    } else {
        glLightfv(light, GL_POSITION, r.position);
        glLightfv(light, GL_SPOT_DIRECTION, r.direction);
        glLightf(light, GL_SPOT_EXPONENT, std::clamp(r.focus, 0.0f, 128.0f));
        // A quarter of the stored "spotAngle": documents rely on this, and the stage cone uses the same.
        glLightf(light, GL_SPOT_CUTOFF, clampedCutoff(0.5f * r.spotAngle));
    }
    glLightfv(light, GL_AMBIENT, r.ambient);
    glLightfv(light, GL_DIFFUSE, r.diffuse);
    glLightfv(light, GL_SPECULAR, r.specular);
    glLightf(light, GL_CONSTANT_ATTENUATION, std::max(r.decayConstant, 0.0f));
    // The stored linear and quadratic values are scaled down to suit large scene distances. With
    // constant 1, linear 100 and quadratic 0, the factor is 100 / 100000 = 0.001, so at distance
    // 1000 the light falls to 1 / (1 + 1), a half. A quadratic of 10 with linear 0 gives the same
    // half there.
    glLightf(light, GL_LINEAR_ATTENUATION, std::max(r.decayLinear / 100000.0f, 0.0f));
    glLightf(light, GL_QUADRATIC_ATTENUATION, std::max(r.decayQuadratic / 10000000.0f, 0.0f));
    if (r.on)
        glEnable(light);
    else
        glDisable(light);
}

// Repeats only what depends on the modelview matrix, the positions and spot directions, which
// OpenGL fixes in eye space when they are sent. Colours, attenuation, cut-off and the enabled
// state remain from the last full send, so a changed value of that sort needs
// SetStaticLightToOpenGL.
void ZTStaticLights::DisplayLights()
{
    if (!QOpenGLContext::currentContext())
        return;
    const int count = std::min(mStaticLightCountSent, static_cast<int>(kMaxLights));
    for (int i = 0; i < count; ++i) {
        const StaticLightRecord& r = mGLLights[i];
        if (!r.on)
            continue;
        const GLenum light = GL_LIGHT0 + i;
        if (r.kind == kSun) {
            glLightfv(light, GL_POSITION, r.direction);
        } else {
            glLightfv(light, GL_POSITION, r.position);
            if (r.kind != kBulb)
                glLightfv(light, GL_SPOT_DIRECTION, r.direction);
        }
    }
}

// Concerns the other views of the four-view layout only; with a single view or in full screen
// nobody is told.
void ZTStaticLights::lightsChangedInCurrentContext()
{
    if ((g4Views && !gFullScreen) && gOtherStageViewsNeedLights)
        gOtherStageViewsNeedLights();
}

// ---- The list ----

Dict ZTStaticLights::BuiltInLight1()
{
    return builtInLight(-1000, 1000, 1000, 0.4f, 1.0f, 1.0f);
}

Dict ZTStaticLights::BuiltInLight2()
{
    return builtInLight(600, -500, 0, 0.1f, 0.1f, 0.0f);
}

// Appends to the list and updates the count but sends nothing to OpenGL; the callers do that
// afterwards. With seven lights the eighth is accepted, and with eight or more the call beeps and
// leaves the list unchanged.
void ZTStaticLights::addLight(const Dict& light)
{
    if (gTableArray.size() >= kMaxLights) {
        AlertService::instance().beep();
        return;
    }
    gTableArray.push_back(Value(light));
    mStaticLightCountSent = static_cast<int>(gTableArray.size());
    OpenGLLightAllocator::shared().SetStaticLightCount(mStaticLightCountSent);
}

void ZTStaticLights::AddDefaultStaticLight1()
{
    addLight(BuiltInLight1());
}

void ZTStaticLights::AddDefaultStaticLight2()
{
    addLight(BuiltInLight2());
}

void ZTStaticLights::listChanged()
{
    if (mListChanged)
        mListChanged();
}

// Takes the list by value, so callers may move theirs in. The selection is emptied before the
// window is told, because old rows may not exist in the new list; a caller that wants a selection
// has to set it after this call.
void ZTStaticLights::replaceList(ValueArray list)
{
    if (QOpenGLContext::currentContext())
        glEnable(GL_LIGHTING);
    AllocateStaticLights();
    gTableArray = std::move(list);
    SetAllStaticLightsToOpenGL();
    mSelectedRows.clear();
    listChanged();
}

// A saved set brings its own global ambient colour along, while the built-in lights leave the
// current ambient colour as it is. Both ways end with an empty selection and the window told.
void ZTStaticLights::SetDefaultLights(const Dict& preferences)
{
    if (preferences.contains("staticLightsDict")) {
        const Dict& saved = preferences.getDict("staticLightsDict");
        replaceList(saved.getArray("staticLightsList"));
        SetColorGlobalAmbient(saved.getString("colorGlobalAmbientStr"));
        return;
    }
    if (QOpenGLContext::currentContext())
        glEnable(GL_LIGHTING);
    AllocateStaticLights();
    gTableArray.clear();
    AddDefaultStaticLight1();
    AddDefaultStaticLight2();
    SetAllStaticLightsToOpenGL();
    mSelectedRows.clear();
    listChanged();
}

// Drops the old rotation without converting its angles: the light is aimed at the origin instead.
void ZTStaticLights::UpdateRotationToTarget(Dict& light)
{
    light.set("target", rectString(0, 0, 0, 0));
    light.remove("rotation");
}

// Brings older lights up to the present keys in place, then checks the first light for the
// required ones. The list must not be empty, since the first element is read without a test. Any
// element that is not a dictionary fails the whole list.
bool ZTStaticLights::migrateAndCheck(ValueArray& list, int version)
{
    for (Value& value : list) {
        if (!value.isDict())
            return false;
        Dict& light = value.dict();
        if (version < 160000) {
            if (light.contains("decay"))
                light.set("decayConstant", light.value("decay"));
            if (!light.contains("decayLinear"))
                light.set("decayLinear", 0.0);
            if (!light.contains("decayQuadratic"))
                light.set("decayQuadratic", 0.0);
        }
        // Runs after "decay" has been copied to "decayConstant", so it sees the migrated value.
        // For example, a light of version 152000 with a "decay" of 0 first gets a decayConstant of
        // 0 and then 1 here.
        if (version < 153000 && light.getFloat("decayConstant") == 0.0f)
            light.set("decayConstant", 1.0);
    }
    Dict& first = list.front().dict();
    for (const QString& key : requiredFirstKeys())
        if (!first.contains(key))
            return false;
    if (first.contains("rotation"))
        UpdateRotationToTarget(first);
    for (const QString& key : requiredLaterKeys())
        if (!first.contains(key))
            return false;
    return true;
}

bool ZTStaticLights::SetStaticLights(const ValueArray& list, const Dict& preferences)
{
    // Migration works on a copy, so the caller's list stays as it was and a half-migrated one is
    // simply dropped on failure. An empty list skips the check and is accepted: a document may
    // have no static lights at all.
    ValueArray lights = list;
    if (!lights.empty() && !migrateAndCheck(lights, gCurrentObjectVersion)) {
        SetDefaultLights(preferences);
        return false;
    }
    replaceList(std::move(lights));
    return true;
}

// ---- Ambient ----

void ZTStaticLights::sendAmbient()
{
    if (!QOpenGLContext::currentContext())
        return;
    const float colour[4] = {mColorGlobalAmbient.r, mColorGlobalAmbient.g, mColorGlobalAmbient.b,
                             mColorGlobalAmbient.a};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, colour);
    lightsChangedInCurrentContext();
}

void ZTStaticLights::SetDefaultColorGlobalAmbient()
{
    mColorGlobalAmbient = RGBAColor{0.2f, 0.2f, 0.2f, 1.0f};
    sendAmbient();
}

void ZTStaticLights::SetColorGlobalAmbient(const QString& colorString)
{
    mColorGlobalAmbient = GeometryStrings::colorFromString(colorString);
    sendAmbient();
}

QString ZTStaticLights::GetColorGlobalAmbient() const
{
    return GeometryStrings::colorString(mColorGlobalAmbient);
}

// ---- Documents ----

void ZTStaticLights::ReadFromDocument(const Dict& fileMainDict, const Dict& preferences)
{
    if (fileMainDict.contains("gColorGlobalAmbientStr"))
        SetColorGlobalAmbient(fileMainDict.getString("gColorGlobalAmbientStr"));
    else
        SetDefaultColorGlobalAmbient();
    // The defaults go in first, so a document without a list, or one older than
    // kFirstVersionWithStaticLights, keeps them.
    SetDefaultLights(preferences);
    const int version = fileMainDict.getInt("fileVersion");
    if (fileMainDict.contains("gStaticLights") && version >= kFirstVersionWithStaticLights) {
        // SetStaticLights takes the version from gCurrentObjectVersion rather than as an argument,
        // so this scope has to stay alive around the call.
        ObjectVersionScope scope(version);
        SetStaticLights(fileMainDict.getArray("gStaticLights"), preferences);
    }
}

void ZTStaticLights::WriteToDocument(Dict& fileMainDict) const
{
    fileMainDict.set("gColorGlobalAmbientStr", GetColorGlobalAmbient());
    fileMainDict.set("gStaticLights", Value(gTableArray));
}

// ---- Window actions ----

void ZTStaticLights::AddStaticLight()
{
    AddDefaultStaticLight1();
    // Never negative: the light was either appended or refused because eight or more were there.
    // After a refusal the last existing light is selected and sent again.
    const int last = static_cast<int>(gTableArray.size()) - 1;
    SetStaticLightToOpenGL(last);
    mSelectedRows = {last};
    mStaticLightCountSent = static_cast<int>(gTableArray.size());
    listChanged();
}

void ZTStaticLights::DeleteStaticLight()
{
    if (gTableArray.empty() || mSelectedRows.empty())
        return;
    const int lowestRemoved = *mSelectedRows.begin();
    // Goes from the highest row down, because erasing a row shifts those behind it. With five
    // lights and rows 1 and 3 selected, 3 goes first, then 1, and the remaining three lights are
    // the right ones.
    for (auto row = mSelectedRows.rbegin(); row != mSelectedRows.rend(); ++row)
        if (*row >= 0 && *row < static_cast<int>(gTableArray.size()))
            gTableArray.erase(gTableArray.begin() + *row);
    mSelectedRows.clear();
    if (!gTableArray.empty())
        mSelectedRows = {std::min(lowestRemoved, static_cast<int>(gTableArray.size()) - 1)};
    // Lights behind a removed row now have a lower index and therefore another OpenGL light, so
    // the whole list is sent again.
    SetAllStaticLightsToOpenGL();
    listChanged();
}

// Uses the same keys that SetDefaultLights reads, so the two must change together.
void ZTStaticLights::ChooseSaveToDefault(Dict& preferences) const
{
    Dict saved;
    saved.set("staticLightsList", Value(gTableArray));
    saved.set("colorGlobalAmbientStr", GetColorGlobalAmbient());
    preferences.set("staticLightsDict", Value(saved));
}

void ZTStaticLights::ChooseRestoreDefaultStaticLights(const Dict& preferences, bool optionKeyDown)
{
    // Read before the list is replaced, since both branches empty the selection. Rows from 2 up
    // fall back to 0, because the built-in set has only rows 0 and 1; -1 stays and selects
    // nothing.
    int remembered = selectedRow();
    if (remembered >= 2)
        remembered = 0;
    if (optionKeyDown) {
        if (QOpenGLContext::currentContext())
            glEnable(GL_LIGHTING);
        AllocateStaticLights();
        gTableArray.clear();
        AddDefaultStaticLight1();
        AddDefaultStaticLight2();
        SetAllStaticLightsToOpenGL();
        mSelectedRows.clear();
    } else {
        SetDefaultLights(preferences);
    }
    if (remembered >= 0 && remembered < static_cast<int>(gTableArray.size()))
        mSelectedRows = {remembered};
    listChanged();
}

const Dict* ZTStaticLights::GetSelectedLightDict() const
{
    const int row = selectedRow();
    if (row < 0 || row >= static_cast<int>(gTableArray.size()) || !gTableArray[row].isDict())
        return nullptr;
    return &gTableArray[row].dict();
}

namespace {

// Answers null for tags without a single number behind them, such as the colours and the point
// coordinates; callers use that to tell unknown tags apart.
const char* valueKeyOf(int tag)
{
    switch (tag) {
    case ZTStaticLights::kTagSpotAngle:
        return "spotAngle";
    case ZTStaticLights::kTagFocus:
        return "focus";
    case ZTStaticLights::kTagDecayConstant:
        return "decayConstant";
    case ZTStaticLights::kTagDecayLinear:
        return "decayLinear";
    case ZTStaticLights::kTagDecayQuadratic:
        return "decayQuadratic";
    default:
        return nullptr;
    }
}

// Position (1600-1602) and target (1603-1605) components: the key and the component.
std::optional<std::pair<const char*, int>> pointComponentOf(int tag)
{
    // Relies on the tags being consecutive: position x, y, z, target x, y, z, then the spot angle.
    // Tag 1604, for instance, gives "target" and component 1604 - 1603 = 1, the y.
    if (tag >= ZTStaticLights::kTagPositionX && tag < ZTStaticLights::kTagTargetX)
        return std::pair{"position", tag - ZTStaticLights::kTagPositionX};
    if (tag >= ZTStaticLights::kTagTargetX && tag < ZTStaticLights::kTagSpotAngle)
        return std::pair{"target", tag - ZTStaticLights::kTagTargetX};
    return std::nullopt;
}

} // namespace

double ZTStaticLights::GetTimeParameter(int tag) const
{
    const Dict* light = GetSelectedLightDict();
    if (!light)
        return 0.0;
    if (const auto component = pointComponentOf(tag)) {
        float values[4];
        readFour(*light, component->first, values);
        return values[component->second];
    }
    const char* key = valueKeyOf(tag);
    return key ? light->getReal(key) : 0.0;
}

// Does not tell the window; SetValueToSprite adds that for edits made with the controls. An
// unknown tag returns before anything is sent.
void ZTStaticLights::SetTimeParameterTo(int tag, double value)
{
    const int row = selectedRow();
    if (!GetSelectedLightDict())
        return;
    Dict& light = gTableArray[row].dict();
    if (const auto component = pointComponentOf(tag)) {
        float values[4];
        // All four components share one string, so the others are read first and written back with
        // the changed one; w survives this way too.
        readFour(light, component->first, values);
        values[component->second] = static_cast<float>(value);
        light.set(component->first, rectString(values[0], values[1], values[2], values[3]));
    } else if (const char* key = valueKeyOf(tag)) {
        light.set(key, value);
    } else {
        return;
    }
    SetStaticLightToOpenGL(row);
    lightsEdited();
}

void ZTStaticLights::lightsEdited()
{
    if (mStageNeedsLights)
        mStageNeedsLights();
    else
        lightsChangedInCurrentContext();
}

// The pointer refers to an element inside gTableArray, so it must not be kept across a call that
// adds, removes or replaces lights.
Dict* ZTStaticLights::selectedLight()
{
    return GetSelectedLightDict() ? &gTableArray[selectedRow()].dict() : nullptr;
}

// ---- The window's controls ----

void ZTStaticLights::SetValueToSprite(int tag, double value)
{
    if (!GetSelectedLightDict() || (!pointComponentOf(tag) && !valueKeyOf(tag)))
        return;
    // Tests the tag beforehand because SetTimeParameterTo does not report an ignored one, and the
    // window should be told only of a real change.
    SetTimeParameterTo(tag, value);
    listChanged();
}

void ZTStaticLights::ChooseOn(bool on)
{
    Dict* light = selectedLight();
    if (!light)
        return;
    light->set("on", on);
    SetSelectedStaticLightToOpenGL();
    lightsEdited();
    listChanged();
}

// Stores the kind and its usual values in the dictionary first, then sends the light once. A bulb
// keeps its position and target, so changing from sun to bulb leaves it where the sun was. The
// spot's 60 reaches OpenGL as a cut-off of 60 / 4 = 15 degrees.
void ZTStaticLights::ChooseKind(int kind)
{
    Dict* light = selectedLight();
    if (!light)
        return;
    light->set("kind", kind);
    switch (kind) {
    case kSun:
        light->set("position", rectString(1500, 1000, 1000, 0));
        light->set("target", rectString(0, 0, 0, 0));
        light->set("decayConstant", 1.0);
        light->set("spotAngle", 360.0);
        break;
    case kBulb:
        light->set("spotAngle", 360.0);
        break;
    case kSpot:
        light->set("spotAngle", 60.0);
        break;
    default:
        break;
    }
    SetSelectedStaticLightToOpenGL();
    lightsEdited();
    listChanged();
}

void ZTStaticLights::ChooseColor(int tag, const RGBAColor& colour)
{
    static const std::map<int, QString> keys = {{kTagColorAmbient, "colorAmbient"},
                                                {kTagColorDiffuse, "colorDiffuse"},
                                                {kTagColorSpecular, "colorSpecular"}};
    Dict* light = selectedLight();
    const auto key = keys.find(tag);
    if (!light || key == keys.end())
        return;
    light->set(key->second, GeometryStrings::colorString(colour));
    SetSelectedStaticLightToOpenGL();
    lightsEdited();
    listChanged();
}

void ZTStaticLights::ChooseColorGlobalAmbient(const RGBAColor& colour)
{
    mColorGlobalAmbient = colour;
    sendAmbient();
    lightsEdited();
}

int ZTStaticLights::KindOf(const Dict& light)
{
    return LightRecord::litKindOf(light.getInt("kind"));
}

bool ZTStaticLights::IsTagEnabledForKind(int tag, int kind)
{
    // Position tags are point components too, but they lie below kTagTargetX and so fall through
    // to the default, which answers true, as it does for the colours and for unknown tags.
    if (pointComponentOf(tag) && tag >= kTagTargetX)
        return kind == kSun || kind == kSpot;
    switch (tag) {
    case kTagSpotAngle:
    case kTagFocus:
        return kind == kSpot;
    case kTagDecayConstant:
    case kTagDecayLinear:
    case kTagDecayQuadratic:
        return kind != kSun;
    default:
        return true;
    }
}

// ---- The window's table ----

Value ZTStaticLights::tableViewObjectValueForTableColumnRow(const QString& column, int row) const
{
    if (row < 0 || row >= numberOfRowsInTableView() || !gTableArray[row].isDict())
        return Value(QString());
    const Dict& light = gTableArray[row].dict();
    if (column == "num")
        return Value(QString::number(row + 1));
    if (column == "icon") {
        // Indexed by the result of KindOf, so the names must stay in the order sun, bulb, spot,
        // and KindOf must not answer anything beyond 2.
        static const QString images[] = {"icn_light_sun", "icn_light_bulb_big", "icn_light_spot"};
        return Value(images[KindOf(light)]);
    }
    return light.contains(column) ? light.value(column) : Value(QString());
}

void ZTStaticLights::tableViewSetObjectValueForTableColumnRow(const Value& value, const QString& column,
                                                              int row)
{
    if (row < 0 || row >= numberOfRowsInTableView() || !gTableArray[row].isDict())
        return;
    gTableArray[row].dict().set(column, value);
    // Only the on box is sent to OpenGL; other columns, such as the name, are just stored and
    // shown.
    if (column == "on") {
        // The light whose box was clicked, which need not be the selected one.
        SetStaticLightToOpenGL(row);
        lightsEdited();
    }
    listChanged();
}

// ---- Undo ----

ZTStaticLights::Snapshot ZTStaticLights::snapshot() const
{
    return Snapshot{gTableArray, mColorGlobalAmbient, mSelectedRows};
}

void ZTStaticLights::RestoreSnapshot(const Snapshot& state)
{
    mColorGlobalAmbient = state.ambient;
    sendAmbient();
    replaceList(state.lights);
    std::set<int> selection;
    // Rows that do not exist in the restored list are dropped, so that selectedRow cannot point
    // past its end.
    for (int row : state.selection)
        if (row >= 0 && row < numberOfRowsInTableView())
            selection.insert(row);
    // Set after replaceList, which empties the selection; the second listChanged below then shows
    // the window the restored rows.
    mSelectedRows = selection;
    lightsEdited();
    listChanged();
}

// ---- The selected light on the stage ----

const Dict* ZTStaticLights::lightWithIcons() const
{
    const Dict* light = GetSelectedLightDict();
    const int row = selectedRow();
    if (!light || row >= kMaxLights || !mGLLights[row].on)
        return nullptr;
    return light;
}

void ZTStaticLights::readPoint(const Dict& light, const QString& key, float* out)
{
    readFour(light, key, out);
}
