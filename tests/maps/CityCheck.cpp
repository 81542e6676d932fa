/*
 * Loads a city with its buildings and then works out from the cell grid what the loaded roads and
 * buildings claim, so that the two can be compared. checkCity runs the loaders first and stops
 * there if no city came out of them; the passes over network, lights and buildings then read the
 * same city and add to the same CityFacts, whose counters must start at zero. A broken rule is a
 * non-fatal test failure, so the passes go on and one run can report several faults.
 */
#include "CityCheck.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "city/Building.h"
#include "city/City.h"
#include "city/CityCheck.h"
#include "city/Grid.h"
#include "city/Intersection.h"
#include "city/TrafficLight.h"

namespace {

// States as signalState gives them; in checkLights, -1 also marks a street whose state has not
// been seen yet.
constexpr int noLight = -1;
constexpr int redLight = 0;
constexpr int greenLight = 1;

// Follows the road that leaves intersection `from` in `direction` and checks that it runs
// over road cells of one road only up to the neighbour's cell. Returns the road, or null
// for adjacent intersections; cells counts the road cells walked.
const Road* walkRoad(const City& city, const Intersection& from, int direction,
                     const Intersection& to, int& cells) {
    // Starts one cell beyond the intersection, so two adjacent ones end the walk at once with
    // cells 0 and a null road.
    int col = from.zone()->col() + colStep(direction);
    int row = from.zone()->row() + rowStep(direction);
    const Road* road = nullptr;
    cells = 0;
    while (city.contains(col, row) && city.zoneAt(col, row).type() == ZoneType::Road) {
        const Road* here = city.zoneAt(col, row).road();
        if (road && here != road) {
            ADD_FAILURE() << "cell (" << col << ", " << row << ") on the road from " << from.id()
                          << " in direction " << direction << " belongs to another road";
            break;
        }
        road = here;
        ++cells;
        col += colStep(direction);
        row += rowStep(direction);
    }
    // From column 3 to a neighbour at column 7 of the same row, the walk counts cells 4, 5 and 6
    // and must stop exactly on 7; a gap in the road stops it earlier.
    EXPECT_TRUE(col == to.zone()->col() && row == to.zone()->row())
        << "the road from " << from.id() << " in direction " << direction << " stops at (" << col
        << ", " << row << ") before its neighbour " << to.id();
    return road;
}

void checkNetwork(const City& city, CityFacts& facts) {
    const IntersectionGraph& graph = city.graph();
    const int count = graph.count();
    facts.intersections = count;
    int lengthSum = 0;
    int neighbourPairs = 0;
    for (int id = 0; id < count; ++id) {
        const Intersection* at = graph.get(id);
        if (!at) {
            ADD_FAILURE() << "no intersection with id " << id;
            continue;
        }
        for (int d = 0; d < 4; ++d) {
            const int other = at->neighbour(d);
            if (other < 0) {
                continue;
            }
            const Intersection* to = graph.get(other);
            if (!to) {
                ADD_FAILURE() << "intersection " << id << " leads to missing " << other;
                continue;
            }
            EXPECT_EQ(to->neighbour(oppositeOf(d)), id)
                << "roads between " << id << " and " << other << " do not match";
            int cells = 0;
            const Road* road = walkRoad(city, *at, d, *to, cells);
            if (road) {
                EXPECT_EQ(road->length(), cells);
                // A link is visited from both ends but has one road with one stored direction, so
                // its ends may match as they stand or reversed.
                EXPECT_TRUE((road->from() == id && road->to() == other && road->direction() == d) ||
                            (road->from() == other && road->to() == id &&
                             road->direction() == oppositeOf(d)))
                    << "road between " << id << " and " << other << " has the wrong ends";
            } else {
                EXPECT_EQ(cells, 0);
            }
            // A matched link turns up twice, once from either end; counting only the two plus
            // directions takes it once, so lengthSum can be compared with the road cells of the
            // grid.
            if (d == PlusRow || d == PlusCol) {
                ++neighbourPairs;
                lengthSum += cells;
                facts.zeroLengthRoads += road ? 0 : 1;
            }
        }
    }
    facts.roads = neighbourPairs;

    for (int index = 0; index < city.width() * city.height(); ++index) {
        const ZoneType type = city.zoneAt(index).type();
        facts.roadCells += type == ZoneType::Road;
        // Relies on Zone1 to Zone3 being consecutive enumerators, which then map to indices 0 to 2
        // of zonedCells.
        if (type >= ZoneType::Zone1 && type <= ZoneType::Zone3) {
            ++facts.zonedCells[static_cast<int>(type) - static_cast<int>(ZoneType::Zone1)];
        }
    }
    EXPECT_EQ(facts.roadCells, lengthSum) << "road cells that no road between neighbours covers";
}

void checkLights(const City& city, CityFacts& facts) {
    const IntersectionGraph& graph = city.graph();
    for (int id = 0; id < graph.count(); ++id) {
        const Intersection* at = graph.get(id);
        if (!at) {
            continue;
        }
        int state[4];
        int exits = 0;
        bool lit = false;
        for (int d = 0; d < 4; ++d) {
            state[d] = at->signalState(d);
            exits += at->neighbour(d) >= 0;
            lit = lit || state[d] != noLight;
            if (at->neighbour(d) < 0) {
                EXPECT_EQ(state[d], noLight) << "light without a road at " << id << " side " << d;
            }
        }
        if (!lit) {
            facts.unsignalledJunctions += exits >= 3;
            continue;
        }
        ++facts.signalledJunctions;
        // Both approaches of one street alike, the crossing street's the other state.
        int street[2] = {noLight, noLight}; // along the columns (0, 2), along the rows (1, 3)
        for (int d = 0; d < 4; ++d) {
            if (at->neighbour(d) < 0) {
                continue;
            }
            EXPECT_TRUE(state[d] == redLight || state[d] == greenLight)
                << "junction " << id << " side " << d << " starts in state " << state[d];
            // The reference lets the first side with a road store its state for the street; the
            // opposite side, two further on and so with the same d % 2, is compared with it.
            int& s = street[d % 2];
            if (s == noLight) {
                s = state[d];
            } else {
                EXPECT_EQ(state[d], s) << "two sides of one street differ at junction " << id;
            }
        }
        // Where only one street has lights there is no crossing state to compare.
        if (street[0] != noLight && street[1] != noLight) {
            EXPECT_NE(street[0], street[1]) << "crossing streets in phase at junction " << id;
        }
        facts.columnStreetGreen += street[0] == greenLight;
        facts.rowStreetGreen += street[1] == greenLight;
    }
}

void checkBuildings(const City& city, CityFacts& facts) {
    std::vector<char> taken(city.width() * city.height(), 0);
    const Vec3 origin = city.position();
    for (const auto& building : city.buildings()) {
        ++facts.buildings;
        const int type = building->type();
        // Building positions include the city's own, which must come off before division by the
        // cell edge gives grid cells.
        const Vec3 corner = building->position() - origin;
        const Vec3* c = building->corners();
        const int col = static_cast<int>(std::lround(corner.x / cellSize));
        const int row = static_cast<int>(std::lround(corner.z / cellSize));
        // The far corners lie short of the cell border by the inset. Were the edge 10 and the
        // inset 1, a building two cells wide would have this corner at 19, and (19 + 1) / 10 gives
        // 2; rounding absorbs floating-point error.
        const int sizeX = static_cast<int>(std::lround((c[1].x + Building::inset) / cellSize));
        const int sizeZ = static_cast<int>(std::lround((c[2].z + Building::inset) / cellSize));
        const int height = static_cast<int>(std::lround(c[4].y / cellSize));
        facts.footprints.insert({sizeX, sizeZ});
        facts.heights.insert(height);
        EXPECT_TRUE(type >= static_cast<int>(ZoneType::Zone1) &&
                    type <= static_cast<int>(ZoneType::Zone3))
            << "building at (" << col << ", " << row << ") of type " << type;
        // A footprint of 0 or less would let the cell loops below run zero times and so report
        // nothing.
        EXPECT_TRUE(sizeX >= 1 && sizeZ >= 1 && height >= 1)
            << "flat building at (" << col << ", " << row << ")";
        for (int r = row; r < row + sizeZ; ++r) {
            for (int k = col; k < col + sizeX; ++k) {
                // Must precede the lookups: a column beyond the width would otherwise index a mark
                // of the next row in taken, or run past its end.
                if (!city.contains(k, r)) {
                    ADD_FAILURE() << "building at (" << col << ", " << row << ") leaves the grid";
                    continue;
                }
                EXPECT_EQ(static_cast<int>(city.zoneAt(k, r).type()), type)
                    << "building at (" << col << ", " << row << ") stands on cell (" << k << ", "
                    << r << ") not zoned for its kind";
                EXPECT_FALSE(taken[k + r * city.width()])
                    << "buildings overlap on cell (" << k << ", " << r << ")";
                taken[k + r * city.width()] = 1;
            }
        }
    }
}

} // namespace

CityFacts checkCity(const std::string& cityPath, const std::string& buildingsPath) {
    CityFacts facts;
    City city;
    CityCheck check;
    std::ostringstream matrix;
    const int status = check.checkFiles(cityPath, buildingsPath, city, &matrix);
    EXPECT_EQ(status, CityCheck::statusClean) << cityPath;
    // The loaders' messages and the city's faults, as ardevon-check reports them.
    for (const std::string& problem : check.problems())
        ADD_FAILURE() << cityPath << ": " << problem;
    // The caller gets loaded still false and the counts still 0.
    if (!check.cityLoaded())
        return facts;
    facts.loaded = true;
    facts.width = city.width();
    facts.height = city.height();
    // The link matrix: a header line and one line per intersection.
    const std::string printed = matrix.str();
    // A city of 5 intersections must print 6 lines, each ended by a newline.
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), city.graph().count() + 1);
    checkNetwork(city, facts);
    checkLights(city, facts);
    checkBuildings(city, facts);
    return facts;
}
