/*
 * Scenes are built from small city texts, and what start-up leaves behind is checked: cameras,
 * vehicles, log lines and images. The parameterised test checks camera placement on a wide grid
 * with one vehicle and on a single zone with none. The other tests use the tiny city, and the last
 * of them goes on to change the vehicles by key presses. Each test calls build before it reads
 * anything from scene.
 */
#include <string>
#include <typeinfo>

#include "AppTestData.h"
#include "SceneFixture.h"
#include "app/Frame.h"
#include "app/Input.h"
#include "app/SceneState.h"
#include "city/City.h"
#include "traffic/Vehicle.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
#include "view/DrawCounters.h"
#include "view/FreeCamera.h"
#include "view/IsoCamera.h"
#include "view/TgaImage.h"
#include "view/ThirdPersonCamera.h"

namespace {
// 30 zones along x, 20 along z; one road of seven cells.
const char* const wideCity = R"([Globals]
wide 30 20 2 1 0
[Intersections]
0 2 2 -1 -1 -1 -1
1 10 2 -1 -1 -1 -1
[Roads]
0 1
[Zones]
)";
// A single ground zone: no road cell, so no vehicle.
const char* const oneZoneCity = "[Globals]\none 1 1 0 0 0\n[Intersections]\n[Roads]\n[Zones]\n";

struct GridCase {
    const char* label;
    const char* city;
    // The fixed cameras' eye is (+-x, y, +-z).
    float x, y, z;
    // Vehicles expected right after the build; 0 also means that the list's head is null and the
    // third-person camera has no target.
    int vehicles;
};

// GoogleTest finds this by argument-dependent lookup and prints the label where it would otherwise
// dump the struct's bytes.
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.label;
}

class CameraPlacement : public SceneFixture, public ::testing::WithParamInterface<GridCase> {};
} // namespace

TEST_P(CameraPlacement, SevenCamerasInOrderWithViewsFromTheGridSize) {
    const GridCase& c = GetParam();
    build(c.city, "", false);

    struct Expected {
        int id;
        const char* name;
        const std::type_info& type;
        // The eye stands on the line from the centre through this point, as far out as
        // the whole grid needs (the pictures' test shows that it does).
        Vec3 line, centre;
    };
    // The fixed cameras look at a point 6 above the ground, so directions are taken from there:
    // for "wide", Fixed 1 lies along (-120, 42, 84) - (0, 6, 0) = (-120, 36, 84).
    const Vec3 fixedCentre(0, 6, 0);
    // Rows stand in the order of the camera list, which is not the order of the ids.
    const Expected expected[] = {
        {7, "Third person", typeid(ThirdPersonCamera), {0, 0, 0}, {0, 0, 0}},
        {5, "Iso", typeid(IsoCamera), {0, 30, 18}, {0, 0, 0}},
        {1, "Fixed 1", typeid(Camera), {-c.x, c.y, c.z}, fixedCentre},
        {2, "Fixed 2", typeid(Camera), {-c.x, c.y, -c.z}, fixedCentre},
        {3, "Fixed 3", typeid(Camera), {c.x, c.y, -c.z}, fixedCentre},
        {6, "Fixed 4", typeid(Camera), {c.x, c.y, c.z}, fixedCentre},
        {4, "Free", typeid(FreeCamera), {0, 12, 18}, {0, 0, 0}},
    };
    const auto& cameras = scene.cameraSet->cameras();
    // Stops the test on a wrong count, because the loop indexes expected by the list's size and
    // would read past its seven rows.
    ASSERT_EQ(cameras.size(), 7u);
    for (size_t i = 0; i < cameras.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(cameras[i]->id(), expected[i].id);
        EXPECT_STREQ(cameras[i]->name(), expected[i].name);
        // typeid applied to a reference gives the object's own class, so a derived camera in a
        // fixed camera's place fails the comparison.
        const Camera& camera = *cameras[i];
        EXPECT_EQ(typeid(camera), expected[i].type);
        EXPECT_EQ(cameras[i]->centre(), expected[i].centre);
        if (i == 0) { // it rides behind its vehicle from the first frame on
            // Line and centre are both the origin here, which leaves no direction to normalise, so
            // the eye is compared directly.
            EXPECT_EQ(cameras[i]->eye(), expected[i].line);
        } else {
            const Vec3 out = cameras[i]->eye() - expected[i].centre;
            const Vec3 line = expected[i].line - expected[i].centre;
            // Unit vectors compare direction alone; the distance may be greater than the listed
            // point's but, by the next check, not smaller.
            EXPECT_LT((out.normalised() - line.normalised()).length(), 1e-4f);
            EXPECT_GE(out.length(), line.length() - 1e-3f);
        }
        EXPECT_EQ(cameras[i]->up(), Vec3(0, 1, 0));
    }
    EXPECT_STREQ(scene.cameraSet->current()->name(), "Free");

    EXPECT_EQ(scene.vehicles.count(), c.vehicles);
    EXPECT_EQ(scene.vehicles.head() != nullptr, c.vehicles > 0);
    ThirdPersonCamera* const thirdPerson = scene.thirdPerson;
    ASSERT_EQ(thirdPerson, cameras[0]);
    EXPECT_EQ(thirdPerson->target(), scene.vehicles.head());

    // Frames go on with the third-person camera current, with or without a vehicle.
    pressKey(scene, 'c');
    // Free is last in the list, so a single c wraps round to the first camera.
    ASSERT_EQ(scene.cameraSet->current(), cameras[0]);
    drawFrame(scene);
    drawFrame(scene);
    EXPECT_EQ(thirdPerson->target(), scene.vehicles.head());
}

INSTANTIATE_TEST_SUITE_P(
    Grids, CameraPlacement,
    ::testing::Values(GridCase{"wide", wideCity, 120, 42, 84, 1},
                      // One zone: X = Z = 1 and Y = 1 / 2 = 0 in integer division.
                      GridCase{"oneZone", oneZoneCity, 6, 0, 6, 0}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.label; });

// The whole log is compared, so an extra, absent or reordered line fails the test.
TEST_F(SceneFixture, MissingImagesAreLoggedInLoadOrderAndStartUpGoesOn) {
    build(tinyCity, tinyBuildings, false);
    EXPECT_EQ(
        log(),
        "Ardevon -- Log Init...\n" + std::string(tinyCheckLog) +
            "Unable to load \"gfx/opengl.tga\" image : error 0 (No such file or directory)\n"
            "Unable to load \"gfx/sbox_bottom.tga\" image : error 0 (No such file or directory)\n"
            "Unable to load \"gfx/sbox_right.tga\" image : error 0 (No such file or directory)\n"
            "Unable to load \"gfx/sbox_left.tga\" image : error 0 (No such file or directory)\n"
            "Unable to load \"gfx/sbox_top.tga\" image : error 0 (No such file or directory)\n"
            "Unable to load \"gfx/sbox_front.tga\" image : error 0 (No such file or directory)\n"
            "Unable to load \"gfx/sbox_back.tga\" image : error 0 (No such file or directory)\n");
    // The image object exists even though its file did not load; only its pixels are null.
    EXPECT_EQ(scene.helpImage->pixels(), nullptr);
    EXPECT_EQ(scene.city->buildings().size(), 1u);
    EXPECT_EQ(scene.vehicles.count(), 1);
}

TEST_F(SceneFixture, ImagesAndBuildingsLoadWithoutMessages) {
    build(tinyCity, tinyBuildings, true);
    EXPECT_EQ(log(), "Ardevon -- Log Init...\n" + std::string(tinyCheckLog));
    ASSERT_NE(scene.helpImage->pixels(), nullptr);
    EXPECT_EQ(scene.helpImage->width(), 128);
    EXPECT_EQ(scene.helpImage->height(), 64);
    // The fixture names the map file test.city, so this name comes from the city text and not from
    // the path.
    EXPECT_STREQ(scene.city->name(), "tiny");
    EXPECT_EQ(scene.city->buildings().size(), 1u);
}

TEST_F(SceneFixture, ThirdPersonCameraLeavesARemovedVehicleForTheHead) {
    build(tinyCity, tinyBuildings, false);
    ThirdPersonCamera* const thirdPerson = scene.thirdPerson;
    // A second vehicle is needed: with one, the right arrow could not move the target off the
    // head.
    pressKey(scene, '+');
    ASSERT_EQ(scene.vehicles.count(), 2);
    // The right arrow moves the camera on to the vehicle after the head: the new one.
    pressKey(scene, 'c');
    pressSpecialKey(scene, GLUT_KEY_RIGHT);
    ASSERT_NE(thirdPerson->target(), scene.vehicles.head());
    pressKey(scene, '-');
    EXPECT_EQ(scene.vehicles.count(), 1);
    // Checked before a frame is drawn: the target must already have changed when the key returns,
    // since it may not point to a removed vehicle.
    EXPECT_EQ(thirdPerson->target(), scene.vehicles.head());
    drawFrame(scene);
    EXPECT_EQ(thirdPerson->target(), scene.vehicles.head());
}
