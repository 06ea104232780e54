#pragma once

#include "GLTestContext.h"

#include <gtest/gtest.h>

#include <QString>

#include <functional>

// The reviewed scene of the objects' golden images: a 128×128 offscreen context, a perspective view from the
// front, the object turned towards the upper left so that three sides show, lit by a sun from the upper right
// front. The object's mesh spans the unit box and is drawn at 300 points, the size of a new object.
//
//     GoldenImageScene scene;
//     ASSERT_TRUE(scene.isValid()) << scene.errorString().toStdString();
//     auto object = ...; // made with the context current, so its buffers live there
//     EXPECT_TRUE(scene.drawingMatchesFile([&] { object->DrawFaces(); }, ORVANTI_FIXTURES_DIR "/x.png"));
class GoldenImageScene
{
public:
    GoldenImageScene();

    bool isValid() const { return mContext.isValid(); }
    QString errorString() const { return mContext.errorString(); }

    ::testing::AssertionResult drawingMatchesFile(const std::function<void()>& draw,
                                                  const QString& imagePath);

private:
    static void setUpCameraAndLight();

    GLTestContext mContext;
};
