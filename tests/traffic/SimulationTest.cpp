// The frame step advances the lights of the intersections that stand on their cells, once
// each, and updates the vehicles in list order.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "city/City.h"
#include "city/Intersection.h"
#include "city/MessageList.h"
#include "city/TrafficLight.h"
#include "city/Zone.h"
#include "support/ScratchDir.h"
#include "traffic/Simulation.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {

// Lights of every start state; intersection 4 has no road, and id 3 is given twice, so
// the cell (2, 7) is left behind and draws no lights.
const char* const litCity = "[Globals] lit 10 10 6 4 0\n"
                            "[Intersections]\n"
                            "0 2 2 0 1 0 1\n"
                            "1 7 2 1 2 1 0\n"
                            "2 7 7 2 0 -1 1\n"
                            "3 2 7 0 1 0 1\n"
                            "4 5 0 0 0 0 0\n"
                            "3 5 5 1 1 2 2\n"
                            "[Roads] 0 1 1 2 2 3 3 0\n"
                            "[Zones]\n";

TEST(SimulationStepTest, AdvancesTheLightsOfTheIntersectionsStandingOnTheirCells) {
    ScratchDir dir;
    MessageList messages;
    const std::string path = dir.write("lit.city", litCity);
    City city;
    ASSERT_TRUE(city.load(path.c_str(), messages, nullptr));
    VehicleList none;
    Simulation simulation(city, none);

    // Each light beside a twin that is ticked by hand when its intersection stands on
    // its cell, and never otherwise.
    struct Watched {
        const TrafficLight* light;
        std::unique_ptr<TrafficLight> twin;
        bool standing;
    };
    std::vector<Watched> watched;
    for (int id = 0; id < city.graph().count(); ++id) {
        const Intersection* intersection = city.graph().get(id);
        for (int slot = 0; intersection && slot < 4; ++slot) {
            const TrafficLight* light = intersection->light(slot);
            if (!light)
                continue;
            const bool standing = city.intersectionOn(intersection->zone()->col(),
                                                      intersection->zone()->row()) == intersection;
            watched.push_back({light, std::make_unique<TrafficLight>(light->state()), standing});
        }
    }
    ASSERT_EQ(watched.size(), 19u);
    // No road may run over an intersection, so every light left in the graph stands on
    // its cell; the cell left behind by the repeated id holds none of them.
    EXPECT_TRUE(
        std::all_of(watched.begin(), watched.end(), [](const Watched& w) { return w.standing; }));

    const int frameTimes[] = {33, 40, 1, 8500, 20000, 0, 700};
    for (int repeat = 0; repeat < 30; ++repeat) {
        for (int frameMs : frameTimes) {
            simulation.step(frameMs);
            for (const Watched& w : watched) {
                if (w.standing)
                    w.twin->tick(frameMs);
                ASSERT_EQ(w.light->state(), w.twin->state()) << "after a frame of " << frameMs;
                ASSERT_EQ(w.light->remainingMs(), w.twin->remainingMs());
            }
        }
    }
}

TEST(SimulationStepTest, LightsOfAReplacedIntersectionAdvanceOncePerFrame) {
    // Intersection 0 is given twice: the cell left by the first record is painted, and the
    // lights of the one that replaced it advance once per frame.
    ScratchDir dir;
    MessageList messages;
    const std::string path =
        dir.write("tick.city", "[Globals] Tick 2 1 1 0 0 [Intersections] 0 0 0 0 -1 -1 -1 "
                               "[Intersections] 0 1 0 0 1 -1 -1 [Roads] [Zones]");
    City city;
    ASSERT_TRUE(city.load(path.c_str(), messages, nullptr));
    VehicleList none;
    Simulation simulation(city, none);
    const Intersection* intersection = city.graph().get(0);
    for (int frame = 0; frame < 3; ++frame)
        simulation.tickLights(100);
    EXPECT_EQ(intersection->light(0)->remainingMs(), 8500 - 300);
    EXPECT_EQ(intersection->light(1)->remainingMs(), 7000 - 300);

    simulation.step(8200);
    EXPECT_EQ(intersection->signalState(0), Green);
    EXPECT_EQ(intersection->signalState(1), Amber);
    EXPECT_EQ(intersection->signalState(2), -1);
}

TEST(SimulationStepTest, UpdatesEveryVehicleOnceInListOrder) {
    ScratchDir dir;
    MessageList messages;
    const std::string path =
        dir.write("loop.city", "[Globals] loop 10 10 4 4 0 [Intersections] 0 2 2 -1 -1 -1 -1 "
                               "1 7 2 -1 -1 -1 -1 2 7 7 -1 -1 -1 -1 3 2 7 -1 -1 -1 -1 "
                               "[Roads] 0 1 1 2 2 3 3 0 [Zones]");
    City byHand;
    City stepped;
    ASSERT_TRUE(byHand.load(path.c_str(), messages, nullptr));
    ASSERT_TRUE(stepped.load(path.c_str(), messages, nullptr));
    VehicleList handList;
    VehicleList stepList;
    for (int i = 0; i < 8; ++i) {
        handList.addVehicle(byHand, i);
        stepList.addVehicle(stepped, i);
    }
    Simulation simulation(stepped, stepList);
    for (int frame = 0; frame < 500; ++frame) {
        Vehicle* v = handList.head();
        do {
            v->update(byHand);
            v = v->nextVehicle();
        } while (v != handList.head());
        simulation.step(33);

        const Vehicle* a = handList.head();
        const Vehicle* b = stepList.head();
        do {
            ASSERT_EQ(a->position().x, b->position().x) << "frame " << frame;
            ASSERT_EQ(a->position().z, b->position().z) << "frame " << frame;
            ASSERT_EQ(a->heading(), b->heading()) << "frame " << frame;
            a = a->nextVehicle();
            b = b->nextVehicle();
        } while (a != handList.head());
    }
}

} // namespace
