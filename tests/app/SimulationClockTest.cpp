// The simulation clock driven by the frame timer on a clock the test controls: one step
// per frame where the cap holds, several for slow frames, never more than the bound, the
// speed factor, and the single step while paused.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/FrameTimer.h"
#include "app/SimulationClock.h"

namespace {

// Frames whose drawing takes drawMs of the fake clock, each capped by a real FrameTimer.
class Frames {
  public:
    Frames() : timer_([this] { return now_; }, [this](int32_t ms) { now_ += ms > 0 ? ms : 1; }) {}

    // Runs one frame of drawMs and returns what the clock grants it.
    SimulationClock::Frame next(int32_t drawMs, bool paused = false) {
        now_ += drawMs;
        timer_.tick(30);
        return clock.advance(timer_.frameMs(), paused);
    }
    // Steps of count frames of drawMs each.
    std::vector<int> steps(int count, int32_t drawMs) {
        std::vector<int> all;
        for (int i = 0; i < count; ++i)
            all.push_back(next(drawMs).steps);
        return all;
    }

    SimulationClock clock;

  private:
    int32_t now_ = 0;
    FrameTimer timer_;
};

int sum(const std::vector<int>& values) {
    int total = 0;
    for (int v : values)
        total += v;
    return total;
}

TEST(SimulationClock, TheCapGivesOneStepPerFrame) {
    Frames frames;
    // The first frame carries the start-up's time, which the simulation does not owe.
    EXPECT_EQ(frames.next(900).steps, 1);
    // Frames drawn in under 33 ms are held to 33 ms by the timer: one step each.
    for (int32_t drawMs : {0, 5, 20, 33}) {
        const std::vector<int> steps = frames.steps(300, drawMs);
        EXPECT_EQ(steps, std::vector<int>(300, 1)) << drawMs;
        EXPECT_FALSE(frames.clock.behind());
    }
}

TEST(SimulationClock, SlowFramesGiveSeveralStepsThatKeepPace) {
    const struct {
        int32_t frameMs;
        int minSteps;
        int maxSteps;
    } cases[] = {{50, 1, 2}, {66, 2, 2}, {100, 3, 4}, {264, 8, 8}};
    for (const auto& c : cases) {
        Frames frames;
        frames.next(0);
        const std::vector<int> steps = frames.steps(330, c.frameMs);
        for (int s : steps) {
            EXPECT_GE(s, c.minSteps) << c.frameMs;
            EXPECT_LE(s, c.maxSteps) << c.frameMs;
        }
        // Simulated time stays within one step of wall time.
        const int expected = 330 * c.frameMs / SimulationClock::stepMs;
        EXPECT_LE(std::abs(sum(steps) - expected), 1) << c.frameMs;
        EXPECT_FALSE(frames.clock.behind()) << c.frameMs;
    }
}

TEST(SimulationClock, TheBoundSlowsTheRunInsteadOfCatchingUp) {
    Frames frames;
    frames.next(0);
    EXPECT_EQ(frames.steps(5, 1000), std::vector<int>(5, SimulationClock::maxStepsPerFrame));
    EXPECT_TRUE(frames.clock.behind());
    // The time that was cut is not owed afterwards.
    EXPECT_EQ(frames.steps(3, 0), std::vector<int>(3, 1));
    EXPECT_FALSE(frames.clock.behind());
}

TEST(SimulationClock, SpeedFromOneEighthToEightTimes) {
    Frames frames;
    frames.next(0);
    EXPECT_EQ(frames.clock.speedText(), "x1");
    frames.clock.faster();
    EXPECT_EQ(frames.clock.speedText(), "x2");
    EXPECT_EQ(frames.steps(10, 0), std::vector<int>(10, 2));
    for (int i = 0; i < 5; ++i)
        frames.clock.faster();
    EXPECT_EQ(frames.clock.speedText(), "x8");
    EXPECT_EQ(frames.steps(4, 0), std::vector<int>(4, 8));
    EXPECT_FALSE(frames.clock.behind());

    for (int i = 0; i < 10; ++i)
        frames.clock.slower();
    EXPECT_EQ(frames.clock.speedShift(), SimulationClock::slowestShift);
    EXPECT_EQ(frames.clock.speedText(), "x1/8");
    // One step every eighth frame.
    const std::vector<int> steps = frames.steps(64, 0);
    EXPECT_EQ(sum(steps), 8);
    for (size_t i = 0; i + 8 <= steps.size(); i += 8)
        EXPECT_EQ(sum(std::vector<int>(steps.begin() + i, steps.begin() + i + 8)), 1) << i;
}

TEST(SimulationClock, PausedTimeRunsOnAndOneStepMovesTheVehiclesOnce) {
    Frames frames;
    frames.next(0);
    SimulationClock::Frame frame = frames.next(0, true);
    EXPECT_EQ(frame.steps, 1);
    EXPECT_EQ(frame.vehicleSteps, 0);

    frames.clock.stepOnce(true);
    frame = frames.next(66, true); // two steps, the vehicles in one of them
    EXPECT_EQ(frame.steps, 2);
    EXPECT_EQ(frame.vehicleSteps, 1);
    EXPECT_EQ(frames.next(0, true).vehicleSteps, 0);

    // At the slowest speed a frame may have no step; a single step still makes one.
    for (int i = 0; i < 3; ++i)
        frames.clock.slower();
    frames.steps(8, 0);
    frames.clock.stepOnce(true);
    frame = frames.next(0, true);
    EXPECT_EQ(frame.steps, 1);
    EXPECT_EQ(frame.vehicleSteps, 1);

    // While running the request means nothing: every step moves the vehicles anyway.
    frames.clock.stepOnce(false);
    frame = frames.next(0, true);
    EXPECT_EQ(frame.vehicleSteps, 0);
}

} // namespace
