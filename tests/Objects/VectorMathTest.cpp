/*
 * Pins down the vector, matrix, polygon and clamping helpers of Objects/VectorMath.h with small
 * inputs whose results can be worked out by hand, and with GLU as the reference for projecting and
 * unprojecting. Vector checks go through expectVec3, whole matrices through expectMatrix, and the
 * matrix tests take their cameras from scenes(), which builds fresh data on each call. No test
 * leaves state behind for another. Matrices are sixteen doubles in OpenGL's column order, so the
 * same array can be handed to these helpers and to GLU.
 */
#include "Objects/VectorMath.h"
#include "MatrixFixtures.h"

#include <GL/glu.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A tolerance of 0 demands equal values, because EXPECT_NEAR passes when the difference is at most
// the tolerance. A NaN fails at any tolerance, which the zero-vector checks rely on.
void expectVec3(const float* actual, float x, float y, float z, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual[0], x, tolerance);
    EXPECT_NEAR(actual[1], y, tolerance);
    EXPECT_NEAR(actual[2], z, tolerance);
}

// Compares in storage order, so a result with rows and columns swapped fails unless the matrix is
// symmetric.
void expectMatrix(const double* actual, const double* expected, double tolerance = 1e-9)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

TEST(VectorMathTest, VectorArithmeticAllowsOutputsToAliasInputs)
{
    float a[3] = {1, 2, 3};
    const float b[3] = {4, -5, 6};
    // The steps continue in the same array, each starting from the previous result: 1 - 4 = -3, 2
    // + 5 = 7, 3 - 6 = -3.
    Vec3Sub(a, a, b);
    expectVec3(a, -3, 7, -3);
    Vec3Mul(a, a, b);
    expectVec3(a, -12, -35, -18);
    // The two-argument sum accumulates into its first argument and returns that pointer: -12 + 4 =
    // -8, -35 - 5 = -40, -18 + 6 = -12.
    EXPECT_EQ(Vec3Add(a, b), a);
    expectVec3(a, -8, -40, -12);
    // The first element goes from -8 to -8 - 4 = -12, then halves to -6.
    Vec3SubInPlace(a, b);
    Vec3Scale(a, 0.5f);
    expectVec3(a, -6, -17.5f, -9);
    Vec3Abs(a);
    expectVec3(a, 6, 17.5f, 9);
    EXPECT_FLOAT_EQ(Vec3Dot(a, b), 24 - 87.5f + 54);
}

TEST(VectorMathTest, CrossProductFollowsTheRightHand)
{
    const float x[3] = {1, 0, 0};
    const float y[3] = {0, 1, 0};
    float z[3];
    Vec3Cross(z, x, y);
    expectVec3(z, 0, 0, 1);
    const float a[3] = {2, 3, 4};
    const float b[3] = {5, 6, 7};
    // Unlike the unit axes, these inputs make each term count: 3*7 - 4*6 = -3, 4*5 - 2*7 = 6, 2*6
    // - 3*5 = -3.
    Vec3Cross(z, a, b);
    expectVec3(z, -3, 6, -3);
}

TEST(VectorMathTest, NormalisingLeavesAZeroVectorAlone)
{
    float v[3] = {3, 0, 4};
    Vec3Normalize(v);
    expectVec3(v, 0.6f, 0, 0.8f);
    float zero[3] = {0, 0, 0};
    // Dividing by the length 0 would give NaN, so a vector without length has to stay as it is,
    // exactly.
    Vec3Normalize(zero);
    expectVec3(zero, 0, 0, 0, 0);
    const float p[3] = {1, 1, 1};
    float direction[3];
    Vec3DirectionNormalized(p, p, direction);
    expectVec3(direction, 0, 0, 0, 0);
    const float q[3] = {1, 1, -1};
    // The direction runs from the second point to the first: p - q = (0, 0, 2), which normalises
    // to +z. Swapping the arguments flips the sign.
    Vec3DirectionNormalized(p, q, direction);
    expectVec3(direction, 0, 0, 1);
}

TEST(VectorMathTest, DistancesAndNearEquality)
{
    const float origin[3] = {0, 0, 0};
    const float far[3] = {3, -4, 12};
    // The square root of 9 + 16 + 144 = 169 is 13.
    EXPECT_FLOAT_EQ(Vec3Distance(origin, far), 13);
    EXPECT_FLOAT_EQ(Vec3DistanceAbs(far, origin), 13);
    // The two points bracket the limit: a difference of 0.01 already counts as different, 0.0099
    // still counts as equal.
    const float justTooFar[3] = {0.01f, 0, 0};
    const float close[3] = {0.0099f, 0, 0};
    EXPECT_FALSE(Vec3NearlyEqual(origin, justTooFar));
    EXPECT_TRUE(Vec3NearlyEqual(origin, close));
}

TEST(VectorMathTest, RotationAboutAnAxisIsCounterClockwiseLookingDownIt)
{
    const float z[3] = {0, 0, 1};
    float v[3] = {1, 0, 5};
    // The angle is in radians. A quarter turn about +z takes +x to +y, and the part along the
    // axis, z = 5, is kept.
    Vec3RotateAroundAxis(v, z, M_PI / 2);
    expectVec3(v, 0, 1, 5);
    const float diagonal[3] = {float(1 / std::sqrt(3.0)), float(1 / std::sqrt(3.0)),
                               float(1 / std::sqrt(3.0))};
    float w[3] = {1, 0, 0};
    // A third of a turn about the cube's diagonal permutes the axes, x to y to z to x, so a wrong
    // sign of the angle would end on z instead of y.
    Vec3RotateAroundAxis(w, diagonal, 2 * M_PI / 3);
    expectVec3(w, 0, 1, 0);
}

TEST(VectorMathTest, TriangleNormalOfADegenerateTriangleIsZero)
{
    const float p0[3] = {0, 0, 0};
    const float p1[3] = {2, 0, 0};
    const float p2[3] = {0, 3, 0};
    float normal[3];
    // The edges from p0 are (2, 0, 0) and (0, 3, 0); their cross product (0, 0, 6) is scaled to
    // unit length. Swapping p1 and p2 would reverse it.
    TriangleNormal(normal, p0, p1, p2);
    expectVec3(normal, 0, 0, 1);
    const float onLine[3] = {4, 0, 0};
    // Three points on one line give parallel edges and a cross product of zero, which must not be
    // divided by its length.
    TriangleNormal(normal, p0, p1, onLine);
    expectVec3(normal, 0, 0, 0, 0);
    for (float component : normal)
        EXPECT_FALSE(std::isnan(component));
}

// The measure the path subdivision stops on: it compares the squared distance of q from p with the squared
// cosine between d and the direction from q to p, so it falls to 0 only once q is within a unit of p.
TEST(VectorMathTest, PointLineDistanceIsTheSubdivisionFlatnessMeasure)
{
    const float p[3] = {0, 0, 0};
    const float d[3] = {1, 0, 0};
    // For (3, 4, 0) the squared distance is 25 and the cosine -0.6, giving the root of 25 - 0.36.
    // (5, 0, 0) lies on the line and still measures the root of 25 - 1, so this is no
    // perpendicular distance. At 0.5 the difference 0.25 - 1 is negative and the result is 0.
    const struct
    {
        float q[3];
        double measure;
    } cases[] = {{{3, 4, 0}, std::sqrt(25 - 0.36)},
                 {{5, 0, 0}, std::sqrt(24.0)},
                 {{0.5f, 0, 0}, 0.0},
                 {{0, 0, 0}, 0.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(PointLineDistance(p, d, c.q), c.measure, 1e-5) << c.q[0] << ", " << c.q[1];
}

// Builds the points as dictionaries with "x" and "y", keeping their order, since that order
// decides the sign of the area.
ValueArray polygon(std::initializer_list<std::pair<double, double>> points)
{
    ValueArray array;
    for (const auto& [x, y] : points)
        array.emplace_back(Dict{{"x", x}, {"y", y}});
    return array;
}

TEST(VectorMathTest, PolygonSignedAreaFollowsTheWinding)
{
    // Counter-clockwise counts as positive, and the triangle gives 4 * 3 / 2 = 6. With no points
    // or two there is no polygon, and the answer is 1 rather than 0, so callers cannot recognise
    // an empty polygon by a zero area.
    const struct
    {
        const char* name;
        ValueArray points;
        float area;
    } cases[] = {
        {"counter-clockwise square", polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1.0f},
        {"clockwise square", polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), -1.0f},
        {"triangle", polygon({{0, 0}, {4, 0}, {0, 3}}), 6.0f},
        {"two points", polygon({{0, 0}, {5, 5}}), 1.0f},
        {"no points", ValueArray(), 1.0f},
    };
    for (const auto& polygonCase : cases)
        EXPECT_FLOAT_EQ(PolygonSignedArea(polygonCase.points), polygonCase.area) << polygonCase.name;
}

TEST(VectorMathTest, ClampsLetTheLowerBoundWin)
{
    const struct
    {
        // The last case has its bounds reversed, lo 3 above hi 0: limiting 2 to 0 first and then
        // raising it to 3 yields 3. Applying the bounds the other way round would yield 0.
        double x, lo, hi, expected;
    } cases[] = {{5, 0, 3, 3}, {-1, 0, 3, 0}, {2, 0, 3, 2}, {2, 3, 0, 3}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(ClampF(float(c.x), float(c.lo), float(c.hi)), float(c.expected));
        EXPECT_DOUBLE_EQ(ClampD(c.x, c.lo, c.hi), c.expected);
    }
}

TEST(VectorMathTest, IndexSetBecomesAscendingNumbers)
{
    EXPECT_EQ(IndexSetToSortedArray({7, 0, 3}), (ValueArray{0, 3, 7}));
    EXPECT_TRUE(IndexSetToSortedArray({}).empty());
    // The value comes back unsigned, 65535 and not -1. Both bytes are equal, so this input says
    // nothing about byte order.
    EXPECT_EQ(LittleEndianInt16(0xFFFF), 65535u);
}

// A few scenes to compare with GLU: a camera looking at the origin from an angle, one looking straight down
// -z, and an orthographic top view.
struct Scene
{
    const char* name;
    // Both matrices are in column order, with the translation in elements 12 to 14.
    double modelview[16];
    double projection[16];
    int viewport[4];
};

std::vector<Scene> scenes()
{
    std::vector<Scene> result(3);
    const double eye[3] = {300, 200, 900};
    const double origin[3] = {0, 0, 0};
    const double up[3] = {0, 1, 0};
    result[0] = {"oblique perspective", {}, {}, {0, 0, 640, 480}};
    MatrixFixtures::lookAt(eye, origin, up, result[0].modelview);
    MatrixFixtures::perspective(45, 640.0 / 480.0, 0.1, 500000, result[0].projection);

    const double front[3] = {0, 0, 928};
    // The viewport starts at (20, 10) so that a projection forgetting the viewport's origin fails
    // here; the other two scenes start at 0. The aspect 1.5 matches 300 by 200.
    result[1] = {"front perspective in a shifted viewport", {}, {}, {20, 10, 300, 200}};
    MatrixFixtures::lookAt(front, origin, up, result[1].modelview);
    MatrixFixtures::perspective(30, 1.5, 1, 5000, result[1].projection);

    const double above[3] = {0, 500, 0};
    // Looking down the y axis, the usual up vector (0, 1, 0) would be parallel to the view
    // direction and leave no side vector, so -z serves as up.
    const double north[3] = {0, 0, -1};
    result[2] = {"orthographic top", {}, {}, {0, 0, 400, 400}};
    MatrixFixtures::lookAt(above, origin, north, result[2].modelview);
    MatrixFixtures::ortho(-200, 200, -200, 200, -5000, 5000, result[2].projection);
    return result;
}

TEST(VectorMathTest, ProjectionAndUnprojectionMatchGlu)
{
    const double points[][3] = {{0, 0, 0}, {100, -50, 25}, {-250.5, 80, -300}};
    for (const Scene& scene : scenes()) {
        SCOPED_TRACE(scene.name);
        for (const auto& point : points) {
            double ours[3];
            double glu[3];
            // A failed projection ends the test here, as comparing the output afterwards would
            // mean nothing.
            ASSERT_TRUE(projectPoint(point, scene.modelview, scene.projection, scene.viewport, ours));
            ASSERT_EQ(gluProject(point[0], point[1], point[2], scene.modelview, scene.projection,
                                 scene.viewport, &glu[0], &glu[1], &glu[2]),
                      GL_TRUE);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(ours[i], glu[i], 1e-6);

            double back[3];
            double gluBack[3];
            // Starts from GLU's window coordinates, not from ours, so an error in projectPoint
            // cannot spill into the check of unprojectPoint.
            ASSERT_TRUE(unprojectPoint(glu, scene.modelview, scene.projection, scene.viewport, back));
            ASSERT_EQ(gluUnProject(glu[0], glu[1], glu[2], scene.modelview, scene.projection, scene.viewport,
                                   &gluBack[0], &gluBack[1], &gluBack[2]),
                      GL_TRUE);
            for (int i = 0; i < 3; ++i) {
                // The tolerance is looser than for projecting because a perspective depth range
                // from 0.1 to 500000 squeezes distant points together, and unprojecting magnifies
                // the rounding.
                EXPECT_NEAR(back[i], gluBack[i], 1e-3);
                EXPECT_NEAR(back[i], point[i], 1e-3);
            }
        }
    }
}

TEST(VectorMathTest, InverseTimesMatrixIsTheIdentity)
{
    double identity[16];
    Mat4dIdentity(identity);
    for (const Scene& scene : scenes()) {
        SCOPED_TRACE(scene.name);
        for (const double* matrix : {scene.modelview, scene.projection}) {
            double inverse[16];
            double product[16];
            const double before = matrix[0];
            ASSERT_EQ(Mat4dInvert(matrix, inverse), 1);
            EXPECT_EQ(matrix[0], before);
            // The product lands in the first argument, but the returned pointer is the second one,
            // the left factor. Vec3Add, by contrast, returns its destination.
            EXPECT_EQ(Mat4dMultiply(product, matrix, inverse), matrix);
            expectMatrix(product, identity, 1e-9);
        }
    }
}

TEST(VectorMathTest, SingularMatricesAnswerZeroAndTheIdentity)
{
    double identity[16];
    Mat4dIdentity(identity);
    double inverse[16];
    ASSERT_EQ(Mat4dInvert(identity, inverse), 1);
    expectMatrix(inverse, identity, 0);

    // Elements 4 to 7 are the second column, and a column of zeros makes the determinant 0.
    double zeroColumn[16];
    Mat4dCopy(zeroColumn, scenes()[0].modelview);
    for (int r = 0; r < 4; ++r)
        zeroColumn[4 + r] = 0.0;
    // Read in columns of four, the second and third rows are both 2, 4, 6, 0.
    double twoEqualRows[16] = {1, 2, 2, 0, 3, 4, 4, 0, 5, 6, 6, 0, 0, 0, 0, 1};
    double zero[16] = {};
    for (double* singular : {zeroColumn, twoEqualRows, zero}) {
        // Filled with 42 before each call, so an identity left over from the previous matrix
        // cannot pass for a freshly written one.
        for (double& element : inverse)
            element = 42.0;
        EXPECT_EQ(Mat4dInvert(singular, inverse), 0);
        expectMatrix(inverse, identity, 0);
    }
}

TEST(VectorMathTest, ProductOfProjectionAndModelviewProjectsAsGluDoes)
{
    double identity[16];
    Mat4dIdentity(identity);
    const Scene scene = scenes()[0];
    double combined[16];
    // The projection is the left factor because points are column vectors: the modelview applies
    // first. The reversed product would project elsewhere.
    Mat4dMultiply(combined, scene.projection, scene.modelview);
    double sameAsB[16];
    Mat4dMultiply(sameAsB, identity, scene.modelview);
    expectMatrix(sameAsB, scene.modelview, 0);

    const double point[3] = {12, -34, 56};
    double viaProduct[3];
    double viaGlu[3];
    // With the identity as modelview, the whole transformation has to come from the combined
    // matrix.
    gluProject(point[0], point[1], point[2], identity, combined, scene.viewport, &viaProduct[0],
               &viaProduct[1], &viaProduct[2]);
    gluProject(point[0], point[1], point[2], scene.modelview, scene.projection, scene.viewport, &viaGlu[0],
               &viaGlu[1], &viaGlu[2]);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(viaProduct[i], viaGlu[i], 1e-6);
}

TEST(VectorMathTest, TransformsApplyColumnOrderMatrices)
{
    const Scene scene = scenes()[0];
    const float p[3] = {10, 20, 30};
    float transformed[3];
    // Here the matrix comes first and the result last, whereas the in-place variant takes the
    // point first.
    Mat4dTransformPoint(scene.modelview, p, transformed);
    const double* m = scene.modelview;
    expectVec3(transformed, float(10 * m[0] + 20 * m[4] + 30 * m[8] + m[12]),
               float(10 * m[1] + 20 * m[5] + 30 * m[9] + m[13]),
               float(10 * m[2] + 20 * m[6] + 30 * m[10] + m[14]), 1e-3f);
    float inPlace[3] = {10, 20, 30};
    Mat4dTransformPointInPlace(inPlace, scene.modelview);
    // Tolerance 0: both variants must round alike, not merely agree closely.
    expectVec3(inPlace, transformed[0], transformed[1], transformed[2], 0);

    // The look-at's rotation is orthonormal, so its transpose turns a direction back.
    float rotated[3];
    float back[3];
    // Only the rotation may take part. The translation would not be undone by a transpose, and the
    // round trip would miss (10, 20, 30).
    Mat4dRotateVec3(scene.modelview, p, rotated);
    Mat4dInverseRotateVec3(scene.modelview, rotated, back);
    expectVec3(back, 10, 20, 30, 1e-4f);
}

} // namespace
