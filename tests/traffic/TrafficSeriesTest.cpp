// The per-second series and the meter under it: samples close on simulated seconds, the
// last minute is kept, and vehicles are paired by identity when the order or the set of
// vehicles changes between frames.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "city/City.h"
#include "traffic/Simulation.h"
#include "traffic/TrafficSeries.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

#include "TrafficFixture.h"

namespace {
const int noLights[4] = {-1, -1, -1, -1};

// The list's vehicles from the head round the list.
std::vector<Vehicle*> listed(const VehicleList& list) {
    std::vector<Vehicle*> vehicles;
    Vehicle* v = list.head();
    do {
        vehicles.push_back(v);
        v = v->nextVehicle();
    } while (v != list.head());
    return vehicles;
}
} // namespace

TEST(TrafficSeriesTest, ClosesASampleEachSimulatedSecondAndKeepsTheLastMinute) {
    std::unique_ptr<City> city = loadCity(crossCityText(noLights));
    VehicleList list;
    for (int i = 0; i < 3; ++i)
        list.addVehicle(*city, i);
    Simulation simulation(*city, list);
    TrafficSeries series(*city);
    std::vector<Vehicle*> vehicles = listed(list);
    series.remember(vehicles);

    // 33 ms frames: the first second closes at frame 31 (1023 ms), the next at frame 61.
    std::vector<long> closedAt;
    for (long frame = 1; frame <= 3030; ++frame) {
        simulation.step(33);
        if (series.addFrame(vehicles, 33))
            closedAt.push_back(frame);
    }
    ASSERT_EQ(closedAt.size(), 99u);
    EXPECT_EQ(closedAt[0], 31);
    EXPECT_EQ(closedAt[1], 61);
    ASSERT_EQ(series.samples().size(), TrafficSeries::keptSamples);
    EXPECT_EQ(series.samples().front().second, 40);
    EXPECT_EQ(series.samples().back().second, 99);
    // The samples' frames add up to the run's.
    int64_t frames = (39000 + 32) / 33; // the 39 samples no longer kept end at frame 1182
    for (const TrafficSample& sample : series.samples()) {
        frames += sample.frames;
        EXPECT_EQ(sample.figures.vehicles, 3);
        EXPECT_GT(sample.figures.meanSpeed, 0.0);
    }
    EXPECT_EQ(frames, 3000); // frame 3000 ends second 99 at 99 000 ms
    EXPECT_EQ(series.meter().total().frames, 3030);

    // A frame longer than a second closes one sample, named after the second it ends in.
    EXPECT_TRUE(series.addFrame(vehicles, 2500));
    EXPECT_EQ(series.samples().back().second, 102);
    EXPECT_EQ(series.samples().back().frames, 1 + 3030 - 3000);
    EXPECT_FALSE(series.addFrame(vehicles, 33));
}

TEST(TrafficSeriesTest, MeterPairsVehiclesByIdentityWhenTheyComeGoOrChangeOrder) {
    std::unique_ptr<City> city = loadCity(crossCityText(noLights));
    VehicleList list;
    for (int i = 0; i < 3; ++i)
        list.addVehicle(*city, i);
    Simulation simulation(*city, list);
    TrafficMeter inOrder(*city);
    TrafficMeter shuffled(*city);
    std::vector<Vehicle*> vehicles = listed(list);
    inOrder.remember(vehicles);
    shuffled.remember(vehicles);
    for (int frame = 0; frame < 200; ++frame) {
        simulation.step(33);
        std::vector<Vehicle*> reversed(vehicles.rbegin(), vehicles.rend());
        inOrder.addFrame(vehicles, 33);
        shuffled.addFrame(frame % 2 ? reversed : vehicles, 33);
    }
    EXPECT_GT(inOrder.total().distance, 0.0);
    EXPECT_NEAR(shuffled.total().distance, inOrder.total().distance, 1e-9);
    for (const Vehicle* v : vehicles)
        EXPECT_NEAR(shuffled.lastDistance(v), inOrder.lastDistance(v), 1e-12);

    // A vehicle seen for the first time drove nothing yet; one forgotten is never paired
    // again, even with a vehicle at its address.
    Vehicle* gone = vehicles.back();
    inOrder.forget(gone);
    simulation.step(33);
    const double before = inOrder.total().distance;
    inOrder.addFrame({gone}, 33);
    EXPECT_EQ(inOrder.total().distance, before);
    EXPECT_EQ(inOrder.lastDistance(gone), 0.0);
    EXPECT_EQ(inOrder.total().vehicles, 1);
}
