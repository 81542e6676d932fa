#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "city/Intersection.h"
#include "city/IntersectionGraph.h"
#include "city/Road.h"
#include "city/TrafficLight.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {
constexpr int vehicleCount = 300;
constexpr int frames = 30000;
constexpr int frameMs = 33;

using Side = std::pair<const Road*, int>;

// Where a vehicle's share should sit, worked out from where it is rather than from what
// it remembered: on its road while on one; inside a junction it has entered, on the road
// it leaves by; none while it waits in the cell of a junction it has not entered yet.
bool expectedSide(const City& city, const Vehicle& v, Side& side) {
    if (const Road* road = city.roadAt(v.col(), v.row())) {
        side = {road, sideOf(v.direction())};
        return true;
    }
    const Intersection* ahead = city.graph().get(v.toId());
    if (ahead && ahead->zone()->col() == v.col() && ahead->zone()->row() == v.row())
        return false;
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
            v->update(*city);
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
}
