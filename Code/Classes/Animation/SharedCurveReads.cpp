/*
 * Converts a curve once per shared container and answers later reads from a table keyed by that
 * container's address. The outermost scope on a thread registers itself in a thread-local pointer;
 * read looks there and converts directly when it finds none.
 */
#include "Animation/SharedCurveReads.h"

#include <algorithm>

namespace {
// Per thread: a scope put around reading on one thread answers nothing to another.
thread_local SharedCurveReads* gSharedCurveReads = nullptr;
} // namespace

SharedCurveReads::SharedCurveReads()
{
    // Leaves mInForce false, so the inner scope's destructor does not unregister the outer one.
    if (gSharedCurveReads)
        return;
    gSharedCurveReads = this;
    mInForce = true;
}

SharedCurveReads::~SharedCurveReads()
{
    if (mInForce)
        gSharedCurveReads = nullptr;
}

std::optional<AxisEntry> SharedCurveReads::read(const Value& value, bool inSharedContainer, QString* error)
{
    SharedCurveReads* scope = gSharedCurveReads;
    if (!scope || !value.isDict() || !(inSharedContainer || value.sharesContainer()))
        return AxisEntry::fromValue(value, error);
    auto found = scope->mAnswers.find(&value.dict());
    if (found == scope->mAnswers.end()) {
        if (scope->mAnswers.size() >= scope->mNextForgetting)
            scope->forgetUnheldCurves();
        if (scope->mAnswers.size() >= kMaxRemembered)
            return AxisEntry::fromValue(value, error);
        Answer answer{value, std::nullopt, QString()};
        answer.entry = AxisEntry::fromValue(value, &answer.error);
        found = scope->mAnswers.emplace(&value.dict(), std::move(answer)).first;
    }
    if (!found->second.entry && error)
        *error = found->second.error;
    return found->second.entry;
}

void SharedCurveReads::forgetUnheldCurves()
{
    // An unshared container has only the scope's own copy left. With 100 kept the next sweep comes
    // at 200, with 10 at 64.
    std::erase_if(mAnswers, [](const auto& answer) { return !answer.second.held.sharesContainer(); });
    mNextForgetting = std::max(kFirstForgetting, 2 * mAnswers.size());
}
