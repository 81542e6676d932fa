// The rules that keep vehicles out of each other's way, against the junction design they
// mend: the same situations driven both ways; the two look-ups kept equal under both rule
// sets; and the design's run kept trace for trace.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "city/City.h"
#include "city/Intersection.h"
#include "city/IntersectionGraph.h"
#include "city/TrafficLight.h"
#include "city/Zone.h"
#include "support/FloatBits.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {
constexpr int noLights[4] = {-1, -1, -1, -1};
constexpr int frameMs = 33;
// Vehicles that keep apart never come closer than the too-close distance less one step.
constexpr float keptApart = vehicleLength + safetyGap - Vehicle::stepLength - 1e-3f;

float distance(const Vehicle& a, const Vehicle& b) {
    const float dx = a.position().x - b.position().x;
    const float dz = a.position().z - b.position().z;
    return std::sqrt(dx * dx + dz * dz);
}

bool inside(const City& city, const Vehicle& v, int junction) {
    const Intersection* j = city.graph().get(junction);
    return v.fromId() == junction && j->zone()->col() == v.col() && j->zone()->row() == v.row();
}

// Junction 0 at (5, 5) beside junction 1 at (6, 5), joined by a road of no cells; a road
// from junction 2 at (5, 0) comes up to 0; from 1, roads lead to 3 at (11, 5) and 4 at
// (6, 10). Junction 1's western approach has the given code.
std::string adjacentCityText(int westCode) {
    return "[Globals]\nadjacent 12 11 5 4 0\n[Intersections]\n"
           "0 5 5 -1 -1 -1 -1\n1 6 5 -1 -1 -1 " +
           std::to_string(westCode) +
           "\n2 5 0 -1 -1 -1 -1\n3 11 5 -1 -1 -1 -1\n4 6 10 -1 -1 -1 -1\n"
           "[Roads]\n0 1\n0 2\n1 3\n1 4\n[Zones]\n";
}
} // namespace

TEST(JunctionRules, NoEntryWhileAVehicleOfAnotherApproachLeavesByTheSameExit) {
    for (bool design : {false, true}) {
        SCOPED_TRACE(design ? "design" : "default");
        auto city = loadCity(crossCityText(noLights));
        Ring ring(design);
        // q comes from the south end (-z) and turns right into the exit +x; p comes from the
        // west (+x) and goes straight on into the same exit.
        // q is about to enter, p's front reaches the junction while q turns inside.
        Vehicle& q = ring.add(*city, 5, 6, MinusRow, 3, 0, TurnRight, PlusCol);
        q.setPosition(q.position().x, q.position().y, q.position().z - 2.8f);
        Vehicle& p = ring.add(*city, 4, 5, PlusCol, 4, 0, Straight, PlusCol);
        p.setPosition(p.position().x + 0.8f, p.position().y, p.position().z);
        bool enteredBeside = false;
        bool held = false;
        float closest = 1e9f;
        for (int i = 0; i < 60; ++i) {
            const bool qInside = inside(*city, q, 0);
            ring.update(*city);
            enteredBeside = enteredBeside || (qInside && p.fromId() == 0 && p.crossing() != -1);
            held = held || p.heldAtEntry();
            if (p.fromId() == 0 && q.fromId() == 0)
                closest = std::fmin(closest, distance(p, q));
        }
        EXPECT_EQ(p.fromId(), 0); // both went on
        EXPECT_EQ(q.fromId(), 0);
        EXPECT_EQ(enteredBeside, design);
        EXPECT_EQ(held, !design);
        if (!design) {
            EXPECT_GE(closest, keptApart);
        }
    }
}

TEST(JunctionRules, TurningVehicleStopsInsideBehindOneBeyondTheExitAndTheQueueWaits) {
    for (bool design : {false, true}) {
        SCOPED_TRACE(design ? "design" : "default");
        auto city = loadCity(crossCityText(noLights));
        Ring ring(design);
        // s stands just beyond the exit +x; p turns right into it from the south end; f
        // follows p, going straight on.
        Vehicle& s = ring.add(*city, 6, 5, PlusCol, 0, 2, Straight, PlusCol);
        s.setStopped(true);
        Vehicle& p = ring.add(*city, 5, 7, MinusRow, 3, 0, TurnRight, PlusCol);
        Vehicle& f = ring.add(*city, 5, 8, MinusRow, 3, 0, Straight, MinusRow);
        float closestToS = 1e9f;
        float closestToP = 1e9f;
        bool stoppedInside = false;
        for (int i = 0; i < 100; ++i) {
            p.update(*city); // s stays where it stands
            f.update(*city);
            closestToS = std::fmin(closestToS, distance(p, s));
            closestToP = std::fmin(closestToP, distance(f, p));
            stoppedInside = stoppedInside || (p.stopped() && p.crossing() == TurnRight);
        }
        EXPECT_EQ(stoppedInside, !design);
        if (design) {
            EXPECT_LT(closestToS, keptApart);
            EXPECT_LT(closestToP, vehicleLength);
        } else {
            EXPECT_GE(closestToS, keptApart);
            EXPECT_GE(closestToP, keptApart);
            EXPECT_TRUE(f.stopped());
        }
    }
}

TEST(JunctionRules, FollowerInsideStopsBehindOneHeldAtTheAdjacentJunction) {
    for (bool design : {false, true}) {
        SCOPED_TRACE(design ? "design" : "default");
        auto city = loadCity(adjacentCityText(Red));
        Ring ring(design);
        // Both turn left in junction 0 towards junction 1, whose light stays red.
        Vehicle& s = ring.add(*city, 5, 3, PlusRow, 2, 0, TurnLeft, PlusCol);
        Vehicle& p = ring.add(*city, 5, 1, PlusRow, 2, 0, TurnLeft, PlusCol);
        float closest = 1e9f;
        bool stoppedInside = false;
        for (int i = 0; i < 200; ++i) {
            ring.update(*city);
            closest = std::fmin(closest, distance(p, s));
            stoppedInside = stoppedInside || (p.stopped() && p.crossing() == TurnLeft);
        }
        EXPECT_TRUE(s.heldAtEntry());
        EXPECT_EQ(s.toId(), 1);
        EXPECT_EQ(stoppedInside, !design);
        if (design)
            EXPECT_LT(closest, vehicleLength);
        else
            EXPECT_GE(closest, keptApart);
    }
}

TEST(JunctionRules, CoincidingVehiclesSeparate) {
    for (bool design : {false, true}) {
        SCOPED_TRACE(design ? "design" : "default");
        auto city = loadCity(crossCityText(noLights));
        Ring ring(design);
        Vehicle& a = ring.add(*city, 5, 1, PlusRow, 1, 0, Straight, PlusRow);
        Vehicle& b = ring.add(*city, 5, 1, PlusRow, 1, 0, Straight, PlusRow);
        for (int i = 0; i < 20; ++i)
            ring.update(*city);
        if (design) {
            EXPECT_EQ(a.position(), b.position());
        } else {
            // The one that moves first in the frame leads.
            EXPECT_GT(a.position().z, b.position().z);
            EXPECT_GE(distance(a, b), keptApart);
        }
    }
}

namespace {
struct Drive {
    const char* city; // a shipped city, or "cluster"
    bool design;
    int vehicles;
    int frames;
};

void PrintTo(const Drive& drive, std::ostream* os) {
    *os << drive.city << (drive.design ? ", design" : ", default") << ", " << drive.vehicles
        << " vehicles";
}

class JunctionRulesLookUps : public testing::TestWithParam<Drive> {};
} // namespace

// The walk and the index give the same run under both rule sets, on a shipped city and on
// one made of adjacent junctions, vehicles coming and going.
TEST_P(JunctionRulesLookUps, IndexDrivesExactlyAsTheWalk) {
    const Drive run = GetParam();
    std::unique_ptr<City> cities[2];
    World worlds[2];
    City* city[2];
    for (int w = 0; w < 2; ++w) {
        if (std::string(run.city) == "cluster") {
            cities[w] = loadCity(clusterCityText());
            city[w] = cities[w].get();
        } else {
            ASSERT_TRUE(loadShipped(worlds[w].city, run.city));
            city[w] = &worlds[w].city;
        }
        worlds[w].simulation = std::make_unique<Simulation>(*city[w], worlds[w].list);
        worlds[w].list.setDesignJunctions(run.design);
    }
    VehicleList& walked = worlds[0].list;
    VehicleList& indexed = worlds[1].list;
    walked.setReferenceScan(true);
    for (int i = 0; i < run.vehicles; ++i) {
        walked.addVehicle(*city[0], i);
        indexed.addVehicle(*city[1], i);
    }
    long blocked = 0;
    for (int frame = 1; frame <= run.frames; ++frame) {
        if (frame % 300 == 0) {
            for (int w = 0; w < 2; ++w) {
                for (int i = 0; i < 3; ++i)
                    worlds[w].list.removeVehicle(*city[w]);
                for (int i = 0; i < 3; ++i)
                    worlds[w].list.addVehicle(*city[w], frame * frameMs + i);
            }
        }
        for (int w = 0; w < 2; ++w)
            worlds[w].simulation->step(frameMs);
        const Vehicle* a = walked.head();
        const Vehicle* b = indexed.head();
        int n = 0;
        do {
            ASSERT_EQ(bitsOf(a->position().x), bitsOf(b->position().x))
                << "frame " << frame << ", vehicle " << n;
            ASSERT_EQ(bitsOf(a->position().z), bitsOf(b->position().z))
                << "frame " << frame << ", vehicle " << n;
            ASSERT_EQ(bitsOf(a->heading()), bitsOf(b->heading()))
                << "frame " << frame << ", vehicle " << n;
            ASSERT_EQ(a->stopped(), b->stopped()) << "frame " << frame << ", vehicle " << n;
            ASSERT_EQ(a->blockedAhead(), b->blockedAhead())
                << "frame " << frame << ", vehicle " << n;
            ASSERT_EQ(a->mustYield(), b->mustYield()) << "frame " << frame << ", vehicle " << n;
            ASSERT_EQ(a->heldAtEntry(), b->heldAtEntry()) << "frame " << frame << ", vehicle " << n;
            blocked += a->blockedAhead();
            a = a->nextVehicle();
            b = b->nextVehicle();
            ++n;
        } while (a != walked.head() && b != indexed.head());
        ASSERT_EQ(a == walked.head(), b == indexed.head()) << "frame " << frame;
    }
    EXPECT_GT(blocked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothRuleSets, JunctionRulesLookUps,
    testing::Values(Drive{"small", true, 80, 3000}, Drive{"small", false, 80, 3000},
                    Drive{"cluster", true, 40, 3000}, Drive{"cluster", false, 40, 3000}),
    [](const testing::TestParamInfo<Drive>& info) {
        return std::string(info.param.city) + (info.param.design ? "_design" : "_default");
    });

// The design's rules drive the run they always did: ardevon-sim's trace of small with 50
// vehicles over 3000 frames, written row by row as the tool writes it, hashes as before.
TEST(JunctionRules, DesignRulesKeepTheirTrace) {
    World world;
    ASSERT_TRUE(world.load("small"));
    world.list.setDesignJunctions(true);
    std::vector<const Vehicle*> vehicles;
    for (int i = 0; i < 50; ++i) {
        world.list.addVehicle(world.city, i);
        vehicles.push_back(vehicles.empty() ? world.list.head() : world.list.head()->nextVehicle());
    }
    // FNV-1a over the trace's bytes.
    uint64_t hash = 0xcbf29ce484222325ull;
    auto add = [&hash](const char* text) {
        for (const char* c = text; *c; ++c) {
            hash ^= static_cast<unsigned char>(*c);
            hash *= 0x100000001b3ull;
        }
    };
    add("frame,vehicle,x,z,heading,direction,crossing,stopped\n");
    char row[160];
    for (long frame = 0; frame <= 3000; ++frame) {
        if (frame > 0)
            world.simulation->step(frameMs);
        for (size_t i = 0; i < vehicles.size(); ++i) {
            const Vehicle& v = *vehicles[i];
            std::snprintf(row, sizeof row, "%ld,%zu,%.9g,%.9g,%.9g,%d,%d,%d\n", frame, i,
                          static_cast<double>(v.position().x), static_cast<double>(v.position().z),
                          static_cast<double>(v.heading()), v.direction(), v.crossing(),
                          v.stopped() ? 1 : 0);
            add(row);
        }
    }
    // The hash of the trace that the program wrote before these rules existed.
    EXPECT_EQ(hash, 0x6fd2a17df9b7c08full);
}
