#include <string>

#include "AppTestData.h"
#include "SceneFixture.h"
#include "app/Frame.h"
#include "app/Input.h"
#include "app/SceneState.h"
#include "city/City.h"
#include "traffic/Vehicle.h"
#include "view/Camera.h"
#include "view/CameraSet.h"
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
    int vehicles;
};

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
        int kind;
        Vec3 eye, centre;
    };
    const Vec3 fixedCentre(0, 6, 0);
    const Expected expected[] = {
        {7, "Third person", KindThirdPersonCamera, {0, 0, 0}, {0, 0, 0}},
        {5, "Iso", KindIsoCamera, {0, 30, 18}, {0, 0, 0}},
        {1, "Fixed 1", KindCamera, {-c.x, c.y, c.z}, fixedCentre},
        {2, "Fixed 2", KindCamera, {-c.x, c.y, -c.z}, fixedCentre},
        {3, "Fixed 3", KindCamera, {c.x, c.y, -c.z}, fixedCentre},
        {6, "Fixed 4", KindCamera, {c.x, c.y, c.z}, fixedCentre},
        {4, "Free", KindFreeCamera, {0, 12, 30}, {0, 12, 0}},
    };
    const auto& cameras = scene.cameraSet->cameras();
    ASSERT_EQ(cameras.size(), 7u);
    for (size_t i = 0; i < cameras.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(cameras[i]->id(), expected[i].id);
        EXPECT_STREQ(cameras[i]->name(), expected[i].name);
        EXPECT_EQ(cameras[i]->kind(), expected[i].kind);
        EXPECT_EQ(cameras[i]->eye(), expected[i].eye);
        EXPECT_EQ(cameras[i]->centre(), expected[i].centre);
        EXPECT_EQ(cameras[i]->up(), Vec3(0, 1, 0));
    }
    EXPECT_STREQ(scene.cameraSet->current()->name(), "Free");

    EXPECT_EQ(scene.vehicles.count(), c.vehicles);
    EXPECT_EQ(scene.vehicles.head() != nullptr, c.vehicles > 0);
    auto* thirdPerson = static_cast<ThirdPersonCamera*>(cameras[0]);
    EXPECT_EQ(thirdPerson->target(), scene.vehicles.head());

    // Frames go on with the third-person camera current, with or without a vehicle.
    onKeyboard('c', 0, 0);
    ASSERT_EQ(scene.cameraSet->current(), cameras[0]);
    onDisplay();
    onDisplay();
    EXPECT_EQ(thirdPerson->target(), scene.vehicles.head());
}

INSTANTIATE_TEST_SUITE_P(
    Grids, CameraPlacement,
    ::testing::Values(GridCase{"wide", wideCity, 120, 42, 84, 1},
                      // One zone: X = Z = 1 and Y = 1 / 2 = 0 in integer division.
                      GridCase{"oneZone", oneZoneCity, 6, 0, 6, 0}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.label; });

TEST_F(SceneFixture, MissingImagesAreLoggedInLoadOrderAndStartUpGoesOn) {
    build(tinyCity, tinyBuildings, false);
    EXPECT_EQ(log(), "Ardevon -- Log Init...\n" + std::string(tinyCheckLog) +
                         "Unable to load \"gfx/opengl.tga\" image : error 0\n"
                         "Unable to load \"gfx/sbox_bottom.tga\" image : error 0\n"
                         "Unable to load \"gfx/sbox_right.tga\" image : error 0\n"
                         "Unable to load \"gfx/sbox_left.tga\" image : error 0\n"
                         "Unable to load \"gfx/sbox_top.tga\" image : error 0\n"
                         "Unable to load \"gfx/sbox_front.tga\" image : error 0\n"
                         "Unable to load \"gfx/sbox_back.tga\" image : error 0\n");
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
    EXPECT_STREQ(scene.city->name(), "tiny");
    EXPECT_EQ(scene.city->buildings().size(), 1u);
}

TEST_F(SceneFixture, ThirdPersonCameraLeavesARemovedVehicleForTheHead) {
    build(tinyCity, tinyBuildings, false);
    auto* thirdPerson = static_cast<ThirdPersonCamera*>(scene.cameraSet->cameras()[0]);
    onKeyboard('+', 0, 0);
    ASSERT_EQ(scene.vehicles.count(), 2);
    // The right arrow moves the camera on to the vehicle after the head: the new one.
    onKeyboard('c', 0, 0);
    onSpecialKey(GLUT_KEY_RIGHT, 0, 0);
    ASSERT_NE(thirdPerson->target(), scene.vehicles.head());
    onKeyboard('-', 0, 0);
    EXPECT_EQ(scene.vehicles.count(), 1);
    EXPECT_EQ(thirdPerson->target(), scene.vehicles.head());
    onDisplay();
    EXPECT_EQ(thirdPerson->target(), scene.vehicles.head());
}
