#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "city/Intersection.h"
#include "city/IntersectionGraph.h"
#include "city/MessageList.h"
#include "city/Road.h"
#include "city/TrafficLight.h"
#include "traffic/OverlapCounter.h"
#include "traffic/RunHealth.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {
constexpr int vehicleCount = 300;
constexpr int frames = 30000;
constexpr int frameMs = 33;

using Side = std::pair<const Road*, int>;

// Where a vehicle's share should sit, worked out from where it is rather than from what
// it remembered: on its road while on one; inside a junction it has entered, on the road
// it leaves by; while it waits in the cell of a junction it has not entered yet, on the
// road it came by (none after a turn out of an adjacent junction).
bool expectedSide(const City& city, const Vehicle& v, Side& side) {
    if (const Road* road = city.roadAt(v.col(), v.row())) {
        side = {road, sideOf(v.direction())};
        return true;
    }
    const Intersection* ahead = city.graph().get(v.toId());
    if (ahead && ahead->zone()->col() == v.col() && ahead->zone()->row() == v.row()) {
        const Road* behind =
            city.roadAt(v.col() - colStep(v.direction()), v.row() - rowStep(v.direction()));
        if (!behind)
            return false;
        side = {behind, sideOf(v.direction())};
        return true;
    }
    const int out = v.crossing() == -1 ? v.direction() : v.nextDirection();
    const Road* road = city.roadAt(v.col() + colStep(out), v.row() + rowStep(out));
    if (!road)
        return false;
    side = {road, sideOf(out)};
    return true;
}

void checkShares(const City& city, const VehicleList& list, int frame) {
    std::map<Side, float> held;
    const Vehicle* v = list.head();
    do {
        Side side;
        if (expectedSide(city, *v, side))
            held[side] += roadShare;
        v = v->nextVehicle();
    } while (v != list.head());
    for (const Road* road : roadsOf(city)) {
        for (int s = 0; s < 2; ++s) {
            const float expected = held.count({road, s}) ? held[{road, s}] : 0.0f;
            ASSERT_NEAR(road->occupied(s), expected, 1e-3)
                << "frame " << frame << " road " << road->from() << "-" << road->to();
            ASSERT_GE(road->occupied(s), -0.001f);
        }
    }
}

// Frames during which every vehicle must move at least once at the end of a soak: more
// than a light's whole cycle.
constexpr int moveWithin = 3000;
// No pair overlaps for more than a second.
constexpr int longestOverlap = 30;

// Each vehicle's last frame of movement, forgotten when it is removed.
class Movement {
  public:
    explicit Movement(VehicleList& list) {
        list.addRemovalListener([this](const Vehicle* gone) { moved_.erase(gone); });
    }
    void note(const Vehicle& v, const Vec3& before, int frame) {
        auto found = moved_.find(&v);
        if (found == moved_.end() || !(v.position() == before))
            moved_[&v] = frame;
    }
    // The frame since which the longest-standing vehicle has not moved.
    int stillSince() const {
        int oldest = INT32_MAX;
        for (const auto& entry : moved_)
            oldest = std::min(oldest, entry.second);
        return oldest;
    }

  private:
    std::map<const Vehicle*, int> moved_;
};
} // namespace

TEST(VehicleSoak, ThreeHundredVehiclesKeepToTheRoadsAndTheirShares) {
    auto city = loadCity(gridCityText(7, 7));
    std::vector<TrafficLight*> lights;
    for (int id = 0; id < city->graph().count(); ++id)
        for (int side = 0; side < 4; ++side)
            if (TrafficLight* light = lightAt(*city, id, side))
                lights.push_back(light);
    ASSERT_FALSE(lights.empty());

    VehicleList list;
    Movement movement(list);
    OverlapCounter overlaps;
    for (int i = 0; i < vehicleCount; ++i)
        list.addVehicle(*city, i * frameMs);
    ASSERT_EQ(list.count(), vehicleCount);

    int entries = 0;
    int lateEntries = 0;
    for (int frame = 0; frame < frames; ++frame) {
        for (TrafficLight* light : lights)
            light->tick(frameMs);
        Vehicle* v = list.head();
        do {
            const int from = v->fromId();
            const Vec3 before = v->position();
            v->update(*city);
            movement.note(*v, before, frame);
            if (v->fromId() != from) {
                ++entries;
                lateEntries += frame >= frames - 1000;
            }
            ASSERT_TRUE(city->contains(v->col(), v->row()));
            const Zone zone = city->zoneAt(v->col(), v->row());
            ASSERT_TRUE(zone.type() == ZoneType::Road || zone.type() == ZoneType::Intersection)
                << "frame " << frame << " at " << v->col() << "," << v->row();
            v = v->nextVehicle();
        } while (v != list.head());

        overlaps.count(*city, list.head());

        // Now and then one vehicle goes and another comes, wherever they are.
        if (frame % 997 == 0) {
            list.removeVehicle(*city);
            list.addVehicle(*city, frame * frameMs);
        }
        if (frame % 250 == 0)
            checkShares(*city, list, frame);
    }
    checkShares(*city, list, frames);
    EXPECT_EQ(list.count(), vehicleCount);
    // Traffic still flows at the end: nothing has locked up for good.
    EXPECT_GT(lateEntries, vehicleCount);
    EXPECT_GT(entries, lateEntries);
    // No vehicle stands for good, and none drives through another.
    EXPECT_GE(movement.stillSince(), frames - moveWithin);
    EXPECT_LE(overlaps.longest(), longestOverlap);
}

// Adjacent junctions in pairs and blocks of four, where the design's vehicles drive through
// each other most and the lane rules' still meet inside the junctions: the box rules keep
// every footprint apart without locking any vehicle up.
TEST(VehicleSoak, AdjacentJunctionsNeitherOverlapNorLockUp) {
    struct Run {
        uint64_t pairFrames;
        int longest;
        int stillSince;
    } runs[3] = {};
    constexpr int soakFrames = 9000;
    const JunctionRules rules[3] = {JunctionRules::Design, JunctionRules::Lane, JunctionRules::Box};
    for (int r = 0; r < 3; ++r) {
        auto city = loadCity(clusterCityText());
        VehicleList list;
        list.setJunctionRules(rules[r]);
        Movement movement(list);
        OverlapCounter overlaps;
        Simulation simulation(*city, list);
        for (int i = 0; i < 45; ++i)
            list.addVehicle(*city, i);
        for (int frame = 0; frame < soakFrames; ++frame) {
            std::vector<Vec3> before;
            const Vehicle* v = list.head();
            do {
                before.push_back(v->position());
                v = v->nextVehicle();
            } while (v != list.head());
            simulation.step(frameMs);
            size_t i = 0;
            v = list.head();
            do {
                movement.note(*v, before[i++], frame);
                v = v->nextVehicle();
            } while (v != list.head());
            overlaps.count(*city, list.head());
        }
        runs[r] = {overlaps.pairFrames(), overlaps.longest(), movement.stillSince()};
    }
    const Run& design = runs[0];
    const Run& lane = runs[1];
    const Run& box = runs[2];
    EXPECT_GT(design.pairFrames, 1000u);
    EXPECT_LT(lane.pairFrames, design.pairFrames);
    EXPECT_EQ(box.pairFrames, 0u);
    EXPECT_GE(lane.stillSince, soakFrames - moveWithin);
    EXPECT_GE(box.stillSince, soakFrames - moveWithin);
}

// A city with vehicles on seven road cells in ten runs twenty thousand frames (eleven
// simulated minutes): no vehicle stands for a minute, none meets another, and the last
// resort is not needed.
TEST(VehicleSoak, SeventyPercentOfTheRoadCellsKeepMoving) {
    std::unique_ptr<City> city = std::make_unique<City>();
    MessageList messages;
    ASSERT_TRUE(city->load("maps/small.city", messages, nullptr)) << messages.text();
    const int vehicles = static_cast<int>(city->roadCells().size()) * 7 / 10;
    VehicleList list;
    for (int i = 0; i < vehicles; ++i)
        list.addVehicle(*city, i);
    ASSERT_EQ(list.count(), vehicles);
    Simulation simulation(*city, list);
    OverlapCounter overlaps;
    int mostStill = 0; // updates
    for (int frame = 0; frame < 20000; ++frame) {
        simulation.step(frameMs);
        overlaps.count(*city, list.head());
        const Vehicle* v = list.head();
        do {
            mostStill = std::max(mostStill, static_cast<int>(v->stillUpdates()));
            v = v->nextVehicle();
        } while (v != list.head());
    }
    const RunHealth health = RunHealth::of(overlaps, list, frameMs);
    EXPECT_EQ(health.frozenVehicles, 0);
    EXPECT_LT(static_cast<int64_t>(mostStill) * frameMs, RunHealth::frozenAfterMs);
    EXPECT_EQ(overlaps.pairFrames(), 0u);
    EXPECT_EQ(health.lastResortMoves, 0u);
    EXPECT_GT(health.turnsChosenAgain, 0u); // the roads filled up enough to need it
    checkShares(*city, list, 20000);
}
