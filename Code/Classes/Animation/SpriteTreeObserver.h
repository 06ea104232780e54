#pragma once

class ZTTreeNode;

// Told before and after every structural change of the document's sprite tree (the tree under gRootNode),
// so that a view holding nodes never holds one past its removal. Changes to trees being built, or to
// subtrees out of the document, are not told. The outline installs its item model; until then (and in
// tests) nothing listens.
class SpriteTreeObserver
{
public:
    virtual ~SpriteTreeObserver() = default;

    static SpriteTreeObserver& current();
    // Installs an observer that outlives its use; nullptr goes back to none.
    static void install(SpriteTreeObserver* observer);

    // Children first .. last of the parent are about to exist / exist now.
    virtual void childrenWillBeInserted(const ZTTreeNode& /*parent*/, int /*first*/, int /*last*/) {}
    virtual void childrenInserted(const ZTTreeNode& /*parent*/) {}
    // The child at the index (and its subtree) is about to leave / has left the parent.
    virtual void childWillBeRemoved(const ZTTreeNode& /*parent*/, int /*index*/) {}
    virtual void childRemoved(const ZTTreeNode& /*parent*/) {}
    // The whole tree is about to be replaced or released / has been.
    virtual void treeWillBeReplaced() {}
    virtual void treeReplaced() {}
};
