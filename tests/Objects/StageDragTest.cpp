/*
 * Checks how a mouse position in the window becomes a world displacement of a dragged point. A
 * camera built from plain matrices projects a chosen world target into the window, and that window
 * position is fed back into the drag, so the result can be compared with the target minus the
 * starting point. The matrices and viewport are passed in, so no GL context is needed. Output
 * arrays start at 99, which tells a written zero from an output left alone.
 */
#include "Objects/StageDrag.h"
#include "MatrixFixtures.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Camera
{
    // Both matrices are column-major, the layout gluProject reads.
    double modelview[16];
    double projection[16];
    // The 640 x 480 size has to match the aspect ratio given to the projections below.
    int viewport[4] = {0, 0, 640, 480};

    // A key of 0xFF means that no key is held.
    StageDragView view(int viewCamera, unsigned char key = 0xFF, bool orthographic = false) const
    {
        StageDragView v;
        v.viewportWidth = viewport[2];
        v.viewportHeight = viewport[3];
        v.viewCamera = viewCamera;
        v.pressedKey = key;
        v.orthographic = orthographic;
        return v;
    }

    // Where GLU shows the world point in the window.
    void windowOf(double x, double y, double z, float* window) const
    {
        double wx, wy, wz;
        gluProject(x, y, z, modelview, projection, viewport, &wx, &wy, &wz);
        window[0] = float(wx);
        window[1] = float(wy);
    }

    // The mouse position uses the window coordinates of gluProject, with y growing upwards from
    // the bottom edge.
    void drag(const StageDragView& view, const float* p, const float* window, float* out) const
    {
        StageDragDeltaWithMatrices(view, p, window[0], window[1], out, viewport, modelview, projection);
    }
};

// The camera looks at the origin. The up vector must not be parallel to the line of sight, which
// is why the top view passes its own instead of kUp.
Camera perspectiveFrom(const double* eye, const double* up)
{
    Camera camera;
    const double origin[3] = {0, 0, 0};
    MatrixFixtures::lookAt(eye, origin, up, camera.modelview);
    MatrixFixtures::perspective(45, 640.0 / 480.0, 0.1, 500000, camera.projection);
    return camera;
}

const double kUp[3] = {0, 1, 0};
const double kFrontEye[3] = {0, 0, 928};

// With the default tolerance of 0 the values must match exactly.
void expectDragVec3(const float* actual, float x, float y, float z, float tolerance = 0)
{
    EXPECT_NEAR(actual[0], x, tolerance);
    EXPECT_NEAR(actual[1], y, tolerance);
    EXPECT_NEAR(actual[2], z, tolerance);
}

// Targets lie half-way between whole units, so the truncation of the drag is clear of rounding.
TEST(StageDragTest, PerspectiveDragMovesThePointUnderTheMouseInWholeUnits)
{
    const double sideEye[3] = {-928, 0, 0};
    const double topEye[3] = {0, 928, 0};
    const double north[3] = {0, 0, -1};
    // The target is the world point put under the mouse, and the expected value is the truncated
    // target minus p. Truncation goes towards zero: 137.5 gives 137 - 10 = 127, and -42.5 gives
    // -42 - 20 = -62. Axes the view or key does not move expect 0.
    const struct
    {
        const char* name;
        Camera camera;
        int viewCamera;
        unsigned char key;
        float p[3];
        double target[3];
        float expected[3];
    } cases[] = {
        {"front view, x held",
         perspectiveFrom(kFrontEye, kUp),
         0,
         'x',
         {10, 20, 0},
         {137.5, 20, 0},
         {127, 0, 0}},
        {"front view, y held",
         perspectiveFrom(kFrontEye, kUp),
         0,
         'y',
         {10, 20, 0},
         {10, -42.5, 0},
         {0, -62, 0}},
        {"default view, no key",
         perspectiveFrom(kFrontEye, kUp),
         7,
         0xFF,
         {10, 20, 0},
         {137.5, -42.5, 0},
         {127, -62, 0}},
        {"left view, no key",
         perspectiveFrom(sideEye, kUp),
         2,
         0xFF,
         {3, 5, 5},
         {0, 60.5, -70.5},
         {0, 55, -75}},
        {"top view, no key",
         perspectiveFrom(topEye, north),
         4,
         0xFF,
         {5, 3, 5},
         {-80.5, 0, 40.5},
         {-85, 0, 35}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float window[2];
        c.camera.windowOf(c.target[0], c.target[1], c.target[2], window);
        float out[3] = {99, 99, 99};
        c.camera.drag(c.camera.view(c.viewCamera, c.key), c.p, window, out);
        expectDragVec3(out, c.expected[0], c.expected[1], c.expected[2]);
    }
}

// A point with fractions keeps them on every axis the drag does not move: only the coordinates where the
// mouse ray meets the drag plane are truncated to whole units.
TEST(StageDragTest, PerspectiveDragMovesOnlyTheAxesItComputes)
{
    const double raisedEye[3] = {0, 300, 928};
    // In the default view without a key, the ray has to be met at z = 0 and not at the z of p. At
    // z = 3.5 the ray through x = 137.5 has only reached 136.98, which would truncate to 136
    // instead of 137.
    const float p[3] = {10.25f, 20.75f, 3.5f};
    const struct
    {
        const char* name;
        Camera camera;
        int viewCamera;
        unsigned char key;
        double target[3];
        float expected[3];
    } cases[] = {
        {"front view, x held",
         perspectiveFrom(kFrontEye, kUp),
         0,
         'x',
         {137.5, 20.75, 0},
         {137 - 10.25f, 0, 0}},
        {"front view, y held",
         perspectiveFrom(kFrontEye, kUp),
         0,
         'y',
         {10.25, -42.5, 0},
         {0, -42 - 20.75f, 0}},
        {"default view from above, z held",
         perspectiveFrom(raisedEye, kUp),
         7,
         'z',
         {10.25, 0, 60.5},
         {0, 0, 60 - 3.5f}},
        {"default view, no key",
         perspectiveFrom(kFrontEye, kUp),
         7,
         0xFF,
         {137.5, -42.5, 0},
         {137 - 10.25f, -42 - 20.75f, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        float window[2];
        c.camera.windowOf(c.target[0], c.target[1], c.target[2], window);
        float out[3] = {99, 99, 99};
        c.camera.drag(c.camera.view(c.viewCamera, c.key), p, window, out);
        // An axis that is not moved must be exactly zero, or the point would lose its fraction
        // there. Moved axes allow for float rounding: 137 - 10.25 = 126.75.
        for (int i = 0; i < 3; ++i) {
            if (c.expected[i] == 0)
                EXPECT_EQ(out[i], 0.0f) << "axis " << i;
            else
                EXPECT_NEAR(out[i], c.expected[i], 1e-4) << "axis " << i;
        }
    }
}

TEST(StageDragTest, OrthographicDragFollowsTheMouseExactlyWithoutAKey)
{
    Camera camera;
    const double origin[3] = {0, 0, 0};
    MatrixFixtures::lookAt(kFrontEye, origin, kUp, camera.modelview);
    // One world unit covers one pixel here, since 640 units span 640 pixels. The target therefore
    // lands at window x = 320 + 100.25 = 420.25.
    MatrixFixtures::ortho(-320, 320, -240, 240, -500000, 500000, camera.projection);
    const float p[3] = {10, 20, 5};
    float window[2];
    camera.windowOf(100.25, -30.75, 0, window);

    float out[3] = {99, 99, 99};
    camera.drag(camera.view(0, 0xFF, true), p, window, out);
    // Nothing is truncated without a key: 100.25 - 10 = 90.25 and -30.75 - 20 = -50.75.
    expectDragVec3(out, 90.25f, -50.75f, 0, 1e-3f);

    // Holding a key brings truncation back even in the orthographic view: 100 - 10 = 90, with y
    // and z fixed.
    float constrained[3] = {99, 99, 99};
    camera.drag(camera.view(0, 'x', true), p, window, constrained);
    expectDragVec3(constrained, 90, 0, 0);
}

TEST(StageDragTest, MouseOutsideTheViewportWritesNothing)
{
    const Camera camera = perspectiveFrom(kFrontEye, kUp);
    const StageDragView view = camera.view(0, 'x');
    const float p[3] = {10, 20, 0};
    // Each position is one pixel beyond one side of the viewport. The 99s must survive, so a
    // caller can't take the output as a displacement unless it has set the array beforehand.
    const float outside[][2] = {{-1, 100}, {641, 100}, {100, -1}, {100, 481}};
    for (const auto& window : outside) {
        float out[3] = {99, 99, 99};
        camera.drag(view, p, window, out);
        expectDragVec3(out, 99, 99, 99);
    }
    // The far corner still counts as inside. Only the fact that x was written matters, so x is
    // compared with itself below, while the held key keeps y and z at zero.
    const float onTheEdge[2] = {640, 480};
    float out[3] = {99, 99, 99};
    camera.drag(view, p, onTheEdge, out);
    EXPECT_NE(out[0], 99);
    expectDragVec3(out, out[0], 0, 0);
}

// A ray parallel to the drag plane never meets it: no displacement, and nothing infinite reaches the caller.
TEST(StageDragTest, RayParallelToTheDragPlaneGivesNoDisplacement)
{
    Camera lookingDownZ;
    // An identity modelview puts the eye at the origin looking down the negative z axis. The ray
    // through the window centre then runs along z itself and has no single crossing to take a z
    // from.
    double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i)
        lookingDownZ.modelview[i] = identity[i];
    MatrixFixtures::perspective(45, 640.0 / 480.0, 0.1, 500000, lookingDownZ.projection);
    const float p[3] = {10, 20, 30};
    const float centre[2] = {320, 240};
    float alongZ[3] = {99, 99, 99};
    lookingDownZ.drag(lookingDownZ.view(7, 'z'), p, centre, alongZ);
    expectDragVec3(alongZ, 0, 0, 0);
    // View 2 drags in y and z. Right of the centre the ray leans in x, so it is no longer parallel
    // to a plane of constant x; the test asks only for finite results.
    const float rightOfCentre[2] = {400, 240};
    float out[3] = {99, 99, 99};
    lookingDownZ.drag(lookingDownZ.view(2), p, rightOfCentre, out);
    for (float component : out)
        EXPECT_TRUE(std::isfinite(component));
}

TEST(StageDragTest, SingularMatricesGiveNoDisplacement)
{
    Camera broken = perspectiveFrom(kFrontEye, kUp);
    // A projection of zeros can't be inverted, so there is no mouse ray. The output is then set to
    // zeros, unlike the case of a mouse outside the viewport, which leaves it alone.
    for (double& element : broken.projection)
        element = 0.0;
    const float p[3] = {10, 20, 0};
    const float window[2] = {100, 100};
    float out[3] = {99, 99, 99};
    broken.drag(broken.view(7), p, window, out);
    expectDragVec3(out, 0, 0, 0);
}

} // namespace
