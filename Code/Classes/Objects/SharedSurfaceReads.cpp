#include "Objects/SharedSurfaceReads.h"

#include "Objects/ObjectVersionScope.h"

#include <algorithm>

namespace {
// Per thread: a scope put around reading on one thread answers nothing to another.
thread_local SharedSurfaceReads* gSharedSurfaceReads = nullptr;
} // namespace

SharedSurfaceReads::SharedSurfaceReads()
{
    if (gSharedSurfaceReads)
        return;
    gSharedSurfaceReads = this;
    mInForce = true;
}

SharedSurfaceReads::~SharedSurfaceReads()
{
    if (mInForce)
        gSharedSurfaceReads = nullptr;
}

// The dictionary is compared by address: the read it remembers holds it, so no other one stands there.
const SharedSurfaceReads::Answer* SharedSurfaceReads::find(const Dict& surface, const FaceRecord& start)
{
    SharedSurfaceReads* scope = gSharedSurfaceReads;
    if (!scope)
        return nullptr;
    for (Answer& answer : scope->mAnswers) {
        if (answer.version == gCurrentObjectVersion && answer.read.repeats(surface, start)) {
            answer.lastUse = ++scope->mUses;
            return &answer;
        }
    }
    return nullptr;
}

void SharedSurfaceReads::remember(const Value& surface, const LastSurfaceRead& read, const FaceRecord& result)
{
    SharedSurfaceReads* scope = gSharedSurfaceReads;
    if (!scope || !surface.isDict() || !read.takeable())
        return;
    Answer answer{surface, gCurrentObjectVersion, read, result, ++scope->mUses};
    if (scope->mAnswers.size() < kRemembered) {
        scope->mAnswers.push_back(std::move(answer));
        return;
    }
    *std::min_element(scope->mAnswers.begin(), scope->mAnswers.end(), [](const Answer& a, const Answer& b) {
        return a.lastUse < b.lastUse;
    }) = std::move(answer);
}
