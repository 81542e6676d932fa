/*
 * Checks that a light starts with its state's full duration and goes from red to green to amber
 * and back as ticks use that time up.
 */
#include <gtest/gtest.h>

#include "city/TrafficLight.h"

namespace {

TEST(TrafficLight, StartsInItsStateWithTheFullDuration) {
    const struct {
        int32_t state;
        int32_t duration;
    } cases[] = {{Red, 8500}, {Green, 7000}, {Amber, 1500}};
    for (const auto& c : cases) {
        TrafficLight light(c.state);
        EXPECT_EQ(light.state(), c.state);
        EXPECT_EQ(light.remainingMs(), c.duration);
        EXPECT_EQ(light.kind(), KindTrafficLight);
        EXPECT_EQ(light.position(), Vec3(0, 0, 0));
    }
}

// The steps share one light, so each starts from the state the last one left. A tick of 501 with
// 500 left gives red its full 8500, not 8499, and a tick of 20000 still makes just one change.
TEST(TrafficLight, CyclesOneChangePerTickAndDropsTheOverrun) {
    const struct {
        int32_t tickMs;
        int32_t state;
        int32_t remainingMs;
    } steps[] = {
        {8499, Red, 1},       {1, Green, 7000},   {6999, Green, 1},    {1, Amber, 1500},
        {1000, Amber, 500},   {501, Red, 8500},   {8600, Green, 7000}, // 100 ms overrun dropped
        {20000, Amber, 1500}, {20000, Red, 8500}, {0, Red, 8500},
    };
    TrafficLight light(Red);
    for (const auto& step : steps) {
        light.tick(step.tickMs);
        EXPECT_EQ(light.state(), step.state) << "after " << step.tickMs;
        EXPECT_EQ(light.remainingMs(), step.remainingMs) << "after " << step.tickMs;
    }
}

} // namespace
