#include <string>

#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "VehicleTestAccess.h"
#include "city/Road.h"
#include "city/TrafficLight.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleIndex.h"

namespace {
constexpr int noLights[4] = {-1, -1, -1, -1};
constexpr float step = 0.3f;
constexpr float junctionLowZ = 30.0f; // junction 0 of the cross spans z 30..36

// Ticks a light until it shows state.
void switchTo(TrafficLight& light, int state) {
    for (int i = 0; i < 3 && light.state() != state; ++i)
        light.tick(light.remainingMs());
}

// Updates up to limit times, until the vehicle stops; false if it never does.
bool driveUntilStopped(Ring& ring, Vehicle& v, City& city, int limit = 100) {
    for (int i = 0; i < limit && !v.stopped(); ++i)
        ring.update(city);
    return v.stopped();
}
} // namespace

TEST(VehicleStop, RedAndAmberHoldAtTheEdgeUntilTheFirstGreenUpdate) {
    for (int state : {int(Red), int(Amber)}) {
        SCOPED_TRACE(state);
        const int codes[4] = {-1, -1, state, -1}; // the approach from the south
        auto city = loadCity(crossCityText(codes));
        TrafficLight* light = lightAt(*city, 0, MinusRow);
        ASSERT_NE(light, nullptr);
        Ring ring;
        Vehicle& v = ring.add(*city, 5, 2, PlusRow, 1, 0, Straight, PlusRow);

        ASSERT_TRUE(driveUntilStopped(ring, v, *city));
        const float front = relative(*city, v).z + vehicleLength * 0.5f;
        EXPECT_GE(front, junctionLowZ);
        EXPECT_LE(front, junctionLowZ + step + 1e-4f);
        EXPECT_TRUE(v.heldAtEntry());
        const Vec3 held = v.position();
        for (int i = 0; i < 50; ++i)
            ring.update(*city);
        EXPECT_EQ(v.position(), held);
        EXPECT_EQ(v.crossing(), -1);

        switchTo(*light, Green);
        ASSERT_EQ(light->state(), Green);
        ring.update(*city);
        EXPECT_FALSE(v.stopped());
        EXPECT_FALSE(v.heldAtEntry());
        EXPECT_EQ(v.position(), held); // released now, moving from the next update on
        ring.update(*city);
        EXPECT_NEAR(v.position().z - held.z, step, 1e-5);
    }
}

TEST(VehicleStop, EntryNeedsRoomOnTheRoadBeyondWithGreenOrNoLight) {
    struct Case {
        int code; // of the approach from the south
        bool full;
        bool held;
    } cases[] = {
        {-1, false, false},
        {Green, false, false},
        {-1, true, true},
        {Green, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.full ? " full" : " room"));
        const int codes[4] = {-1, -1, c.code, -1};
        auto city = loadCity(crossCityText(codes));
        Road* beyond = city->roadAt(5, 6);
        const float length = static_cast<float>(beyond->length());
        // Up to just below the length there is room; at the length there is none.
        beyond->addOccupied(sideOf(PlusRow), c.full ? length : length - 0.01f);
        Ring ring;
        Vehicle& v = ring.add(*city, 5, 2, PlusRow, 1, 0, Straight, PlusRow);

        for (int i = 0; i < 60; ++i)
            ring.update(*city);
        EXPECT_EQ(v.heldAtEntry(), c.held);
        EXPECT_EQ(v.fromId() == 0, !c.held); // entered junction 0 or not
        if (!c.held)
            continue;
        // Room again once a vehicle's share leaves that side.
        beyond->removeOccupied(sideOf(PlusRow), roadShare);
        for (int i = 0; i < 20; ++i)
            ring.update(*city);
        EXPECT_EQ(v.fromId(), 0);
    }
}

TEST(VehicleStop, FollowerKeepsMoreThanTheSafetyDistanceBehindTheVehicleAhead) {
    const int codes[4] = {-1, -1, Red, -1};
    auto city = loadCity(crossCityText(codes));
    Ring ring;
    Vehicle& leader = ring.add(*city, 5, 3, PlusRow, 1, 0, Straight, PlusRow);
    Vehicle& follower = ring.add(*city, 5, 1, PlusRow, 1, 0, Straight, PlusRow);
    constexpr float keep = vehicleLength + safetyGap; // 3.4 centre to centre

    auto checkGap = [&] {
        const float gap = leader.position().z - follower.position().z;
        EXPECT_GT(gap, keep - step - 1e-3f);
        if (gap < keep - 1e-3f) {
            EXPECT_TRUE(follower.blockedAhead()) << gap;
        } else if (gap > keep + 1e-3f) {
            EXPECT_FALSE(follower.blockedAhead()) << gap;
        }
    };
    for (int i = 0; i < 80; ++i) {
        ring.update(*city);
        checkGap();
    }
    EXPECT_TRUE(leader.heldAtEntry());
    EXPECT_TRUE(follower.stopped());
    EXPECT_FALSE(follower.heldAtEntry());

    switchTo(*lightAt(*city, 0, MinusRow), Green);
    const Vec3 waiting = follower.position();
    int updates = 0;
    while (follower.position() == waiting && updates < 20) {
        ring.update(*city);
        ++updates;
        if (leader.crossing() == -1 && leader.fromId() == 1)
            checkGap();
    }
    EXPECT_NE(follower.position(), waiting);
    // The follower moves off as soon as the gap has grown: one update to release the
    // leader, one for the leader's first step, one for the follower's.
    EXPECT_LE(updates, 3);
}

// The closest allowed distance is the sum of the follower's length and the gap, added in
// that order: where float rounding makes that sum differ from one of 3.4 in the last place,
// the vehicle ahead standing exactly on the rounded sum blocks, and one a place beyond the
// sum does not. The walk and the index agree.
TEST(VehicleStop, TooCloseAddsTheLengthThenTheGap) {
    auto city = loadCity(crossCityText(noLights));
    struct Case {
        int col, row, direction, fromId, toId;
        float follower, ahead; // coordinates along the road
        bool blocked;
    } cases[] = {
        // (0.80000037 + 2.4) + 1 rounds to 4.20000076, 0.80000037 + 3.4 to 4.20000029
        {5, 2, PlusRow, 1, 0, 0.80000037f, 4.20000076f, true},
        {7, 5, PlusCol, 0, 2, 0.80000037f, 4.20000076f, true},
        {5, 8, MinusRow, 3, 0, 4.20000076f, 0.80000037f, true},
        {2, 5, MinusCol, 0, 4, 4.20000076f, 0.80000037f, true},
        // (-0.499999851 + 2.4) + 1 rounds to 2.9000001, -0.499999851 + 3.4 to 2.90000033
        {5, 2, PlusRow, 1, 0, -0.499999851f, 2.90000033f, false},
        {5, 8, MinusRow, 3, 0, 2.90000033f, -0.499999851f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("direction " + std::to_string(c.direction) + ", follower at " +
                     std::to_string(c.follower));
        // The design's scan; the default rules keep the same distance on a road side.
        Ring ring(true);
        Vehicle& v =
            ring.add(*city, c.col, c.row, c.direction, c.fromId, c.toId, Straight, c.direction);
        Vehicle& q =
            ring.add(*city, c.col, c.row, c.direction, c.fromId, c.toId, Straight, c.direction);
        const bool alongZ = c.direction == PlusRow || c.direction == MinusRow;
        const Vec3 p = v.position();
        v.setPosition(alongZ ? p.x : c.follower, p.y, alongZ ? c.follower : p.z);
        q.setPosition(alongZ ? p.x : c.ahead, p.y, alongZ ? c.ahead : p.z);
        EXPECT_EQ(VehicleTestAccess::referenceScanAhead(v), c.blocked);
        EXPECT_EQ(v.pathBlocked(*city), c.blocked);

        VehicleIndex index;
        index.insert(v, VehicleIndex::headOrder);
        index.insert(q, 0);
        EXPECT_EQ(VehicleTestAccess::scanAhead(v), c.blocked);
        EXPECT_EQ(v.pathBlocked(*city), c.blocked);
    }
}

TEST(VehicleStop, VehiclesOnOtherSidesOrRoadsNeverBlock) {
    auto city = loadCity(crossCityText(noLights));
    struct Case {
        const char* what;
        int col, row, direction, fromId, toId;
    } cases[] = {
        {"same road, other way", 5, 3, MinusRow, 0, 1},
        {"other road, same way", 6, 5, PlusRow, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The design's scan and the default rules alike.
        Ring ring(true);
        Vehicle& v = ring.add(*city, 5, 2, PlusRow, 1, 0, Straight, PlusRow);
        Vehicle& other =
            ring.add(*city, c.col, c.row, c.direction, c.fromId, c.toId, Straight, c.direction);
        // Right in front of v, closer than the safety distance.
        other.setPosition(v.position().x, v.position().y, v.position().z + 2.0f);
        EXPECT_FALSE(VehicleTestAccess::scanAhead(v));
        EXPECT_FALSE(v.pathBlocked(*city));
        // The same vehicle on v's road side blocks.
        Vehicle& same = ring.add(*city, 5, 3, PlusRow, 0, 1, Straight, PlusRow);
        same.setPosition(v.position().x, v.position().y, v.position().z + 2.0f);
        EXPECT_TRUE(VehicleTestAccess::scanAhead(v));
        EXPECT_TRUE(v.pathBlocked(*city));
    }
}

TEST(VehicleStop, LeftTurnGivesWayToMovingOncomingTrafficThatGoesOn) {
    struct Case {
        const char* what;
        int row; // of the oncoming vehicle, travelling -z on the road 3 -> 0
        int turn;
        bool stopped;
        bool yields;
    } cases[] = {
        {"straight, next cell", 6, Straight, false, true},
        {"right, cell after", 7, TurnRight, false, true},
        {"three cells away", 8, Straight, false, false},
        {"turning left itself", 6, TurnLeft, false, false},
        {"stopped", 6, Straight, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto city = loadCity(crossCityText(noLights));
        Ring ring;
        Vehicle& v = ring.add(*city, 5, 4, PlusRow, 1, 0, TurnLeft, PlusCol);
        Vehicle& oncoming = ring.add(*city, 5, c.row, MinusRow, 3, 0, c.turn, MinusRow);
        oncoming.setStopped(c.stopped);
        // Only v moves; the oncoming vehicle stays where the case puts it.
        for (int i = 0; i < 20; ++i)
            v.update(*city);
        EXPECT_EQ(v.mustYield(), c.yields);
        EXPECT_EQ(v.heldAtEntry(), c.yields);
        EXPECT_EQ(v.crossing() == -1 && v.fromId() == 1, c.yields);
    }
}

// By the junction design; the default rules stop it (JunctionRulesTest).
TEST(VehicleStop, TurningVehicleKeepsMovingWithAVehicleInFront) {
    auto city = loadCity(crossCityText(noLights));
    Ring ring(true);
    Vehicle& v = ring.add(*city, 5, 4, PlusRow, 1, 0, TurnRight, MinusCol);
    for (int i = 0; i < 30 && v.crossing() == -1; ++i)
        ring.update(*city);
    ASSERT_EQ(v.crossing(), TurnRight);
    // A vehicle standing just ahead on the side v now occupies.
    Vehicle& ahead = ring.add(*city, 5, 5, PlusRow, 4, 0, Straight, PlusRow);
    ahead.setPosition(v.position().x, v.position().y, v.position().z + 1.5f);
    bool sawBlocked = false;
    for (int i = 0; i < 40 && v.crossing() != -1; ++i) {
        const Vec3 before = v.position();
        v.update(*city);
        EXPECT_FALSE(v.stopped());
        EXPECT_NE(v.position(), before);
        sawBlocked = sawBlocked || v.blockedAhead();
    }
    EXPECT_EQ(v.crossing(), -1);
    EXPECT_TRUE(sawBlocked);
}

namespace {
// Junction 0 at (5, 5) beside junction 1 at (6, 5), joined by a road of no cells; a road
// from junction 2 at (5, 0) comes up to 0; from 1, roads lead to 3 at (11, 5) and 4 at
// (6, 10). Codes: junction 0's southern approach, junction 1's western one.
std::string adjacentCityText(int southCode, int westCode) {
    return "[Globals]\nadjacent 12 11 5 4 0\n[Intersections]\n"
           "0 5 5 -1 -1 " +
           std::to_string(southCode) + " -1\n" + "1 6 5 -1 -1 -1 " + std::to_string(westCode) +
           "\n2 5 0 -1 -1 -1 -1\n3 11 5 -1 -1 -1 -1\n4 6 10 -1 -1 -1 -1\n"
           "[Roads]\n0 1\n0 2\n1 3\n1 4\n[Zones]\n";
}
} // namespace

TEST(VehicleStop, AdjacentJunctionIsEnteredOnGreenOrNoLight) {
    for (int code : {-1, int(Green), int(Red)}) {
        SCOPED_TRACE(code);
        auto city = loadCity(adjacentCityText(code, -1));
        Ring ring;
        // From the south into junction 0, whose only way on is left into junction 1.
        Vehicle& v = ring.add(*city, 5, 3, PlusRow, 2, 0, TurnLeft, PlusCol);
        for (int i = 0; i < 60; ++i)
            ring.update(*city);
        EXPECT_EQ(v.fromId() != 2, code != Red);
        if (code != Red)
            continue;
        EXPECT_TRUE(v.heldAtEntry());
        switchTo(*lightAt(*city, 0, MinusRow), Green);
        for (int i = 0; i < 20; ++i)
            ring.update(*city);
        EXPECT_EQ(v.fromId(), 0);
    }
}

TEST(VehicleStop, HeldAfterATurnIntoAnAdjacentJunctionWaitsThereAndGoesOn) {
    auto city = loadCity(adjacentCityText(-1, Red));
    Ring ring;
    Vehicle& v = ring.add(*city, 5, 3, PlusRow, 2, 0, TurnLeft, PlusCol);
    for (int i = 0; i < 120; ++i)
        ring.update(*city);
    // The turn ended with the centre in junction 1's cell, at its red light.
    EXPECT_EQ(v.col(), 6);
    EXPECT_EQ(v.row(), 5);
    EXPECT_EQ(v.crossing(), -1);
    EXPECT_EQ(v.toId(), 1);
    EXPECT_TRUE(v.heldAtEntry());
    EXPECT_TRUE(v.stopped());

    switchTo(*lightAt(*city, 1, MinusCol), Green);
    for (int i = 0; i < 40; ++i)
        ring.update(*city);
    EXPECT_EQ(v.fromId(), 1);
    EXPECT_FALSE(v.heldAtEntry());
    EXPECT_FALSE(v.stopped());
    EXPECT_NE(city->roadAt(v.col(), v.row()), nullptr); // on one of the roads beyond
}
