// The eye that sees the whole city: unchanged when it already does, else moved out along
// its line of sight no further than needed, for any grid size.
#include <gtest/gtest.h>

#include "city/Grid.h"
#include "view/CityFraming.h"

namespace {

TEST(CityFraming, MovesOutAlongTheLineOfSightJustFarEnough) {
    const struct {
        int width, depth;
    } grids[] = {{24, 24}, {64, 64}, {80, 60}, {255, 255}, {8, 200}, {200, 8}};
    for (const auto& g : grids) {
        SCOPED_TRACE(std::to_string(g.width) + " x " + std::to_string(g.depth));
        const CityFraming framing(g.width, g.depth);
        const Vec3 centre(0.0f, cellSize, 0.0f);
        // The corner cameras' line today: X = W - W/3, Z = H - H/3, Y = Z/2 cells.
        const int x = g.width - g.width / 3, z = g.depth - g.depth / 3;
        const Vec3 today = Vec3(-x, z / 2, z) * cellSize;
        const Vec3 eye = framing.framed(today, centre);
        EXPECT_TRUE(framing.shows(eye, centre));
        // On the same line, never nearer than today.
        const Vec3 a = (today - centre).normalised(), b = (eye - centre).normalised();
        EXPECT_NEAR((a - b).length(), 0.0f, 1e-4f);
        EXPECT_GE((eye - centre).length(), (today - centre).length() - 1e-3f);
        // A little nearer would cut a corner off, unless today's eye already showed it all.
        if (eye != today) {
            EXPECT_FALSE(framing.shows(centre + (eye - centre) * 0.98f, centre));
        }
    }
}

TEST(CityFraming, AnEyeThatSeesEverythingStaysAndOneInsideIsMovedOut) {
    const CityFraming framing(24, 24);
    const Vec3 centre(0.0f, 0.0f, 0.0f);
    const Vec3 far(0.0f, 600.0f, 400.0f);
    EXPECT_TRUE(framing.shows(far, centre));
    EXPECT_EQ(framing.framed(far, centre), far);
    // The Iso camera's start, 5 cells up and 3 back: one junction, not the city.
    const Vec3 iso = Vec3(0.0f, 5.0f, 3.0f) * cellSize;
    EXPECT_FALSE(framing.shows(iso, centre));
    EXPECT_TRUE(framing.shows(framing.framed(iso, centre), centre));
    // A corner behind the eye is not shown.
    EXPECT_FALSE(framing.shows(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 1.0f, -10.0f)));
}

} // namespace
