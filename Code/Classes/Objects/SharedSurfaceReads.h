#pragma once

#include "Objects/FaceRecord.h"
#include "Objects/LastSurfaceRead.h"
#include "Platform/PropertyList/Value.h"

#include <cstdint>
#include <vector>

// While one lives, a face that reads a SurfaceDict another object's face read from the same start takes
// that face's result instead of reading it again. A document's objects mostly repeat a few faces, and the
// reader holds equal dictionaries once, so the same dictionary is the same object across the document.
// Each remembered dictionary is held while it is remembered, so that its address names no other one
// meanwhile; the remembered faces hold no use of the media they show, which a face taking them takes again
// by their paths. Only the reads a face may take (LastSurfaceRead::repeats) are remembered, at most
// kRemembered of them, the longest unused forgotten first. A scope answers on its own thread only, and one
// opened inside another adds nothing: the outer one keeps answering.
class SharedSurfaceReads
{
public:
    SharedSurfaceReads();
    ~SharedSurfaceReads();

    SharedSurfaceReads(const SharedSurfaceReads&) = delete;
    SharedSurfaceReads& operator=(const SharedSurfaceReads&) = delete;

    struct Answer
    {
        Value held;
        int version;
        LastSurfaceRead read;
        FaceRecord result;
        uint64_t lastUse;
    };

    // The read of `surface` at the current object version by a face that started as `start` does; null
    // without a scope in force or such a read.
    static const Answer* find(const Dict& surface, const FaceRecord& start);
    // Remembers `read` of the dictionary `surface` holds, which ended as `result`, when it may be taken.
    static void remember(const Value& surface, const LastSurfaceRead& read, const FaceRecord& result);

    static constexpr size_t kRemembered = 64;

private:
    bool mInForce = false;
    uint64_t mUses = 0;
    std::vector<Answer> mAnswers;
};
