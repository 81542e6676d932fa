// The box rules: footprints as drawn, which movements may share a junction, which junctions
// form one box, entry in turn, a ring of full roads that dissolves, and the overlap count
// that proves it, by the index as by the walk.
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "TrafficFixture.h"
#include "VehicleTestAccess.h"
#include "city/City.h"
#include "city/Intersection.h"
#include "city/IntersectionGraph.h"
#include "city/Road.h"
#include "city/TrafficLight.h"
#include "traffic/Footprint.h"
#include "traffic/JunctionBoxes.h"
#include "traffic/OverlapCounter.h"
#include "traffic/RunHealth.h"
#include "traffic/Simulation.h"
#include "traffic/StopReason.h"
#include "traffic/VehicleList.h"

namespace {
constexpr int frameMs = 33;
constexpr int noLights[4] = {-1, -1, -1, -1};

struct FootprintCase {
    const char* what;
    float x, z, heading; // the second footprint; the first stands at the origin, heading 0
    bool overlaps;
};

TEST(Footprint, OverlapsAsTheDrawnRectanglesShrunkByTheMargin) {
    // Heading 0 faces -z: the first spans x in (-0.65, 0.65) and z in (-1.1, 1.1).
    const FootprintCase cases[] = {
        {"nose to tail, a hair's breadth apart along", 0.0f, 2.21f, 0.0f, false},
        {"nose to tail, overlapping along", 0.0f, 2.19f, 0.0f, true},
        {"side by side in the two lanes of a road", 3.0f, 0.0f, 180.0f, false},
        {"side by side, closer than their widths", 1.29f, 0.0f, 0.0f, true},
        {"side by side, just clear", 1.31f, 0.0f, 0.0f, false},
        {"crossing at right angles over the middle", 0.0f, 0.0f, 90.0f, true},
        {"at right angles, clear of the nose", 0.0f, -1.8f, 90.0f, false},
        {"at right angles, its side on the nose", 0.0f, -1.7f, 90.0f, true},
        {"turned 45 degrees, clear of the corner", 1.6f, 1.75f, 45.0f, false},
        {"turned 45 degrees, on the corner", 1.2f, 1.3f, 45.0f, true},
        {"heading 360 is heading 0", 0.0f, 2.0f, 360.0f, true},
    };
    const Footprint first(0.0f, 0.0f, 0.0f);
    for (const FootprintCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Footprint second(c.x, c.z, c.heading);
        EXPECT_EQ(first.overlaps(second), c.overlaps);
        EXPECT_EQ(second.overlaps(first), c.overlaps);
    }
}

struct Movement {
    int arrival;
    int turn;
};
struct CompatibilityCase {
    const char* what;
    Movement a;
    Movement b;
    bool compatible;
};

TEST(JunctionBoxes, MovementsShareAJunctionOnlyWhereTheirGroundNeverMeets) {
    const CompatibilityCase cases[] = {
        {"opposite straight crossings", {PlusRow, Straight}, {MinusRow, Straight}, true},
        {"opposite right turns", {PlusCol, TurnRight}, {MinusCol, TurnRight}, true},
        {"left turn against oncoming straight", {PlusRow, TurnLeft}, {MinusRow, Straight}, false},
        {"crossing straight at right angles", {PlusRow, Straight}, {PlusCol, Straight}, false},
        {"right turn onto the exit of a straight crossing",
         {PlusCol, TurnRight},
         {PlusRow, Straight},
         false},
        {"right turns from neighbouring approaches",
         {PlusRow, TurnRight},
         {PlusCol, TurnRight},
         true},
        {"the same movement, two at once", {MinusCol, Straight}, {MinusCol, Straight}, false},
        {"no such turn", {PlusRow, 0}, {MinusRow, Straight}, false},
    };
    for (const CompatibilityCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JunctionBoxes::compatible(c.a.arrival, c.a.turn, c.b.arrival, c.b.turn),
                  c.compatible);
        EXPECT_EQ(JunctionBoxes::compatible(c.b.arrival, c.b.turn, c.a.arrival, c.a.turn),
                  c.compatible);
    }
}

TEST(JunctionBoxes, JunctionsJoinedWithoutARoadCellShareABox) {
    // Columns and rows 0, 1, 5, 6, 10, 11: pairs of adjacent junctions, with three cells of
    // road between the pairs.
    auto city = loadCity(clusterCityText());
    JunctionBoxes boxes;
    boxes.prepare(*city);
    const int corner = boxes.boxAt(0, 0);
    ASSERT_NE(corner, JunctionBoxes::none);
    EXPECT_EQ(boxes.boxAt(1, 0), corner);
    EXPECT_EQ(boxes.boxAt(0, 1), corner);
    EXPECT_EQ(boxes.boxAt(1, 1), corner);
    EXPECT_FALSE(boxes.single(corner));
    EXPECT_NE(boxes.boxAt(5, 0), corner);
    EXPECT_EQ(boxes.boxAt(5, 0), boxes.boxAt(6, 1));
    EXPECT_EQ(boxes.boxAt(2, 0), JunctionBoxes::none); // a road cell
    EXPECT_EQ(boxes.boxAt(-1, 0), JunctionBoxes::none);

    auto cross = loadCity(crossCityText(noLights));
    boxes.prepare(*cross);
    ASSERT_NE(boxes.boxAt(5, 5), JunctionBoxes::none);
    EXPECT_TRUE(boxes.single(boxes.boxAt(5, 5)));
    EXPECT_NE(boxes.boxAt(5, 0), boxes.boxAt(5, 5));
}

// Two vehicles reach the unlit junction of the cross together, one from the south going
// straight on; the other, a cell further back, from another side.
struct EntryCase {
    const char* what;
    int col, row, direction, fromId, turn, nextDirection;
    bool together; // the second enters while the first is still in the junction
};

TEST(BoxRules, ConflictingMovementsTakeTheJunctionInTurn) {
    const EntryCase cases[] = {
        {"opposite straight on", 5, 7, MinusRow, 3, Straight, MinusRow, true},
        {"crossing from the west", 3, 5, PlusCol, 4, Straight, PlusCol, false},
        {"turning left across its way", 5, 7, MinusRow, 3, TurnLeft, MinusCol, false},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto city = loadCity(crossCityText(noLights));
        Ring ring(JunctionRules::Box);
        Vehicle& first = ring.add(*city, 5, 4, PlusRow, 1, 0, Straight, PlusRow);
        Vehicle& second =
            ring.add(*city, c.col, c.row, c.direction, c.fromId, 0, c.turn, c.nextDirection);
        OverlapCounter overlaps;
        int firstClear = -1;
        int secondIn = -1;
        for (int frame = 0; frame < 200 && (firstClear < 0 || secondIn < 0); ++frame) {
            ring.update(*city);
            overlaps.count(*city, &ring[0]);
            if (firstClear < 0 && first.fromId() == 0 && first.boxHeld() == JunctionBoxes::none)
                firstClear = frame;
            if (secondIn < 0 && second.frontCol() == 5 && second.frontRow() == 5)
                secondIn = frame;
        }
        ASSERT_GE(firstClear, 0);
        ASSERT_GE(secondIn, 0);
        EXPECT_EQ(secondIn < firstClear, c.together);
        EXPECT_EQ(overlaps.pairFrames(), 0u);
    }
}

// A queue that the light lets go keeps going through amber while its vehicles follow one
// another into the box; a vehicle that comes up to the box alone, or after a gap, stops.
struct AmberCase {
    const char* what;
    int followerRow;     // on the road from the north, the first vehicle at row 3; 0: none
    bool followerEnters; // while the light stays amber
};

TEST(BoxRules, AmberLetsOnlyAQueueThatIsMovingInFollowItsLeader) {
    const AmberCase cases[] = {
        {"the next vehicle, a cell behind", 2, true},
        {"one two cells behind, after a gap", 1, false},
    };
    for (const AmberCase& c : cases) {
        SCOPED_TRACE(c.what);
        int codes[4] = {-1, -1, -1, -1};
        codes[oppositeOf(PlusRow)] = Green;
        auto city = loadCity(crossCityText(codes));
        TrafficLight* light = lightAt(*city, 0, oppositeOf(PlusRow));
        ASSERT_NE(light, nullptr);
        Ring ring(JunctionRules::Box);
        Vehicle& first = ring.add(*city, 5, 3, PlusRow, 1, 0, Straight, PlusRow);
        Vehicle& follower = ring.add(*city, 5, c.followerRow, PlusRow, 1, 0, Straight, PlusRow);
        int frame = 0;
        for (; frame < 100 && first.boxHeld() == JunctionBoxes::none; ++frame)
            ring.update(*city);
        ASSERT_NE(first.boxHeld(), JunctionBoxes::none);
        light->tick(TrafficLight::greenMs); // the green ends: amber until ticked again
        ASSERT_EQ(light->state(), Amber);
        bool entered = false;
        for (; frame < 250; ++frame) {
            ring.update(*city);
            entered = entered || follower.boxHeld() != JunctionBoxes::none;
        }
        EXPECT_EQ(entered, c.followerEnters);
        if (!c.followerEnters) {
            EXPECT_TRUE(follower.heldAtEntry());
            EXPECT_EQ(stopReason(follower, *city), AtLight);
        }
    }

    // Alone under amber from the start.
    int codes[4] = {-1, -1, -1, -1};
    codes[oppositeOf(PlusRow)] = Amber;
    auto city = loadCity(crossCityText(codes));
    Ring ring(JunctionRules::Box);
    Vehicle& alone = ring.add(*city, 5, 3, PlusRow, 1, 0, Straight, PlusRow);
    for (int frame = 0; frame < 150; ++frame)
        ring.update(*city);
    EXPECT_EQ(alone.boxHeld(), JunctionBoxes::none);
    EXPECT_TRUE(alone.heldAtEntry());
    EXPECT_EQ(alone.row(), 4);
}

// Through a box of several junctions, movements meet only at a junction that both cross.
struct MovesCase {
    const char* what;
    std::vector<VehicleTestAccess::BoxMove> a;
    std::vector<VehicleTestAccess::BoxMove> b;
    bool meet;
};

TEST(BoxRules, MovementsThroughSeveralJunctionsMeetOnlyWhereTheyShareOne) {
    using Move = VehicleTestAccess::BoxMove;
    const int8_t right = TurnRight;
    const int8_t straight = Straight;
    const MovesCase cases[] = {
        {"right turns at two junctions of the box",
         {Move{1, 1, MinusRow, right}},
         {Move{0, 0, PlusRow, right}},
         false},
        {"crossing straight at one junction, each from its own approach",
         {Move{1, 1, MinusRow, straight}, Move{1, 0, MinusRow, straight}},
         {Move{1, 0, MinusCol, straight}},
         true},
        {"the same junction, ground that never meets",
         {Move{0, 1, PlusRow, straight}},
         {Move{1, 1, MinusRow, right}, Move{0, 1, MinusRow, straight}},
         false},
        {"the same row, another column",
         {Move{0, 1, PlusRow, straight}},
         {Move{1, 1, PlusCol, straight}},
         false},
        {"the same column, another row",
         {Move{1, 0, PlusRow, straight}},
         {Move{1, 1, PlusCol, straight}},
         false},
        {"no moves known", {}, {Move{1, 1, PlusCol, straight}}, false},
    };
    for (const MovesCase& c : cases) {
        SCOPED_TRACE(c.what);
        const int aCount = static_cast<int>(c.a.size());
        const int bCount = static_cast<int>(c.b.size());
        EXPECT_EQ(VehicleTestAccess::movesMeet(c.a.data(), aCount, c.b.data(), bCount), c.meet);
        EXPECT_EQ(VehicleTestAccess::movesMeet(c.b.data(), bCount, c.a.data(), aCount), c.meet);
    }
}

// The lights of every junction, to tick as a frame does.
std::vector<TrafficLight*> lightsOf(City& city) {
    std::vector<TrafficLight*> lights;
    for (int id = 0; id < city.graph().count(); ++id)
        for (int side = 0; side < 4; ++side)
            if (TrafficLight* light = lightAt(city, id, side))
                lights.push_back(light);
    return lights;
}

// The four roads round the block between junctions 0 (0, 0), 1 (3, 0), 4 (3, 3) and
// 3 (0, 3) of a 3 x 3 grid, each full on the lane that runs round it clockwise, every
// vehicle turning right onto the next full road: each front vehicle waits for room that
// only the next one can make.
struct FullRing {
    std::unique_ptr<City> city = loadCity(gridCityText(3, 3));
    Ring ring;

    explicit FullRing(JunctionRules rules) : ring(rules) {
        struct Side {
            int from, to, direction, next, col, row; // the first road cell from junction from
        };
        const Side sides[] = {{0, 1, PlusCol, PlusRow, 1, 0},
                              {1, 4, PlusRow, MinusCol, 3, 1},
                              {4, 3, MinusCol, MinusRow, 2, 3},
                              {3, 0, MinusRow, PlusCol, 0, 2}};
        for (const Side& side : sides) {
            Road* road = city->roadAt(side.col, side.row);
            for (int cell = 0; cell < 2; ++cell) {
                const int col = side.col + cell * colStep(side.direction);
                const int row = side.row + cell * rowStep(side.direction);
                // Two to a cell, a quarter and three quarters along: 3.0 apart, closer than
                // a follower keeps, so the road side holds more than its length in shares.
                for (float along : {-1.5f, 1.5f}) {
                    Vehicle& v = ring.add(*city, col, row, side.direction, side.from, side.to,
                                          TurnRight, side.next);
                    const Vec3 p = v.position();
                    v.setPosition(p.x + along * static_cast<float>(colStep(side.direction)), p.y,
                                  p.z + along * static_cast<float>(rowStep(side.direction)));
                    road->addOccupied(sideOf(side.direction), roadShare);
                }
            }
            EXPECT_FALSE(road->canEnter(sideOf(side.direction)));
        }
    }

    // Frames as drawn; the number of ring vehicles that passed at least two junctions.
    int run(int frames, OverlapCounter& overlaps) {
        const std::vector<TrafficLight*> lights = lightsOf(*city);
        std::vector<int> from(ring.size());
        std::vector<int> passed(ring.size(), 0);
        for (size_t i = 0; i < ring.size(); ++i)
            from[i] = ring[i].fromId();
        for (int frame = 0; frame < frames; ++frame) {
            for (TrafficLight* light : lights)
                light->tick(frameMs);
            ring.update(*city);
            overlaps.count(*city, &ring[0]);
            for (size_t i = 0; i < ring.size(); ++i) {
                if (ring[i].fromId() != from[i]) {
                    from[i] = ring[i].fromId();
                    ++passed[i];
                }
            }
        }
        int moved = 0;
        for (int n : passed)
            moved += n >= 2;
        return moved;
    }
};

TEST(BoxRules, ARingOfFourFullRoadsDissolves) {
    constexpr int frames = 3000; // 100 simulated seconds
    FullRing locked(JunctionRules::Lane);
    OverlapCounter laneOverlaps;
    EXPECT_EQ(locked.run(frames, laneOverlaps), 0) << "the lane rules hold the ring for good";

    FullRing ring(JunctionRules::Box);
    OverlapCounter overlaps;
    EXPECT_EQ(ring.run(frames, overlaps), static_cast<int>(ring.ring.size()));
    EXPECT_GE(ring.ring.boxes().turnsChosenAgain, 1u);
    EXPECT_EQ(overlaps.pairFrames(), 0u);
    for (size_t i = 0; i < ring.ring.size(); ++i)
        EXPECT_LT(ring.ring[i].stillUpdates(), frames / 2) << "vehicle " << i;
}

// The count of overlapping footprints is the same read from the index's positions as by
// the walk into buckets, frame by frame, on a run of the design's rules, whose vehicles
// drive through each other, in junctions above all.
struct CountedRun {
    std::vector<int> pairs; // by frame
    uint64_t road = 0;
    uint64_t junction = 0;
    uint64_t episodes = 0;
    int longest = 0;
};

// One world after the other: the turns are drawn from one sequence of chance.
CountedRun countDesignRun(bool referenceScan) {
    auto city = loadCity(clusterCityText());
    VehicleList list;
    list.setReferenceScan(referenceScan);
    list.setJunctionRules(JunctionRules::Design);
    for (int i = 0; i < 40; ++i)
        list.addVehicle(*city, i);
    Simulation simulation(*city, list);
    OverlapCounter overlaps;
    CountedRun run;
    for (int frame = 0; frame < 1500; ++frame) {
        simulation.step(frameMs);
        run.pairs.push_back(overlaps.count(*city, list.head()));
    }
    run.road = overlaps.roadPairFrames();
    run.junction = overlaps.junctionPairFrames();
    run.episodes = overlaps.episodes();
    run.longest = overlaps.longest();
    EXPECT_EQ(overlaps.pairFrames(), run.road + run.junction);
    return run;
}

TEST(OverlapCounter, IndexAndWalkCountTheSamePairs) {
    const CountedRun fromIndex = countDesignRun(false);
    const CountedRun fromWalk = countDesignRun(true);
    EXPECT_EQ(fromIndex.pairs, fromWalk.pairs);
    EXPECT_GT(fromIndex.junction, 0u);
    EXPECT_EQ(fromIndex.road, fromWalk.road);
    EXPECT_EQ(fromIndex.junction, fromWalk.junction);
    EXPECT_EQ(fromIndex.episodes, fromWalk.episodes);
    EXPECT_EQ(fromIndex.longest, fromWalk.longest);
}

// Two vehicles put by hand where their centre cells are neighbours of every kind, the
// 8-bit columns and rows wrapping included; the count from the index's positions and the
// count by the walk both see each overlapping pair, and only those.
struct PairCase {
    const char* what;
    float ax, az, bx, bz; // relative to the city's corner
    float heading;        // both vehicles'
    bool overlaps;
};

TEST(OverlapCounter, FindsPairsAcrossEveryNeighbouringCell) {
    const PairCase cases[] = {
        {"one cell, nose to tail", 3.0f, 1.0f, 3.0f, 3.0f, 0.0f, true},
        {"next row", 3.0f, 5.0f, 3.0f, 7.0f, 0.0f, true},
        {"next column, row before", 5.5f, 6.5f, 6.5f, 5.5f, 90.0f, true},
        {"next column, same row", 5.0f, 3.0f, 7.0f, 3.0f, 90.0f, true},
        {"next column, row after", 5.5f, 5.5f, 6.5f, 6.5f, 90.0f, true},
        {"next column, side by side and clear", 5.0f, 3.0f, 7.0f, 3.0f, 0.0f, false},
        {"column 255 beside column 0", -6.5f, 3.0f, -4.5f, 3.0f, 90.0f, true},
        {"row 255 before row 0", 3.0f, -6.5f, 3.0f, -4.5f, 0.0f, true},
        {"cell (255, 255) before (0, 0)", -6.5f, -6.5f, -5.5f, -5.5f, 90.0f, true},
        {"cell (255, 0) before (0, 255)", -6.5f, -5.5f, -5.5f, -6.5f, 90.0f, true},
        {"one 8-bit cell, 256 columns apart", 3.0f, 3.0f, 1539.0f, 3.0f, 0.0f, false},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto city = loadCity(crossCityText(noLights));
        const Vec3 origin = city->position();
        VehicleList list;
        for (int i = 0; i < 2; ++i)
            list.addVehicle(*city, i);
        ASSERT_EQ(list.count(), 2);
        const float at[2][2] = {{c.ax, c.az}, {c.bx, c.bz}};
        int i = 0;
        for (Vehicle& v : list) {
            v.setHeading(c.heading);
            v.setPosition(origin.x + at[i][0], origin.y, origin.z + at[i][1]);
            VehicleTestAccess::advance(v, 0.0f, origin); // the cells from the position
            ++i;
        }
        OverlapCounter fromIndex;
        EXPECT_EQ(fromIndex.count(*city, list.head()), c.overlaps ? 1 : 0);
        list.setReferenceScan(true);
        OverlapCounter byWalk;
        EXPECT_EQ(byWalk.count(*city, list.head()), c.overlaps ? 1 : 0);
    }
}

TEST(OverlapCounter, TwoVehiclesOnOneRoadCellCountOnTheRoadUntilTheyPart) {
    auto city = loadCity(crossCityText(noLights));
    Ring ring(JunctionRules::Design);
    Vehicle& behind = ring.add(*city, 5, 2, PlusRow, 1, 0, Straight, PlusRow);
    Vehicle& ahead = ring.add(*city, 5, 2, PlusRow, 1, 0, Straight, PlusRow);
    const Vec3 p = ahead.position();
    ahead.setPosition(p.x, p.y, p.z + 1.0f);
    OverlapCounter overlaps;
    EXPECT_EQ(overlaps.count(*city, &ring[0]), 1);
    EXPECT_EQ(overlaps.count(*city, &ring[0]), 1);
    behind.setPosition(p.x, p.y, p.z - 2.0f); // 3.0 apart: clear
    EXPECT_EQ(overlaps.count(*city, &ring[0]), 0);
    EXPECT_EQ(overlaps.roadPairFrames(), 2u);
    EXPECT_EQ(overlaps.junctionPairFrames(), 0u);
    EXPECT_EQ(overlaps.episodes(), 1u);
    EXPECT_EQ(overlaps.longest(), 2);
}

TEST(JunctionRules, NamesReadBackAndUnknownOnesAreRefused) {
    for (JunctionRules rules : {JunctionRules::Design, JunctionRules::Lane, JunctionRules::Box}) {
        JunctionRules read = JunctionRules::Design;
        EXPECT_TRUE(junctionRulesNamed(nameOf(rules), read));
        EXPECT_EQ(read, rules);
    }
    JunctionRules kept = JunctionRules::Lane;
    EXPECT_FALSE(junctionRulesNamed("Box", kept));
    EXPECT_FALSE(junctionRulesNamed("", kept));
    EXPECT_EQ(kept, JunctionRules::Lane);
    EXPECT_EQ(VehicleList().junctionRules(), JunctionRules::Box);
}

} // namespace
