// Picking: the ray through a pixel from the frame's matrices, and what it meets. The ray
// is checked against the rendering library's own transform: a vehicle drawn from several
// eyes covers exactly the pixels whose rays hit it.
#include <cmath>
#include <vector>

#include <GL/glu.h>

#include "support/GlTest.h"
#include "traffic/RandomSequence.h"
#include "traffic/Vehicle.h"
#include "view/DisplayOptions.h"
#include "view/DrawCounters.h"
#include "view/Picture.h"
#include "view/ScenePicker.h"
#include "view/VehicleDrawer.h"

namespace {
// The sequence that the vehicles made here draw their turns from.
RandomSequence draws;

constexpr int width = 800;
constexpr int height = 600;

struct Matrices {
    float view[16];
    float projection[16];
};

// Sets the perspective and the look-at the program uses and reads both matrices back.
Matrices setView(const Vec3& eye, const Vec3& centre) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45.0, static_cast<double>(width) / height, 0.1, 4800.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, 0, 1, 0);
    Matrices m;
    glGetFloatv(GL_MODELVIEW_MATRIX, m.view);
    glGetFloatv(GL_PROJECTION_MATRIX, m.projection);
    return m;
}

TEST(ScenePickerMath, BoxesAndVehiclesAreMetWhereTheirFacesStand) {
    const PickRay down{{0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
    const struct {
        Vec3 low, high;
        bool hit;
        float t;
    } boxes[] = {
        {{-1, 0, -1}, {1, 2, 1}, true, 8.0f},
        {{2, 0, -1}, {3, 2, 1}, false, 0.0f},
        {{-1, 11, -1}, {1, 12, 1}, false, 0.0f}, // behind the origin
        {{-1, 5, -1}, {1, 12, 1}, true, 0.0f},   // the origin inside: met at once
    };
    for (const auto& b : boxes) {
        float t = -1.0f;
        EXPECT_EQ(ScenePicker::hitBox(down, b.low, b.high, t), b.hit);
        if (b.hit) {
            EXPECT_FLOAT_EQ(t, b.t);
        }
    }
    // The cabin stands behind the middle: from above, the roof at 0.9 over the rear half,
    // the bonnet at 0.6 in front; the heading turns both with the drawing.
    const struct {
        float heading;
        float x, z;
        float top; // 0: missed
    } roofs[] = {
        {0, 0, 0.7f, 0.9f},   {0, 0, -0.7f, 0.6f},    {0, 0, 1.3f, 0},      {0, 0.8f, 0, 0},
        {90, -0.7f, 0, 0.6f}, {90, 0.7f, 0, 0.9f},    {90, 0, 1.0f, 0},     {180, 0, -0.7f, 0.9f},
        {270, 0.7f, 0, 0.6f}, {45, 0.5f, 0.5f, 0.9f}, {45, -0.9f, 0.9f, 0},
    };
    for (const auto& r : roofs) {
        SCOPED_TRACE(std::to_string(r.heading) + " at " + std::to_string(r.x) + ", " +
                     std::to_string(r.z));
        Vehicle v(draws);
        v.setPosition(10.0f, 0.0f, -4.0f);
        v.setHeading(r.heading);
        const PickRay ray{{10.0f + r.x, 10.0f, -4.0f + r.z}, {0.0f, -1.0f, 0.0f}};
        float t = 0.0f;
        EXPECT_EQ(ScenePicker::hitVehicle(ray, v, t), r.top > 0);
        if (r.top > 0) {
            EXPECT_NEAR(10.0f - t, r.top, 1e-4f);
        }
    }
}

class ScenePickerView : public GlTest {};

TEST_F(ScenePickerView, TheRayThroughAPixelMeetsWhatIsDrawnThere) {
    DisplayOptions options;
    options.outlines = false;
    Vehicle vehicle(draws);
    vehicle.setPosition(3.0f, 0.0f, -2.0f);
    vehicle.setHeading(30.0f);
    const Vec3 at = vehicle.position();
    // From above, from the side, low along the ground and from far off.
    const Vec3 eyes[] = {
        {3.1f, 8.0f, -1.5f}, {9.0f, 2.0f, 1.0f}, {-1.0f, 0.4f, -6.0f}, {20.0f, 15.0f, 24.0f}};
    for (const Vec3& eye : eyes) {
        SCOPED_TRACE(std::to_string(eye.x) + ", " + std::to_string(eye.y) + ", " +
                     std::to_string(eye.z));
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        const Matrices m = setView(eye, at);
        DrawCounters counters;
        VehicleDrawer().draw(vehicle, nullptr, options, counters);
        const Picture picture = Picture::readFramebuffer(width, height);
        const auto drawn = [&](int x, int y) {
            return picture.at(x, y) != Picture::Pixel{0, 0, 0};
        };
        int covered = 0, checked = 0, wrong = 0;
        for (int y = 1; y < height - 1; y += 3)
            for (int x = 1; x < width - 1; x += 3) {
                const bool here = drawn(x, y);
                // Pixels on the silhouette's edge are the rasteriser's to decide.
                bool edge = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        edge = edge || drawn(x + dx, y + dy) != here;
                if (edge)
                    continue;
                PickRay ray;
                ASSERT_TRUE(
                    ScenePicker::rayThrough(m.view, m.projection, width, height, x, y, ray));
                float t = 0.0f;
                const bool hit = ScenePicker::hitVehicle(ray, vehicle, t);
                wrong += hit != here;
                covered += here;
                ++checked;
            }
        EXPECT_GT(covered, 20) << "the vehicle is out of view";
        EXPECT_EQ(wrong, 0) << "of " << checked << " pixels";
    }
}

TEST(ScenePickerMath, TheRayStartsAtTheEyeSideOfTheNearPlaneAndLooksAway) {
    // The matrices of gluLookAt from (0, 10, 10) at the origin, without a context: the view
    // direction is (0, -1, -1) / sqrt 2; the centre pixel's ray follows it.
    const float s = 1.0f / std::sqrt(2.0f);
    const float view[16] = {1, 0, 0, 0, 0, s, s, 0, 0, -s, s, 0, 0, 0, -10.0f * 2 * s, 1};
    const float f = 1.0f / std::tan(22.5f * 3.14159265f / 180.0f);
    const float n = 0.1f, far = 4800.0f;
    const float projection[16] = {
        f, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + n) / (n - far), -1, 0, 0, 2 * far * n / (n - far), 0};
    PickRay ray;
    ASSERT_TRUE(ScenePicker::rayThrough(view, projection, 1, 1, 0, 0, ray));
    EXPECT_NEAR(ray.direction.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ray.direction.y, -s, 1e-4f);
    EXPECT_NEAR(ray.direction.z, -s, 1e-4f);
    EXPECT_NEAR((ray.origin - Vec3(0, 10, 10)).length(), 0.1f, 1e-3f);
    const float singular[16] = {};
    EXPECT_FALSE(ScenePicker::rayThrough(singular, projection, 1, 1, 0, 0, ray));
    EXPECT_FALSE(ScenePicker::rayThrough(view, projection, 0, 1, 0, 0, ray));
}

} // namespace
