#pragma once

#include "Animation/AxisEntry.h"
#include "Platform/PropertyList/Value.h"

#include <QString>

#include <optional>
#include <unordered_map>

// While one lives, a curve that several stored sprites hold in one shared container is read once and
// copied to the others. Sprites copied from one another keep the same curves, the writer stores such a
// curve once and the readers make equal curves share one container: reading a curve checks and converts
// every element, while copying the one read is a single allocation. Only shared containers are
// remembered (the curve's own or the one holding it), and each is held while it is remembered, so that its
// address can name no other container meanwhile; those that no sprite still to be read can hold are
// forgotten as more are remembered, so that the memory of read sprites goes to the ones built after them. A
// scope answers on its own thread only, and one opened inside another adds nothing: the outer one keeps
// answering.
class SharedCurveReads
{
public:
    SharedCurveReads();
    ~SharedCurveReads();

    SharedCurveReads(const SharedCurveReads&) = delete;
    SharedCurveReads& operator=(const SharedCurveReads&) = delete;

    // What AxisEntry::fromValue answers, the reason of a refusal included. `inSharedContainer` tells that
    // the dictionary holding the value is itself shared, as the time dictionaries of copied sprites are.
    static std::optional<AxisEntry> read(const Value& value, bool inSharedContainer, QString* error);

    // The most containers one scope holds: past it, curves are read as if no scope were in force.
    static constexpr size_t kMaxRemembered = 4096;
    // Containers held by the scope alone are forgotten whenever the remembered ones reach this count, or
    // twice the count left by the last time.
    static constexpr size_t kFirstForgetting = 64;

private:
    struct Answer
    {
        Value held;
        std::optional<AxisEntry> entry;
        QString error;
    };

    void forgetUnheldCurves();

    bool mInForce = false;
    size_t mNextForgetting = kFirstForgetting;
    std::unordered_map<const Dict*, Answer> mAnswers;
};
