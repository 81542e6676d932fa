// The indexed scan against the walk round the whole list: the shipped cities driven by both
// in lockstep from the same seed, vehicles added and removed on the way, must stay
// identical to the bit in every vehicle and every road side at every frame (the big city
// walks only from its congested frames on: Drive::walkFrom).
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "city/City.h"
#include "city/Road.h"
#include "support/FloatBits.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {

constexpr int frameMs = 33;

struct Drive {
    const char* city;
    int vehicles;
    // Before this frame the walked world asks its index too: both worlds reach a congested
    // town at the index's cost, and the walk is compared from there on. Where the walk
    // costs most (a big city, thousands of vehicles), the frames it runs are those with
    // full queues, lights changing over them and vehicles added and removed among them.
    int walkFrom;
    int frames;
    int changeEvery; // frames between additions and removals during the run
    int toggleEvery; // 0: the indexed list stays indexed; else it walks for a while
};

void PrintTo(const Drive& drive, std::ostream* os) {
    *os << drive.city << ", " << drive.vehicles << " vehicles, " << drive.frames << " frames";
    if (drive.walkFrom)
        *os << ", walked from frame " << drive.walkFrom;
}

class ScanEquivalence : public testing::TestWithParam<Drive> {};

// Compares every vehicle, in list order, and every road side; counts what the scans found
// so that the run is known to have exercised them.
void expectSame(World& walked, World& indexed, int frame, long& blocked, long& yielding) {
    const Vehicle* a = walked.list.head();
    const Vehicle* b = indexed.list.head();
    size_t n = 0;
    do {
#define where "frame " << frame << ", vehicle " << n
        ASSERT_EQ(bitsOf(a->position().x), bitsOf(b->position().x)) << where;
        ASSERT_EQ(bitsOf(a->position().z), bitsOf(b->position().z)) << where;
        ASSERT_EQ(bitsOf(a->heading()), bitsOf(b->heading())) << where;
        ASSERT_EQ(a->direction(), b->direction()) << where;
        ASSERT_EQ(a->crossing(), b->crossing()) << where;
        ASSERT_EQ(a->stopped(), b->stopped()) << where;
        ASSERT_EQ(a->blockedAhead(), b->blockedAhead()) << where;
        ASSERT_EQ(a->mustYield(), b->mustYield()) << where;
        blocked += a->blockedAhead();
        yielding += a->mustYield();
        a = a->nextVehicle();
        b = b->nextVehicle();
        ++n;
#undef where
    } while (a != walked.list.head() && b != indexed.list.head());
    ASSERT_EQ(a, walked.list.head()) << "frame " << frame << ": lists of different lengths";
    ASSERT_EQ(b, indexed.list.head()) << "frame " << frame << ": lists of different lengths";
    for (size_t i = 0; i < walked.roads.size(); ++i) {
        for (int side = 0; side < 2; ++side)
            ASSERT_EQ(bitsOf(walked.roads[i]->occupied(side)),
                      bitsOf(indexed.roads[i]->occupied(side)))
                << "frame " << frame << ", road " << i << ", side " << side;
    }
}

TEST_P(ScanEquivalence, IndexedScanDrivesExactlyAsTheWalk) {
    const Drive run = GetParam();
    World walked;
    World indexed;
    ASSERT_TRUE(walked.load(run.city));
    ASSERT_TRUE(indexed.load(run.city));
    walked.list.setReferenceScan(run.walkFrom == 0);
    ASSERT_FALSE(indexed.list.referenceScan());

    // Each world's list draws from its own sequence, seeded alike by addVehicle, so the
    // turns drawn on the way match while the two behave alike.
    for (int i = 0; i < run.vehicles; ++i) {
        walked.list.addVehicle(walked.city, i);
        indexed.list.addVehicle(indexed.city, i);
    }
    long blocked = 0;  // the vehicles blocked ahead, summed over the frames the walk ran
    long yielding = 0; // the same for the vehicles that had to give way
    long placedBlocked = 0;
    long placedYielding = 0;
    expectSame(walked, indexed, 0, placedBlocked, placedYielding);
    size_t listed = 0;
    const Vehicle* v = indexed.list.head();
    do {
        ++listed;
        v = v->nextVehicle();
    } while (v != indexed.list.head());
    ASSERT_EQ(indexed.list.index().size(), listed);
    ASSERT_EQ(listed, static_cast<size_t>(run.vehicles)); // all fitted on the roads
    ASSERT_EQ(walked.list.index().size(), run.walkFrom == 0 ? 0u : listed);

    for (int frame = 1; frame <= run.frames; ++frame) {
        if (frame % run.changeEvery == 0) {
            // Several of the newest go and others come: the list and the roads change
            // under vehicles that are queued, turning and yielding.
            for (int i = 0; i < 5; ++i) {
                walked.list.removeVehicle(walked.city);
                indexed.list.removeVehicle(indexed.city);
            }
            for (int i = 0; i < 5; ++i) {
                walked.list.addVehicle(walked.city, frame * frameMs + i);
                indexed.list.addVehicle(indexed.city, frame * frameMs + i);
            }
        }
        if (frame == run.walkFrom) {
            walked.list.setReferenceScan(true);
            ASSERT_EQ(walked.list.index().size(), 0u);
        }
        if (run.toggleEvery && frame % run.toggleEvery == 0)
            indexed.list.setReferenceScan(!indexed.list.referenceScan());
        walked.simulation->step(frameMs);
        indexed.simulation->step(frameMs);
        long walkedBlocked = 0;
        long walkedYielding = 0;
        expectSame(walked, indexed, frame, walkedBlocked, walkedYielding);
        if (testing::Test::HasFatalFailure())
            return;
        if (walked.list.referenceScan()) {
            blocked += walkedBlocked;
            yielding += walkedYielding;
        }
    }
    // While the walk ran, the runs met queues and left turns that had to wait, so both
    // parts of the scan decided something.
    EXPECT_GT(blocked, 0);
    EXPECT_GT(yielding, 0);
}

INSTANTIATE_TEST_SUITE_P(ShippedCities, ScanEquivalence,
                         testing::Values(Drive{"small", 80, 0, 6000, 400, 0},
                                         Drive{"small", 80, 0, 3000, 250, 700},
                                         Drive{"medium", 450, 0, 3000, 500, 0},
                                         Drive{"big", 2000, 200, 320, 40, 0}),
                         [](const testing::TestParamInfo<Drive>& info) {
                             return std::string(info.param.city) + "_" +
                                    std::to_string(info.param.vehicles) +
                                    (info.param.toggleEvery ? "_switching" : "");
                         });

} // namespace
