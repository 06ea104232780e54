/*
 * Reorders a list of picture paths so that each index holds the picture for that face. The list is
 * first padded to the face count, then words in the file names claim faces, and finally opposite
 * faces are filled in. Faces that no word or opposite claims keep the file at their own position.
 */
#include "ObjectKinds/ImageFaceArrangement.h"

#include <QFileInfo>

#include <array>
#include <utility>

namespace {

struct FaceWord
{
    const char* word;
    int face;
};

// The order in which the words are looked for.
constexpr std::array<FaceWord, 6> kFaceWords = {
    {{"front", 0}, {"left", 2}, {"back", 1}, {"right", 3}, {"top", 4}, {"bottom", 5}}};
constexpr std::array<std::pair<int, int>, 3> kOppositeFaces = {{{0, 1}, {2, 3}, {4, 5}}};

} // namespace

void ImageFaceArrangement::ArrangeImagesOnRectangle(QStringList& paths)
{
    arrange(paths, kRectangleFaces);
}

void ImageFaceArrangement::ArrangeImagesOnCube(QStringList& paths)
{
    arrange(paths, kCubeFaces);
}

void ImageFaceArrangement::arrange(QStringList& paths, int faces)
{
    if (paths.isEmpty())
        return;
    QStringList padded = paths;
    while (padded.size() < faces)
        padded.append(paths.last());
    QStringList names;
    // Only the file name without its folder and last suffix counts, so a folder called "top" has
    // no effect.
    for (int i = 0; i < faces; ++i)
        names.append(QFileInfo(padded[i]).completeBaseName().toLower());
    QStringList arranged = padded;
    std::array<bool, 6> named{};
    for (const FaceWord& faceWord : kFaceWords) {
        if (faceWord.face >= faces)
            continue;
        // The file stays available for other words: "front_left" lands on both face 0 and face 2.
        for (int i = 0; i < faces; ++i) {
            if (names[i].contains(QLatin1String(faceWord.word))) {
                arranged[faceWord.face] = padded[i];
                named[size_t(faceWord.face)] = true;
                break;
            }
        }
    }
    // A rectangle given "x" and "front" ends with "front" on both faces, and "x" is dropped.
    for (const auto& [one, other] : kOppositeFaces) {
        if (other >= faces)
            continue;
        if (named[size_t(one)] && !named[size_t(other)])
            arranged[other] = arranged[one];
        else if (named[size_t(other)] && !named[size_t(one)])
            arranged[one] = arranged[other];
    }
    // Paths beyond the face count are not searched and stay at the end of the list.
    paths = arranged;
}
