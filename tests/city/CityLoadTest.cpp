/*
 * Loads small city texts through CityFiles and checks the result, the exact log, the printed link
 * matrix and the city that was built. Two tables drive parameterized tests: one of faulty or
 * unusual texts with their messages, one of single roads with the cells and neighbours they must
 * give. Single tests cover grid sizes, repeated loads, files against memory and paths that are not
 * regular files. The last two test the model itself: queries on an empty city and outside the
 * grid, and when a road lets a vehicle in.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "CityFixture.h"
#include "city/City.h"
#include "city/Grid.h"
#include "city/Intersection.h"
#include "city/MessageList.h"
#include "city/TokenReader.h"
#include "city/TrafficLight.h"

namespace {

// The result and the log are independent. A zone that cannot be placed is logged and skipped while
// the load still succeeds, whereas a bad intersection or road ends it with false.
struct BadFileCase {
    const char* name;
    const char* text;
    bool ok;
    // Compared as a whole, so the order of the messages, their number and the line ends all count.
    const char* log;
};

// [Globals] holds the name, width and height, then the counts of intersections, roads and zones.
// An intersection record is id, col, row and four codes, a road record is its two ends, and a zone
// record is code, col, row. The counts are limited to 65025, the 255 * 255 cells of the largest
// grid, whatever the size of the grid at hand: 65025 passes on a 3 by 3 grid and 65026 does not.
const BadFileCase badFileCases[] = {
    {"NoGlobals", "[Intersections] [Roads] [Zones]", false,
     "Invalid file <P> : cannot find header [Globals]\n"},
    {"EmptyFile", "", false, "Invalid file <P> : cannot find header [Globals]\n"},
    {"IntersectionColumnOffGrid",
     "[Globals] T 3 3 1 0 0 [Intersections] 0 3 0 -1 -1 -1 -1 [Roads] [Zones]", false,
     "Invalid file <P> : invalid intersection coordinates ([Intersections] record 1, col 3 outside "
     "0 to 2)\n"},
    {"IntersectionRowNegative",
     "[Globals] T 3 3 1 0 0 [Intersections] 0 0 -1 -1 -1 -1 -1 [Roads] [Zones]", false,
     "Invalid file <P> : invalid intersection coordinates ([Intersections] record 1, row -1 "
     "outside 0 to 2)\n"},
    {"RoadsBeforeIntersections", "[Globals] T 3 3 0 0 0 [Roads] [Intersections] [Zones]", false,
     "Invalid file <P> : header roads before header ntersections\n"},
    {"ZoneOffGridIsSkipped",
     "[Globals] T 3 3 0 0 3 [Intersections] [Roads] [Zones] 1 -1 0 2 0 3 3 2 2", true,
     "Invalid file <P> : invalid zone coordinates ([Zones] record 1, col -1 outside 0 to 2)\n"
     "Invalid file <P> : invalid zone coordinates ([Zones] record 2, row 3 outside 0 to 2)\n"},
    {"ZoneCodeIsSkipped", "[Globals] T 3 3 0 0 2 [Intersections] [Roads] [Zones] 4 1 1 0 1 1", true,
     "Invalid file <P> : invalid type zone ([Zones] record 1, code 4 outside 1 to 3)\n"
     "Invalid file <P> : invalid type zone ([Zones] record 2, code 0 outside 1 to 3)\n"},
    {"ZoneWrongInBothReportsCoordinates",
     "[Globals] T 3 3 0 0 1 [Intersections] [Roads] [Zones] 7 5 5", true,
     "Invalid file <P> : invalid zone coordinates ([Zones] record 1, col 5 outside 0 to 2)\n"},
    {"EverySectionMissing", "[Globals] T 3 3 0 0 0", false,
     "Invalid file <P> : cannot find header [Roads]\n"
     "Invalid file <P> : cannot find header [Intersections]\n"
     "Invalid file <P> : cannot find header [Zones]\n"},
    {"ZonesMissingWithZeroCounts", "[Globals] T 3 3 0 0 0 [Intersections] [Roads]", false,
     "Invalid file <P> : cannot find header [Zones]\n"},
    {"ZonesBeforeIntersections", "[Globals] T 3 3 0 0 1 [Zones] 1 0 0 [Intersections] [Roads]",
     true, ""},
    {"WordsBetweenSectionsIgnored",
     "[Globals] T 3 3 0 0 0 some words\n[Intersections] junk [Roads] x12 zones [Zones] tail", true,
     ""},
    {"IntersectionIdAtCount",
     "[Globals] T 3 3 1 0 0 [Intersections] 1 0 0 -1 -1 -1 -1 [Roads] [Zones]", false,
     "Invalid file <P> : invalid intersection id ([Intersections] record 1, id 1 outside 0 to "
     "0)\n"},
    {"IntersectionIdNegative",
     "[Globals] T 3 3 1 0 0 [Intersections] -1 0 0 -1 -1 -1 -1 [Roads] [Zones]", false,
     "Invalid file <P> : invalid intersection id ([Intersections] record 1, id -1 outside 0 to "
     "0)\n"},
    {"RoadIdOutOfRange",
     "[Globals] T 3 3 1 1 0 [Intersections] 0 0 0 -1 -1 -1 -1 [Roads] 0 5 [Zones]", false,
     "Invalid file <P> : invalid road ([Roads] record 1, to 5: no such intersection)\n"},
    {"RoadIdNegative",
     "[Globals] T 3 3 1 1 0 [Intersections] 0 0 0 -1 -1 -1 -1 [Roads] -1 0 [Zones]", false,
     "Invalid file <P> : invalid road ([Roads] record 1, from -1: no such intersection)\n"},
    {"RoadToIdNeverRead",
     "[Globals] T 3 3 2 1 0 [Intersections] 0 0 0 -1 -1 -1 -1 0 2 0 -1 -1 -1 -1 "
     "[Roads] 0 1 [Zones]",
     false, "Invalid file <P> : invalid road ([Roads] record 1, to 1: no such intersection)\n"},
    {"IntersectionCountNegative", "[Globals] T 3 3 -1 0 0 [Intersections] [Roads] [Zones]", false,
     "Invalid file <P> : invalid intersection count ([Globals], intersections -1 outside 0 to "
     "65025)\n"},
    {"IntersectionCountAboveLargestGrid",
     "[Globals] T 3 3 65026 0 0 [Intersections] [Roads] [Zones]", false,
     "Invalid file <P> : invalid intersection count ([Globals], intersections 65026 outside 0 to "
     "65025)\n"},
    {"RoadCountNegative", "[Globals] T 3 3 0 -2 0 [Intersections] [Roads] [Zones]", false,
     "Invalid file <P> : invalid road count ([Globals], roads -2 outside 0 to 65025)\n"},
    {"ZoneCountAboveLargestGrid", "[Globals] T 3 3 0 0 99999999 [Intersections] [Roads] [Zones]",
     false,
     "Invalid file <P> : invalid zone count ([Globals], zones 99999999 outside 0 to 65025)\n"},
    // The largest count is accepted, and a short file does not pay for it in memory.
    {"LargestCountInShortFile",
     "[Globals] T 3 3 65025 0 0 [Zones] [Intersections] 2 1 1 -1 -1 -1 -1", false,
     "Invalid file <P> : section [Intersections] ends after 1 of 65025 records (record 2, id: end "
     "of file)\n"},
    // A section holding fewer records than its count: the file ends, or a header stands
    // where a number is due. Nothing past the end is read as zeros.
    {"IntersectionsEndInARecord",
     "[Globals] T 3 3 2 0 0 [Zones] [Intersections] 0 0 0 -1 -1 -1 -1 1 2", false,
     "Invalid file <P> : section [Intersections] ends after 1 of 2 records (record 2, row: end of "
     "file)\n"},
    {"IntersectionsEndAtTheirCodes", "[Globals] T 3 3 1 0 0 [Zones] [Intersections] 0 0 0 -1 -1",
     false,
     "Invalid file <P> : section [Intersections] ends after 0 of 1 records (record 1, code 2: end "
     "of file)\n"},
    {"RoadsMeetAHeader",
     "[Globals] T 3 3 2 2 0 [Intersections] 0 0 0 -1 -1 -1 -1 1 2 0 -1 -1 -1 -1 "
     "[Roads] 0 1 [Zones]",
     false,
     "Invalid file <P> : section [Roads] ends after 1 of 2 records (record 2, from: header "
     "[Zones])\n"},
    {"RoadsEndBetweenEnds",
     "[Globals] T 3 3 2 1 0 [Zones] [Intersections] 0 0 0 -1 -1 -1 -1 1 2 0 -1 -1 -1 -1 "
     "[Roads] 0",
     false,
     "Invalid file <P> : section [Roads] ends after 0 of 1 records (record 1, to: end of file)\n"},
    {"ZonesEndInARecord", "[Globals] T 3 3 0 0 3 [Intersections] [Roads] [Zones] 1 0 0 2 1", false,
     "Invalid file <P> : section [Zones] ends after 1 of 3 records (record 2, row: end of file)\n"},
    {"ZonesMeetAHeader", "[Globals] T 3 3 0 0 2 [Zones] 1 0 0 [Intersections] [Roads]", false,
     "Invalid file <P> : section [Zones] ends after 1 of 2 records (record 2, code: header "
     "[Intersections])\n"},
    // What would send vehicles off the road network is refused, naming the record.
    {"RoadToItself",
     "[Globals] T 5 5 2 2 0 [Intersections] 0 0 0 -1 -1 -1 -1 1 4 0 -1 -1 -1 -1 "
     "[Roads] 0 1 1 1 [Zones]",
     false, "Invalid file <P> : road 1-1 joins intersection 1 to itself ([Roads] record 2)\n"},
    {"RoadAcrossARoad",
     "[Globals] T 5 5 4 2 0 [Intersections] 0 0 2 -1 -1 -1 -1 1 4 2 -1 -1 -1 -1 "
     "2 2 0 -1 -1 -1 -1 3 2 4 -1 -1 -1 -1 [Roads] 0 1 2 3 [Zones]",
     false, "Invalid file <P> : road 2-3 runs over road 0-1 at (2, 2) ([Roads] record 2)\n"},
    {"RoadOnARoad",
     "[Globals] T 5 5 2 2 0 [Intersections] 0 0 2 -1 -1 -1 -1 1 4 2 -1 -1 -1 -1 "
     "[Roads] 0 1 1 0 [Zones]",
     false, "Invalid file <P> : road 1-0 runs over road 0-1 at (1, 2) ([Roads] record 2)\n"},
    {"RoadOverAnIntersection",
     "[Globals] T 5 5 3 1 0 [Intersections] 0 0 2 -1 -1 -1 -1 1 4 2 -1 -1 -1 -1 "
     "2 2 2 -1 -1 -1 -1 [Roads] 0 1 [Zones]",
     false, "Invalid file <P> : road 0-1 runs over intersection 2 at (2, 2) ([Roads] record 1)\n"},
    {"IntersectionOnARoad",
     "[Globals] T 5 5 3 1 0 [Intersections] 0 0 2 -1 -1 -1 -1 1 4 2 -1 -1 -1 -1 "
     "2 0 0 -1 -1 -1 -1 [Roads] 0 1 [Intersections] 2 2 2 -1 -1 -1 -1 [Zones]",
     false, "Invalid file <P> : intersection 2 on road 0-1 at (2, 2) ([Intersections] record 1)\n"},
    // A second section may add intersections, but not move or replace one roads leave.
    {"IntersectionMovedAfterItsRoads",
     "[Globals] T 5 5 2 1 0 [Intersections] 0 0 2 -1 -1 -1 -1 1 4 2 -1 -1 -1 -1 "
     "[Roads] 0 1 [Intersections] 1 4 4 -1 -1 -1 -1 [Zones]",
     false,
     "Invalid file <P> : intersection 1 given again after roads join it ([Intersections] record "
     "1)\n"},
    {"IntersectionReplacedAfterItsRoads",
     "[Globals] T 5 5 2 1 0 [Intersections] 0 0 2 -1 -1 -1 -1 1 4 2 -1 -1 -1 -1 "
     "[Roads] 0 1 [Intersections] 0 0 2 0 0 0 0 [Zones]",
     false,
     "Invalid file <P> : intersection 0 given again after roads join it ([Intersections] record "
     "1)\n"},
    {"SameRecordAgainAfterItsRoads",
     "[Globals] T 5 5 2 1 0 [Intersections] 0 0 2 -1 -1 -1 -1 1 4 2 -1 -1 -1 -1 "
     "[Roads] 0 1 [Intersections] 1 4 2 -1 -1 -1 -1 [Zones]",
     false,
     "Invalid file <P> : intersection 1 given again after roads join it ([Intersections] record "
     "1)\n"},
    // Land given after the roads leaves the network as it is: the records are skipped.
    {"ZonesOverTheNetworkAreSkipped",
     "[Globals] T 5 5 2 1 3 [Intersections] 0 0 2 -1 -1 -1 -1 1 4 2 -1 -1 -1 -1 "
     "[Roads] 0 1 [Zones] 1 2 2 2 4 2 3 2 3",
     true,
     "Invalid file <P> : zone on road cell (2, 2) ([Zones] record 1)\n"
     "Invalid file <P> : zone on intersection cell (4, 2) ([Zones] record 2)\n"},
};

// The test framework finds this overload through the type's namespace and prints the name of a
// failing case instead of the raw bytes of the struct.
void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class BadFiles : public ::testing::TestWithParam<BadFileCase> {};

// Each case gets its own city, so what a refused text left behind cannot influence the next one.
TEST_P(BadFiles, LogEachProblemAndReturnTheResult) {
    const BadFileCase& c = GetParam();
    CityFiles files;
    City city;
    const LoadOutcome outcome = files.load(city, c.text);
    EXPECT_EQ(outcome.ok, c.ok);
    EXPECT_EQ(outcome.log, c.log);
    // The link matrix is printed on success only.
    EXPECT_EQ(!outcome.output.empty(), c.ok);
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores. That is why these names have no spaces, and a new case must follow suit.
INSTANTIATE_TEST_SUITE_P(CityLoad, BadFiles, ::testing::ValuesIn(badFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CityLoad, MissingFileIsReported) {
    CityFiles files;
    City city;
    // Only names a path in the scratch folder; nothing is created there.
    const std::string path = files.dir().file("absent.city");
    const LoadOutcome outcome = files.loadPath(city, path);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.log, "Cannot open file <P> : No such file or directory\n");
}

// Uses a width that differs from the height, so that swapped columns and rows would show. The grid
// has 6 units to a cell and is centred on the origin: 8 columns put its corner at x = -8 * 6 / 2 =
// -24, and 5 rows put it at z = -15.
TEST(CityLoad, BuildsCentredGridAndPrintsTheLinkMatrix) {
    CityFiles files;
    City city;
    const LoadOutcome outcome = files.load(city, "[Globals]\nTriangle 8 5 3 2 1\n"
                                                 "[Intersections]\n"
                                                 "0 1 1 -1 -1 -1 -1\n"
                                                 "1 4 1 -1 -1 -1 -1\n"
                                                 "2 4 3 -1 -1 -1 -1\n"
                                                 "[Roads]\n0 1\n1 2\n"
                                                 "[Zones]\n2 7 4\n");
    ASSERT_TRUE(outcome.ok) << outcome.log;
    EXPECT_EQ(outcome.log, "");
    // A 1 marks two intersections joined by a road. Roads count both ways, so the matrix is
    // symmetric: road 0 1 sets row 0 column 1 as well as row 1 column 0. There is no road between
    // 0 and 2, so both of their entries stay 0.
    EXPECT_EQ(outcome.output, "     0  1  2 \n"
                              " 0|  0  1  0 \n"
                              " 1|  1  0  1 \n"
                              " 2|  0  1  0 \n");
    EXPECT_STREQ(city.name(), "Triangle");
    EXPECT_EQ(city.kind(), KindCity);
    EXPECT_EQ(city.width(), 8);
    EXPECT_EQ(city.height(), 5);
    EXPECT_EQ(city.position(), Vec3(-24.0f, 0.0f, -15.0f));
    EXPECT_EQ(city.graph().count(), 3);

    // Walks the whole grid to check that both forms of zoneAt agree. The single index runs along
    // the rows, col + row * width, so (7, 4) is 7 + 4 * 8 = 39, the last of the 40 cells.
    for (int row = 0; row < city.height(); ++row) {
        for (int col = 0; col < city.width(); ++col) {
            const Zone zone = city.zoneAt(col, row);
            const Zone same = city.zoneAt(col + row * city.width());
            EXPECT_EQ(zone.col(), col);
            EXPECT_EQ(zone.row(), row);
            EXPECT_EQ(same.col(), col);
            EXPECT_EQ(same.row(), row);
            EXPECT_EQ(same.type(), zone.type());
            // The cell and the graph refer to each other: the id stored in the cell must find an
            // intersection whose own zone lies at the same place.
            if (zone.type() == ZoneType::Intersection) {
                const Intersection* intersection = city.graph().get(zone.intersectionId());
                ASSERT_NE(intersection, nullptr);
                EXPECT_EQ(intersection->zone()->col(), col);
                EXPECT_EQ(intersection->zone()->row(), row);
            } else if (zone.type() != ZoneType::Road) {
                // Land without a road does not hold null but points to one placeholder shared by
                // the city, so the pointers themselves are compared.
                EXPECT_EQ(zone.road(), city.noRoad());
            }
        }
    }
    EXPECT_EQ(city.zoneAt(7, 4).type(), ZoneType::Zone2);
    // The placeholder has values no laid road has, such as -1 for its ends and direction, so code
    // can read them from any cell without a null check.
    EXPECT_EQ(city.noRoad()->from(), -1);
    EXPECT_EQ(city.noRoad()->to(), -1);
    EXPECT_EQ(city.noRoad()->direction(), -1);
    EXPECT_EQ(city.noRoad()->length(), 0);
}

// Ends: 0 at (2, 5), 1 at (6, 5), 2 at (4, 1), 3 at (4, 3), 4 at (0, 0), 5 at (1, 0) next
// to it, 6 at (7, 7) sharing neither row nor column with 4.
struct RoadCase {
    const char* name;
    // The ends in the order the [Roads] record gives them.
    int a, b;
    // The road as stored, which may run the other way than the record. The length counts the cells
    // strictly between the ends, so columns 2 and 6 give 6 - 2 - 1 = 3.
    int from, to, direction, length;
    std::vector<std::pair<int, int>> cells; // the road cells, in no particular order
    int directionAtA;                       // a's neighbour in that direction is b
    int directionAtB;                       // b's neighbour in that direction is a
};

// A road along a row keeps the order of its record, while one along a column is stored the other
// way round. For the record 2 3 the road runs from 3 at row 3 to 2 at row 1, direction MinusRow.
// The neighbours are not turned with it: seen from 2, intersection 3 still lies in PlusRow. Ends
// on touching cells give a road of length 0 that occupies no cell.
const RoadCase roadCases[] = {
    {"RowLowColumnFirst", 0, 1, 0, 1, PlusCol, 3, {{3, 5}, {4, 5}, {5, 5}}, PlusCol, MinusCol},
    {"RowHighColumnFirst", 1, 0, 1, 0, MinusCol, 3, {{3, 5}, {4, 5}, {5, 5}}, MinusCol, PlusCol},
    {"ColumnLowRowFirst", 2, 3, 3, 2, MinusRow, 1, {{4, 2}}, PlusRow, MinusRow},
    {"ColumnHighRowFirst", 3, 2, 2, 3, PlusRow, 1, {{4, 2}}, MinusRow, PlusRow},
    {"AdjacentEnds", 4, 5, 4, 5, PlusCol, 0, {}, PlusCol, MinusCol},
};

// Seven intersections and a single road from a to b. Both must lie in 0 to 6, or the load refuses
// the road. No zones are given, so the only road cells in the grid are those of this road.
std::string roadCity(int a, int b) {
    return "[Globals] Roads 8 8 7 1 0\n[Intersections]\n"
           "0 2 5 -1 -1 -1 -1\n1 6 5 -1 -1 -1 -1\n2 4 1 -1 -1 -1 -1\n3 4 3 -1 -1 -1 -1\n"
           "4 0 0 -1 -1 -1 -1\n5 1 0 -1 -1 -1 -1\n6 7 7 -1 -1 -1 -1\n"
           "[Roads] " +
           std::to_string(a) + " " + std::to_string(b) + "\n[Zones]\n";
}

int roadCellCount(const City& city) {
    int count = 0;
    // Uses the index form of zoneAt, which covers the grid in one loop; the comparison adds 1 for
    // a road cell and 0 for another.
    for (int i = 0; i < city.width() * city.height(); ++i)
        count += city.zoneAt(i).type() == ZoneType::Road;
    return count;
}

void PrintTo(const RoadCase& c, std::ostream* os) {
    *os << c.name;
}

class RoadLaying : public ::testing::TestWithParam<RoadCase> {};

// Checks a road from three sides that must agree: the cells it covers, the neighbours stored in
// its two intersections, and the link in the graph.
TEST_P(RoadLaying, FillsTheCellsBetweenAndSetsNeighbours) {
    const RoadCase& c = GetParam();
    CityFiles files;
    City city;
    ASSERT_TRUE(files.load(city, roadCity(c.a, c.b)).ok);
    // The loop below only looks at expected cells, so the total is what catches a road laid too
    // far. For touching ends it must be 0, and the loop then does nothing.
    EXPECT_EQ(roadCellCount(city), static_cast<int>(c.cells.size()));
    for (const auto& [col, row] : c.cells) {
        const Zone zone = city.zoneAt(col, row);
        EXPECT_EQ(zone.type(), ZoneType::Road);
        const Road* road = zone.road();
        ASSERT_NE(road, nullptr);
        EXPECT_EQ(road->from(), c.from);
        EXPECT_EQ(road->to(), c.to);
        EXPECT_EQ(road->direction(), c.direction);
        EXPECT_EQ(road->length(), c.length);
        // The same object and not just an equal one: the cells of a road share it, so occupancy
        // recorded through one cell is seen from the others.
        EXPECT_EQ(city.roadAt(col, row), road);
    }
    const Intersection* a = city.graph().get(c.a);
    const Intersection* b = city.graph().get(c.b);
    // neighbour maps a direction to an id and directionOf maps the id back to the direction, so
    // the two must be inverse to each other at both ends.
    EXPECT_EQ(a->neighbour(c.directionAtA), c.b);
    EXPECT_EQ(b->neighbour(c.directionAtB), c.a);
    EXPECT_EQ(a->directionOf(c.b), c.directionAtA);
    EXPECT_EQ(b->directionOf(c.a), c.directionAtB);
    EXPECT_TRUE(city.graph().linked(c.a, c.b));
    EXPECT_TRUE(city.graph().linked(c.b, c.a));
}

INSTANTIATE_TEST_SUITE_P(CityLoad, RoadLaying, ::testing::ValuesIn(roadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Intersection 4 at (0, 0) and 6 at (7, 7) cannot be joined by a straight road. The load still
// succeeds and records the link, so linked in the graph does not imply that there is a direction
// to leave in.
TEST(CityLoad, EndsSharingNoLineStayLinkedWithNothingBuilt) {
    CityFiles files;
    City city;
    ASSERT_TRUE(files.load(city, roadCity(4, 6)).ok);
    EXPECT_TRUE(city.graph().linked(4, 6));
    EXPECT_EQ(roadCellCount(city), 0);
    // Both ends are checked in all four directions, with -1 meaning no neighbour.
    for (int id : {4, 6}) {
        for (int direction = 0; direction < 4; ++direction)
            EXPECT_EQ(city.graph().get(id)->neighbour(direction), -1);
    }
}

// The order of the sections matters. Zones read before the roads are overwritten without a
// message, whereas a zone read after them on the same cell is skipped and logged.
TEST(CityLoad, RoadsTakeLandGivenBeforeThem) {
    CityFiles files;
    City city;
    // The road along row 3 covers columns 2 to 5. The first zone, code 1 at (2, 3), lies under it,
    // and the second, code 3 at (5, 5), lies clear of it.
    const LoadOutcome outcome = files.load(city, "[Globals] Land 8 8 2 1 2\n[Intersections]\n"
                                                 "0 1 3 -1 -1 -1 -1\n1 6 3 -1 -1 -1 -1\n"
                                                 "[Zones] 1 2 3 3 5 5\n[Roads] 0 1\n");
    ASSERT_TRUE(outcome.ok) << outcome.log;
    EXPECT_EQ(outcome.log, "");
    EXPECT_EQ(city.zoneAt(2, 3).type(), ZoneType::Road);
    // Columns 2 and 5 are the first and last cell of the road, so equal pointers show that one
    // road spans the whole stretch.
    EXPECT_EQ(city.roadAt(2, 3), city.roadAt(5, 3));
    EXPECT_EQ(city.zoneAt(5, 5).type(), ZoneType::Zone3);
}

// Allowed only while no road joins the intersection. The count of 3 covers records and not
// different ids, so the repeated record uses up one of them.
TEST(CityLoad, RepeatedIntersectionIdReplacesTheEarlier) {
    CityFiles files;
    City city;
    ASSERT_TRUE(files
                    .load(city, "[Globals] Twice 4 4 3 0 0 [Intersections]\n"
                                "0 1 1 1 1 1 1\n0 2 3 0 -1 -1 -1\n1 0 0 -1 -1 -1 -1\n"
                                "[Roads] [Zones]")
                    .ok);
    const Intersection* replaced = city.graph().get(0);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->zone()->col(), 2);
    EXPECT_EQ(replaced->zone()->row(), 3);
    // The codes come from the second record too: code 0 gives Red for direction 0, and -1 means no
    // signal for direction 1, where the first record had 1 for both.
    EXPECT_EQ(replaced->signalState(0), Red);
    EXPECT_EQ(replaced->signalState(1), -1);
}

// Columns and rows are 8-bit: 1 to 255 of each, any other value refused by name.
TEST(CityLoad, GridSidesFrom1To255) {
    // Values just outside the limits, and some that 8 bits would turn into valid sizes: 300 would
    // become 300 - 256 = 44, and -1 would become 255. They show that the number is checked before
    // it is narrowed.
    const struct {
        const char* side;
        bool ok;
    } sides[] = {{"0", false},   {"1", true},    {"255", true},
                 {"256", false}, {"300", false}, {"-1", false}};
    for (const auto& c : sides) {
        // Puts the value on one side at a time with 3 on the other, so the message must name the
        // side that is wrong.
        for (const bool width : {true, false}) {
            const std::string size =
                width ? std::string(c.side) + " 3" : "3 " + std::string(c.side);
            CityFiles files;
            City city;
            // The intersection at (0, 0) fits on the smallest grid tried, so the size alone
            // decides the result.
            const LoadOutcome outcome =
                files.load(city, "[Globals] T " + size +
                                     " 1 0 0 [Intersections] 0 0 0 -1 -1 -1 -1 [Roads] "
                                     "[Zones]");
            EXPECT_EQ(outcome.ok, c.ok) << size;
            if (c.ok) {
                EXPECT_EQ(outcome.log, "");
                EXPECT_EQ(width ? city.width() : city.height(), std::atoi(c.side));
            } else {
                const std::string field = width ? "width" : "height";
                EXPECT_EQ(outcome.log, "Invalid file <P> : invalid grid " + field + " " + c.side +
                                           " ([Globals], " + field + " " + c.side +
                                           " outside 1 to 255)\n");
            }
        }
    }
}

TEST(CityLoad, FromMemoryAsFromTheFile) {
    CityFiles files;
    // One that loads and one refused for the record past the count of its last section.
    for (const std::string& text : {roadCity(0, 1) + "trailing words", roadCity(0, 1) + "1 0 7"}) {
        City fromFile;
        City fromText;
        // loadPath writes the path back as P, and load passes P as the name, so the two logs can
        // be compared as they are.
        const LoadOutcome read = files.loadPath(fromFile, files.dir().write("r.city", text));
        const LoadOutcome given = files.load(fromText, text);
        EXPECT_EQ(read.ok, given.ok);
        EXPECT_EQ(read.log, given.log);
        EXPECT_EQ(read.output, given.output);
        // Must hold before the loop, which uses the same index for both cities.
        ASSERT_EQ(fromFile.width() * fromFile.height(), fromText.width() * fromText.height());
        for (int i = 0; i < fromFile.width() * fromFile.height(); ++i)
            EXPECT_EQ(fromFile.zoneAt(i).type(), fromText.zoneAt(i).type()) << i;
    }
}

// A FIFO would block the open until a writer comes; neither it nor a folder is read.
TEST(CityLoad, OnlyRegularFilesAreRead) {
    // Relies on POSIX calls to make the two special paths. Both are asserted, since without them
    // the load would fail for a missing file and prove nothing about the kind of file.
    CityFiles files;
    const std::string fifo = files.dir().file("fifo.city");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = files.dir().file("folder.city");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    for (const std::string& path : {fifo, folder}) {
        City city;
        const LoadOutcome outcome = files.loadPath(city, path);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.log, "Cannot open file <P> : not a regular file\n");
        // Buildings are read under the same rule. This call does not go through CityFiles, so the
        // message holds the real path and not P.
        MessageList messages;
        EXPECT_FALSE(city.loadBuildings(path.c_str(), messages));
        EXPECT_EQ(messages.text(), "Cannot open file <" + path + "> : not a regular file\n");
    }
}

// A second load starts from a clean city: the grid centred as a new city's, the earlier
// roads, intersections and buildings gone.
TEST(CityLoad, LoadIntoAUsedCityStartsClean) {
    // The two texts differ in size, name, intersections and zones, so whatever survived from the
    // first load would show when the used city is compared with a fresh one.
    CityFiles files;
    City used;
    ASSERT_TRUE(files.load(used, roadCity(0, 1)).ok);
    MessageList messages;
    // Adds a building by a separate call, so the next load has one to remove.
    ASSERT_TRUE(used.loadBuildingsText("[Globals] 1 [Buildings] 1 0 1 1 1 1", "b", messages));
    const std::string other = "[Globals] Other 4 6 1 0 1 [Intersections] 0 3 5 0 1 -1 -1 "
                              "[Roads] [Zones] 2 0 0";
    const LoadOutcome again = files.load(used, other);
    City fresh;
    const LoadOutcome first = files.load(fresh, other);
    ASSERT_TRUE(again.ok) << again.log;
    EXPECT_EQ(again.output, first.output);
    EXPECT_STREQ(used.name(), "Other");
    EXPECT_EQ(used.position(), fresh.position());
    // Half of 4 * 6 and half of 6 * 6. The first grid was 8 by 8 and stood at -24, so centring by
    // moving from the old position would give x = -36 instead of -12.
    EXPECT_EQ(used.position(), Vec3(-12.0f, 0.0f, -18.0f));
    EXPECT_TRUE(used.buildings().empty());
    EXPECT_EQ(used.graph().count(), 1);
    // The second code of the record is 1, which gives Green for direction 1.
    EXPECT_EQ(used.graph().get(0)->signalState(1), Green);
    for (int i = 0; i < 4 * 6; ++i)
        EXPECT_EQ(used.zoneAt(i).type(), fresh.zoneAt(i).type()) << i;

    // A load that fails leaves the city cleared too, and the next one centres as before.
    EXPECT_FALSE(files.load(used, "[Globals] Bad 0 0 0 0 0").ok);
    // Width 0 is refused, but the one intersection of the load before is gone already. A caller
    // cannot fall back on the old city after a failed load.
    EXPECT_EQ(used.graph().count(), 0);
    ASSERT_TRUE(files.load(used, other).ok);
    EXPECT_EQ(used.position(), fresh.position());
}

// A name of the longest length loads whole; a long word between sections is skipped whole.
TEST(CityLoad, LongTokensAreReadSafely) {
    CityFiles files;
    City city;
    // Takes the limit from the reader itself, so the test keeps to the boundary if the limit
    // changes.
    const std::string longestName(TokenReader::maxTokenLength, 'N');
    const std::string longWord(5000, 'w');
    const LoadOutcome outcome = files.load(city, "[Globals] " + longestName + " 2 2 0 0 0 " +
                                                     longWord + " [Intersections] [Roads] [Zones]");
    ASSERT_TRUE(outcome.ok) << outcome.log;
    EXPECT_EQ(std::string(city.name()), longestName);
}

// roadAt answers with null for any place without a road, including the whole of a city that was
// never loaded. This differs from road() of a zone, which gives the placeholder.
TEST(CityModel, EmptyCityAndCheckedRoadQuery) {
    City empty;
    EXPECT_STREQ(empty.name(), "");
    EXPECT_EQ(empty.kind(), KindCity);
    EXPECT_EQ(empty.position(), Vec3(0, 0, 0));
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(empty.graph().count(), 0);
    EXPECT_EQ(empty.roadAt(0, 0), nullptr);

    CityFiles files;
    City city;
    ASSERT_TRUE(files.load(city, roadCity(0, 1)).ok);
    // Road 0-1 covers columns 3 to 5 of row 5, so (4, 5) is on it, (2, 5) is its intersection and
    // (0, 1) is bare land. The rest lie beyond each edge of the 8 by 8 grid. Column 8 of row 5
    // shows why both values are checked separately: its index 8 + 5 * 8 = 48 is inside the grid,
    // but belongs to (0, 6).
    const struct {
        int col, row;
        bool road;
    } cells[] = {{4, 5, true},  {2, 5, false},  {0, 1, false}, {-1, 5, false},
                 {8, 5, false}, {4, -1, false}, {4, 8, false}, {255, 255, false}};
    for (const auto& cell : cells) {
        const Road* road = city.roadAt(cell.col, cell.row);
        EXPECT_EQ(road != nullptr, cell.road) << cell.col << "," << cell.row;
    }
}

TEST(CityModel, CanEnterBelowTheLength) {
    const struct {
        int length;
        float occupied;
        bool admits;
    } cases[] = {{2, 1.5f, true}, {2, 2.0f, false}, {2, 2.5f, false}, {3, 2.999f, true},
                 {0, 0.0f, true}, {0, 5.0f, true},  {1, 0.0f, true}};
    for (const auto& c : cases) {
        // A new road for each case starts with both sides empty. The two sides are counted apart,
        // and only side 1 is filled here.
        Road road(0, 1, PlusCol, c.length);
        road.addOccupied(1, c.occupied);
        EXPECT_EQ(road.canEnter(1), c.admits) << c.length << " " << c.occupied;
        EXPECT_TRUE(road.canEnter(0)); // the other side is empty
        // Taking off the amount that was added must bring the side back to 0, so vehicles that
        // come and go leave no length behind.
        road.removeOccupied(1, c.occupied);
        EXPECT_FLOAT_EQ(road.occupied(1), 0.0f);
    }
}

} // namespace
