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
    kSelectAllBrothers = 3008,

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

    kEditSprite = 5001,
    kDuplicateSpriteMultiple = 5002,
    kCopyFrameValues = 5003,
    kShowSelectedSpriteOnly = 5005,
    kPasteFrameValues = 5006,
    kSurfacesToSprite = 5007,
    kInvertAnimation = 5008,
    kInvertAnimationWithinSprite = 5009,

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
    // Sets a key frame at the current frame; with Option deletes it, with Option and Command deletes every
    // key frame of the sprite.
    kKeyFrameAtCurrentFrame = 7098,
    kFirstKeyFrameItem = 7100,
    kLastKeyFrameItem = 7111,
    // The same key-frame items taking the value of the previous key, and of the next key.
    kFirstPreviousKeyItem = 7200,
    kLastPreviousKeyItem = 7211,
    kFirstNextKeyItem = 7300,
    kLastNextKeyItem = 7311,
    // The key-frame items of one animated parameter each: the first tag plus the parameter's index, taking
    // the current value, the previous key's and the next key's.
    kFirstKeyFrameParameterItem = 7400,
    kFirstPreviousKeyParameterItem = 7500,
    kFirstNextKeyParameterItem = 7600,
    kKeyFrameParameterItems = 76,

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

    kGroupSprites = 10000,
    kUngroupSprites = 10001,
    kDuplicateSprite = 10002,
    kLockSprite = 10003,
    kUnlockSprite = 10004,
    kGoToSpriteStart = 10005,
    kGoToSpriteEnd = 10006,
    kLinkPosition = 10007,
    kUnlinkPosition = 10008,
    kCopySpriteValues = 10015,
    kPasteSpriteValues = 10016,
    kFirstSpriteItem = 10000,
    kLastSpriteItem = 10008,
    kSpriteItem15 = 10015,
    kSpriteItem16 = 10016,
};

} // namespace MenuItemTag
