/*
 * Lists the faults of a city as lines of text. checkFiles probes and loads the two files, copies
 * the loaders' messages and, when the city loaded, passes it to checkCity, which runs the separate
 * checks one after another. They read the finished grid and graph, not the file records, so they
 * see what later records did to earlier ones. All of them write through a Report into the shared
 * problems_, which is not emptied between calls: lines and status add up when one CityCheck is
 * used again.
 */
#include "city/CityCheck.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <memory>

#include "city/Building.h"
#include "city/City.h"
#include "city/FileText.h"
#include "city/Grid.h"
#include "city/Intersection.h"
#include "city/MessageList.h"
#include "city/TrafficLight.h"

namespace {

// Indexed by direction number, so the order must agree with PlusRow, PlusCol, MinusRow and
// MinusCol.
const char* const directionNames[4] = {"+row", "+col", "-row", "-col"};

// Formats one fault and appends it to a vector owned by the caller, which must outlive this
// object.
class Report {
  public:
    explicit Report(std::vector<std::string>& problems) : problems_(problems) {}
    // The format is argument 2 and the values start at 3 because the implicit this counts as
    // argument 1.
    void problem(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        va_list args;
        va_start(args, format);
        char line[512];
        // Cuts a line at 511 characters plus the terminator.
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        problems_.push_back(line);
    }

  private:
    std::vector<std::string>& problems_;
};

struct Cell {
    int col;
    int row;
};

// Gives the place from the intersection's own record; the zone there may since have been given to
// something else.
Cell cellOf(const Intersection& intersection) {
    return {intersection.zone()->col(), intersection.zone()->row()};
}

// Counts the sides that have a road, a negative neighbour meaning none.
int neighbourCount(const Intersection& intersection) {
    int count = 0;
    for (int d = 0; d < 4; ++d)
        count += intersection.neighbour(d) >= 0 ? 1 : 0;
    return count;
}

// Returns the first neighbour in direction order, which is the only one just when neighbourCount
// gives 1.
int onlyNeighbour(const Intersection& intersection) {
    for (int d = 0; d < 4; ++d) {
        if (intersection.neighbour(d) >= 0)
            return intersection.neighbour(d);
    }
    return -1;
}

// Collects the intersections in ascending id and skips ids without a record: with a count of 3 and
// the ids 0, 0 and 2, id 1 is a gap. The checks below rely on this so that they need no null test
// of their own.
std::vector<const Intersection*> intersectionsOf(const City& city) {
    std::vector<const Intersection*> all;
    for (int id = 0; id < city.graph().count(); ++id) {
        if (const Intersection* intersection = city.graph().get(id))
            all.push_back(intersection);
    }
    return all;
}

// Cells whose intersection record was overridden: by a road laid across it, by zoned land,
// or by a later record with the same id placed elsewhere.
void checkIntersectionCells(const City& city, Report& report) {
    // Goes from each intersection to its cell and asks whether the cell still names it.
    for (const Intersection* intersection : intersectionsOf(city)) {
        const Cell at = cellOf(*intersection);
        const Zone zone = city.zoneAt(at.col, at.row);
        if (zone.type() == ZoneType::Road)
            report.problem("intersection %d at (%d, %d): road %d-%d runs over its cell",
                           intersection->id(), at.col, at.row, zone.road()->from(),
                           zone.road()->to());
        else if (zone.type() != ZoneType::Intersection)
            report.problem("intersection %d at (%d, %d): zoned land over its cell",
                           intersection->id(), at.col, at.row);
        else if (zone.intersectionId() != intersection->id())
            report.problem("intersection %d at (%d, %d): its cell holds intersection %d",
                           intersection->id(), at.col, at.row, zone.intersectionId());
    }
    // Goes the other way, from cell to intersection, which finds cells the first pass cannot
    // reach. If id 5 is given at (1, 1) and then at (4, 4), the graph knows only (4, 4), while (1,
    // 1) still carries id 5 and is reported here.
    for (int index = 0; index < city.width() * city.height(); ++index) {
        const Zone zone = city.zoneAt(index);
        if (zone.type() != ZoneType::Intersection)
            continue;
        const Intersection* intersection = city.graph().get(zone.intersectionId());
        if (!intersection)
            continue;
        const Cell at = cellOf(*intersection);
        if (at.col != zone.col() || at.row != zone.row())
            report.problem("cell (%d, %d): intersection %d is given again at (%d, %d)", zone.col(),
                           zone.row(), zone.intersectionId(), at.col, at.row);
    }
}

void checkReach(const City& city, Report& report) {
    for (const Intersection* intersection : intersectionsOf(city)) {
        const Cell at = cellOf(*intersection);
        const int roads = neighbourCount(*intersection);
        // One road is a fault as well as none, since a vehicle arriving by it has no other way on.
        if (roads == 0)
            report.problem("intersection %d at (%d, %d): no road reaches it", intersection->id(),
                           at.col, at.row);
        else if (roads == 1)
            report.problem("intersection %d at (%d, %d): dead end, its only road leads to %d",
                           intersection->id(), at.col, at.row, onlyNeighbour(*intersection));
    }
}

// Every road record, found as a linked pair: it must run along a row or a column, and
// every cell between its ends must still belong to it.
void checkRoads(const City& city, Report& report) {
    const IntersectionGraph& graph = city.graph();
    for (const Intersection* intersection : intersectionsOf(city)) {
        const Intersection& a = *intersection;
        if (graph.linked(a.id(), a.id()))
            report.problem("road %d-%d: joins intersection %d to itself", a.id(), a.id(), a.id());
        for (const int32_t other : graph.linksOf(a.id())) {
            const Intersection* linked = graph.get(other);
            // A pair is taken from its lower id only, so road 2-7 is checked from 2 and not again
            // from 7. The same test drops a self link, which has been reported above.
            if (other <= a.id() || !linked)
                continue;
            const Intersection& b = *linked;
            const Cell ca = cellOf(a);
            const Cell cb = cellOf(b);
            // The walk below needs a shared row or column. From (0, 0) to (3, 1) it would step
            // through (1, 1), (2, 2) and (3, 3), never meet its end and leave the grid, where
            // zoneAt does not check.
            if (ca.col != cb.col && ca.row != cb.row) {
                report.problem("road %d-%d: intersections at (%d, %d) and (%d, %d) share no "
                               "row or column",
                               a.id(), b.id(), ca.col, ca.row, cb.col, cb.row);
                continue;
            }
            // One of the two steps is 0. From (2, 5) to (5, 5) they are 1 and 0, and the walk
            // visits (3, 5) and (4, 5); neighbouring intersections have no cell between them and
            // the loop does not run.
            const int stepCol = cb.col > ca.col ? 1 : cb.col < ca.col ? -1 : 0;
            const int stepRow = cb.row > ca.row ? 1 : cb.row < ca.row ? -1 : 0;
            for (int col = ca.col + stepCol, row = ca.row + stepRow; col != cb.col || row != cb.row;
                 col += stepCol, row += stepRow) {
                const Zone zone = city.zoneAt(col, row);
                if (zone.type() == ZoneType::Intersection)
                    continue; // reported with that intersection
                // Zones are built with the city's noRoad_, so there is a road to read here even on
                // a cell that no road was laid on.
                const Road* road = zone.road();
                // Both orders are tried because layRoad stores the ends of a road along a column
                // as second, first.
                const bool ours = (road->from() == a.id() && road->to() == b.id()) ||
                                  (road->from() == b.id() && road->to() == a.id());
                // Road and type are tested apart: a cell turned into zoned land can still point at
                // the road it belonged to, and that gets its own message.
                if (ours && zone.type() == ZoneType::Road)
                    continue;
                if (ours)
                    report.problem("road %d-%d: zoned land over its cell (%d, %d)", a.id(), b.id(),
                                   col, row);
                else if (zone.type() == ZoneType::Road)
                    report.problem("road %d-%d: cell (%d, %d) taken over by road %d-%d", a.id(),
                                   b.id(), col, row, road->from(), road->to());
                else
                    report.problem("road %d-%d: cell (%d, %d) taken over by zoned land", a.id(),
                                   b.id(), col, row);
            }
        }
    }
}

// Pieces of the network of intersections joined by roads; intersections with no road at
// all are reported on their own.
void checkPieces(const City& city, Report& report) {
    const IntersectionGraph& graph = city.graph();
    const size_t count = static_cast<size_t>(graph.count());
    // Roads are driven both ways, and a later road may have replaced the record at one end
    // only, so either end's record joins the two.
    std::vector<std::vector<int>> joined(count);
    for (const Intersection* intersection : intersectionsOf(city)) {
        for (int d = 0; d < 4; ++d) {
            const int other = intersection->neighbour(d);
            // Sides without a road give a negative id, so this relies on get() returning null for
            // it.
            if (!graph.get(other))
                continue;
            // Entered at both ends. A road known at both ends therefore appears twice in each
            // list, which does not matter because seen lets an intersection through once.
            joined[static_cast<size_t>(intersection->id())].push_back(other);
            joined[static_cast<size_t>(other)].push_back(intersection->id());
        }
    }
    std::vector<bool> seen(count, false);
    struct Piece {
        int first;
        size_t size;
    };
    std::vector<Piece> pieces;
    // Starts come in ascending id, so the first of a piece is its lowest. With roads 0-1, 1-2 and
    // 3-4 the pieces are 3 intersections from 0 and 2 from 3.
    for (const Intersection* start : intersectionsOf(city)) {
        const size_t id = static_cast<size_t>(start->id());
        if (seen[id] || joined[id].empty())
            continue;
        Piece piece{start->id(), 0};
        std::vector<int> stack{start->id()};
        // Marked when pushed, here and below, and not when popped; otherwise an intersection
        // reachable by two ways could be stacked twice and counted twice in the size.
        seen[id] = true;
        while (!stack.empty()) {
            const size_t here = static_cast<size_t>(stack.back());
            stack.pop_back();
            ++piece.size;
            for (int other : joined[here]) {
                if (!seen[static_cast<size_t>(other)]) {
                    seen[static_cast<size_t>(other)] = true;
                    stack.push_back(other);
                }
            }
        }
        pieces.push_back(piece);
    }
    // One piece is a connected network and none is a city without roads; neither is reported here.
    if (pieces.size() < 2)
        return;
    for (size_t number = 0; number < pieces.size(); ++number) {
        const Cell at = cellOf(*graph.get(pieces[number].first));
        report.problem("network piece %zu of %zu: %zu intersections, the first %d at (%d, %d)",
                       number + 1, pieces.size(), pieces[number].size, pieces[number].first, at.col,
                       at.row);
    }
}

void checkBuildings(const City& city, Report& report) {
    const Vec3 origin = city.position();
    const std::vector<std::unique_ptr<Building>>& buildings = city.buildings();
    for (size_t index = 0; index < buildings.size(); ++index) {
        const Building& building = *buildings[index];
        // The building keeps its corner's world position and its box inset by one strip
        // from the cell borders; the cells it stands on follow from both.
        const Vec3 at = building.position();
        const Vec3* corners = building.corners();
        // Undoes placeOnGrid. Rounding to the nearest cell, not down, absorbs float error: 2.9999
        // has to give column 3.
        const int col = static_cast<int>(std::lround((at.x - origin.x) / cellSize));
        const int row = static_cast<int>(std::lround((at.z - origin.z) / cellSize));
        // Undoes setSize: corner 1 lies at sizeX * cellSize - inset, so adding the inset gives
        // back whole cells. Corner 2 does the same for z. A size of 0 comes back as 0 and the
        // loops below then visit nothing.
        const int sizeX =
            static_cast<int>(std::lround((corners[1].x + Building::inset) / cellSize));
        const int sizeZ =
            static_cast<int>(std::lround((corners[2].z + Building::inset) / cellSize));
        if (col + sizeX > city.width() || row + sizeZ > city.height())
            report.problem("building %zu at (%d, %d): %d x %d cells reach past the %d x %d grid",
                           index, col, row, sizeX, sizeZ, city.width(), city.height());
        // Stops at the grid's edge because zoneAt is unchecked; the part outside has already been
        // reported once as a whole.
        for (int c = col; c < col + sizeX && c < city.width(); ++c) {
            for (int r = row; r < row + sizeZ && r < city.height(); ++r) {
                const ZoneType type = city.zoneAt(c, r).type();
                if (type == ZoneType::Road)
                    report.problem("building %zu at (%d, %d): stands over road cell (%d, %d)",
                                   index, col, row, c, r);
                else if (type == ZoneType::Intersection)
                    report.problem(
                        "building %zu at (%d, %d): stands over intersection cell (%d, %d)", index,
                        col, row, c, r);
            }
        }
    }
}

// Names every state other than Red and Green amber, so callers must sort out negative values
// first.
const char* stateName(int32_t state) {
    switch (state) {
    case Red:
        return "red";
    case Green:
        return "green";
    default:
        return "amber";
    }
}

// Crossing streets must be in opposite phases: while one shows red the other shows green
// then amber. Only a light started red against one started green stays so; any other pair
// is green at the same time as the other for part of every cycle.
void checkLights(const City& city, Report& report) {
    for (const Intersection* intersection : intersectionsOf(city)) {
        const Cell at = cellOf(*intersection);
        // Steps of 2 pair each of the two row sides with each of the two column sides, up to four
        // pairs; opposite sides of one street are not compared.
        for (int along = PlusRow; along <= MinusRow; along += 2) {
            for (int across = PlusCol; across <= MinusCol; across += 2) {
                if (intersection->neighbour(along) < 0 || intersection->neighbour(across) < 0)
                    continue; // no traffic arrives by a side without a road
                const int32_t a = intersection->signalState(along);
                const int32_t b = intersection->signalState(across);
                // A side can have a road and still give a negative state; there is then no phase
                // to compare.
                if (a < 0 || b < 0)
                    continue;
                // Tests the starting states only. Red with green passes in either order; red with
                // red, green with green or any pair with amber is reported.
                if ((a == Red && b == Green) || (a == Green && b == Red))
                    continue;
                report.problem("intersection %d at (%d, %d): crossing approaches %s (%s) and %s "
                               "(%s) are not in opposite phases",
                               intersection->id(), at.col, at.row, directionNames[along],
                               stateName(a), directionNames[across], stateName(b));
            }
        }
    }
}

} // namespace

int CityCheck::checkFiles(const std::string& cityPath, const std::string& buildingsPath, City& city,
                          std::ostream* matrix) {
    // Probed apart from the load, because a failed load does not tell an unreadable file from a
    // faulty one. The load is still tried, so that its message joins the list.
    const bool cityReadable = probeRegularFile(cityPath.c_str()) == FileRead::Ok;
    const bool buildingsReadable = probeRegularFile(buildingsPath.c_str()) == FileRead::Ok;
    MessageList messages;
    const bool loaded = city.load(cityPath.c_str(), messages, matrix);
    cityLoaded_ = loaded;
    // The result is not needed: a failure leaves its messages in the list, and the buildings read
    // before it are still checked.
    if (loaded)
        city.loadBuildings(buildingsPath.c_str(), messages);
    for (const std::string& message : messages.messages())
        problems_.push_back(message.substr(0, message.find_last_not_of('\n') + 1));
    if (loaded)
        checkCity(city);
    // Unreadable outranks the problems found. The buildings file counts only when the city loaded,
    // as otherwise it was not needed.
    if (!cityReadable || (loaded && !buildingsReadable))
        return statusUnreadable;
    return problems_.empty() ? statusClean : statusProblems;
}

void CityCheck::checkCity(const City& city) {
    // The order of these calls is the order of the lines in the result; no check depends on
    // another.
    Report report(problems_);
    checkIntersectionCells(city, report);
    checkRoads(city, report);
    checkReach(city, report);
    checkPieces(city, report);
    checkBuildings(city, report);
    checkLights(city, report);
}
