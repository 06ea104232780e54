/*
 * Writes sprites to files in a temporary drag folder and checks the names they get. A row name is
 * first reduced to a plain file name, then made unique among the files already there.
 */
#include "Timeline/SpriteFileDrag.h"
#include "Timeline/SpriteArchive.h"

#include "DocumentTreeFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class SpriteFileDragTest : public DocumentTreeFixture
{
protected:
    QTemporaryDir folder;
};

TEST_F(SpriteFileDragTest, DraggedSpritesGetUniqueNamesInTheDragFolder)
{
    load({leaf("Cube")});
    const QString first = SpriteFileDrag::WriteSpriteFile(*sprite({0}), "Cube", folder.path(), false);
    // The first file still lies in the folder, so the same name gets the suffix `_1` instead of
    // overwriting it.
    const QString second = SpriteFileDrag::WriteSpriteFile(*sprite({0}), "Cube", folder.path(), false);
    EXPECT_EQ(QFileInfo(first).fileName(), "Cube.ovxobj");
    EXPECT_EQ(QFileInfo(second).fileName(), "Cube_1.ovxobj");
    QFile file(second);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(SpriteArchive::unarchive(file.readAll()).has_value());
}

// A row's name is the document's: it never names a place outside the drag's folder.
TEST_F(SpriteFileDragTest, RowNamesBecomeOneSafeFileName)
{
    // Only the part after the last slash counts, with outer spaces trimmed. `a/` leaves nothing
    // after the slash, so it falls back to `Sprite`, as do `..` and the empty name.
    const std::pair<const char*, const char*> cases[] = {{"Cube", "Cube"}, {"../../etc/passwd", "passwd"},
                                                         {"..", "Sprite"}, {"a/", "Sprite"},
                                                         {"", "Sprite"},   {" Ball ", "Ball"}};
    for (const auto& [row, file] : cases)
        EXPECT_EQ(SpriteFileDrag::SafeFileName(row), file) << row;
    load({leaf("x")});
    const QString path = SpriteFileDrag::WriteSpriteFile(*sprite({0}), "../escape", folder.path(), false);
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(folder.path()).absoluteFilePath());
}

} // namespace
