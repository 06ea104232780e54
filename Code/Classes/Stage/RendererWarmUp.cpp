#include "Stage/RendererWarmUp.h"

#include "Animation/ZTTreeNode.h"
#include "Objects/AnimationGlobals.h"
#include "Stage/ZTGLView.h"

#include <memory>
#include <utility>

void RendererWarmUp::drawUnseen(ZTGLView& view, const Dict& sceneTree)
{
    std::unique_ptr<ZTTreeNode> scene = ZTTreeNode::TreeFromDictionary(sceneTree);
    if (!scene)
        return;
    ZTTreeNode* const documentRoot = std::exchange(gRootNode, scene.get());
    const int documentFrame = std::exchange(gPlayBackTime, 0);
    view.drawUnseen();
    gPlayBackTime = documentFrame;
    gRootNode = documentRoot;
    // The view would otherwise take its multisampled buffer for the document's frame and show it as it is.
    view.update();
}
