#pragma once

// A frame range of an export dialog, made valid for the document: a negative first frame becomes 0, a last
// frame below 0 or past the end becomes the end, and a first frame past the last or past the end gives the
// whole animation.
struct ExportRange
{
    static ExportRange madeValid(int first, int last, int endTime);
    // The largest frame a range field of the dialogs takes: well past the end, so that a range typed past it
    // is told and not cut short, and never past what a field can hold however long the animation.
    static int FieldMaximum(int endTime);

    int first;
    int last;
};
