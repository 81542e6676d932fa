// The drawing-free frame step advances exactly the lights that drawing the city advances,
// and updates the vehicles in list order.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "city/City.h"
#include "city/Intersection.h"
#include "city/MessageList.h"
#include "support/GlTest.h"
#include "traffic/Simulation.h"
#include "traffic/TrafficLight.h"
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

struct LightRecord {
    int id;
    int slot;
    int state;
    int remainingMs;
    bool operator==(const LightRecord& o) const {
        return id == o.id && slot == o.slot && state == o.state && remainingMs == o.remainingMs;
    }
};

std::vector<LightRecord> lightsOf(const City& city) {
    std::vector<LightRecord> lights;
    for (int id = 0; id < city.graph().count(); ++id) {
        const Intersection* intersection = city.graph().get(id);
        for (int slot = 0; intersection && slot < 4; ++slot) {
            const SceneObject* approach = intersection->approach(slot);
            if (approach->kind() == KindTrafficLight) {
                const TrafficLight* light = static_cast<const TrafficLight*>(approach);
                lights.push_back({id, slot, light->state(), light->remainingMs()});
            }
        }
    }
    return lights;
}

class SimulationTest : public GlTest {};

TEST_F(SimulationTest, AdvancesTheLightsThatDrawingTheCityAdvances) {
    City drawn;
    City stepped;
    MessageList messages;
    ASSERT_TRUE(drawn.loadText(litCity, "lit.city", messages, nullptr));
    ASSERT_TRUE(stepped.loadText(litCity, "lit.city", messages, nullptr));
    VehicleList none;
    Simulation simulation(stepped, none);

    const std::vector<LightRecord> start = lightsOf(drawn);
    const int frameTimes[] = {33, 40, 1, 8500, 20000, 0, 700};
    for (int repeat = 0; repeat < 30; ++repeat) {
        for (int frameMs : frameTimes) {
            drawn.draw(nullptr, frameMs);
            simulation.step(frameMs);
            ASSERT_EQ(lightsOf(drawn), lightsOf(stepped)) << "after a frame of " << frameMs;
        }
    }
    // The lights did move, so the comparison had something to compare.
    EXPECT_FALSE(lightsOf(drawn) == start);
}

TEST(SimulationStepTest, UpdatesEveryVehicleOnceInListOrder) {
    const std::string text = "[Globals] loop 10 10 4 4 0 [Intersections] 0 2 2 -1 -1 -1 -1 "
                             "1 7 2 -1 -1 -1 -1 2 7 7 -1 -1 -1 -1 3 2 7 -1 -1 -1 -1 "
                             "[Roads] 0 1 1 2 2 3 3 0 [Zones]";
    City byHand;
    City stepped;
    MessageList messages;
    ASSERT_TRUE(byHand.loadText(text, "loop.city", messages, nullptr));
    ASSERT_TRUE(stepped.loadText(text, "loop.city", messages, nullptr));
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
