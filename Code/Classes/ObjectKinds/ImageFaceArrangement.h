#pragma once

#include <QStringList>

// Puts dropped pictures on the faces of a new rectangle (front 0, back 1) or cube (front 0, back 1, left 2,
// right 3, top 4, bottom 5, bevel 6) by the words in their file names. A short list is padded with its
// last file; a name containing "front", "left", "back", "right", "top" or "bottom" (in any case; the first
// file found for each word) goes to that face, and a named face whose opposite is not named fills the
// opposite too. The rectangle knows only "front" and "back".
class ImageFaceArrangement
{
public:
    static constexpr int kRectangleFaces = 2;
    static constexpr int kCubeFaces = 7;

    static void ArrangeImagesOnRectangle(QStringList& paths);
    static void ArrangeImagesOnCube(QStringList& paths);

private:
    static void arrange(QStringList& paths, int faces);
};
