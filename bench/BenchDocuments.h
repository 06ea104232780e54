#pragma once

#include "Platform/PropertyList/Value.h"

#include <QString>

// The animation documents that the benchmarks open, save and play, written on demand so that no document
// file is kept in the repository. Each is an animation folder "<parent>/<name>" holding "<name>.ovx" and
// the media it names.
class BenchDocuments
{
public:
    // The playback reference: 50 animated primitives, five of each of the ten solid kinds, one showing a
    // 512x512 image and one a movie; 3 animated lights and the 2 built-in static lights; a stage of
    // 1280 x 720. The grid is a preference and is on by default. The document file, or empty when it could
    // not be written (the movie needs the ffmpeg program).
    static QString writeReferenceDocument(const QString& parent);
    // The export reference: 50 primitives (cubes and spheres in turn) on a grid, each turning about two axes
    // over `endTime` frames with a 256x256 checker on every face, and 2 lights; a stage of 1280 x 720.
    static QString writeExportDocument(const QString& parent, int endTime);
    // 1,000 cubes, each with six animated curves of nine keys and one of 20 small images.
    static QString writeAnimatedSpritesDocument(const QString& parent, int count = 1000);

    // The sprite tree of writeAnimatedSpritesDocument, for benchmarks that hold it as data.
    static Dict animatedSpritesDict(int count);

private:
    static QString writeDocument(const QString& folder, Dict fileMainDict, const Dict& spritesDict);
};
