// The eye that sees the whole city: unchanged when it already does, else moved out along
// its line of sight no further than needed, for any grid size.
#include <cmath>
#include <string>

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

// The corners' reach, in fractions of the half picture: a grid seen from straight above
// its centre at a known height, so that each way is a plain ratio; the framing's own test
// of a shown city agrees with it; a corner behind the eye reaches without end.
TEST(CityFraming, ReachIsTheCornersShareOfTheHalfPicture) {
    const float tanHalf = std::tan(CityFraming::fieldOfViewDegrees * 0.5f * 3.14159265f / 180.0f);
    const struct {
        int width, depth;
        float height; // of the eye above the centre
    } cases[] = {{10, 10, 100.0f}, {40, 10, 100.0f}, {10, 40, 300.0f}, {2, 2, 20.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.depth));
        const CityFraming framing(c.width, c.depth);
        // Looking down, with up towards -z: across is x, along is z. The corners two cells
        // up are the nearest, so they reach furthest.
        const Vec3 centre(0.0f, 0.0f, 0.0f);
        const Vec3 eye(0.0f, c.height, 0.001f);
        const float depth = c.height - CityFraming::height;
        const CityFraming::Reach r = framing.reach(eye, centre);
        EXPECT_NEAR(r.across, c.width * cellSize * 0.5f / (depth * tanHalf * CityFraming::aspect),
                    1e-3f);
        EXPECT_NEAR(r.along, c.depth * cellSize * 0.5f / (depth * tanHalf), 1e-3f);
        const bool inside = r.across <= CityFraming::fill && r.along <= CityFraming::fill;
        EXPECT_EQ(framing.shows(eye, centre), inside);
    }
    const CityFraming::Reach behind =
        CityFraming(24, 24).reach(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 1.0f, -10.0f));
    EXPECT_TRUE(std::isinf(behind.across) && std::isinf(behind.along));
}

// An eye within the allowance stays, however much of the city it cuts off; one beyond it
// either way is framed.
TEST(CityFraming, KeptWithinTheAllowanceEachWayElseFramed) {
    const CityFraming framing(24, 24);
    const Vec3 centre(0.0f, cellSize, 0.0f);
    const Vec3 eye = Vec3(-16.0f, 8.0f, 16.0f) * cellSize;
    const CityFraming::Reach r = framing.reach(eye, centre);
    ASSERT_GT(r.across, CityFraming::fill);
    ASSERT_GT(r.along, CityFraming::fill);
    const struct {
        CityFraming::Reach allowance;
        bool kept;
    } cases[] = {{{r.across, r.along}, true},
                 {{r.across + 1.0f, r.along + 1.0f}, true},
                 {{r.across * 0.99f, r.along}, false},
                 {{r.across, r.along * 0.99f}, false},
                 {{CityFraming::fill, CityFraming::fill}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.allowance.across) + " " + std::to_string(c.allowance.along));
        const Vec3 placed = framing.keptOrFramed(eye, centre, c.allowance);
        EXPECT_EQ(placed == eye, c.kept);
        EXPECT_EQ(placed, c.kept ? eye : framing.framed(eye, centre));
    }
}

} // namespace
