#include "Platform/System/NameOnlyFileIconProvider.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <QTemporaryDir>

namespace {

// A listed file is never opened: its type comes from its name, so a file whose read would wait (as some
// under /proc do) cannot hold up a dialog.
TEST(NameOnlyFileIconProviderTest, TellsTypesFromNamesWithoutReadingFiles)
{
    QTemporaryDir dir;
    const QByteArray pngBytes("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    TestFiles::write(dir.filePath("picture"), pngBytes);
    TestFiles::write(dir.filePath("notes.png"), "plain words");
    const QMimeDatabase mimes;
    const QString png = mimes.mimeTypeForName("image/png").comment();
    const NameOnlyFileIconProvider& provider = *NameOnlyFileIconProvider::shared();

    EXPECT_NE(provider.type(QFileInfo(dir.filePath("picture"))), png);
    EXPECT_EQ(provider.type(QFileInfo(dir.filePath("notes.png"))), png);
    EXPECT_EQ(provider.type(QFileInfo(dir.path())), "Folder");
}

} // namespace
