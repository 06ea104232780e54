#pragma once

// A frame range of an export dialog, made valid for the document: a negative first frame becomes 0, a last
// frame below 0 or past the end becomes the end, and a first frame past the last or past the end gives the
// whole animation.
struct ExportRange
{
    static ExportRange madeValid(int first, int last, int endTime);

    int first;
    int last;
};
