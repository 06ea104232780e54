#pragma once

class DocumentBackground;
class DocumentSpriteTree;
class DocumentStage;
class DocumentStaticLights;
class DocumentTimeline;
class DocumentViewCameras;
class DocumentViewLayout;
class SceneMediaUsage;

// The owners of the parts of a document, none owned through this record and none null.
struct DocumentParts
{
    DocumentSpriteTree* spriteTree = nullptr;
    DocumentBackground* background = nullptr;
    DocumentStaticLights* staticLights = nullptr;
    DocumentViewCameras* viewCameras = nullptr;
    DocumentViewLayout* viewLayout = nullptr;
    DocumentTimeline* timeline = nullptr;
    DocumentStage* stage = nullptr;
    SceneMediaUsage* mediaUsage = nullptr;
};
