#pragma once

#include "Objects/HierarchicalIndex.h"
#include "Platform/PropertyList/Value.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class ObjectSprite;

// The two sprite links by which a camera (eye, target) or a light (source, target) aims: the sprites they
// follow, the indexes read from a document until its tree is loaded, their dictionary keys and the point
// a followed sprite adds to an end. The owner marks each followed sprite as owned by its own sprite, so
// that the followed sprite drops the link before it goes away. An end whose sprite's place depends on the
// owner would close a loop: a new link of that kind is refused, and one read from a document or an undo
// record is kept but held (it adds no point) for as long as the loop lasts.
class AimedLinkPair
{
public:
    // The eye of a camera and the source of a light share the document key of the eye.
    enum End
    {
        kAimEnd = 0,
        kTargetEnd = 1
    };
    // Called after an end changed; receives the end and the sprite it follows now (or null).
    using LinkChanged = std::function<void(End end, ObjectSprite* sprite)>;
    // Whether following the sprite would close a loop through the owner.
    using ClosesLoop = std::function<bool(ObjectSprite* sprite)>;

    AimedLinkPair(std::function<ObjectSprite*()> ownerSprite, LinkChanged linkChanged, ClosesLoop closesLoop);
    ~AimedLinkPair();
    AimedLinkPair(const AimedLinkPair&) = delete;
    AimedLinkPair& operator=(const AimedLinkPair&) = delete;

    ObjectSprite* sprite(End end) const { return mLinks[end]; }
    QString spriteName(End end) const;
    void link(End end, ObjectSprite* sprite);
    // A link asked for by the user: refused (false, logged) when it would close a loop.
    bool linkUnlessLoop(End end, ObjectSprite* sprite);
    bool held(End end) const;

    // The stored indexes of a cast dictionary, linked later by relinkStored.
    void readStoredIndexes(const Dict& dict);
    // Resolves the stored index of each end that is not linked. A live link stays: the tree relinks its
    // objects again after edits that leave them in place (an undo of another key, a paste), when a stored
    // index read long ago may name another sprite or a link the user has since replaced.
    void relinkStored();
    // The ends as document keys; ends without a link write nothing.
    void writeCastKeys(Dict& dict) const;
    // The listed ends for undo; an end without a link is written as null.
    void writeUndoKeys(Dict& dict, const QStringList& listed) const;
    void restoreUndoKeys(const Dict& undoDict);
    // Drops the ends that follow `sprite`, and both when `sprite` is the owner's.
    void unlinkSprite(ObjectSprite* sprite);
    void unlinkAll();
    // Adds the point of the sprite an end follows at a global frame; false when it adds none. `held` is the
    // end's held() asked once by the caller: it walks the links, and a path asks at every frame of its span.
    bool addLinkedPoint(End end, int globalFrame, int offset, float* point, bool held) const;

private:
    static const std::array<QString, 2>& keys();
    Value indexValue(End end) const;

    std::function<ObjectSprite*()> mOwnerSprite;
    LinkChanged mLinkChanged;
    ClosesLoop mClosesLoop;
    std::array<ObjectSprite*, 2> mLinks{};
    std::array<std::optional<HierarchicalIndex>, 2> mStoredIndexes;
};
