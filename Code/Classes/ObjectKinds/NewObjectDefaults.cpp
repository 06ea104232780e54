/*
 * Builds the nested dictionaries of a new timeline item from a kind number. ItemDictOfKind wraps
 * SpriteDictOfKind, which joins the starting values from TimeDictOfKind with the class name and
 * settings from CastDictOfKind. The table of kinds decides which numbers are known, while the two
 * switches hold what differs between kinds. No state is kept between calls. A new kind needs a row
 * in the table and a case in TimeDictOfKind, or its time dictionary stays empty.
 */
#include "ObjectKinds/NewObjectDefaults.h"

#include "Objects/CastKind.h"

#include <QCoreApplication>

#include <utility>

namespace {

// The strings are literals, so a row can be handed out by address and its pointers stay valid for
// the whole run.
struct KindEntry
{
    int kind;
    const char* className;
    const char* itemName;
};

// QT_TRANSLATE_NOOP leaves the literal unchanged and marks it for Qt's translation tools. Its
// context must match the one ItemNameOfKind passes to translate, or the lookup finds nothing and
// the English text is shown. Rows are found by their kind, so their order has no meaning as long
// as no kind appears twice.
constexpr KindEntry kKinds[] = {
    {kCastKindGroup, "ZTGLGroup", QT_TRANSLATE_NOOP("ZTGLManager", "New Folder")},
    {kCastKindSphere, "ZTGLSphere", QT_TRANSLATE_NOOP("ZTGLManager", "Sphere")},
    {kCastKindRectangle, "ZTGLImage", QT_TRANSLATE_NOOP("ZTGLManager", "Rectangle")},
    {kCastKindCube, "ZTGLCube", QT_TRANSLATE_NOOP("ZTGLManager", "Cube")},
    {kCastKindCylinder, "ZTGLCylinder", QT_TRANSLATE_NOOP("ZTGLManager", "Cylinder")},
    {kCastKindTube, "ZTGLTube", QT_TRANSLATE_NOOP("ZTGLManager", "Tube")},
    {kCastKindPie, "ZTGLCake", QT_TRANSLATE_NOOP("ZTGLManager", "Pie")},
    {kCastKindCone, "ZTGLCone", QT_TRANSLATE_NOOP("ZTGLManager", "Cone")},
    {kCastKindTorus, "ZTGLTorus", QT_TRANSLATE_NOOP("ZTGLManager", "Torus")},
    {kCastKindCircle, "ZTGLDisk", QT_TRANSLATE_NOOP("ZTGLManager", "Circle")},
    {kCastKindCamera, "ZTGLCamera", QT_TRANSLATE_NOOP("ZTGLManager", "Camera")},
    {kCastKindStar, "ZTGLStar", QT_TRANSLATE_NOOP("ZTGLManager", "Star")},
    {kCastKindLight, "ZTGLLight", QT_TRANSLATE_NOOP("ZTGLManager", "Light")},
    {kCastKindPath, "ZTGLPath", QT_TRANSLATE_NOOP("ZTGLManager", "Path")},
    // The SVG imports name these after the file.
    {kCastKindPathExtrusion, "ZTGLPathExtrude", QT_TRANSLATE_NOOP("ZTGLManager", "Extrusion")},
    {kCastKindPathRevolution, "ZTGLPathRevolve", QT_TRANSLATE_NOOP("ZTGLManager", "Revolution")},
    {kCastKindOBJModel, "ZTGLObj", QT_TRANSLATE_NOOP("ZTGLManager", "OBJ Model")},
    {kCastKind3DSModel, "ZTGL3DS", QT_TRANSLATE_NOOP("ZTGLManager", "3DS Model")},
};

// A linear search; the null for an unknown kind is what the public lookups turn into false or an
// empty string.
const KindEntry* entryOf(int kind)
{
    for (const KindEntry& entry : kKinds)
        if (entry.kind == kind)
            return &entry;
    return nullptr;
}

// Adds to what the dictionary already holds, so a kind can start from generalBlock and put its own
// parameters on top. The pair type makes the stored numbers floats.
void setTimeValues(Dict& dict, std::initializer_list<std::pair<const char*, float>> values)
{
    for (const auto& [key, value] : values)
        dict.set(key, Value(value));
}

// A flag's position in the list becomes its index in the array, so reordering the flags at a call
// switches different faces.
ValueArray onFlags(std::initializer_list<bool> flags)
{
    ValueArray array;
    for (bool flag : flags)
        array.emplace_back(flag);
    return array;
}

} // namespace

bool NewObjectDefaults::HasDefaultsForKind(int kind)
{
    return entryOf(kind) != nullptr;
}

QString NewObjectDefaults::ClassNameOfKind(int kind)
{
    const KindEntry* entry = entryOf(kind);
    return entry ? QString::fromLatin1(entry->className) : QString();
}

QString NewObjectDefaults::ItemNameOfKind(int kind)
{
    const KindEntry* entry = entryOf(kind);
    // The translation is looked up at each call, so the name follows the translators installed at
    // that moment.
    return entry ? QCoreApplication::translate("ZTGLManager", entry->itemName) : QString();
}

// The keys shared by the kinds that have a size. Anchors, fade and volume are the same for all of
// them; the sizes are the caller's.
Dict NewObjectDefaults::generalBlock(float sizeX, float sizeY, float sizeZ)
{
    Dict dict;
    setTimeValues(dict, {{"kTimeGenSizX", sizeX},
                         {"kTimeGenSizY", sizeY},
                         {"kTimeGenSizZ", sizeZ},
                         {"kTimeGenAncX", 50.0f},
                         {"kTimeGenAncY", 50.0f},
                         {"kTimeGenAncZ", 50.0f},
                         {"kTimeGenFade", 100.0f},
                         {"kTimeGenVolu", 255.0f}});
    return dict;
}

// Kinds with a size start from generalBlock and add their own parameters; the camera and the light
// write their keys into an empty dictionary. An unknown kind reaches the default and gets an empty
// dictionary, not a general block.
Dict NewObjectDefaults::TimeDictOfKind(int kind)
{
    Dict dict;
    switch (kind) {
    case kCastKindGroup:
    case kCastKindOBJModel:
    case kCastKind3DSModel:
    case kCastKindPathExtrusion:
        return generalBlock(100, 100, 100);
    case kCastKindPathRevolution:
        dict = generalBlock(100, 100, 100);
        // The full turn has to be written out: a parameter left out stays at 0, which would be a
        // revolution through no angle.
        setTimeValues(dict, {{"kTimeParRevolveAngle", 360.0f}});
        return dict;
    case kCastKindSphere:
        dict = generalBlock(300, 300, 300);
        setTimeValues(dict, {{"kTimeParSphereStartHAngle", 90.0f},
                             {"kTimeParSphereHAngle", 360.0f},
                             {"kTimeParSphereStartVAngle", 0.0f},
                             {"kTimeParSphereVAngle", 180.0f},
                             {"kTimeParSphereInternalRadius", 0.0f}});
        return dict;
    case kCastKindRectangle:
        // A rectangle is flat, hence the depth of 0; the circle does the same.
        return generalBlock(300, 200, 0);
    case kCastKindCube:
        return generalBlock(200, 200, 200);
    case kCastKindCylinder:
        return generalBlock(100, 100, 200);
    case kCastKindTube:
        dict = generalBlock(300, 300, 300);
        setTimeValues(dict, {{"kTimeParTubeInternalRadius", 120.0f}});
        return dict;
    case kCastKindPie:
        dict = generalBlock(300, 300, 50);
        // A sweep of 270 out of 360 leaves a quarter open, so a new pie does not look like a full
        // disc.
        setTimeValues(dict, {{"kTimeParPieStartAngle", 0.0f}, {"kTimeParPieAngle", 270.0f}});
        return dict;
    case kCastKindCone:
        dict = generalBlock(300, 300, 300);
        setTimeValues(dict, {{"kTimeParConeStartAngle", 90.0f},
                             {"kTimeParConeAngle", 360.0f},
                             {"kTimeParConeSmallRadius", 0.0f}});
        return dict;
    case kCastKindTorus:
        dict = generalBlock(300, 300, 300);
        setTimeValues(dict, {{"kTimeParTorusStartAngle", 0.0f},
                             {"kTimeParTorusAngle", 360.0f},
                             {"kTimeParTorusInternalRadius", 30.0f}});
        return dict;
    case kCastKindCircle:
        return generalBlock(300, 300, 0);
    case kCastKindStar:
        dict = generalBlock(300, 300, 100);
        setTimeValues(dict, {{"kTimeParStarInternalRadius", 50.0f},
                             {"kTimeParStarEmboss", 100.0f},
                             {"kTimeParStarExtrusion", 0.0f}});
        return dict;
    case kCastKindCamera:
        // There is no general block here, so a camera has no size, anchor or volume keys, and its
        // fade has a key of its own. The eye starts on the z axis, 928 units from its target at
        // the origin.
        setTimeValues(dict, {{"kTimeCamEyeX", 0.0f},
                             {"kTimeCamEyeY", 0.0f},
                             {"kTimeCamEyeZ", 928.0f},
                             {"kTimeCamTarX", 0.0f},
                             {"kTimeCamTarY", 0.0f},
                             {"kTimeCamTarZ", 0.0f},
                             {"kTimeCamLens", 45.0f},
                             {"kTimeCamFade", 100.0f},
                             {"kTimeCamRoll", 0.0f}});
        return dict;
    case kCastKindLight:
        setTimeValues(
            dict, {{"kTimeLigSouX", -1000.0f},  {"kTimeLigSouY", 1000.0f},   {"kTimeLigSouZ", 1000.0f},
                   {"kTimeLigTarX", 0.0f},      {"kTimeLigTarY", 0.0f},      {"kTimeLigTarZ", 0.0f},
                   {"kTimeLigAngl", 360.0f},    {"kTimeLigFocu", 64.0f},     {"kTimeLigDeca", 1.0f},
                   {"kTimeLigColAmbR", 40.0f},  {"kTimeLigColAmbG", 40.0f},  {"kTimeLigColAmbB", 40.0f},
                   {"kTimeLigColAmbA", 100.0f}, {"kTimeLigColDifR", 100.0f}, {"kTimeLigColDifG", 100.0f},
                   {"kTimeLigColDifB", 100.0f}, {"kTimeLigColDifA", 100.0f}, {"kTimeLigColSpeR", 100.0f},
                   {"kTimeLigColSpeG", 100.0f}, {"kTimeLigColSpeB", 100.0f}, {"kTimeLigColSpeA", 100.0f}});
        return dict;
    case kCastKindPath:
        dict = generalBlock(100, 100, 100);
        // None of these keys occurs in generalBlock, so nothing set there is replaced. The zeros
        // spell out what an absent key would mean anyway; the strip end of 100 is the value that
        // has to be written.
        setTimeValues(dict, {{"kTimeGenPosX", 0.0f},
                             {"kTimeGenPosY", 0.0f},
                             {"kTimeGenRotX", 0.0f},
                             {"kTimeGenRotY", 0.0f},
                             {"kTimeGenRotZ", 0.0f},
                             {"kTimeGenCenX", 0.0f},
                             {"kTimeGenCenY", 0.0f},
                             {"kTimeGenCenZ", 0.0f},
                             {"kTimePathStripEnd", 100.0f}});
        return dict;
    default:
        return dict;
    }
}

Dict NewObjectDefaults::CastDictOfKind(int kind)
{
    Dict dict;
    // Checked first, so that an unknown kind gives an empty dictionary instead of one with an
    // empty class name.
    if (!HasDefaultsForKind(kind))
        return dict;
    dict.set("className", ClassNameOfKind(kind));
    // The switch below adds to these two common keys. Group, cube, tube, pie, torus, circle and
    // camera have no case there and carry nothing more.
    dict.set("newObject", Value(true));
    switch (kind) {
    case kCastKindRectangle:
        dict.set("mSlices", Value(16));
        break;
    case kCastKindSphere:
        dict.set("mShowInternalFaces", Value(false));
        // Only the outer surface of the sphere's six faces is on.
        dict.set("gMapOnArray", onFlags({true, false, false, false, false, false}));
        break;
    case kCastKindCylinder:
        // A count of 0 or less takes the objects' default count.
        dict.set("mSlices", Value(-1));
        dict.set("gMapOnArray", onFlags({true, true, true, true, false, true}));
        break;
    case kCastKindCone:
        // The two cut faces are off: a new cone sweeps the full circle.
        dict.set("gMapOnArray", onFlags({true, true, false, false, true, false}));
        break;
    case kCastKindStar:
        dict.set("mSlices", Value(5));
        break;
    case kCastKindLight:
        // This key belongs to the cast dictionary and is separate from the item's own "kind",
        // which ItemDictOfKind sets to the cast kind.
        dict.set("kind", Value(1));
        break;
    case kCastKindPath:
        dict.set("mShowInternalFaces", Value(true));
        dict.set("mSlices", Value(32));
        break;
    case kCastKindOBJModel:
    case kCastKindPathExtrusion:
        dict.set("mShowInternalFaces", Value(false));
        break;
    case kCastKindPathRevolution:
        dict.set("mShowInternalFaces", Value(true));
        break;
    case kCastKind3DSModel:
        // The OBJ model starts with this flag off, so the two model kinds cannot share a case.
        dict.set("mShowInternalFaces", Value(true));
        break;
    default:
        break;
    }
    return dict;
}

// The kind is not checked here: an unknown one still gets its start and duration, beside two empty
// dictionaries. ItemDictOfKind tests the kind before it calls this.
Dict NewObjectDefaults::SpriteDictOfKind(int kind, int start, int duration)
{
    Dict dict;
    dict.set("start", Value(start));
    dict.set("duration", Value(duration));
    dict.set("gTimeDict", TimeDictOfKind(kind));
    dict.set("castDict", CastDictOfKind(kind));
    return dict;
}

Dict NewObjectDefaults::ItemDictOfKind(int kind, int start, int duration)
{
    Dict dict;
    // Returns before a key is set, so a caller can recognise an unknown kind by the empty
    // dictionary.
    if (!HasDefaultsForKind(kind))
        return dict;
    dict.set("onOff", Value(true));
    dict.set("checkBoxEnabled", Value(true));
    dict.set("locked", Value(false));
    dict.set("kind", Value(kind));
    dict.set("name", ItemNameOfKind(kind));
    // For the other kinds the key is absent, not empty.
    if (kind == kCastKindGroup)
        dict.set("subItems", Value(ValueArray{}));
    dict.set("spriteDict", SpriteDictOfKind(kind, start, duration));
    return dict;
}
