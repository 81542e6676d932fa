// The frame timer with a clock the test controls: the rate it reports, the frame time,
// and that it waits by sleeping, never returning before the cap allows.
#include <climits>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "app/FrameTimer.h"

namespace {

// A clock that stands still until something sleeps; each sleep moves it on by the time
// asked for plus a fixed error (negative: the sleep ends early).
struct FakeClock {
    int32_t now = 0;
    int32_t sleepError = 0;
    int reads = 0;
    std::vector<int32_t> sleeps;

    FrameTimer timer() {
        return FrameTimer([this] { return ++reads, now; },
                          [this](int32_t ms) {
                              sleeps.push_back(ms);
                              now += ms + sleepError > 1 ? ms + sleepError : 1;
                          });
    }
};

TEST(FrameTimer, RateAndFrameTimeAfterAGap) {
    struct Case {
        uint8_t maxFps;
        int32_t gapMs; // since the previous tick when tick is called
        int32_t sleepError;
        int32_t fps; // returned and stored
        int32_t frameMs;
    };
    const Case cases[] = {
        {30, 40, 0, 25, 40},   // slower than the cap: no wait
        {30, 33, 0, 30, 33},   // the first millisecond the cap allows
        {30, 10, 0, 30, 33},   // waits up to that millisecond
        {30, 0, 0, 30, 33},    // the same millisecond counts as faster than any cap
        {30, 10, -20, 30, 33}, // sleeps that end early: still not before 33 ms
        {30, 10, 5, 26, 38},   // a sleep that overruns reports the lower rate
        {30, 50, 0, 20, 50},    {30, 1001, 0, 0, 1001},
        {30, 2000, 0, 0, 2000}, {0, 10, 0, 1, 501},  // 0 counts as 1 frame per second
        {1, 500, 0, 1, 501},    {24, 10, 0, 24, 41}, // 1000 / 40 is exactly 25, above the cap
        {255, 0, 0, 250, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cap " + std::to_string(c.maxFps) + ", gap " + std::to_string(c.gapMs) +
                     ", sleep error " + std::to_string(c.sleepError));
        FakeClock clock;
        clock.now = 1000;
        clock.sleepError = c.sleepError;
        FrameTimer timer = clock.timer();
        clock.now += c.gapMs;
        EXPECT_EQ(timer.tick(c.maxFps), c.fps);
        EXPECT_EQ(timer.fps(), c.fps);
        EXPECT_EQ(timer.frameMs(), c.frameMs);
        EXPECT_EQ(clock.now, 1000 + c.frameMs); // it returned at the clock it measured
    }
}

TEST(FrameTimer, SleepsOnceUntilTheCapAllowsInsteadOfPolling) {
    FakeClock clock;
    FrameTimer timer = clock.timer();
    clock.now = 10;
    const int readsBefore = clock.reads;
    timer.tick(30);
    EXPECT_EQ(clock.sleeps, std::vector<int32_t>{23});
    EXPECT_EQ(clock.reads - readsBefore, 2); // before and after the one sleep
}

TEST(FrameTimer, FramesFollowEachOtherFromConstruction) {
    FakeClock clock;
    clock.now = 5000;
    FrameTimer timer = clock.timer();
    EXPECT_EQ(timer.startMs(), 5000);
    EXPECT_EQ(timer.frameMs(), 0);
    EXPECT_EQ(timer.fps(), 0);

    // The first frame counts from construction, including whatever loading came first.
    clock.now = 7500;
    EXPECT_EQ(timer.tick(30), 0);
    EXPECT_EQ(timer.frameMs(), 2500);
    clock.now += 40;
    timer.tick(30);
    EXPECT_EQ(timer.frameMs(), 40);
    timer.tick(30); // called again at once: a whole frame is waited for
    EXPECT_EQ(timer.frameMs(), 33);
    EXPECT_EQ(clock.now, 7500 + 40 + 33);
}

TEST(FrameTimer, ClockPassingItsLargestValueStillMeasuresFrames) {
    FakeClock clock;
    clock.now = INT32_MAX - 9;
    FrameTimer timer = clock.timer();
    clock.now = INT32_MIN + 30; // 40 ms later
    EXPECT_EQ(timer.tick(30), 25);
    EXPECT_EQ(timer.frameMs(), 40);
}

} // namespace
