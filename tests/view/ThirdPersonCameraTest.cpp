/*
 * Checks a camera that hangs behind and above a vehicle: where its eye and centre land, how drags
 * and arrow keys change its distance, height and target, and what it does without a target. A new
 * camera has its view at once; later changes to the factors, the target or the vehicle are
 * followed by update() or updateAll() before the new view is read. The last test ties cameras to a
 * vehicle list, whose removal notice must move a camera to the head before its vehicle is
 * destroyed.
 */
#include <memory>
#include <string>

#include "city/City.h"
#include "city/MessageList.h"
#include "support/GlTest.h"
#include "traffic/RandomSequence.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"
#include "view/CameraSet.h"
#include "view/FreeCamera.h"
#include "view/ThirdPersonCamera.h"

namespace {
// The turns of the vehicles made here, which never reach an intersection.
RandomSequence draws;
// Compares the components one by one, so a failure shows which axis is off.
void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
} // namespace

TEST(ThirdPersonCamera, EyeRunsAlongTheSquareBehindTheVehicle) {
    // Vehicle at (10, 0, -4); centre 1.5 above it, eye 1.5 above that, 6 away.
    const struct {
        // In degrees. The horizontal offset runs along a square standing on its corner, |dx| +
        // |dz| = 6: heading 0 gives (0, 6), 45 gives (3, 3), 90 gives (6, 0). Outside 0 to 360
        // nothing wraps round: -10 and 370 give no offset, so the eye is straight above the centre
        // at (10, 3, -4).
        float heading;
        Vec3 eye;
    } cases[] = {
        {0, {10, 3, 2}},     {45, {13, 3, -1}},  {90, {16, 3, -4}},  {135, {13, 3, -7}},
        {180, {10, 3, -10}}, {225, {7, 3, -7}},  {270, {4, 3, -4}},  {315, {7, 3, -1}},
        {360, {10, 3, 2}},   {-10, {10, 3, -4}}, {370, {10, 3, -4}},
    };
    Vehicle vehicle(draws);
    vehicle.setPosition(10, 0, -4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        vehicle.setHeading(c.heading);
        // Built anew for each heading, because the constructor already works out the view and no
        // update() follows.
        ThirdPersonCamera camera(7, "Third person", &vehicle);
        expectVec(camera.centre(), {10, 1.5f, -4});
        expectVec(camera.eye(), c.eye);
    }

    // At the origin, heading 45: the example of the design, exactly.
    vehicle.setPosition(0, 0, 0);
    vehicle.setHeading(45);
    ThirdPersonCamera camera(7, "Third person", &vehicle);
    EXPECT_EQ(camera.centre(), Vec3(0, 1.5f, 0));
    expectVec(camera.eye(), {3, 3, 3}, 1e-5f);
}

TEST(ThirdPersonCamera, DistanceAndHeightStayWithinTheirLimits) {
    Vehicle vehicle(draws);
    vehicle.setHeading(90);
    ThirdPersonCamera camera(7, "Third person", &vehicle);
    // Zeroes the view, so the eye checked below can only come from update() and the factors.
    camera.set(0, 0, 0, 0, 0, 0, 0, 1, 0);

    // The rows build on one another, starting from a factor of 1. Dragging up by 60 adds 0.6 and
    // gives 1.6; up by 100 would give 2.6 and stops at 2; down by 200 would give 0 and stops at
    // 0.5; up by 25 then gives 0.75.
    const struct {
        int y, lastY;
        float distance;
    } drags[] = {
        {40, 100, 1.6f}, {100, 100, 1.6f}, {0, 100, 2.0f}, {300, 100, 0.5f}, {75, 100, 0.75f}};
    for (const auto& d : drags) {
        camera.drag(500, d.y, 0, d.lastY, 100.0f);
        EXPECT_NEAR(camera.distanceFactor(), d.distance, 1e-6) << d.y << " from " << d.lastY;
    }
    camera.update();
    expectVec(camera.eye(), {6 * 0.75f, 3, 0});

    // Each unit of the amount changes the height factor by 0.1: 1 + 10.95 = 11.95, and one unit
    // more would be 12.05 but stops at 12. Going down, 12 - 11.95 = 0.05, and the next unit stops
    // at 0.
    camera.special(KeyUp, 109.5f);
    EXPECT_NEAR(camera.heightFactor(), 11.95f, 1e-4);
    camera.special(KeyUp, 1.0f);
    EXPECT_EQ(camera.heightFactor(), 12.0f);
    camera.special(KeyDown, 119.5f);
    EXPECT_NEAR(camera.heightFactor(), 0.05f, 1e-4);
    camera.special(KeyDown, 1.0f);
    EXPECT_EQ(camera.heightFactor(), 0.0f);
    camera.update();
    // The eye is 1.5 * heightFactor above the centre, so at factor 0 it is level with it.
    EXPECT_FLOAT_EQ(camera.eye().y, 1.5f);

    // Letter keys and the left arrow leave it alone.
    camera.strafe(4);
    camera.forward(4);
    camera.special(KeyLeft, 4);
    EXPECT_EQ(camera.target(), &vehicle);
    expectVec(camera.eye(), {6 * 0.75f, 1.5f, 0});
}

TEST(ThirdPersonCamera, RightArrowStepsToTheNextVehicle) {
    Vehicle alone(draws);
    ThirdPersonCamera single(7, "Third person", &alone);
    // With no successor set, the step must leave the target as it is.
    single.special(KeyRight, 1);
    EXPECT_EQ(single.target(), &alone);

    Vehicle a(draws), b(draws);
    // A ring of two, so that a second step comes back to the first vehicle.
    a.setNextVehicle(&b);
    b.setNextVehicle(&a);
    b.setPosition(30, 0, 0);
    ThirdPersonCamera camera(7, "Third person", &a);
    camera.special(KeyRight, 1);
    EXPECT_EQ(camera.target(), &b);
    camera.update();
    EXPECT_FLOAT_EQ(camera.centre().x, 30);
    camera.special(KeyRight, 1);
    EXPECT_EQ(camera.target(), &a);
}

TEST(ThirdPersonCamera, WithoutTargetKeepsItsViewUntilRetargeted) {
    ThirdPersonCamera camera(7, "Third person", nullptr);
    // With no vehicle to follow, this view must survive both update() and the arrow key.
    camera.set(1, 2, 3, 4, 5, 6, 0, 1, 0);
    camera.update();
    camera.special(KeyRight, 1);
    EXPECT_EQ(camera.eye(), Vec3(1, 2, 3));
    EXPECT_EQ(camera.target(), nullptr);

    Vehicle head(draws), other(draws);
    camera.retarget(&head);
    EXPECT_EQ(camera.target(), &head);
    // retarget() only fills an empty target; a camera that already follows a vehicle ignores it.
    camera.retarget(&other);
    EXPECT_EQ(camera.target(), &head);
}

TEST(ThirdPersonCamera, UpdateAllMovesItWhileAnotherCameraIsCurrent) {
    Vehicle vehicle(draws);
    vehicle.setHeading(0);
    ThirdPersonCamera third(7, "Third person", &vehicle);
    FreeCamera free(4, "Free");
    CameraSet set;
    set.add(&third);
    set.add(&free);
    // The free camera was added last and is current, so the third-person one can only move through
    // updateAll().
    ASSERT_EQ(set.current(), &free);
    vehicle.setPosition(12, 0, 18);
    set.updateAll();
    expectVec(third.centre(), {12, 1.5f, 18});
    expectVec(third.eye(), {12, 3, 24});
}

namespace {
// A ring road round a 5 x 5 grid, with room for a few vehicles.
const char* const ringCity = R"([Globals]
ring 5 5 4 4 0
[Intersections]
0 0 0  -1 -1 -1 -1
1 4 0  -1 -1 -1 -1
2 0 4  -1 -1 -1 -1
3 4 4  -1 -1 -1 -1
[Roads]
0 1
1 3
3 2
2 0
[Zones]
)";
} // namespace

// A removed vehicle is destroyed right after the notice; reading it afterwards would be
// caught by the address sanitizer.
TEST(ThirdPersonCamera, FollowsTheHeadOnceItsVehicleIsRemoved) {
    City city;
    MessageList messages;
    ASSERT_TRUE(city.loadText(ringCity, "ring.city", messages, nullptr)) << messages.text();

    // Declared before the list, so the cameras outlive every notice the list can give.
    std::unique_ptr<ThirdPersonCamera> follower, bystander;
    VehicleList list;
    for (int i = 0; i < 3; ++i)
        list.addVehicle(city, 100 + i);
    Vehicle* head = list.head();
    ASSERT_NE(head, nullptr);
    // The list removes the head's successor, so the vehicles are picked by their place after the
    // head: the next one goes first, the one after it second.
    Vehicle* doomed = head->nextVehicle();
    Vehicle* last = doomed->nextVehicle();
    ASSERT_NE(doomed, head);
    ASSERT_NE(last, head);

    follower = std::make_unique<ThirdPersonCamera>(7, "Third person", doomed);
    bystander = std::make_unique<ThirdPersonCamera>(8, "Other", last);
    // Both cameras must watch before the first removal, or they would miss the notice.
    follower->watch(list);
    bystander->watch(list);

    // From here on doomed points to a destroyed vehicle and must not be read. Only the camera that
    // followed it changes its target.
    list.removeVehicle(city);
    EXPECT_EQ(follower->target(), head);
    EXPECT_EQ(bystander->target(), last);
    follower->update();
    EXPECT_FLOAT_EQ(follower->centre().x, head->position().x);
    EXPECT_FLOAT_EQ(follower->centre().z, head->position().z);

    // Now the bystander's vehicle is the head's successor.
    list.removeVehicle(city);
    EXPECT_EQ(bystander->target(), head);
    bystander->update();
    EXPECT_FLOAT_EQ(bystander->centre().z, head->position().z);
}
