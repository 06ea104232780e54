#include "Application/UndecodableMediaAlert.h"
#include "ScopedAlertService.h"
#include "ScriptedAlertService.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <optional>

namespace {

// Pictures found damaged in one turn of the event loop (a frame that draws them all) make one alert after it,
// naming the document, each file and why; later ones make another.
TEST(UndecodableMediaAlertTest, PicturesFoundTogetherAreToldInOneAlertAfterTheDrawingThatFoundThem)
{
    ScriptedAlertService alerts;
    ScopedAlertService installed(alerts);
    UndecodableMediaAlert alert([] { return QStringLiteral("/films/Walk/Walk.ovx"); });
    alert.note("sky.png", "cannot decode the image (Unable to read image data)");
    alert.note("/pictures/sea.jpg", "the file changed while it was read");
    EXPECT_TRUE(alerts.alerts().empty()) << "not while the frame draws";

    alerts.answerAlert(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.alerts().size(), 1u);
    const ScriptedAlertService::Alert& shown = alerts.alerts().front();
    EXPECT_TRUE(shown.title.contains(QString::fromUtf8("\u201cWalk\u201d"))) << shown.title.toStdString();
    EXPECT_TRUE(shown.text.contains("    sky.png (cannot decode the image (Unable to read image data))"))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains("    /pictures/sea.jpg (the file changed while it was read)"));

    alert.note("moon.png", "cannot decode the image (Unable to read image data)");
    alerts.answerAlert(0);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.alerts().size(), 2u);
    EXPECT_TRUE(alerts.alerts().back().text.contains("moon.png"));
    EXPECT_FALSE(alerts.alerts().back().text.contains("sky.png")) << "each is told once";
}

// The alert goes with the document's parts: one still to show when they go is not shown.
TEST(UndecodableMediaAlertTest, AnAlertStillToShowGoesWithIt)
{
    ScriptedAlertService alerts;
    ScopedAlertService installed(alerts);
    std::optional<UndecodableMediaAlert> alert(std::in_place, [] { return QString(); });
    alert->note("sky.png", "cannot decode the image");
    alert.reset();
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.alerts().empty());
}

} // namespace
