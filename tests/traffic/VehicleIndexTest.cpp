// The index's scan against the walk round the list in the situations where they could part:
// which of several candidates the walk meets first, cell edges along the road, the 8-bit
// cells of the yield test, and vehicles changed or destroyed while indexed.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "VehicleTestAccess.h"
#include "traffic/RandomSequence.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleIndex.h"

namespace {
// The sequence that the vehicles made here draw their turns from.
RandomSequence draws;
constexpr int noLights[4] = {-1, -1, -1, -1};

// Files the ring's vehicles with orders that fall along the ring from its first vehicle,
// as the list's orders fall from its head.
void indexRing(VehicleIndex& index, std::vector<Vehicle*> ring) {
    for (size_t i = 0; i < ring.size(); ++i)
        index.insert(*ring[i],
                     i == 0 ? VehicleIndex::headOrder : static_cast<int64_t>(ring.size() - i));
}

struct Outcome {
    bool blockedAhead;
    bool mustYield;
};

// The scan both ways: by the index, then by the walk.
Outcome indexed(Vehicle& v) {
    const bool blocked = VehicleTestAccess::scanAhead(v);
    return {blocked, v.mustYield()};
}
Outcome walked(Vehicle& v) {
    const bool blocked = VehicleTestAccess::referenceScanAhead(v);
    return {blocked, v.mustYield()};
}
} // namespace

TEST(VehicleIndex, FirstCandidateInListOrderDecides) {
    // v turns left on the road 1 -> 0 (+z); B and C stand too close ahead of it on its side;
    // Y comes the other way, straight on, two steps short of the cell v crosses next. The
    // walk from v gives way only when it meets Y before the first of B and C.
    struct Case {
        const char* ring; // ring order from its first vehicle
        bool blocked;
        bool yields;
    } cases[] = {
        {"vY", false, true},   {"vB", true, false},   {"vYB", true, true},   {"vBY", true, false},
        {"BvY", true, true},   {"YvB", true, false},  {"vBYC", true, false}, {"BvYC", true, true},
        {"CvBY", true, false}, {"YBvC", true, false}, {"BYCv", true, false}, {"YCvB", true, false},
        {"CYvB", true, false}, {"YBCv", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ring);
        auto city = loadCity(crossCityText(noLights));
        Ring ring(true); // the design's scan
        std::vector<Vehicle*> order;
        Vehicle* v = nullptr;
        for (const char* role = c.ring; *role; ++role) {
            Vehicle* added = nullptr;
            switch (*role) {
            case 'v':
                v = added = &ring.add(*city, 5, 3, PlusRow, 1, 0, TurnLeft, PlusCol);
                break;
            case 'B':
            case 'C':
                added = &ring.add(*city, 5, 3, PlusRow, 0, 1, Straight, PlusRow);
                break;
            default:
                added = &ring.add(*city, 5, 6, MinusRow, 3, 0, Straight, MinusRow);
                break;
            }
            order.push_back(added);
        }
        ASSERT_NE(v, nullptr);
        // B in v's cell, C in the next one along the road: both within 3.4 ahead.
        for (size_t i = 0; c.ring[i]; ++i) {
            if (c.ring[i] == 'B' || c.ring[i] == 'C') {
                const float gap = c.ring[i] == 'B' ? 2.0f : 3.2f;
                order[i]->setPosition(v->position().x, 0.0f, v->position().z + gap);
            }
        }
        VehicleIndex index;
        indexRing(index, order);

        const Outcome walk = walked(*v);
        EXPECT_EQ(walk.blockedAhead, c.blocked);
        EXPECT_EQ(walk.mustYield, c.yields);
        const Outcome fast = indexed(*v);
        EXPECT_EQ(fast.blockedAhead, c.blocked);
        EXPECT_EQ(fast.mustYield, c.yields);
    }
}

TEST(VehicleIndex, AgreesWithTheWalkAcrossCellEdgesInEveryDirection) {
    auto city = loadCity(crossCityText(noLights));
    // The four roads of the cross, each in its own direction.
    struct Road {
        int col, row, direction, fromId, toId;
    } roads[] = {
        {5, 2, PlusRow, 1, 0},
        {7, 5, PlusCol, 0, 2},
        {5, 8, MinusRow, 3, 0},
        {2, 5, MinusCol, 0, 4},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE("direction " + std::to_string(road.direction));
        Ring ring(true); // the design's scan
        Vehicle& v = ring.add(*city, road.col, road.row, road.direction, road.fromId, road.toId,
                              Straight, road.direction);
        // On the same road side, given as the road's two ends the other way round.
        Vehicle& q = ring.add(*city, road.col, road.row, road.direction, road.toId, road.fromId,
                              Straight, road.direction);
        const bool alongZ = road.direction == PlusRow || road.direction == MinusRow;
        const Vec3 start = v.position();
        auto moveTo = [&](Vehicle& vehicle, float along, float side) {
            if (alongZ)
                vehicle.setPosition(start.x + side, 0.0f, along);
            else
                vehicle.setPosition(along, 0.0f, start.z + side);
        };
        int blocking = 0;
        int clear = 0;
        // v slides across two whole cells, on the road and about the distances where float
        // steps grow to 1/16 and 1/8, and thousands of cells from where the road side was
        // first filed; q stands at distances about the closest allowed, on both sides, and
        // one cell to the side (which the walk ignores).
        const float onRoad = alongZ ? start.z : start.x;
        const struct {
            float filed, base;
        } places[] = {{onRoad, onRoad},           {524288.0f, 524288.0f},
                      {-524288.0f, -524288.0f},   {1048576.0f, 1048576.0f},
                      {-1048576.0f, -1048576.0f}, {onRoad, onRoad + 20000.0f}};
        for (const auto& place : places) {
            const float base = place.base;
            moveTo(v, place.filed, 0.0f);
            moveTo(q, place.filed, 0.0f);
            VehicleIndex index;
            indexRing(index, {&v, &q});
            for (float t = -6.0f; t <= 6.0f; t += 0.37f) {
                const float a = base + t;
                // The closest distances as the too-close test rounds them: the length
                // added first, then the gap.
                const float ahead = a + vehicleLength + safetyGap;
                const float behind = a - vehicleLength - safetyGap;
                const float distances[] = {ahead,
                                           std::nextafter(ahead, 1e9f),
                                           std::nextafter(ahead, -1e9f),
                                           behind,
                                           std::nextafter(behind, -1e9f),
                                           std::nextafter(behind, 1e9f),
                                           a + 0.01f,
                                           a - 0.01f,
                                           a,
                                           a + 5.9f,
                                           a - 5.9f};
                for (const float b : distances) {
                    for (const float side : {0.0f, 7.0f}) {
                        moveTo(v, a, 0.0f);
                        moveTo(q, b, side);
                        const bool walk = walked(v).blockedAhead;
                        ASSERT_EQ(indexed(v).blockedAhead, walk) << "v at " << a << ", q at " << b;
                        ++(walk ? blocking : clear);
                    }
                }
            }
        }
        EXPECT_GT(blocking, 0);
        EXPECT_GT(clear, 0);
    }
}

TEST(VehicleIndex, YieldCellsStepInEightBits) {
    auto city = loadCity(crossCityText(noLights));
    struct Case {
        const char* what;
        int col, row, direction;    // v's centre cell and direction
        int qCol, qRow, qDirection; // the other vehicle's
        int qTurn;
        bool qStopped;
        bool yields;
    } cases[] = {
        {"one step short", 5, 3, PlusRow, 5, 5, MinusRow, Straight, false, true},
        {"two steps short", 5, 3, PlusRow, 5, 6, MinusRow, TurnRight, false, true},
        {"three steps short", 5, 3, PlusRow, 5, 7, MinusRow, Straight, false, false},
        {"beside the lane", 5, 3, PlusRow, 4, 6, MinusRow, Straight, false, false},
        {"same way", 5, 3, PlusRow, 5, 6, PlusRow, Straight, false, false},
        {"turning left too", 5, 3, PlusRow, 5, 6, MinusRow, TurnLeft, false, false},
        {"stopped", 5, 3, PlusRow, 5, 6, MinusRow, Straight, true, false},
        // From column 0 towards -x the next cell is column 255.
        {"wrapped, one step", 0, 5, MinusCol, 254, 5, PlusCol, Straight, false, true},
        {"wrapped, two steps", 0, 5, MinusCol, 253, 5, PlusCol, Straight, false, true},
        {"wrapped, three steps", 0, 5, MinusCol, 252, 5, PlusCol, Straight, false, false},
        {"column -1 is column 255", 1, 5, MinusCol, -1, 5, PlusCol, Straight, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ring ring(true); // the design's scan
        Vehicle& v = ring.add(*city, c.col, c.row, c.direction, 1, 0, TurnLeft, PlusCol);
        Vehicle& q = ring.add(*city, c.qCol, c.qRow, c.qDirection, 3, 0, Straight, c.qDirection);
        VehicleIndex index;
        indexRing(index, {&v, &q});
        // Changed after filing: the index must follow.
        q.setPlannedTurn(c.qTurn);
        q.setStopped(c.qStopped);
        EXPECT_EQ(walked(v).mustYield, c.yields);
        EXPECT_EQ(indexed(v).mustYield, c.yields);
    }
}

TEST(VehicleIndex, VehiclesLeaveItWhenRemovedOrDestroyed) {
    auto city = loadCity(crossCityText(noLights));
    // The design's scan, and the nearby vehicles that the default rules look at.
    Vehicle v(draws);
    v.setDesignJunctions(true);
    v.place(5, 3, PlusRow, 1, 0, *city);
    auto ahead = std::make_unique<Vehicle>(draws);
    ahead->setDesignJunctions(true);
    ahead->place(5, 3, PlusRow, 1, 0, *city);
    ahead->setPosition(v.position().x, 0.0f, v.position().z + 2.0f);
    v.setNextVehicle(ahead.get());
    ahead->setNextVehicle(&v);

    VehicleIndex index;
    index.insert(v, VehicleIndex::headOrder);
    index.insert(*ahead, 0);
    EXPECT_EQ(v.index(), &index);
    EXPECT_TRUE(VehicleTestAccess::scanAhead(v));
    EXPECT_TRUE(v.pathBlocked(*city));

    index.remove(*ahead);
    EXPECT_EQ(ahead->index(), nullptr);
    EXPECT_EQ(index.size(), 1u);
    EXPECT_FALSE(VehicleTestAccess::scanAhead(v));
    EXPECT_FALSE(v.pathBlocked(*city));

    index.insert(*ahead, 0);
    EXPECT_TRUE(VehicleTestAccess::scanAhead(v));
    EXPECT_TRUE(v.pathBlocked(*city));
    v.setNextVehicle(&v);
    ahead.reset();
    EXPECT_EQ(index.size(), 1u);
    EXPECT_FALSE(VehicleTestAccess::scanAhead(v));
    EXPECT_FALSE(v.pathBlocked(*city));
    // The vehicle outlives its index, and then walks.
    {
        VehicleIndex shortLived;
        shortLived.insert(v, VehicleIndex::headOrder);
    }
    EXPECT_EQ(v.index(), nullptr);
    EXPECT_FALSE(VehicleTestAccess::scanAhead(v));
}
