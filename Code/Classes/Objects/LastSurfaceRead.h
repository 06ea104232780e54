#pragma once

#include "Objects/FaceRecord.h"
#include "Platform/PropertyList/Value.h"

// The face an object read last from a SurfaceDict, with the face as it started. The faces after it that
// read the same dictionary from the same start end as it did, so they take its result instead of reading
// it again: an object's faces mostly read one dictionary, held once by the reader, so the same one is the
// same object. Kept for one object's faces, while the dictionaries are held, or by SharedSurfaceReads with
// the dictionary it read.
class LastSurfaceRead
{
public:
    // Before `face` reads `surface`.
    LastSurfaceRead(const Dict& surface, int face, const FaceRecord& start);
    // Once the face is read: `result` is the face.
    void finish(const FaceRecord& result);

    // Whether a face that now is `start` would read `surface` as the last face did, and its result may be
    // taken: the media it shows are plain images that its paths give, and no high-resolution movie is named.
    bool repeats(const Dict& surface, const FaceRecord& start) const;
    // Whether its result may be taken at all: repeats() answers false for every face when not.
    bool takeable() const { return mTakeable; }
    int face() const { return mFace; }

private:
    bool showsMediaOfItsPaths(const FaceRecord& result) const;

    const Dict* mSurface;
    int mFace;
    FaceRecord mStart;
    bool mTakeable = false;
};
