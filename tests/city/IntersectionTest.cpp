/*
 * Checks an intersection's four sides, each with a neighbour id and perhaps a traffic light, and
 * the graph that holds intersections by id and records the links between them. An Intersection
 * only points to its Zone, while the graph takes over the intersections given to add and releases
 * them. The zones are therefore declared before the graph in these tests, so that they outlive it.
 * The last test compares the two layouts of dump on either side of matrixLimit.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "city/Grid.h"
#include "city/Intersection.h"
#include "city/IntersectionGraph.h"
#include "city/TrafficLight.h"
#include "city/Zone.h"
#include "support/TextLines.h"

namespace {

// directionOf returns the first side holding the given id, and -1 marks a side without a
// neighbour, so directionOf(-1) finds the first free side: 0 at the start, PlusCol once the other
// three are set. A result of -1 means that no side matches.
TEST(Intersection, NeighboursAndDirectionOf) {
    Zone zone(3, 4, nullptr);
    Intersection intersection(7, &zone);
    EXPECT_EQ(zone.type(), ZoneType::Intersection);
    EXPECT_EQ(intersection.id(), 7);
    EXPECT_EQ(intersection.zone(), &zone);
    for (int direction = 0; direction < 4; ++direction)
        EXPECT_EQ(intersection.neighbour(direction), -1);
    EXPECT_EQ(intersection.directionOf(2), -1);
    EXPECT_EQ(intersection.directionOf(-1), 0);

    intersection.setNeighbour(PlusRow, 2);
    intersection.setNeighbour(MinusRow, 5);
    intersection.setNeighbour(MinusCol, 2);
    EXPECT_EQ(intersection.directionOf(2), PlusRow); // the first of two
    EXPECT_EQ(intersection.directionOf(5), MinusRow);
    EXPECT_EQ(intersection.directionOf(-1), PlusCol);
    intersection.setNeighbour(MinusRow, 9); // replaces
    EXPECT_EQ(intersection.directionOf(5), -1);
}

// The array is indexed by side. Only the codes 0 to 2 make a light, with the code as its starting
// state; others, such as 3, -7 and 100, leave the side without one, which signalState reports as
// -1.
TEST(Intersection, SignalCodesGiveLightsOrNone) {
    Zone zone(0, 0, nullptr);
    Intersection intersection(0, &zone);
    const int32_t codes[4] = {-1, 0, 1, 2};
    intersection.buildApproaches(codes);
    EXPECT_EQ(intersection.light(0), nullptr);
    EXPECT_EQ(intersection.signalState(0), -1);
    for (int side = 1; side < 4; ++side) {
        ASSERT_NE(intersection.light(side), nullptr);
        EXPECT_EQ(intersection.light(side)->kind(), KindTrafficLight);
        EXPECT_EQ(intersection.signalState(side), side - 1);
    }
    const int32_t others[4] = {3, -7, 100, 1};
    intersection.buildApproaches(others); // rebuilding releases the earlier approaches
    for (int side = 0; side < 3; ++side)
        EXPECT_EQ(intersection.signalState(side), -1);
    EXPECT_EQ(intersection.signalState(3), Green);

    // The state follows the light as it advances.
    TrafficLight* light = intersection.light(3);
    // Fetched after the second buildApproaches, because a rebuild releases the earlier lights and
    // would leave an older pointer dangling.
    ASSERT_NE(light, nullptr);
    light->tick(TrafficLight::greenMs);
    EXPECT_EQ(intersection.signalState(3), Amber);
    light->tick(TrafficLight::amberMs);
    EXPECT_EQ(intersection.signalState(3), Red);
}

// Linking works on ids alone: no intersection is added here. Two calls set four cells, 0-2 with
// 2-0 and 3-1 with 1-3.
TEST(IntersectionGraph, LinksAreSymmetricPairs) {
    IntersectionGraph graph(4);
    graph.link(0, 2);
    graph.link(3, 1);
    const bool expected[4][4] = {
        {false, false, true, false},
        {false, false, false, true},
        {true, false, false, false},
        {false, true, false, false},
    };
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(graph.linked(a, b), expected[a][b]) << a << "-" << b;
    }
    graph.link(1, 1);
    EXPECT_TRUE(graph.linked(1, 1));
}

// The id picks the slot, so adding in the order 3, 0, 2 makes no difference. Slot 1 stays empty
// and gets neither a row nor a column in the dump, although 0 is linked to it.
TEST(IntersectionGraph, AddGetAndDumpLeaveEmptySlotsOut) {
    Zone zones[4];
    IntersectionGraph graph(4);
    for (int id : {3, 0, 2})
        EXPECT_EQ(graph.add(new Intersection(id, &zones[id])), id);
    EXPECT_EQ(graph.get(1), nullptr);
    EXPECT_EQ(graph.get(2)->zone(), &zones[2]);
    EXPECT_EQ(graph.get(-1), nullptr);
    EXPECT_EQ(graph.get(4), nullptr);
    graph.add(new Intersection(2, &zones[1])); // replaces, releasing the first
    EXPECT_EQ(graph.get(2)->zone(), &zones[1]);

    graph.link(0, 2);
    graph.link(0, 1); // a link to an empty slot is not shown
    std::ostringstream matrix;
    graph.dump(matrix);
    EXPECT_EQ(matrix.str(), "     0  2  3 \n"
                            " 0|  0  1  0 \n"
                            " 2|  1  0  0 \n"
                            " 3|  0  0  0 \n");
}

} // namespace

namespace {
// Intersections 0 .. count - 1 in a chain, each linked to the next.
std::string chainDump(int count) {
    // Sized once and not grown afterwards, since the intersections keep pointers to its elements.
    std::vector<Zone> zones(static_cast<size_t>(count));
    IntersectionGraph graph(count);
    for (int id = 0; id < count; ++id)
        graph.add(new Intersection(id, &zones[static_cast<size_t>(id)]));
    for (int id = 0; id + 1 < count; ++id)
        graph.link(id, id + 1);
    std::ostringstream out;
    graph.dump(out);
    return out.str();
}

} // namespace

// Up to the limit the full matrix; past it, where the matrix would grow with the square
// of the count, one line per intersection naming only its linked ids.
TEST(IntersectionGraph, DumpListsOnlyTheLinksPastTheMatrixLimit) {
    const int limit = IntersectionGraph::matrixLimit;
    const std::vector<std::string> matrix = linesOf(chainDump(limit));
    ASSERT_EQ(matrix.size(), static_cast<size_t>(limit + 1));
    // Three characters of row label, a blank, then three per column: the three-column matrix above
    // has rows of 4 + 3 * 3 = 13.
    EXPECT_EQ(matrix[1].size(), 4u + 3u * limit);
    EXPECT_EQ(matrix[1].substr(0, 10), " 0|  0  1 ");

    const std::vector<std::string> listed = linesOf(chainDump(limit + 1));
    ASSERT_EQ(listed.size(), static_cast<size_t>(limit + 2));
    EXPECT_EQ(listed[0], "    links");
    EXPECT_EQ(listed[1], " 0|  1 ");
    EXPECT_EQ(listed[2], " 1|  0  2 ");
    // The last intersection is linked only to the one before it. This text has no padding, so it
    // fits only a limit of 11 or more, where both ids fill their two-character columns.
    EXPECT_EQ(listed[limit + 1], std::to_string(limit) + "| " + std::to_string(limit - 1) + " ");
}
