/*
 * Drives single vehicles through small loaded cities and checks where they go, which lane they
 * take and which road side carries their share. For a turn, a vehicle is put on a road cell and
 * update() brings it to the junction; inside, the tests call advance() and then crossStep()
 * through VehicleTestAccess, so that the position between the move and the snap can be checked.
 * The share is booked by hand before the drive, because entering the junction is what moves it on.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "VehicleTestAccess.h"
#include "city/Road.h"
#include "traffic/RandomSequence.h"
#include "traffic/Vehicle.h"

namespace {
// The sequence that the vehicles made here draw their turns from.
RandomSequence draws;
constexpr int noLights[4] = {-1, -1, -1, -1};
// Distance moved along an axis in one update. A cell is 6 units wide, so driving straight across
// one takes 20 updates.
constexpr float step = 0.3f;

bool inCell(const Vehicle& v, int col, int row) {
    return v.col() == col && v.row() == row;
}

// Updates until the vehicle has entered the intersection ahead; false if it never does.
bool driveUntilEntered(Vehicle& v, City& city) {
    // The limit turns a vehicle that never enters into a failed assertion instead of an endless
    // loop. The longest approach here, from the middle of column 8 to column 10, is 9 units, or
    // about 30 updates.
    for (int i = 0; i < 100 && v.crossing() == -1; ++i)
        v.update(city);
    return v.crossing() != -1;
}
} // namespace

TEST(VehicleMove, StepsAlongEachAxisAndSlowerOnTheDiagonal) {
    auto city = loadCity(crossCityText(noLights));
    struct Case {
        int col, row, direction, fromId, toId;
        float dx, dz;
    } cases[] = {
        {5, 2, PlusRow, 1, 0, 0, step},
        {7, 5, PlusCol, 0, 2, step, 0},
        {5, 8, MinusRow, 3, 0, 0, -step},
        {3, 5, MinusCol, 0, 4, -step, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Vehicle v(draws);
        v.place(c.col, c.row, c.direction, c.fromId, c.toId, *city);
        const Vec3 before = v.position();
        v.update(*city);
        EXPECT_NEAR(v.position().x - before.x, c.dx, 1e-5);
        EXPECT_NEAR(v.position().z - before.z, c.dz, 1e-5);
        EXPECT_NEAR(v.position().y, before.y, 1e-6);
        // Placement is 3 units from the cell's edge, so a single step of 0.3 cannot leave the
        // cell.
        EXPECT_TRUE(inCell(v, c.col, c.row));
    }

    Vehicle diagonal(draws);
    diagonal.place(5, 2, PlusRow, 1, 0, *city);
    // Heading 45 lies between 0 (towards -z) and 90 (towards -x), so both coordinates fall. Each
    // gets half the step, 0.15, rather than 0.3 * cos 45 = 0.21.
    diagonal.setHeading(45.0f);
    const Vec3 before = diagonal.position();
    VehicleTestAccess::advance(diagonal, step, city->position());
    EXPECT_NEAR(diagonal.position().x - before.x, -0.15f, 1e-5);
    EXPECT_NEAR(diagonal.position().z - before.z, -0.15f, 1e-5);
}

// With cells of 6 units, row 2 has its middle at 2 * 6 + 3 = 15. Column 5 starts at 30 and its
// lanes lie 1.5 and 4.5 further, at 31.5 for +z and 34.5 for -z.
TEST(VehicleMove, PlacementPutsTheVehicleInItsLaneHalfwayAlongTheCell) {
    auto city = loadCity(crossCityText(noLights));
    struct Case {
        int col, row, direction;
        float x, z, heading;
    } cases[] = {
        {5, 2, PlusRow, 31.5f, 15.0f, 180},
        {7, 5, PlusCol, 45.0f, 34.5f, 270},
        {5, 8, MinusRow, 34.5f, 51.0f, 0},
        {3, 5, MinusCol, 21.0f, 31.5f, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Vehicle v(draws);
        // The junction ids stay the same in all four cases, so lane and heading have to follow
        // from the cell and direction alone.
        v.place(c.col, c.row, c.direction, 0, 4, *city);
        EXPECT_FLOAT_EQ(relative(*city, v).x, c.x);
        EXPECT_FLOAT_EQ(relative(*city, v).z, c.z);
        EXPECT_FLOAT_EQ(v.heading(), c.heading);
        EXPECT_EQ(v.direction(), c.direction);
    }
}

// A vehicle from the south (direction +z) through junction 0 of the cross, each way out.
TEST(VehicleMove, TurnsLeaveByTheRightSideInTheNewLaneAndMoveTheRoadShare) {
    struct Case {
        int turn, nextDirection;
        int minUpdates, maxUpdates; // inside the junction's cell
        int exitCol, exitRow, endHeading, nextJunction;
    } cases[] = {
        {TurnRight, MinusCol, 10, 14, 4, 5, 90, 4},
        {Straight, PlusRow, 19, 21, 5, 6, 180, 3},
        {TurnLeft, PlusCol, 29, 33, 6, 5, 270, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        auto city = loadCity(crossCityText(noLights));
        Ring ring;
        Vehicle& v = ring.add(*city, 5, 4, PlusRow, 1, 0, c.turn, c.nextDirection);
        Road* behind = city->roadAt(5, 4);
        Road* beyond = city->roadAt(c.exitCol, c.exitRow);
        // Gives the entry a share to move: the side behind must drop to zero and the exit side
        // must gain it as soon as the junction is entered, not when it is left.
        behind->addOccupied(sideOf(PlusRow), roadShare);

        ASSERT_TRUE(driveUntilEntered(v, *city));
        EXPECT_TRUE(inCell(v, 5, 5));
        EXPECT_EQ(v.fromId(), 0);
        EXPECT_EQ(v.toId(), c.nextJunction);
        EXPECT_FLOAT_EQ(behind->occupied(sideOf(PlusRow)), 0.0f);
        EXPECT_FLOAT_EQ(beyond->occupied(sideOf(c.nextDirection)), roadShare);
        EXPECT_FLOAT_EQ(beyond->occupied(1 - sideOf(c.nextDirection)), 0.0f);

        // Drive the crossing step by step so that the position is seen before the snap.
        int updates = 0;
        bool headingKept = true;
        while (inCell(v, 5, 5) && updates < 100) {
            VehicleTestAccess::advance(v, step, city->position());
            ++updates;
            if (!inCell(v, 5, 5) && c.turn != Straight) {
                const Vec3 at = relative(*city, v);
                const float lane = c.nextDirection == MinusCol ? 31.5f : 34.5f;
                EXPECT_NEAR(at.z, lane, 0.2f);
            }
            // A vehicle going straight on can finish its crossing while still in the junction's
            // cell; from then on it only advances.
            if (v.crossing() != -1)
                VehicleTestAccess::crossStep(v, *city);
            headingKept = headingKept && v.heading() == 180.0f;
        }
        // Measured along the axes, the right turn covers 1.5 + 1.5 = 3 units, straight on 6 and
        // the left turn 4.5 + 4.5 = 9, hence about 10, 20 and 30 updates.
        EXPECT_GE(updates, c.minUpdates);
        EXPECT_LE(updates, c.maxUpdates);
        EXPECT_TRUE(inCell(v, c.exitCol, c.exitRow));
        EXPECT_EQ(v.crossing(), -1);
        EXPECT_EQ(v.direction(), c.nextDirection);
        EXPECT_FLOAT_EQ(v.heading(), static_cast<float>(c.endHeading));
        if (c.turn == Straight)
            EXPECT_TRUE(headingKept);
        else
            EXPECT_FLOAT_EQ(relative(*city, v).z, c.nextDirection == MinusCol ? 31.5f : 34.5f);
        // Every road out of junction 0 ends at a dead end: the next plan turns back.
        EXPECT_EQ(v.plannedTurn(), Vehicle::uTurn);
        EXPECT_EQ(v.nextDirection(), oppositeOf(c.nextDirection));
    }
}

TEST(VehicleMove, TurnChoiceIsEvenOverTheExitsThatExist) {
    auto city = loadCity(teeCityText());
    // A sequence of its own with a fixed seed keeps the counts independent of draws made by other
    // tests.
    RandomSequence seeded(7);
    Vehicle v(seeded);
    v.place(5, 3, PlusRow, 1, 0, *city);
    constexpr int choices = 3000;
    int counts[4] = {0, 0, 0, 0};
    for (int i = 0; i < choices; ++i) {
        VehicleTestAccess::chooseNextTurn(v, *city);
        // These must be assertions that stop the test, since the turn is used as an index into
        // counts just below.
        ASSERT_GE(v.plannedTurn(), TurnRight);
        ASSERT_LE(v.plannedTurn(), TurnLeft);
        ++counts[v.plannedTurn()];
        EXPECT_EQ(v.nextDirection(), v.plannedTurn() == Straight ? PlusRow : PlusCol);
    }
    EXPECT_EQ(counts[TurnRight], 0);
    // Two exits exist, so each expects 1500 of the 3000 choices, give or take 150.
    EXPECT_NEAR(counts[Straight], choices / 2, choices * 0.05);
    EXPECT_NEAR(counts[TurnLeft], choices / 2, choices * 0.05);
}

TEST(VehicleMove, DeadEndIsLeftByAUTurnOntoTheOtherSideOfTheRoad) {
    auto city = loadCity(crossCityText(noLights));
    Vehicle v(draws);
    v.place(8, 5, PlusCol, 0, 2, *city); // towards junction 2, whose only road is this one
    EXPECT_EQ(v.plannedTurn(), Vehicle::uTurn);
    EXPECT_EQ(v.nextDirection(), MinusCol);
    Road* road = city->roadAt(8, 5);
    road->addOccupied(sideOf(PlusCol), roadShare);

    ASSERT_TRUE(driveUntilEntered(v, *city));
    EXPECT_TRUE(inCell(v, 10, 5));
    EXPECT_FLOAT_EQ(road->occupied(sideOf(PlusCol)), 0.0f);
    // The way out is the road it came by, so the share changes sides on the same Road and the
    // junction ids swap.
    EXPECT_FLOAT_EQ(road->occupied(sideOf(MinusCol)), roadShare);
    EXPECT_EQ(v.fromId(), 2);
    EXPECT_EQ(v.toId(), 0);

    int updates = 0;
    while (v.crossing() != -1 && updates < 100) {
        VehicleTestAccess::advance(v, step, city->position());
        ++updates;
        const Vec3 at = relative(*city, v);
        // The half turn stays inside the junction's cell until it leaves by the side it
        // came in, near the lane of the way back.
        if (inCell(v, 10, 5)) {
            EXPECT_GE(at.z, 30.0f);
            EXPECT_LT(at.z, 36.0f);
        } else {
            EXPECT_TRUE(inCell(v, 9, 5));
            EXPECT_NEAR(at.z, 31.5f, 0.3f);
        }
        // Snapping comes after the checks; done earlier, it would hide how far the half turn
        // itself strays from the lane.
        VehicleTestAccess::crossStep(v, *city);
    }
    EXPECT_GE(updates, 18);
    EXPECT_LE(updates, 24);
    EXPECT_EQ(v.direction(), MinusCol);
    EXPECT_FLOAT_EQ(v.heading(), 90.0f);
    EXPECT_FLOAT_EQ(relative(*city, v).z, 31.5f);

    // And it drives back along the road, into junction 0.
    for (int i = 0; i < 100 && v.fromId() != 0; ++i) {
        // From column 9 back to junction 0 are four cells, 24 units or about 80 updates, which
        // fits the limit of 100.
        v.update(*city);
        EXPECT_FLOAT_EQ(relative(*city, v).z, 31.5f);
    }
    EXPECT_EQ(v.fromId(), 0);
    EXPECT_TRUE(inCell(v, 5, 5));
}
