/*
 * Builds a city from its file: the globals size the grid and the graph, then each section adds to
 * them. Intersections must come before roads, which look up their ends in the graph, while zones
 * may stand anywhere after the globals. Intersections and roads keep or are reached by pointers
 * between zones, graph and roads_, so the zone vector must not grow after readGlobals. A fault in
 * an intersection or road stops the load, whereas a zone record with bad values is reported and
 * skipped. After a failure the city keeps what was read until the next load clears it.
 */
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "city/City.h"
#include "city/Grid.h"
#include "city/Intersection.h"
#include "city/MapReader.h"
#include "city/Reporter.h"
#include "city/TokenReader.h"

namespace {
// Columns and rows are 8-bit: a grid has 1 to 255 of each.
constexpr int32_t maxSide = 255;
// The cells of the largest grid: no count in a city file can usefully exceed it.
constexpr int32_t maxCount = maxSide * maxSide;
// The sections after "[Globals]".
constexpr const char* cityHeaders[] = {"[Intersections]", "[Roads]", "[Zones]"};
// Passed to MapReader along with the array, so a header added there is counted without a change
// here.
constexpr size_t cityHeaderCount = sizeof cityHeaders / sizeof cityHeaders[0];
} // namespace

bool City::openFile(TokenReader& reader, const char* path, Reporter& reporter) {
    switch (reader.openFile(path)) {
    case FileRead::Ok:
        return true;
    case FileRead::NotRegular:
        reporter.reportf("Cannot open file <%s> : not a regular file\n", path);
        return false;
    case FileRead::CannotOpen:
        break;
    }
    // Uses the errno of the failed open, so nothing that could change it may come between.
    reporter.reportf("Cannot open file <%s> : %s\n", path, std::strerror(errno));
    return false;
}

bool City::load(const char* path, Reporter& reporter, std::ostream* matrix) {
    // Comes before the file is opened: a load that cannot even open its file still leaves the city
    // empty.
    clear();
    TokenReader reader;
    if (!openFile(reader, path, reporter))
        return false;
    return read(reader, path, reporter, matrix);
}

bool City::loadText(const std::string& text, const char* name, Reporter& reporter,
                    std::ostream* matrix) {
    clear();
    TokenReader reader;
    reader.openText(text);
    return read(reader, name, reporter, matrix);
}

bool City::read(TokenReader& tokens, const char* path, Reporter& reporter, std::ostream* matrix) {
    MapReader reader(tokens, path, reporter, cityHeaders, cityHeaderCount);
    SectionCounts counts;
    if (!readGlobals(reader, counts))
        return false;

    bool intersectionsSeen = false;
    bool roadsSeen = false;
    bool zonesSeen = false;
    std::string header;
    while (reader.nextSection(header)) {
        // At the end of the file all missing sections are reported before the load fails, not just
        // the first.
        if (header.empty()) {
            if (!roadsSeen)
                reporter.reportf("Invalid file <%s> : cannot find header [Roads]\n", path);
            if (!intersectionsSeen)
                reporter.reportf("Invalid file <%s> : cannot find header [Intersections]\n", path);
            if (!zonesSeen)
                reporter.reportf("Invalid file <%s> : cannot find header [Zones]\n", path);
            if (!roadsSeen || !intersectionsSeen || !zonesSeen)
                return false;
            if (matrix)
                graph_->dump(*matrix);
            return true;
        }
        // A section may occur more than once and is then read again with the same count.
        if (header == "[Intersections]") {
            reader.beginSection("[Intersections]", counts.intersections);
            if (!readIntersections(reader, counts.intersections))
                return false;
            intersectionsSeen = true;
        } else if (header == "[Roads]") {
            if (!intersectionsSeen) {
                reporter.reportf("Invalid file <%s> : header roads before header ntersections\n",
                                 path);
                return false;
            }
            reader.beginSection("[Roads]", counts.roads);
            if (!readRoads(reader, counts.roads))
                return false;
            // Set only after the whole section was read, as are the other two flags.
            roadsSeen = true;
        } else {
            // Takes any header not named above, so it relies on nextSection returning only those
            // of cityHeaders; a new one there needs a branch of its own.
            reader.beginSection("[Zones]", counts.zones);
            if (!readZones(reader, counts.zones))
                return false;
            zonesSeen = true;
        }
    }
    return false;
}

// The name, the grid's sides and the three counts; builds the empty grid, centred.
bool City::readGlobals(MapReader& reader, SectionCounts& counts) {
    if (!reader.findGlobals())
        return false;
    std::string name;
    if (!reader.readWord("name", name))
        return false;
    setName(name.c_str());
    int32_t width = 0;
    if (!reader.readNumber("width", width) ||
        !reader.inRange(("invalid grid width " + std::to_string(width)).c_str(), "width", width, 1,
                        maxSide))
        return false;
    int32_t height = 0;
    if (!reader.readNumber("height", height) ||
        !reader.inRange(("invalid grid height " + std::to_string(height)).c_str(), "height", height,
                        1, maxSide))
        return false;
    // Both values are within 1 to 255 by now, so the casts lose nothing.
    width_ = static_cast<uint8_t>(width);
    height_ = static_cast<uint8_t>(height);

    // Row by row, as cellIndex expects: in a grid 10 wide, cell (3, 2) is at 3 + 2 * 10 = 23.
    // Intersections later hold the addresses of these zones, so the vector takes its final size
    // here.
    zones_.reserve(static_cast<size_t>(width_) * height_);
    for (int row = 0; row < height_; ++row) {
        for (int col = 0; col < width_; ++col)
            zones_.emplace_back(static_cast<uint8_t>(col), static_cast<uint8_t>(row),
                                noRoad_.get());
    }
    // clear() left the position at the centre; this moves it to the grid's corner. A grid 10 wide
    // moves it by 5 cells along x.
    setPosition(position_.x - width_ * cellSize * 0.5f, position_.y,
                position_.z - height_ * cellSize * 0.5f);

    if (!reader.readNumber("intersections", counts.intersections) ||
        !reader.inRange("invalid intersection count", "intersections", counts.intersections, 0,
                        maxCount))
        return false;
    // Made anew for ids 0 to count - 1, the range readIntersections enforces.
    graph_.reset(new IntersectionGraph(counts.intersections));
    return reader.readNumber("roads", counts.roads) &&
           reader.inRange("invalid road count", "roads", counts.roads, 0, maxCount) &&
           reader.readNumber("zones", counts.zones) &&
           reader.inRange("invalid zone count", "zones", counts.zones, 0, maxCount);
}

bool City::readIntersections(MapReader& reader, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        reader.beginRecord();
        int32_t place[3]; // id, col, row
        if (!reader.readRecord({"id", "col", "row"}, place))
            return false;
        const int32_t id = place[0];
        const int32_t col = place[1];
        const int32_t row = place[2];
        // The column is checked first: a record wrong in both names its column.
        if (!reader.inRange("invalid intersection coordinates", "col", col, 0, width_ - 1) ||
            !reader.inRange("invalid intersection coordinates", "row", row, 0, height_ - 1))
            return false;
        // The codes are read before the id is checked, so a record with a bad id and unreadable
        // codes is reported for its codes.
        int32_t codes[4];
        if (!reader.readRecord({"code 0", "code 1", "code 2", "code 3"}, codes) ||
            !reader.inRange("invalid intersection id", "id", id, 0, count - 1) ||
            !addIntersection(reader, id, col, row, codes))
            return false;
    }
    return true;
}

bool City::addIntersection(MapReader& reader, int32_t id, int32_t col, int32_t row,
                           const int32_t codes[4]) {
    // Replacing an intersection that roads already leave would strand them: its cells
    // would lead nowhere, or to a cell elsewhere.
    if (const Intersection* earlier = graph_->get(id)) {
        for (int d = 0; d < 4; ++d) {
            if (earlier->neighbour(d) >= 0)
                return reader.refuse("intersection " + std::to_string(id) +
                                     " given again after roads join it");
        }
    }
    Zone* zone = &zones_[cellIndex(col, row)];
    // An intersection here would cut the road, whose other cells would still belong to it.
    if (zone->type() == ZoneType::Road) {
        char problem[96];
        std::snprintf(problem, sizeof problem, "intersection %d on road %d-%d at (%d, %d)", id,
                      zone->road()->from(), zone->road()->to(), col, row);
        return reader.refuse(problem);
    }
    // The cell takes the latest id given for it. When the id stood elsewhere before, that earlier
    // zone is left as it is, and intersectionOn returns null for it.
    zone->setIntersectionId(id);
    Intersection* intersection = new Intersection(id, zone);
    intersection->buildApproaches(codes);
    graph_->add(intersection); // a repeated id replaces the earlier record
    return true;
}

bool City::readRoads(MapReader& reader, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        reader.beginRecord();
        int32_t ends[2];
        if (!reader.readRecord({"from", "to"}, ends))
            return false;
        const int32_t a = ends[0];
        const int32_t b = ends[1];
        // The ids are not checked against a range first; get() decides, and it also catches an id
        // within the count that no record gave.
        if (!graph_->get(a))
            return reader.refuse("invalid road",
                                 "from " + std::to_string(a) + ": no such intersection");
        if (!graph_->get(b))
            return reader.refuse("invalid road",
                                 "to " + std::to_string(b) + ": no such intersection");
        // Laid like any other, such a road would make the intersection its own neighbour on two
        // sides.
        if (a == b) {
            char problem[96];
            std::snprintf(problem, sizeof problem, "road %d-%d joins intersection %d to itself", a,
                          b, a);
            return reader.refuse(problem);
        }
        if (!layRoad(a, b, reader))
            return false;
        // Linked only once layRoad has accepted the road, so a refused one leaves no trace in the
        // graph. Ends that share no row or column are linked too.
        graph_->link(a, b);
    }
    return true;
}

bool City::readZones(MapReader& reader, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        reader.beginRecord();
        int32_t record[3]; // code, col, row
        // Only a record that cannot be read ends the section; the refusals below go on with the
        // next one, and the section still counts as read.
        if (!reader.readRecord({"code", "col", "row"}, record))
            return false;
        const int32_t code = record[0];
        const int32_t col = record[1];
        const int32_t row = record[2];
        // A record wrong in place and code reports its place; each skips the record.
        if (!reader.inRange("invalid zone coordinates", "col", col, 0, width_ - 1) ||
            !reader.inRange("invalid zone coordinates", "row", row, 0, height_ - 1) ||
            !reader.inRange("invalid type zone", "code", code, 1, 3))
            continue;
        Zone& zone = zones_[cellIndex(col, row)];
        // Land given after the roads never covers the network vehicles drive on.
        char problem[64];
        if (zone.type() == ZoneType::Road) {
            std::snprintf(problem, sizeof problem, "zone on road cell (%d, %d)", col, row);
            reader.refuse(problem);
            continue;
        }
        // Asks for a standing intersection and not for the type alone, so a cell left behind by a
        // repeated id can be zoned.
        if (intersectionOn(col, row)) {
            std::snprintf(problem, sizeof problem, "zone on intersection cell (%d, %d)", col, row);
            reader.refuse(problem);
            continue;
        }
        // Codes 1 to 3 become Zone1 to Zone1 + 2. Zoned land does not hold a cell against later
        // records: a road laid afterwards takes it.
        zone.setType(static_cast<ZoneType>(static_cast<int32_t>(ZoneType::Zone1) + code - 1));
    }
    return true;
}

// A road along a row runs from the first intersection named to the second; one along a
// column runs from the second to the first. Intersections that share neither stay linked
// with nothing built. The cells between the ends must be free of roads and intersections:
// a road laid over another would take its cells and cut it.
bool City::layRoad(int32_t a, int32_t b, MapReader& reader) {
    Intersection* first = graph_->get(a);
    Intersection* second = graph_->get(b);
    const int colA = first->zone()->col();
    const int rowA = first->zone()->row();
    const int colB = second->zone()->col();
    const int rowB = second->zone()->row();
    const bool alongRow = rowA == rowB;
    // Returns true although nothing is built, so that readRoads goes on to link the two.
    if (!alongRow && colA != colB)
        return true;

    // Between columns 2 and 6 the distance is 4 and the start 2, so the cells are 3, 4 and 5.
    // Taking the smaller end as start makes both loops independent of the order of a and b.
    const int distance = alongRow ? std::abs(colA - colB) : std::abs(rowA - rowB);
    const int start = alongRow ? std::min(colA, colB) : std::min(rowA, rowB);
    // Checks every cell before anything is changed. Merging this with the laying loop below would
    // leave half a road behind on a refusal.
    for (int along = start + 1; along < start + distance; ++along) {
        const int col = alongRow ? along : colA;
        const int row = alongRow ? rowA : along;
        const Zone& zone = zones_[cellIndex(col, row)];
        char problem[96];
        if (zone.type() == ZoneType::Road) {
            std::snprintf(problem, sizeof problem, "road %d-%d runs over road %d-%d at (%d, %d)", a,
                          b, zone.road()->from(), zone.road()->to(), col, row);
            return reader.refuse(problem);
        }
        if (const Intersection* under = intersectionOn(col, row)) {
            std::snprintf(problem, sizeof problem,
                          "road %d-%d runs over intersection %d at (%d, %d)", a, b, under->id(),
                          col, row);
            return reader.refuse(problem);
        }
    }

    Road* road = nullptr;
    // Counts the cells between the ends, 3 for a distance of 4. Neighbouring intersections get a
    // road of length 0, which covers no cell but still joins them.
    const int length = distance > 1 ? distance - 1 : 0;
    if (alongRow) {
        // Each end records the other on the side facing it: with a to the left, a gets b on its
        // +col side and b gets a on its -col side.
        if (colA < colB) {
            first->setNeighbour(PlusCol, b);
            second->setNeighbour(MinusCol, a);
        } else {
            first->setNeighbour(MinusCol, b);
            second->setNeighbour(PlusCol, a);
        }
        road = new Road(a, b, colA <= colB ? PlusCol : MinusCol, length);
    } else {
        if (rowA < rowB) {
            first->setNeighbour(PlusRow, b);
            second->setNeighbour(MinusRow, a);
        } else {
            first->setNeighbour(MinusRow, b);
            second->setNeighbour(PlusRow, a);
        }
        // The direction is that of travel from b to a: with a in row 1 and b in row 4 the rows
        // fall, hence MinusRow.
        road = new Road(b, a, rowA <= rowB ? MinusRow : PlusRow, length);
    }
    // roads_ owns the road from here on; the zones below hold plain pointers to it, so it must
    // last as long as they do.
    roads_.emplace_back(road);
    for (int along = start + 1; along < start + distance; ++along) {
        Zone& zone = zones_[alongRow ? cellIndex(along, rowA) : cellIndex(colA, along)];
        zone.setType(ZoneType::Road);
        zone.setRoad(road);
    }
    return true;
}
