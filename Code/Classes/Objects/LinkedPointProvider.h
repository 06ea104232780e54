#pragma once

// What an object answers to the cameras and lights that follow it: its point at a global frame, with the
// follower's time offset and loop mode. The base scene object's per-frame placement provides it; an object
// that does not answer adds nothing to its followers.
class LinkedPointProvider
{
public:
    virtual ~LinkedPointProvider() = default;
    virtual bool GetLinkedPointAtGlobalTimeOffsetLoopMode(float* point, int globalFrame, int offset,
                                                          int loopMode) = 0;
};
