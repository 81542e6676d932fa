#include <vector>

#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "city/Road.h"
#include "traffic/RandomSequence.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"

namespace {
// The sequence that the vehicles made here draw their turns from.
RandomSequence draws;
constexpr int noLights[4] = {-1, -1, -1, -1};

std::vector<const Vehicle*> walk(const VehicleList& list) {
    std::vector<const Vehicle*> order;
    const Vehicle* v = list.head();
    if (!v)
        return order;
    do {
        order.push_back(v);
        v = v->nextVehicle();
    } while (v != list.head() && order.size() < 1000);
    return order;
}

std::vector<float> sides(const City& city) {
    std::vector<float> values;
    for (const Road* road : roadsOf(city)) {
        values.push_back(road->occupied(0));
        values.push_back(road->occupied(1));
    }
    return values;
}

// Two junctions at (0, 0) and (3, 0): the two road cells (1, 0) and (2, 0).
const char* const twoCellCity = "[Globals]\nshort 4 1 2 1 0\n[Intersections]\n"
                                "0 0 0 -1 -1 -1 -1\n1 3 0 -1 -1 -1 -1\n[Roads]\n0 1\n[Zones]\n";
} // namespace

TEST(VehicleList, HeadThenNewestFirstAndOnlyTheHeadsSuccessorIsRemoved) {
    auto city = loadCity(crossCityText(noLights));
    VehicleList list;
    std::vector<const Vehicle*> removed;
    list.addRemovalListener([&](const Vehicle* v) {
        removed.push_back(v);
        EXPECT_NE(list.head()->nextVehicle(), v); // already unlinked
    });

    EXPECT_EQ(list.head(), nullptr);
    list.removeVehicle(*city); // nothing to remove
    list.addVehicle(*city, 0);
    const Vehicle* a = list.head();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->nextVehicle(), a);
    list.removeVehicle(*city); // the head stays
    EXPECT_EQ(walk(list), std::vector<const Vehicle*>{a});
    EXPECT_EQ(list.count(), 1);

    list.addVehicle(*city, 33);
    const Vehicle* b = a->nextVehicle();
    list.addVehicle(*city, 66);
    const Vehicle* c = a->nextVehicle();
    EXPECT_EQ(walk(list), (std::vector<const Vehicle*>{a, c, b}));
    EXPECT_EQ(list.count(), 3);

    list.removeVehicle(*city);
    EXPECT_EQ(walk(list), (std::vector<const Vehicle*>{a, b}));
    EXPECT_EQ(removed, std::vector<const Vehicle*>{c});
    EXPECT_EQ(list.count(), 2);

    {
        // A vehicle outside the list is not one of its vehicles.
        Vehicle outside(draws);
        EXPECT_EQ(list.count(), 2);
        EXPECT_EQ(outside.kind(), KindVehicle);
    }
    EXPECT_EQ(list.count(), 2);
}

TEST(VehicleList, NewVehiclesTakeFreeRoadCellsUpToTheirNumber) {
    // The same time gives the same first cell in every run.
    int firstCol = -1;
    for (int run = 0; run < 2; ++run) {
        auto city = loadCity(twoCellCity);
        VehicleList list;
        list.addVehicle(*city, 0);
        ASSERT_NE(list.head(), nullptr);
        EXPECT_TRUE(run == 0 || list.head()->col() == firstCol);
        firstCol = list.head()->col();
    }

    auto city = loadCity(twoCellCity);
    VehicleList list;
    for (int i = 0; i < 5; ++i)
        list.addVehicle(*city, 0); // the same random sequence each time
    const auto order = walk(list);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(list.count(), 2);
    // Each list fills its own city, whatever other lists hold.
    auto otherCity = loadCity(twoCellCity);
    VehicleList other;
    for (int i = 0; i < 5; ++i)
        other.addVehicle(*otherCity, i);
    EXPECT_EQ(walk(other).size(), 2u);
    EXPECT_EQ(other.count(), 2);
    EXPECT_EQ(list.count(), 2);
    EXPECT_NE(order[0]->col(), order[1]->col());
    Road* road = city->roadAt(1, 0);
    for (const Vehicle* v : order) {
        EXPECT_EQ(v->row(), 0);
        EXPECT_EQ(v->direction(), road->direction());
        EXPECT_EQ(v->fromId(), road->from());
        EXPECT_EQ(v->toId(), road->to());
    }
    EXPECT_FLOAT_EQ(road->occupied(sideOf(road->direction())), 2 * roadShare);

    EXPECT_EQ(order[0]->col(), firstCol);

    // Without road cells there is no vehicle at all.
    auto noRoads = loadCity("[Globals]\nnone 2 1 2 1 0\n[Intersections]\n"
                            "0 0 0 -1 -1 -1 -1\n1 1 0 -1 -1 -1 -1\n[Roads]\n0 1\n[Zones]\n");
    VehicleList empty;
    empty.addVehicle(*noRoads, 0);
    EXPECT_EQ(empty.head(), nullptr);
}

// The index answers which cells are taken; the walk round the list is the rule. Vehicles
// that have driven on, into junctions and out of the grid's road cells, must not hide or
// block a cell, up to a full grid where only the last free cells remain to be drawn.
TEST(VehicleList, PlacementOnFreeCellsIsTheSameByIndexAndByWalk) {
    auto cellsAfterEachAdd = [](bool referenceScan) {
        auto city = loadCity(gridCityText(3, 4));
        VehicleList list;
        list.setReferenceScan(referenceScan);
        std::vector<std::vector<int>> history;
        for (int i = 0; i < 60; ++i) {
            list.addVehicle(*city, i * 33);
            for (int step = 0; step < 7; ++step) {
                Vehicle* v = list.head();
                do {
                    v->update(*city);
                    v = v->nextVehicle();
                } while (v != list.head());
            }
            std::vector<int> cells;
            for (const Vehicle* v : walk(list)) {
                cells.push_back(v->col());
                cells.push_back(v->row());
            }
            history.push_back(cells);
        }
        return history;
    };
    const auto byIndex = cellsAfterEachAdd(false);
    const auto byWalk = cellsAfterEachAdd(true);
    EXPECT_EQ(byIndex, byWalk);
    // 12 roads of 3 cells: as many vehicles as road cells, then no more.
    EXPECT_EQ(byIndex[35].size(), 2u * 36);
    EXPECT_EQ(byIndex.back().size(), 2u * 36);
}

TEST(VehicleList, AddingThenRemovingRestoresEveryRoadSide) {
    auto city = loadCity(crossCityText(noLights));
    VehicleList list;
    list.addVehicle(*city, 0);
    for (int i = 0; i < 60; ++i)
        list.head()->update(*city);
    const std::vector<float> paused = sides(*city);
    for (int elapsed : {1234, 99, 5000}) {
        list.addVehicle(*city, elapsed);
        EXPECT_NE(sides(*city), paused);
        list.removeVehicle(*city);
        const std::vector<float> after = sides(*city);
        ASSERT_EQ(after.size(), paused.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_NEAR(after[i], paused[i], 1e-5);
    }
}

TEST(VehicleList, RemovalInsideAJunctionGivesBackTheShareReservedOnEntering) {
    auto city = loadCity(crossCityText(noLights));
    VehicleList list;
    list.addVehicle(*city, 0);
    list.addVehicle(*city, 1);
    // Move the newest vehicle, with its share, to the road from junction 1 into 0.
    Vehicle* v = list.head()->nextVehicle();
    city->roadAt(v->col(), v->row())->removeOccupied(sideOf(v->direction()), roadShare);
    v->place(5, 4, PlusRow, 1, 0, *city);
    city->roadAt(5, 4)->addOccupied(sideOf(PlusRow), roadShare);
    v->setPlannedTurn(Straight);
    v->setNextDirection(PlusRow);

    // Straight on: inside the junction its next choice already points elsewhere.
    for (int i = 0; i < 40 && !(v->fromId() == 0 && v->crossing() == -1); ++i)
        v->update(*city);
    ASSERT_EQ(v->col(), 5);
    ASSERT_EQ(v->row(), 5);
    ASSERT_EQ(v->crossing(), -1);
    ASSERT_NE(v->nextDirection(), PlusRow);
    Road* reserved = city->roadAt(5, 6);
    const Road* head = city->roadAt(list.head()->col(), list.head()->row());
    const int headSide = sideOf(list.head()->direction());

    list.removeVehicle(*city);
    for (const Road* road : roadsOf(*city)) {
        for (int side = 0; side < 2; ++side) {
            const float expected = road == head && side == headSide ? roadShare : 0.0f;
            EXPECT_NEAR(road->occupied(side), expected, 1e-6) << road->from() << road->to();
        }
    }
    EXPECT_NEAR(reserved->occupied(sideOf(PlusRow)), head == reserved ? roadShare : 0.0f, 1e-6);
}

TEST(VehicleList, VehiclesRunAndGoWithoutAnyDrawing) {
    auto city = loadCity(crossCityText(noLights));
    VehicleList list;
    list.addVehicle(*city, 0);
    list.addVehicle(*city, 40);
    for (int i = 0; i < 200; ++i) {
        list.head()->update(*city);
        list.head()->nextVehicle()->update(*city);
    }
    list.removeVehicle(*city);
    EXPECT_EQ(list.head()->nextVehicle(), list.head());
    EXPECT_EQ(list.count(), 1);

    // Cleared, the list is as new.
    list.clear();
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.count(), 0);
    list.addVehicle(*city, 0);
    EXPECT_EQ(list.count(), 1);
}
