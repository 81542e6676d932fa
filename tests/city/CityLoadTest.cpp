#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CityFixture.h"
#include "city/City.h"
#include "city/Grid.h"
#include "city/Intersection.h"
#include "city/TrafficLight.h"

namespace {

struct BadFileCase {
    const char* name;
    const char* text;
    bool ok;
    const char* log;
};

const BadFileCase badFileCases[] = {
    {"NoGlobals", "[Intersections] [Roads] [Zones]", false,
     "Invalid file <P> : cannot find header [Globals]\n"},
    {"EmptyFile", "", false, "Invalid file <P> : cannot find header [Globals]\n"},
    {"IntersectionColumnOffGrid",
     "[Globals] T 3 3 1 0 0 [Intersections] 0 3 0 -1 -1 -1 -1 [Roads] [Zones]", false,
     "Invalid file <P> : invalid intersection coordinates\n"},
    {"IntersectionRowNegative",
     "[Globals] T 3 3 1 0 0 [Intersections] 0 0 -1 -1 -1 -1 -1 [Roads] [Zones]", false,
     "Invalid file <P> : invalid intersection coordinates\n"},
    {"Width256ReadsAsZero",
     "[Globals] T 256 3 1 0 0 [Intersections] 0 0 0 -1 -1 -1 -1 [Roads] [Zones]", false,
     "Invalid file <P> : invalid intersection coordinates\n"},
    {"RoadsBeforeIntersections", "[Globals] T 3 3 0 0 0 [Roads] [Intersections] [Zones]", false,
     "Invalid file <P> : header roads before header ntersections\n"},
    {"ZoneOffGridIsSkipped",
     "[Globals] T 3 3 0 0 3 [Intersections] [Roads] [Zones] 1 -1 0 2 0 3 3 2 2", true,
     "Invalid file <P> : invalid zone coordinates\n"
     "Invalid file <P> : invalid zone coordinates\n"},
    {"ZoneCodeIsSkipped", "[Globals] T 3 3 0 0 2 [Intersections] [Roads] [Zones] 4 1 1 0 1 1", true,
     "Invalid file <P> : invalid type zone\n"
     "Invalid file <P> : invalid type zone\n"},
    {"ZoneWrongInBothReportsCoordinates",
     "[Globals] T 3 3 0 0 1 [Intersections] [Roads] [Zones] 7 5 5", true,
     "Invalid file <P> : invalid zone coordinates\n"},
    {"EverySectionMissing", "[Globals] T 3 3 0 0 0", false,
     "Invalid file <P> : cannot find header [Roads]\n"
     "Invalid file <P> : cannot find header [Intersections]\n"
     "Invalid file <P> : cannot find header [Zones]\n"},
    {"ZonesMissingWithZeroCounts", "[Globals] T 3 3 0 0 0 [Intersections] [Roads]", false,
     "Invalid file <P> : cannot find header [Zones]\n"},
    {"ZonesBeforeIntersections", "[Globals] T 3 3 0 0 1 [Zones] 1 0 0 [Intersections] [Roads]",
     true, ""},
    {"WordsBetweenSectionsIgnored",
     "[Globals] T 3 3 0 0 0 some words\n[Intersections] junk [Roads] 12 [zones] [Zones] tail", true,
     ""},
    {"IntersectionIdAtCount",
     "[Globals] T 3 3 1 0 0 [Intersections] 1 0 0 -1 -1 -1 -1 [Roads] [Zones]", false,
     "Invalid file <P> : invalid intersection id\n"},
    {"IntersectionIdNegative",
     "[Globals] T 3 3 1 0 0 [Intersections] -1 0 0 -1 -1 -1 -1 [Roads] [Zones]", false,
     "Invalid file <P> : invalid intersection id\n"},
    {"RoadIdOutOfRange",
     "[Globals] T 3 3 1 1 0 [Intersections] 0 0 0 -1 -1 -1 -1 [Roads] 0 5 [Zones]", false,
     "Invalid file <P> : invalid road\n"},
    {"RoadIdNegative",
     "[Globals] T 3 3 1 1 0 [Intersections] 0 0 0 -1 -1 -1 -1 [Roads] -1 0 [Zones]", false,
     "Invalid file <P> : invalid road\n"},
    {"RoadToIdNeverRead",
     "[Globals] T 3 3 2 1 0 [Intersections] 0 0 0 -1 -1 -1 -1 0 2 0 -1 -1 -1 -1 "
     "[Roads] 0 1 [Zones]",
     false, "Invalid file <P> : invalid road\n"},
    {"IntersectionCountNegative", "[Globals] T 3 3 -1 0 0 [Intersections] [Roads] [Zones]", false,
     "Invalid file <P> : invalid intersection count\n"},
    {"IntersectionCountAboveLargestGrid",
     "[Globals] T 3 3 65026 0 0 [Intersections] [Roads] [Zones]", false,
     "Invalid file <P> : invalid intersection count\n"},
    {"RoadCountNegative", "[Globals] T 3 3 0 -2 0 [Intersections] [Roads] [Zones]", false,
     "Invalid file <P> : invalid road count\n"},
    {"ZoneCountAboveLargestGrid", "[Globals] T 3 3 0 0 99999999 [Intersections] [Roads] [Zones]",
     false, "Invalid file <P> : invalid zone count\n"},
    // The largest count is accepted, and a short file does not pay for it in memory: the
    // missing records read as intersection 0 at (0, 0), and the roads are never reached.
    {"LargestCountInShortFile",
     "[Globals] T 3 3 65025 0 0 [Zones] [Intersections] 2 1 1 -1 -1 -1 -1", false,
     "Invalid file <P> : cannot find header [Roads]\n"},
};

void PrintTo(const BadFileCase& c, std::ostream* os) {
    *os << c.name;
}

class BadFiles : public ::testing::TestWithParam<BadFileCase> {};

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

INSTANTIATE_TEST_SUITE_P(CityLoad, BadFiles, ::testing::ValuesIn(badFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CityLoad, MissingFileIsReported) {
    CityFiles files;
    City city;
    const std::string path = files.dir().file("absent.city");
    const LoadOutcome outcome = files.loadPath(city, path);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.log, "Cannot open file <P>\n");
}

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

    for (int row = 0; row < city.height(); ++row) {
        for (int col = 0; col < city.width(); ++col) {
            const Zone zone = city.zoneAt(col, row);
            const Zone same = city.zoneAt(col + row * city.width());
            EXPECT_EQ(zone.col(), col);
            EXPECT_EQ(zone.row(), row);
            EXPECT_EQ(same.col(), col);
            EXPECT_EQ(same.row(), row);
            EXPECT_EQ(same.type(), zone.type());
            if (zone.type() == ZoneType::Intersection) {
                const Intersection* intersection = city.graph().get(zone.intersectionId());
                ASSERT_NE(intersection, nullptr);
                EXPECT_EQ(intersection->zone()->col(), col);
                EXPECT_EQ(intersection->zone()->row(), row);
            } else if (zone.type() != ZoneType::Road) {
                EXPECT_EQ(zone.road(), city.noRoad());
            }
        }
    }
    EXPECT_EQ(city.zoneAt(7, 4).type(), ZoneType::Zone2);
    EXPECT_EQ(city.noRoad()->from(), -1);
    EXPECT_EQ(city.noRoad()->to(), -1);
    EXPECT_EQ(city.noRoad()->direction(), -1);
    EXPECT_EQ(city.noRoad()->length(), 0);
}

// Ends: 0 at (2, 5), 1 at (6, 5), 2 at (4, 1), 3 at (4, 3), 4 at (0, 0), 5 at (1, 0) next
// to it, 6 at (7, 7) sharing neither row nor column with 4.
struct RoadCase {
    const char* name;
    int a, b;
    int from, to, direction, length;
    std::vector<std::pair<int, int>> cells; // the road cells, in no particular order
    int directionAtA;                       // a's neighbour in that direction is b
    int directionAtB;                       // b's neighbour in that direction is a
};

const RoadCase roadCases[] = {
    {"RowLowColumnFirst", 0, 1, 0, 1, PlusCol, 3, {{3, 5}, {4, 5}, {5, 5}}, PlusCol, MinusCol},
    {"RowHighColumnFirst", 1, 0, 1, 0, MinusCol, 3, {{3, 5}, {4, 5}, {5, 5}}, MinusCol, PlusCol},
    {"ColumnLowRowFirst", 2, 3, 3, 2, MinusRow, 1, {{4, 2}}, PlusRow, MinusRow},
    {"ColumnHighRowFirst", 3, 2, 2, 3, PlusRow, 1, {{4, 2}}, MinusRow, PlusRow},
    {"AdjacentEnds", 4, 5, 4, 5, PlusCol, 0, {}, PlusCol, MinusCol},
};

std::string roadCity(int a, int b) {
    return "[Globals] Roads 8 8 7 1 0\n[Intersections]\n"
           "0 2 5 -1 -1 -1 -1\n1 6 5 -1 -1 -1 -1\n2 4 1 -1 -1 -1 -1\n3 4 3 -1 -1 -1 -1\n"
           "4 0 0 -1 -1 -1 -1\n5 1 0 -1 -1 -1 -1\n6 7 7 -1 -1 -1 -1\n"
           "[Roads] " +
           std::to_string(a) + " " + std::to_string(b) + "\n[Zones]\n";
}

int roadCellCount(const City& city) {
    int count = 0;
    for (int i = 0; i < city.width() * city.height(); ++i)
        count += city.zoneAt(i).type() == ZoneType::Road;
    return count;
}

void PrintTo(const RoadCase& c, std::ostream* os) {
    *os << c.name;
}

class RoadLaying : public ::testing::TestWithParam<RoadCase> {};

TEST_P(RoadLaying, FillsTheCellsBetweenAndSetsNeighbours) {
    const RoadCase& c = GetParam();
    CityFiles files;
    City city;
    ASSERT_TRUE(files.load(city, roadCity(c.a, c.b)).ok);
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
        EXPECT_EQ(city.roadAt(col, row), road);
    }
    const Intersection* a = city.graph().get(c.a);
    const Intersection* b = city.graph().get(c.b);
    EXPECT_EQ(a->neighbour(c.directionAtA), c.b);
    EXPECT_EQ(b->neighbour(c.directionAtB), c.a);
    EXPECT_EQ(a->directionOf(c.b), c.directionAtA);
    EXPECT_EQ(b->directionOf(c.a), c.directionAtB);
    EXPECT_TRUE(city.graph().linked(c.a, c.b));
    EXPECT_TRUE(city.graph().linked(c.b, c.a));
}

INSTANTIATE_TEST_SUITE_P(CityLoad, RoadLaying, ::testing::ValuesIn(roadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CityLoad, EndsSharingNoLineStayLinkedWithNothingBuilt) {
    CityFiles files;
    City city;
    ASSERT_TRUE(files.load(city, roadCity(4, 6)).ok);
    EXPECT_TRUE(city.graph().linked(4, 6));
    EXPECT_EQ(roadCellCount(city), 0);
    for (int id : {4, 6}) {
        for (int direction = 0; direction < 4; ++direction)
            EXPECT_EQ(city.graph().get(id)->neighbour(direction), -1);
    }
}

TEST(CityLoad, LaterRecordsTakeOverCells) {
    CityFiles files;
    City city;
    // The column road 2-3 crosses the row road 0-1 at (4, 3); a zone record then turns a
    // road cell into land, and a repeated [Zones] section is read again in full.
    ASSERT_TRUE(files
                    .load(city, "[Globals] Cross 8 8 4 2 1\n[Intersections]\n"
                                "0 1 3 -1 -1 -1 -1\n1 6 3 -1 -1 -1 -1\n"
                                "2 4 0 -1 -1 -1 -1\n3 4 6 -1 -1 -1 -1\n"
                                "[Zones] 1 2 3\n[Roads] 0 1 2 3\n[Zones] 3 5 3\n")
                    .ok);
    const Road* rowRoad = city.zoneAt(3, 3).road();
    const Road* columnRoad = city.zoneAt(4, 3).road();
    EXPECT_EQ(rowRoad->direction(), PlusCol);
    EXPECT_EQ(columnRoad->direction(), MinusRow);
    EXPECT_EQ(city.zoneAt(4, 1).road(), columnRoad);
    // (2, 3) was land before the road was laid: the road takes it.
    EXPECT_EQ(city.zoneAt(2, 3).type(), ZoneType::Road);
    // (5, 3) became land after: the cell still refers to its road, but is no road cell.
    EXPECT_EQ(city.zoneAt(5, 3).type(), ZoneType::Zone3);
    EXPECT_EQ(city.zoneAt(5, 3).road(), rowRoad);
    EXPECT_EQ(city.roadAt(5, 3), nullptr);
}

TEST(CityLoad, RepeatedIntersectionIdReplacesTheEarlier) {
    CityFiles files;
    City city;
    ASSERT_TRUE(files
                    .load(city, "[Globals] Twice 4 4 2 0 0 [Intersections]\n"
                                "0 1 1 1 1 1 1\n0 2 3 0 -1 -1 -1\n1 0 0 -1 -1 -1 -1\n"
                                "[Roads] [Zones]")
                    .ok);
    const Intersection* replaced = city.graph().get(0);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(replaced->zone()->col(), 2);
    EXPECT_EQ(replaced->zone()->row(), 3);
    EXPECT_EQ(replaced->signalState(0), Red);
    EXPECT_EQ(replaced->signalState(1), -1);
}

TEST(CityLoad, ShortFileReadsMissingNumbersAsZero) {
    CityFiles files;
    City city;
    // Two road records are announced, one is present: the second reads as 0 0.
    const LoadOutcome outcome =
        files.load(city, "[Globals] Short 3 3 2 2 0 [Zones] [Intersections] 0 0 0 -1 -1 -1 -1 "
                         "1 2 0 -1 -1 -1 -1 [Roads] 0 1");
    ASSERT_TRUE(outcome.ok) << outcome.log;
    EXPECT_TRUE(city.graph().linked(0, 0));
    EXPECT_TRUE(city.graph().linked(0, 1));
    EXPECT_EQ(city.roadAt(1, 0)->length(), 1);
}

TEST(CityLoad, LongTokensAreCutSafely) {
    CityFiles files;
    City city;
    const std::string longName(40, 'N');
    const std::string longWord(5000, '7');
    const LoadOutcome outcome = files.load(city, "[Globals] " + longName + " 2 2 0 0 0 " +
                                                     longWord + " [Intersections] [Roads] [Zones]");
    ASSERT_TRUE(outcome.ok) << outcome.log;
    EXPECT_EQ(std::string(city.name()), std::string(29, 'N'));
}

TEST(CityModel, EmptyCityAndCheckedRoadQuery) {
    City empty;
    EXPECT_EQ(empty.id(), 0);
    EXPECT_STREQ(empty.name(), "");
    EXPECT_EQ(empty.kind(), KindCity);
    EXPECT_EQ(empty.position(), Vec3(0, 0, 0));
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(empty.graph().count(), 0);
    EXPECT_EQ(empty.roadAt(0, 0), nullptr);

    CityFiles files;
    City city;
    ASSERT_TRUE(files.load(city, roadCity(0, 1)).ok);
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
        Road road(0, 1, PlusCol, c.length);
        road.addOccupied(1, c.occupied);
        EXPECT_EQ(road.canEnter(1), c.admits) << c.length << " " << c.occupied;
        EXPECT_TRUE(road.canEnter(0)); // the other side is empty
        road.removeOccupied(1, c.occupied);
        EXPECT_FLOAT_EQ(road.occupied(1), 0.0f);
    }
}

} // namespace
