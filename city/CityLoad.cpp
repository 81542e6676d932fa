#include <algorithm>
#include <cstdlib>
#include <string>

#include "city/City.h"
#include "city/Grid.h"
#include "city/Intersection.h"
#include "city/Reporter.h"
#include "city/TokenReader.h"

namespace {
// Columns and rows are 8-bit: a grid has 1 to 255 of each.
constexpr int32_t maxSide = 255;
// The cells of the largest grid: no count in a city file can usefully exceed it.
constexpr int32_t maxCount = maxSide * maxSide;

bool countValid(int32_t count) {
    return count >= 0 && count <= maxCount;
}

bool sideValid(int32_t side) {
    return side >= 1 && side <= maxSide;
}

void reportShortSection(Reporter& reporter, const char* path, const char* section, int32_t read,
                        int32_t count) {
    reporter.reportf("Invalid file <%s> : section %s ends after %d of %d records\n", path, section,
                     read, count);
}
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
    reporter.reportf("Cannot open file <%s>\n", path);
    return false;
}

bool City::findGlobals(TokenReader& reader, const char* path, Reporter& reporter) {
    // A header that ends the file leaves nothing to read after it.
    reader.find("[Globals]");
    if (reader.atEnd()) {
        reporter.reportf("Invalid file <%s> : cannot find header [Globals]\n", path);
        return false;
    }
    return true;
}

bool City::load(const char* path, Reporter& reporter, std::ostream* matrix) {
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

bool City::read(TokenReader& reader, const char* path, Reporter& reporter, std::ostream* matrix) {
    if (!findGlobals(reader, path, reporter))
        return false;

    setName(reader.next().c_str());
    const int32_t width = reader.nextInt();
    if (!sideValid(width)) {
        reporter.reportf("Invalid file <%s> : invalid grid width %d\n", path, width);
        return false;
    }
    const int32_t height = reader.nextInt();
    if (!sideValid(height)) {
        reporter.reportf("Invalid file <%s> : invalid grid height %d\n", path, height);
        return false;
    }
    width_ = static_cast<uint8_t>(width);
    height_ = static_cast<uint8_t>(height);

    zones_.reserve(static_cast<size_t>(width_) * height_);
    for (int row = 0; row < height_; ++row) {
        for (int col = 0; col < width_; ++col)
            zones_.emplace_back(static_cast<uint8_t>(col), static_cast<uint8_t>(row),
                                noRoad_.get());
    }
    setPosition(position_.x - width_ * cellSize * 0.5f, position_.y,
                position_.z - height_ * cellSize * 0.5f);

    const int32_t intersectionCount = reader.nextInt();
    if (!countValid(intersectionCount)) {
        reporter.reportf("Invalid file <%s> : invalid intersection count\n", path);
        return false;
    }
    graph_.reset(new IntersectionGraph(intersectionCount));
    const int32_t roadCount = reader.nextInt();
    if (!countValid(roadCount)) {
        reporter.reportf("Invalid file <%s> : invalid road count\n", path);
        return false;
    }
    const int32_t zoneCount = reader.nextInt();
    if (!countValid(zoneCount)) {
        reporter.reportf("Invalid file <%s> : invalid zone count\n", path);
        return false;
    }

    bool intersectionsSeen = false;
    bool roadsSeen = false;
    bool zonesSeen = false;
    while (!reader.atEnd()) {
        const std::string token = reader.next();
        if (token == "[Intersections]") {
            for (int32_t i = 0; i < intersectionCount; ++i) {
                int32_t place[3]; // id, col, row
                if (!reader.readRecord(place, 3)) {
                    reportShortSection(reporter, path, "[Intersections]", i, intersectionCount);
                    return false;
                }
                const int32_t id = place[0];
                const int32_t col = place[1];
                const int32_t row = place[2];
                if (!contains(col, row)) {
                    reporter.reportf("Invalid file <%s> : invalid intersection coordinates\n",
                                     path);
                    return false;
                }
                int32_t codes[4];
                if (!reader.readRecord(codes, 4)) {
                    reportShortSection(reporter, path, "[Intersections]", i, intersectionCount);
                    return false;
                }
                if (id < 0 || id >= intersectionCount) {
                    reporter.reportf("Invalid file <%s> : invalid intersection id\n", path);
                    return false;
                }
                // Replacing an intersection that roads already leave would strand them:
                // its cells would lead nowhere, or to a cell elsewhere.
                if (const Intersection* earlier = graph_->get(id)) {
                    for (int d = 0; d < 4; ++d) {
                        if (earlier->neighbour(d) >= 0) {
                            reporter.reportf("Invalid file <%s> : intersection %d given again "
                                             "after roads join it\n",
                                             path, id);
                            return false;
                        }
                    }
                }
                Zone* zone = &zones_[cellIndex(col, row)];
                if (zone->type() == ZoneType::Road) {
                    reporter.reportf("Invalid file <%s> : intersection %d on road %d-%d at "
                                     "(%d, %d)\n",
                                     path, id, zone->road()->from(), zone->road()->to(), col, row);
                    return false;
                }
                zone->setIntersectionId(id);
                Intersection* intersection = new Intersection(id, zone);
                intersection->buildApproaches(codes);
                graph_->add(intersection); // a repeated id replaces the earlier record
            }
            intersectionsSeen = true;
        } else if (token == "[Roads]") {
            if (!intersectionsSeen) {
                reporter.reportf("Invalid file <%s> : header roads before header ntersections\n",
                                 path);
                return false;
            }
            for (int32_t i = 0; i < roadCount; ++i) {
                int32_t ends[2];
                if (!reader.readRecord(ends, 2)) {
                    reportShortSection(reporter, path, "[Roads]", i, roadCount);
                    return false;
                }
                const int32_t a = ends[0];
                const int32_t b = ends[1];
                if (!graph_->get(a) || !graph_->get(b)) {
                    reporter.reportf("Invalid file <%s> : invalid road\n", path);
                    return false;
                }
                if (a == b) {
                    reporter.reportf("Invalid file <%s> : road %d-%d joins intersection %d to "
                                     "itself\n",
                                     path, a, b, a);
                    return false;
                }
                if (!layRoad(a, b, path, reporter))
                    return false;
                graph_->link(a, b);
            }
            roadsSeen = true;
        } else if (token == "[Zones]") {
            for (int32_t i = 0; i < zoneCount; ++i) {
                int32_t record[3]; // code, col, row
                if (!reader.readRecord(record, 3)) {
                    reportShortSection(reporter, path, "[Zones]", i, zoneCount);
                    return false;
                }
                const int32_t code = record[0];
                const int32_t col = record[1];
                const int32_t row = record[2];
                if (!contains(col, row)) {
                    reporter.reportf("Invalid file <%s> : invalid zone coordinates\n", path);
                    continue;
                }
                if (code < 1 || code > 3) {
                    reporter.reportf("Invalid file <%s> : invalid type zone\n", path);
                    continue;
                }
                Zone& zone = zones_[cellIndex(col, row)];
                // Land given after the roads never covers the network vehicles drive on.
                if (zone.type() == ZoneType::Road) {
                    reporter.reportf("Invalid file <%s> : zone on road cell (%d, %d)\n", path, col,
                                     row);
                    continue;
                }
                if (intersectionOn(col, row)) {
                    reporter.reportf("Invalid file <%s> : zone on intersection cell (%d, %d)\n",
                                     path, col, row);
                    continue;
                }
                zone.setType(
                    static_cast<ZoneType>(static_cast<int32_t>(ZoneType::Zone1) + code - 1));
            }
            zonesSeen = true;
        }
    }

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

// A road along a row runs from the first intersection named to the second; one along a
// column runs from the second to the first. Intersections that share neither stay linked
// with nothing built. The cells between the ends must be free of roads and intersections:
// a road laid over another would take its cells and cut it.
bool City::layRoad(int32_t a, int32_t b, const char* path, Reporter& reporter) {
    Intersection* first = graph_->get(a);
    Intersection* second = graph_->get(b);
    const int colA = first->zone()->col();
    const int rowA = first->zone()->row();
    const int colB = second->zone()->col();
    const int rowB = second->zone()->row();
    const bool alongRow = rowA == rowB;
    if (!alongRow && colA != colB)
        return true;

    const int distance = alongRow ? std::abs(colA - colB) : std::abs(rowA - rowB);
    const int start = alongRow ? std::min(colA, colB) : std::min(rowA, rowB);
    for (int along = start + 1; along < start + distance; ++along) {
        const int col = alongRow ? along : colA;
        const int row = alongRow ? rowA : along;
        const Zone& zone = zones_[cellIndex(col, row)];
        if (zone.type() == ZoneType::Road) {
            reporter.reportf("Invalid file <%s> : road %d-%d runs over road %d-%d at (%d, %d)\n",
                             path, a, b, zone.road()->from(), zone.road()->to(), col, row);
            return false;
        }
        if (const Intersection* under = intersectionOn(col, row)) {
            reporter.reportf("Invalid file <%s> : road %d-%d runs over intersection %d at "
                             "(%d, %d)\n",
                             path, a, b, under->id(), col, row);
            return false;
        }
    }

    Road* road = nullptr;
    const int length = distance > 1 ? distance - 1 : 0;
    if (alongRow) {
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
        road = new Road(b, a, rowA <= rowB ? MinusRow : PlusRow, length);
    }
    roads_.emplace_back(road);
    for (int along = start + 1; along < start + distance; ++along) {
        Zone& zone = zones_[alongRow ? cellIndex(along, rowA) : cellIndex(colA, along)];
        zone.setType(ZoneType::Road);
        zone.setRoad(road);
    }
    return true;
}
