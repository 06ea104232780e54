/*
 * Runs lists of picture names through the two arrangers, one for a rectangle's two faces and one
 * for a cube's seven entries, and compares each whole list with the expected one. The rows cover
 * the words in the names, padding of short lists, and lists too long or empty.
 */
#include "ObjectKinds/ImageFaceArrangement.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageFaceArrangement, FacesFollowTheWordsInTheFileNames)
{
    const struct
    {
        const char* what;
        bool cube;
        QStringList paths;
        // The expected list in face order. In the cube rows entry 4 takes the word top and entry 5
        // bottom, so top1.jpg stands both at 0, its own place, and at 4, where padding alone would
        // give bottom.jpg.
        QStringList faces;
    } cases[] = {
        {"a named face fills its opposite",
         false,
         {"/p/dog_front.jpg", "/p/cat.jpg"},
         {"/p/dog_front.jpg", "/p/dog_front.jpg"}},
        {"unnamed files keep their order", false, {"/p/a.jpg", "/p/b.jpg"}, {"/p/a.jpg", "/p/b.jpg"}},
        {"one file on both faces", false, {"/p/a.mov"}, {"/p/a.mov", "/p/a.mov"}},
        {"a named back fills the front, whatever the case",
         false,
         {"/p/x.png", "/p/Y_BACK.PNG"},
         {"/p/Y_BACK.PNG", "/p/Y_BACK.PNG"}},
        {"both named", false, {"/p/my-back.png", "/p/my-front.png"}, {"/p/my-front.png", "/p/my-back.png"}},
        {"the last file pads a cube",
         true,
         {"a.jpg", "b.jpg", "c.jpg"},
         {"a.jpg", "b.jpg", "c.jpg", "c.jpg", "c.jpg", "c.jpg", "c.jpg"}},
        {"named faces overwrite",
         true,
         {"x_front.jpg", "y.jpg", "z_right.jpg"},
         {"x_front.jpg", "x_front.jpg", "z_right.jpg", "z_right.jpg", "z_right.jpg", "z_right.jpg",
          "z_right.jpg"}},
        {"the first file of a word wins",
         true,
         {"top1.jpg", "top2.jpg", "bottom.jpg"},
         {"top1.jpg", "top2.jpg", "bottom.jpg", "bottom.jpg", "top1.jpg", "bottom.jpg", "bottom.jpg"}},
        {"a longer list keeps its tail",
         true,
         {"1", "2", "3", "4", "5", "6", "7", "8"},
         {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"nothing to arrange", true, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The arrangers change the list in place, so each works on a copy of the constant row.
        QStringList paths = c.paths;
        if (c.cube)
            ImageFaceArrangement::ArrangeImagesOnCube(paths);
        else
            ImageFaceArrangement::ArrangeImagesOnRectangle(paths);
        // Comparing whole lists checks the length too: three cube files become seven, eight stay
        // eight.
        EXPECT_EQ(paths, c.faces);
    }
}

} // namespace
