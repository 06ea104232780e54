#pragma once

// The one vocabulary of integer ids for edited values: the inspector's controls carry them as tags, sprites
// and scene objects read and write values by them (GetTimeParameter, SetTimeParameterTo), and the undo model
// chooses its snapshots by them. Parameter indexes and every other tag share one number space; a class that
// gets a tag it does not know passes it on (a sprite to its object, an object to its superclass).
namespace InspectorTag {

// ---- 0-75: the animatable parameters, by their index in the AnimatableParameterTable ----
constexpr int kParameterCount = 76;
constexpr int kPosX = 0;
constexpr int kPosY = 1;
constexpr int kPosZ = 2;
constexpr int kRotX = 3;
constexpr int kRotZ = 5;
constexpr int kSizeX = 6;
constexpr int kSizeY = 7;
constexpr int kSizeZ = 8;
constexpr int kRotationCentreX = 9;
constexpr int kRotationCentreZ = 11;
constexpr int kAnchorX = 12;
constexpr int kAnchorZ = 14;
constexpr int kFade = 15;
constexpr int kVolume = 16;
constexpr int kCameraEyeX = 17;
constexpr int kCameraTargetZ = 22;
constexpr int kCameraLens = 23;
constexpr int kCameraFade = 24;
constexpr int kLightSourceX = 25;
constexpr int kLightTargetX = 28;
constexpr int kLightSpotAngle = 31;
constexpr int kLightFocus = 32;
constexpr int kLightAmbientRed = 34;
constexpr int kLightDiffuseRed = 38;
constexpr int kLightSpecularRed = 42;
constexpr int kLastLightParameter = 45;
constexpr int kPathStripStart = 70;
constexpr int kPathFirst = 69;
constexpr int kPathLast = 74;
constexpr int kCameraRoll = 68;
constexpr int kLinkOffset = 75;

// ---- 200-209: scripts ----
constexpr int kScriptWhole = 200;
constexpr int kScriptHotKeys = 201;
constexpr int kScriptWholeLast = 202;
constexpr int kScriptLink = 203;
constexpr int kScriptAppendHotKey = 204;
constexpr int kScriptExitOnClick = 206;
constexpr int kScriptExitHotKeys = 207;
constexpr int kScriptExitAfterSeconds = 208;
constexpr int kScriptExitAfterRepetitions = 209;

// ---- 1001-1004: the stage ----
constexpr int kStageWidth = 1001;
constexpr int kStageHeight = 1002;
constexpr int kAnimationDuration = 1003;
constexpr int kBackgroundAngle = 1004;

// ---- 1101-1103: sprite timing, in frames ----
constexpr int kStart = 1101;
constexpr int kEnd = 1102;
constexpr int kDuration = 1103;

// ---- 1120-1122: the position link ----
constexpr int kLinkedPosSprite = 1120;
constexpr int kLookAhead = 1121;
constexpr int kLinkLoopMode = 1122;

// ---- 1211-1216, 2023: surfaces ----
constexpr int kReflection = 1211;
constexpr int kSpecular = 1212;
constexpr int kShininess = 1213;
constexpr int kAmbient = 1214;
constexpr int kDiffuse = 1215;
constexpr int kEmission = 1216;
constexpr int kFaceProjection = 2023;

// ---- 1301-1308: object options ----
constexpr int kSlices = 1301;
constexpr int kRadius = 1302;
constexpr int kDepth = 1303;
constexpr int kSmoothSurface = 1304;
constexpr int kShowInternalFaces = 1305;
constexpr int kReceiveLights = 1306;
constexpr int kWireFrame = 1307;
constexpr int kInvertNormals = 1308;

// ---- 1400-1402, 1426: text scrolling; 1403-1405: counters ----
constexpr int kScrollDirection = 1400;
constexpr int kScrollSpeed = 1401;
constexpr int kScrollOffset = 1402;
constexpr int kScrollExtent = 1426;
constexpr int kCounterSource = 1403;
constexpr int kCounterScale = 1404;
constexpr int kCounterOffset = 1405;

// ---- 1600-1614: the static lights panel ----
constexpr int kStaticLightPositionX = 1600;
constexpr int kStaticLightTargetX = 1603;
constexpr int kStaticLightSpotAngle = 1606;
constexpr int kStaticLightFocus = 1607;
constexpr int kStaticLightDecayConstant = 1608;
constexpr int kStaticLightAmbient = 1609;
constexpr int kStaticLightDiffuse = 1610;
constexpr int kStaticLightSpecular = 1611;
constexpr int kStaticLightDecayLinear = 1613;
constexpr int kStaticLightDecayQuadratic = 1614;

// ---- 2000-2024: one texture slot of a face (2003-2022 also the stage background's texture) ----
constexpr int kTexProjection = 2000;
constexpr int kTexBlendMode = 2001;
constexpr int kTexOpacity = 2002;
constexpr int kTexFillMode = 2003;
constexpr int kTexMapX = 2004;
constexpr int kTexMapY = 2005;
constexpr int kTexMapWidth = 2006;
constexpr int kTexMapHeight = 2007;
constexpr int kTexKind = 2008;
constexpr int kTexOn = 2009;
constexpr int kMovieStart = 2010;
constexpr int kMovieLoop = 2011;
constexpr int kMovieRestart = 2012;
constexpr int kTexAngle = 2015;
constexpr int kTexSourceChannels = 2024;

// ---- 5001-5003: lights; 6001: all faces ----
constexpr int kLightKind = 5001;
constexpr int kLightSourceLink = 5002;
constexpr int kLightTargetLink = 5003;
constexpr int kAllFaces = 6001;

// ---- 7001-7012: cameras ----
constexpr int kCameraDistance = 7001;
constexpr int kCameraOriginX = 7002;
constexpr int kCameraOriginY = 7003;
constexpr int kCameraWidth = 7004;
constexpr int kCameraHeight = 7005;
constexpr int kCameraBorder = 7006;
constexpr int kCameraBorderColor = 7007;
constexpr int kCameraOrtho = 7008;
constexpr int kCameraDepth = 7009;
constexpr int kCameraClearDepthBuffer = 7010;
constexpr int kCameraEyeLink = 7011;
constexpr int kCameraTargetLink = 7012;

// ---- 7103-7111: key-frame buttons of a group of three axes ----
constexpr int kGroupPosition = 7103;
constexpr int kGroupRotation = 7104;
constexpr int kGroupSize = 7105;
constexpr int kGroupRotationCentre = 7106;
constexpr int kGroupAnchor = 7107;
constexpr int kGroupCameraEye = 7108;
constexpr int kGroupCameraTarget = 7109;
constexpr int kGroupLightSource = 7110;
constexpr int kGroupLightTarget = 7111;

// ---- 8000-8011: the selected node of a path ----
constexpr int kPathNodeFirst = 8000;
constexpr int kPathNodeInX = 8003;
constexpr int kPathNodeOutX = 8006;
constexpr int kPathNodeInLength = 8009;
constexpr int kPathNodeOutLength = 8010;
constexpr int kPathNodeLast = 8011;

// ---- 120001: the text editor's stroke width ----
constexpr int kTextStrokeWidth = 120001;

constexpr bool isParameter(int tag)
{
    return tag >= 0 && tag < kParameterCount;
}
constexpr bool isTiming(int tag)
{
    return tag >= kStart && tag <= kDuration;
}
constexpr bool isSize(int tag)
{
    return tag >= kSizeX && tag <= kSizeZ;
}
constexpr bool isCameraViewportSize(int tag)
{
    return tag == kCameraWidth || tag == kCameraHeight;
}
constexpr bool isPathNode(int tag)
{
    return tag >= kPathNodeFirst && tag <= kPathNodeLast;
}
constexpr bool isPathParameter(int tag)
{
    return tag >= kPathFirst && tag <= kPathLast;
}
constexpr bool isSurfaceSlider(int tag)
{
    return tag >= kReflection && tag <= kShininess;
}
constexpr bool isCameraParameter(int tag)
{
    return (tag >= kCameraEyeX && tag <= kCameraFade) || tag == kCameraRoll;
}

// The first axis of each of the nine axis groups with a key-frame button of their own, in the order of
// their group tags 7103-7111; a group is that axis and the two after it.
constexpr int kAxisGroupFirstAxes[] = {kPosX,        kRotX,       kSizeX,          kRotationCentreX,
                                       kAnchorX,     kCameraEyeX, kCameraEyeX + 3, kLightSourceX,
                                       kLightTargetX};
constexpr int kAxisGroupCount = 9;

// The first axis of the group holding `axis`, or -1 when it is in none of the nine groups.
constexpr int axisGroupFirstAxis(int axis)
{
    for (int first : kAxisGroupFirstAxes) {
        if (axis >= first && axis < first + 3)
            return first;
    }
    return -1;
}

} // namespace InspectorTag
