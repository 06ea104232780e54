#pragma once

// MenuItemTag: the integer tags by which menu items and toolbar controls reach their commands and are
// validated. The new-object tags 4001-4032 are those of NewObjectCommands::Tag.
namespace MenuItemTag {

enum : int
{
    kAbout = 1001,
    kCheckForUpdates = 1002,
    kPreferences = 1003,
    kSupportPage = 1004,

    kNewDocument = 2001,
    kOpenDocument = 2002,
    kCloseDocument = 2003,
    kQuit = 2004,
    kSaveDocument = 2005,
    kSaveDocumentAs = 2006,
    kExportMovie = 2007,
    kExportImageSequence = 2008,
    kPurgeAnimationFolder = 2009,
    kDocumentInfo = 2010,
    kSaveSpriteFile = 2011,
    kImportFile = 2012,

    kUndo = 3001,
    kRedo = 3002,
    kCut = 3003,
    kCopy = 3004,
    kPaste = 3005,
    kDelete = 3006,
    kSelectAll = 3007,

    kFirstNewObject = 4001,
    kNew2DText = 4001,
    kNew3DPalette = 4003,
    kNewNothing1 = 4009,
    kNewNothing2 = 4010,
    kImportSpriteFile = 4012,
    kNew3DTextMorphing = 4019,
    kFirstScriptTemplate = 4020,
    kLastScriptTemplate = 4024,
    kLastNewObject = 4032,

    kPlayStop = 7001,
    kPlayFromStart = 7002,
    kPlayInLoop = 7003,
    kGoToBeginning = 7004,
    kGoToEnd = 7005,
    kGoToFrame = 7006,
    kNextKeyFrame = 7007,
    kPreviousKeyFrame = 7008,
    kInsertFrames = 7009,
    kDeleteFrames = 7010,
    kAllowInteractivity = 7011,
    kUseRemoteControl = 7012,
    kTimelineZoomIn = 7020,
    kTimelineZoomOut = 7021,
    kTimelineZoomOneToOne = 7022,
    kFirstKeyFrameItem = 7100,
    kLastKeyFrameItem = 7105,

    kShowTimeline = 8001,
    kStaticLightsWindow = 8002,
    kStageWindow = 8003,
    kCurveWindow = 8004,
    kInspectorWindow = 8005,
    kFullScreen = 8008,
    kInspectorDrawer = 8010,
    kStageWindowOnly = 8011,
    kOpenGLReport = 8012,
    kBackgroundOptions = 8013,

    kFirstViewCamera = 9001,
    kLastViewCamera = 9009,
    kResetView = 9100,
    kPolygonMode = 9200,
    kOneOrFourViews = 9300,
    kCameraIcon = 9400,
    kGrid = 9500,

    kFirstSpriteItem = 10000,
    kLastSpriteItem = 10008,
    kSpriteItem15 = 10015,
    kSpriteItem16 = 10016,
};

} // namespace MenuItemTag
