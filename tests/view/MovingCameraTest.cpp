#include <cmath>

#include "support/GlTest.h"
#include "view/FreeCamera.h"
#include "view/IsoCamera.h"

namespace {
void expectVec(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angle of the view above the horizon, and its turn to the right of -z, in radians.
float elevation(const Camera& camera) {
    return std::asin((camera.centre() - camera.eye()).normalised().y);
}
float azimuth(const Camera& camera) {
    const Vec3 f = camera.centre() - camera.eye();
    return std::atan2(f.x, -f.z);
}

const float halfRoot2 = std::sqrt(0.5f);

// Eye at (0, 10, 0) looking down at 45 degrees towards -z; its right is +x.
void lookDown(Camera& camera) {
    camera.set(0, 10, 0, 0, 9, -1, 0, 1, 0);
}
} // namespace

// A level free camera at (0, 1, 0) looking along -z; every test of the drag makes its own,
// so that each starts with its own pitch at zero.
void level(FreeCamera& camera) {
    camera.set(0, 1, 0, 0, 1, -2, 0, 1, 0);
}

TEST(FreeCameraDrag, ReachingThePitchLimitSkipsBothRotationsThenTheWayBackTiltsFully) {
    FreeCamera camera(4, "Free");
    level(camera);
    // 135 pixels up: the view tilts 1.35 above the horizon.
    camera.drag(100, -35, 100, 100, 100.0f);
    EXPECT_NEAR(camera.pitch(), 1.35f, 1e-6);
    EXPECT_NEAR(elevation(camera), 1.35f, 1e-5);
    const Vec3 tilted = camera.centre();
    // 10 pixels up and 20 to the right would take the pitch to 1.45.
    camera.drag(120, 90, 100, 100, 100.0f);
    EXPECT_FLOAT_EQ(camera.pitch(), 1.4f);
    EXPECT_EQ(camera.eye(), Vec3(0, 1, 0));
    EXPECT_EQ(camera.centre(), tilted);

    // The same drag backwards: pitch 1.3, the view tilts down by 0.1 and turns left by 0.2.
    camera.drag(100, 100, 120, 90, 100.0f);
    EXPECT_NEAR(camera.pitch(), 1.3f, 1e-6);
    EXPECT_NEAR(elevation(camera), 1.25f, 1e-4);
    EXPECT_NEAR(azimuth(camera), -0.2f, 1e-4);
    EXPECT_EQ(camera.eye(), Vec3(0, 1, 0));
    EXPECT_NEAR((camera.centre() - camera.eye()).length(), 2.0f, 1e-5);

    // Below the horizon alike; another camera keeps its own pitch meanwhile.
    FreeCamera other(4, "Free");
    level(other);
    other.drag(100, 245, 100, 100, 100.0f);
    EXPECT_FLOAT_EQ(other.pitch(), -1.4f);
    EXPECT_EQ(other.centre(), Vec3(0, 1, -2));
    EXPECT_NEAR(camera.pitch(), 1.3f, 1e-6);
}

TEST(FreeCameraDrag, VerticalMotionOnlyPitchesAndHorizontalOnlyYaws) {
    const struct {
        const char* what;
        int x, y;
        float pitch, elevation, azimuth;
    } cases[] = {
        {"no motion", 100, 100, 0.0f, 0.0f, 0.0f},   {"10 up", 100, 90, 0.1f, 0.1f, 0.0f},
        {"25 down", 100, 125, -0.25f, -0.25f, 0.0f}, {"30 right", 130, 100, 0.0f, 0.0f, 0.3f},
        {"40 left", 60, 100, 0.0f, 0.0f, -0.4f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreeCamera camera(4, "Free");
        level(camera);
        camera.drag(c.x, c.y, 100, 100, 100.0f);
        EXPECT_NEAR(camera.pitch(), c.pitch, 1e-6);
        EXPECT_NEAR(elevation(camera), c.elevation, 1e-5);
        EXPECT_NEAR(azimuth(camera), c.azimuth, 1e-5);
        EXPECT_EQ(camera.eye(), Vec3(0, 1, 0));
    }
}

TEST(FreeCamera, StrafeKeepsTheEyeHeightAndForwardFollowsTheView) {
    FreeCamera camera(4, "Free");
    lookDown(camera);
    camera.strafe(2.0f);
    expectVec(camera.eye(), {2, 10, 0});
    expectVec(camera.centre(), {2, 9, -1});
    camera.forward(std::sqrt(2.0f));
    expectVec(camera.eye(), {2, 9, -1});
    expectVec(camera.centre(), {2, 8, -2});
}

TEST(IsoCamera, DragDolliesAlongTheViewOnlyForVerticalMotion) {
    IsoCamera camera(5, "Iso");
    lookDown(camera);
    camera.drag(300, 50, 100, 50, 100.0f);
    EXPECT_EQ(camera.eye(), Vec3(0, 10, 0));
    EXPECT_EQ(camera.centre(), Vec3(0, 9, -1));

    // 10 pixels up: one world unit towards the scene, whatever the horizontal motion.
    camera.drag(130, 40, 100, 50, 100.0f);
    expectVec(camera.eye(), {0, 10 - halfRoot2, -halfRoot2});
    expectVec(camera.centre(), {0, 9 - halfRoot2, -1 - halfRoot2});
    camera.drag(100, 60, 100, 50, 100.0f);
    expectVec(camera.eye(), {0, 10, 0});
}

// Both moving kinds map the arrows onto strafe and forward; the iso camera pans twice as
// far and only horizontally, by the unrenormalised horizontal part of its view.
TEST(MovingCameras, ArrowsStrafeAndGoForward) {
    const float step = 3.0f;
    const float down = step * halfRoot2;
    const struct {
        int key;
        Vec3 freeMove, isoMove;
    } cases[] = {
        {KeyLeft, {-step, 0, 0}, {-2 * step, 0, 0}},
        {KeyRight, {step, 0, 0}, {2 * step, 0, 0}},
        {KeyUp, {0, -down, -down}, {0, 0, -2 * down}},
        {KeyDown, {0, down, down}, {0, 0, 2 * down}},
        {1, {0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        FreeCamera free(4, "Free");
        IsoCamera iso(5, "Iso");
        lookDown(free);
        lookDown(iso);
        free.special(c.key, step);
        iso.special(c.key, step);
        expectVec(free.eye(), Vec3(0, 10, 0) + c.freeMove);
        expectVec(free.centre(), Vec3(0, 9, -1) + c.freeMove);
        expectVec(iso.eye(), Vec3(0, 10, 0) + c.isoMove);
        expectVec(iso.centre(), Vec3(0, 9, -1) + c.isoMove);
    }
}
