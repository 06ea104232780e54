#include "Objects/ObjectServices.h"

#include <QFileInfo>

#include <gtest/gtest.h>

// The suffix is read from the path's text: it must be the one QFileInfo finds, whatever dots and slashes
// the path holds.
TEST(ObjectServicesTest, CompositionFilesAreKnownByTheSuffixOfTheirFileName)
{
    const char* const paths[] = {"",          "glow.qtz",        "/media/glow.QTZ", "/media/glow.Qtz",
                                 "glow.qtz.png", "/media.qtz/glow", "/media/.qtz",     "/media/glow.qtz/",
                                 "qtz",       "/media/glow.",    "/media/glow..qtz", "/media.d/glow",
                                 "glow.qtzx", "/media/glow.xqtz"};
    ObjectServices services;
    for (const char* path : paths) {
        const bool expected =
            QFileInfo(QString::fromUtf8(path)).suffix().compare(QLatin1String("qtz"), Qt::CaseInsensitive) == 0;
        EXPECT_EQ(services.isFileQuartz(QString::fromUtf8(path)), expected) << path;
    }
}
