/*
 * Resolves a counter's source number to a value by ruling out cases in turn: animation time,
 * unknown sources, the counter's own values, then those of the linked sprite.
 */
#include "TextKinds/CounterValueSource.h"

#include "Objects/ObjectSprite.h"
#include "Objects/TruncatedNumbers.h"
#include "Objects/ZTGLObject.h"

#include <algorithm>

namespace {

// The axis of a world-position source, or -1.
int positionAxisOf(int source)
{
    if (source >= 0 && source <= 2)
        return source;
    // Two further x, y, z triples: 19 gives (19 - 17) % 3 = 2, z, and 20 gives 0, x again.
    if (source >= 17 && source <= 22)
        return (source - 17) % 3;
    return -1;
}

} // namespace

double CounterValueSource::valueOf(int source, const ZTGLObject& counter, ObjectSprite* linked,
                                   const Frame& frame)
{
    // Dividing by the factor undoes the stretch: frame 240 at factor 2 and 60 ticks per second is
    // 2 seconds. A factor of zero or less counts as 1.
    const double factor = frame.resampleFactor > 0 ? frame.resampleFactor : 1.0;
    switch (source) {
    case kAnimationSeconds:
        return frame.globalFrame / factor / frame.ticksPerSecond;
    case kAnimationFrames:
        return frame.globalFrame / factor;
    default:
        break;
    }
    if (source < kAnimationSeconds || source >= ZTGLObject::kParameterCount)
        return 0.0;
    if (!linked) {
        if (source == kLocalSeconds)
            return frame.localFrame / factor / frame.ticksPerSecond;
        if (source == kLocalFrames)
            return frame.localFrame / factor;
        return counter.GetTimeParameter(source);
    }
    // Subtracted in 64 bits so that distant frames cannot overflow.
    const long long span = static_cast<long long>(frame.globalFrame) - truncatedInt(linked->start());
    // Both ends belong to the span: with start 100 and duration 50, frame 150 still counts and 151
    // gives 0.
    if (span < 0 || span > truncatedInt(linked->duration()))
        return 0.0;
    const int local = static_cast<int>(span);
    if (source == kLocalSeconds)
        return local / factor / frame.ticksPerSecond;
    if (source == kLocalFrames)
        return local / factor;
    return linkedParameter(source, *linked, frame, local);
}

double CounterValueSource::linkedParameter(int source, ObjectSprite& linked, const Frame& frame,
                                           int localFrame)
{
    if (const int axis = positionAxisOf(source); axis >= 0) {
        ZTGLObject* object = linked.castObject();
        float point[3] = {};
        if (!object || !object->GetLinkedPointAtGlobalTimeOffsetLoopMode(point, frame.globalFrame, 0,
                                                                         ZTGLObject::kLinkLoopNone))
            return 0.0;
        return point[axis];
    }
    // valueOf has already handled the negative sources and the upper bound, so the cast to an
    // index is sound.
    return linked.mParametersCode()[static_cast<size_t>(source)].valueAtFrame(localFrame);
}
