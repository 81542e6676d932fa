#include <GL/glu.h>

#include "support/GlTest.h"
#include "view/Frustum.h"
#include "view/Matrix4.h"

namespace {
const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

Frustum identityFrustum() {
    Frustum frustum;
    frustum.extractFrom(identity, identity);
    return frustum;
}

float distanceTo(const Frustum& frustum, int plane, float x, float y, float z) {
    const float* p = frustum.plane(plane);
    return p[0] * x + p[1] * y + p[2] * z + p[3];
}
} // namespace

TEST(Frustum, IdentityGivesTheUnitCubeFacingInwardsInPlaneOrder) {
    const Frustum frustum = identityFrustum();
    const float expected[6][4] = {{-1, 0, 0, 1}, {1, 0, 0, 1},  {0, 1, 0, 1},
                                  {0, -1, 0, 1}, {0, 0, -1, 1}, {0, 0, 1, 1}};
    for (int p = 0; p < 6; ++p)
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(frustum.plane(p)[i], expected[p][i])
                << "plane " << p << " [" << i << "]";
}

TEST(Frustum, CubeIsRejectedOnlyWhenWhollyOutsideOnePlane) {
    const Frustum frustum = identityFrustum();
    struct Case {
        float x, y, z, half;
        bool visible;
    } cases[] = {
        {0, 0, 0, 0.5f, true},      // inside
        {3, 0, 0, 0.5f, false},     // beyond the right plane
        {0, 0, 1, 0.5f, true},      // straddling the far plane
        {0, 0, -1, 0, false},       // a single point on the near plane counts as outside
        {-1.4f, 0, 0, 0.5f, true},  // one corner inside the left plane
        {0, -1.5f, 0, 0.5f, false}, // touching the bottom plane from outside
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.cubeVisible(c.x, c.y, c.z, c.half), c.visible)
            << c.x << "," << c.y << "," << c.z << " half " << c.half;
}

TEST(Frustum, PointSetIsRejectedOnlyWhenAllPointsLieOutsideOnePlane) {
    const Frustum frustum = identityFrustum();
    const Vec3 one[] = {{0, 0, 0}};
    EXPECT_FALSE(frustum.pointsVisible(0, 0, 0, one, 0));
    EXPECT_TRUE(frustum.pointsVisible(0, 0, 0, one, 1));

    // One point beyond the left plane, the others beyond the top plane: no single plane
    // has them all outside.
    const Vec3 split[] = {{-2, 0, 0}, {0, 2, 0}, {0.5f, 3, 0}};
    EXPECT_TRUE(frustum.pointsVisible(0, 0, 0, split, 3));
    // The same set moved up: now every point is above the top plane.
    EXPECT_FALSE(frustum.pointsVisible(0, 2, 0, split, 3));
}

TEST(FrustumOfMatrices, PerspectiveLookAtPlanesAreWorldDistances) {
    // 90 degrees wide, near 1, far 100, the eye at z = 10 looking at the origin.
    Frustum frustum;
    frustum.extractFrom(Matrix4::perspective(90.0, 1.0, 1.0, 100.0).data(),
                        Matrix4::lookAt({0, 0, 10}, {0, 0, 0}, {0, 1, 0}).data());

    // Normalised planes: values are signed distances in world units.
    EXPECT_NEAR(distanceTo(frustum, Frustum::Near, 0, 0, 5), 4.0f, 1e-3);
    EXPECT_NEAR(distanceTo(frustum, Frustum::Far, 0, 0, 0), 90.0f, 1e-2);
    // The side planes pass through the eye at 45 degrees.
    EXPECT_NEAR(distanceTo(frustum, Frustum::Right, 0, 0, 0), 10.0f / std::sqrt(2.0f), 1e-3);
    EXPECT_NEAR(distanceTo(frustum, Frustum::Top, 0, 10, 0), 0.0f, 1e-3);

    struct Case {
        float x, y, z;
        bool visible;
    } cases[] = {
        {0, 0, 0, true},    {9, 0, 0, true},    {0, -9, 0, true},   {11, 0, 0, false},
        {-11, 0, 0, false}, {0, 11, 0, false},  {0, -11, 0, false}, {0, 0, 9.5f, false},
        {0, 0, -89, true},  {0, 0, -91, false}, {0, 0, 11, false},  {50, 0, -80, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frustum.cubeVisible(c.x, c.y, c.z, 0.1f), c.visible)
            << c.x << "," << c.y << "," << c.z;
}
