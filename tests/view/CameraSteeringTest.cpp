// Steering the cameras beyond the keys: the wheel's zoom, the reset to the start's view and
// the free camera's box round the city.
#include <gtest/gtest.h>

#include "traffic/RandomSequence.h"
#include "traffic/Vehicle.h"
#include "view/Camera.h"
#include "view/FreeCamera.h"
#include "view/IsoCamera.h"
#include "view/ThirdPersonCamera.h"

namespace {
// The sequence that the vehicles made here draw their turns from.
RandomSequence draws;

void expectNear(const Vec3& a, const Vec3& b, float within = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, within);
    EXPECT_NEAR(a.y, b.y, within);
    EXPECT_NEAR(a.z, b.z, within);
}

TEST(CameraSteering, TheWheelZoomsIsoTowardsTheGroundNoNearerThanACell) {
    IsoCamera iso(5, "Iso");
    iso.set(0, 30, 40, 0, 0, 0, 0, 1, 0); // 50 units from the ground along the view
    iso.zoom(1.0f);
    expectNear(iso.eye(), Vec3(0, 30, 40) * 0.85f);
    expectNear(iso.centre(), Vec3(0, 30, 40) * -0.15f);
    iso.zoom(-1.0f); // back out by 15 % of the new distance
    expectNear(iso.eye(), Vec3(0, 30, 40) * (0.85f * 1.15f));
    for (int i = 0; i < 100; ++i)
        iso.zoom(1.0f);
    EXPECT_NEAR(iso.eye().y, IsoCamera::nearestGround, 1e-3f);
    // The view's direction never changes.
    const Vec3 view = (iso.centre() - iso.eye()).normalised();
    expectNear(view, Vec3(0, -0.6f, -0.8f), 1e-4f);
    // Fixed cameras ignore the wheel.
    Camera fixed(1, "Fixed 1");
    fixed.set(1, 2, 3, 0, 0, 0, 0, 1, 0);
    fixed.zoom(3.0f);
    expectNear(fixed.eye(), Vec3(1, 2, 3));
}

TEST(CameraSteering, TheFreeCameraZoomsAlongItsViewAndStaysInsideItsBox) {
    FreeCamera free(4, "Free");
    free.set(0, 12, 30, 0, 12, 0, 0, 1, 0);
    free.zoom(2.0f);
    expectNear(free.eye(), Vec3(0, 12, 30 - 2 * FreeCamera::zoomStep));
    free.setBounds(Vec3(-20, 2, -20), Vec3(20, 50, 10));
    expectNear(free.eye(), Vec3(0, 12, 10)); // brought inside at once, the view kept
    expectNear(free.centre(), Vec3(0, 12, -20));
    // Looking down, forward stops at the ground's margin with the view kept.
    free.set(0, 12, 0, 0, 0, 1, 0, 1, 0);
    for (int i = 0; i < 50; ++i)
        free.forward(1.0f);
    EXPECT_NEAR(free.eye().y, 2.0f, 1e-4f);
    const Vec3 view = (free.centre() - free.eye()).normalised();
    expectNear(view, Vec3(0, -12, 1).normalised(), 1e-4f);
    for (int i = 0; i < 100; ++i)
        free.strafe(1.0f);
    EXPECT_NEAR(free.eye().x, -20.0f, 1e-3f); // looking along +z, right is -x
}

TEST(CameraSteering, ResetReturnsToTheKeptView) {
    FreeCamera free(4, "Free");
    free.set(0, 12, 30, 0, 12, 0, 0, 1, 0);
    free.keepHome();
    free.drag(100, 60, 130, 100, 100.0f);
    free.forward(5.0f);
    ASSERT_NE(free.pitch(), 0.0f);
    free.reset();
    expectNear(free.eye(), Vec3(0, 12, 30));
    expectNear(free.centre(), Vec3(0, 12, 0));
    EXPECT_NEAR(free.pitch(), 0.0f, 1e-6f);

    IsoCamera iso(5, "Iso");
    iso.set(0, 30, 18, 0, 0, 0, 0, 1, 0);
    iso.keepHome();
    iso.strafe(3.0f);
    iso.zoom(2.0f);
    iso.reset();
    expectNear(iso.eye(), Vec3(0, 30, 18));

    Vehicle vehicle(draws);
    ThirdPersonCamera rider(7, "Third person", &vehicle);
    const Vec3 start = rider.eye();
    rider.drag(0, 0, 0, 50, 100.0f);
    rider.special(KeyUp, 3.0f);
    rider.update();
    ASSERT_NE(rider.eye(), start);
    rider.reset();
    expectNear(rider.eye(), start);
}

} // namespace
