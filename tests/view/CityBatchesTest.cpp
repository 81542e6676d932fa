#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "city/City.h"
#include "city/CityFixture.h"
#include "city/Intersection.h"
#include "city/TrafficLight.h"
#include "support/GlTest.h"
#include "view/CityBatches.h"
#include "view/CityDrawer.h"
#include "view/DrawCounters.h"
#include "view/FrameView.h"

namespace {

// Which lamp colours show at each corner of a one-cell intersection seen from above,
// corners numbered by the signs of x and z (bit 0: x > 0, bit 1: z > 0).
using LitCorners = std::set<std::pair<int, std::string>>;

LitCorners litCorners(const std::vector<FeedbackPrimitive>& primitives) {
    LitCorners lit;
    for (const auto& p : primitives) {
        if (!p.isPolygon())
            continue;
        const FeedbackVertex& v = p.vertices[0];
        const char* name = v.r > 0.99f && v.g < 0.01f                  ? "red"
                           : v.r > 0.99f && v.g > 0.49f && v.g < 0.51f ? "amber"
                           : v.r < 0.01f && v.g > 0.99f                ? "green"
                                                                       : nullptr;
        if (!name)
            continue;
        // Feedback eye coordinates of the view from above: x right, -z up the picture.
        const int corner = (v.world.x > 0 ? 1 : 0) | (v.world.y < 0 ? 2 : 0);
        lit.insert({corner, name});
    }
    return lit;
}

class CityBatchesTest : public GlTest {
  protected:
    City& load(const std::string& text) {
        const LoadOutcome outcome = files_.load(city_, text);
        EXPECT_TRUE(outcome.ok) << outcome.log;
        return city_;
    }
    // Seen from straight above through a frustum of that view.
    std::vector<FeedbackPrimitive> capture(const std::function<void()>& draw) {
        setFeedbackView(10.0f);
        glRotatef(90.0f, 1.0f, 0.0f, 0.0f);
        view_.frustum = frustumOfCurrentMatrices();
        return captureFeedback(draw);
    }
    CityFiles files_;
    City city_;
    FrameView view_; // its frustum from capture's view; the eye high above
};

// The lamps of the prebuilt lights show the states the lights are in, as the lights
// drawn one by one do, also after the lights have moved on.
TEST_F(CityBatchesTest, LampsShowTheLightsStatesAsTheyChange) {
    // Slot 0 Red, 1 Green, 2 Amber, 3 Red.
    City& city = load("[Globals] Lights 1 1 1 0 0 [Intersections] 0 0 0 0 1 2 0 [Roads] [Zones]");
    const CityDrawer drawer(city);
    CityBatches batches(city);
    view_.eye = Vec3(0.0f, 1000.0f, 0.0f);
    Intersection& intersection = *city.graph().get(0);
    for (int change = 0; change < 3; ++change) {
        SCOPED_TRACE(change);
        DrawCounters counters;
        const LitCorners reference =
            litCorners(capture([&] { drawer.draw(nullptr, view_.options, counters); }));
        const LitCorners batched = litCorners(capture([&] { batches.draw(view_); }));
        EXPECT_EQ(reference.size(), 4u);
        EXPECT_EQ(batched, reference);
        // Each light to its next state.
        for (int slot = 0; slot < 4; ++slot)
            intersection.light(slot)->tick(TrafficLight::redMs);
    }
}

} // namespace
