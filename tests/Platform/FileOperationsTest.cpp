#include "Platform/System/FileOperations.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(FileOperationsTest, ContainmentComparesCanonicalComponents)
{
    QTemporaryDir dir;
    const QString base = dir.path();
    QDir().mkpath(base + "/Anim/Media");
    QDir().mkpath(base + "/Animation");
    ASSERT_TRUE(QFile::link(base + "/Anim", base + "/AnimLink"));
    struct Case
    {
        QString path;
        QString folder;
        bool inside;
    };
    const Case cases[] = {
        {base + "/Anim", base + "/Anim", true},
        {base + "/Anim/Media", base + "/Anim", true},
        {base + "/Animation", base + "/Anim", false},
        {base + "/AnimLink/Media", base + "/Anim", true},
        {base + "/Anim/../Animation", base + "/Anim", false},
        {base + "/Anim/NotYet/Deeper", base + "/AnimLink", true},
        {base, base + "/Anim", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileOperations::isSameOrInside(c.path, c.folder), c.inside) << c.path.toStdString();
}

TEST(FileOperationsTest, RemoveFolderRefusesHomeRootAndLinks)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/target");
    ASSERT_TRUE(QFile::link(dir.path() + "/target", dir.path() + "/link"));
    EXPECT_FALSE(FileOperations::removeFolder("/"));
    EXPECT_FALSE(FileOperations::removeFolder(QDir::homePath()));
    EXPECT_FALSE(FileOperations::removeFolder(dir.path() + "/link"));
    EXPECT_TRUE(QFileInfo::exists(dir.path() + "/target"));
    EXPECT_TRUE(FileOperations::removeFolder(dir.path() + "/target"));
}

TEST(FileOperationsTest, CopyAndCompareFiles)
{
    QTemporaryDir dir;
    const QString a = dir.path() + "/a";
    QFile file(a);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(300000, 'x'));
    file.close();
    EXPECT_TRUE(FileOperations::copyFile(a, dir.path() + "/b"));
    EXPECT_TRUE(FileOperations::filesEqual(a, dir.path() + "/b"));
    EXPECT_FALSE(FileOperations::copyFile(a, dir.path() + "/b")) << "never over an existing file";
    EXPECT_FALSE(FileOperations::filesEqual(a, dir.path() + "/missing"));
    EXPECT_EQ(FileOperations::uniquePathInFolder(a), dir.path() + "/a_1");
}

} // namespace
