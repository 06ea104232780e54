#pragma once

class ObjectSprite;
class ZTGLObject;

// Where a counter takes its number each frame. Negative sources are times: -4 the animation's time in
// seconds, -3 in frames, -2 the local time of the counter (or of the linked sprite) in seconds, -1 in frames.
// Sources 0 to 75 are parameters: the counter's own, or the linked sprite's at its local frame; with a link,
// 0-2, 17-19 and 20-22 are the x, y and z of the linked object's place in the world.
class CounterValueSource
{
public:
    enum Source
    {
        kAnimationSeconds = -4,
        kAnimationFrames = -3,
        kLocalSeconds = -2,
        kLocalFrames = -1,
    };

    struct Frame
    {
        int globalFrame = 0;
        // The counter's own local frame.
        int localFrame = 0;
        // Greater than 1 while an export stretches the timeline; the time sources keep real time.
        double resampleFactor = 1.0;
        double ticksPerSecond = 60.0;
    };

    // The value of `source` for `counter`, following `linked` when it is set. Outside the linked sprite's
    // span every source but the animation's time gives 0, and so does a source the counter does not know.
    static double valueOf(int source, const ZTGLObject& counter, ObjectSprite* linked, const Frame& frame);

private:
    static double linkedParameter(int source, ObjectSprite& linked, const Frame& frame, int localFrame);
};
