#include <cstdlib>
#include <string>

#include "app/Log.h"
#include "city/City.h"
#include "city/Grid.h"
#include "city/Intersection.h"
#include "city/TokenReader.h"

namespace {
// The cells of the largest grid (255 x 255): no count in a city file can usefully exceed it.
constexpr int32_t maxCount = 255 * 255;

bool countValid(int32_t count) {
    return count >= 0 && count <= maxCount;
}
} // namespace

bool City::openAtGlobals(TokenReader& reader, const char* path) {
    if (!reader.open(path)) {
        logMessage("Cannot open file <%s>\n", path);
        return false;
    }
    // A header that ends the file leaves nothing to read after it.
    reader.find("[Globals]");
    if (reader.atEnd()) {
        logMessage("Invalid file <%s> : cannot find header [Globals]\n", path);
        return false;
    }
    return true;
}

bool City::load(const char* path) {
    TokenReader reader;
    if (!openAtGlobals(reader, path))
        return false;

    setName(reader.next().c_str());
    width_ = static_cast<uint8_t>(reader.nextInt());
    height_ = static_cast<uint8_t>(reader.nextInt());

    roads_.clear();
    zones_.clear();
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
        logMessage("Invalid file <%s> : invalid intersection count\n", path);
        return false;
    }
    graph_.reset(new IntersectionGraph(intersectionCount));
    const int32_t roadCount = reader.nextInt();
    if (!countValid(roadCount)) {
        logMessage("Invalid file <%s> : invalid road count\n", path);
        return false;
    }
    const int32_t zoneCount = reader.nextInt();
    if (!countValid(zoneCount)) {
        logMessage("Invalid file <%s> : invalid zone count\n", path);
        return false;
    }

    bool intersectionsSeen = false;
    bool roadsSeen = false;
    bool zonesSeen = false;
    while (!reader.atEnd()) {
        const std::string token = reader.next();
        if (token == "[Intersections]") {
            for (int32_t i = 0; i < intersectionCount; ++i) {
                const int32_t id = reader.nextInt();
                const int32_t col = reader.nextInt();
                const int32_t row = reader.nextInt();
                if (!contains(col, row)) {
                    logMessage("Invalid file <%s> : invalid intersection coordinates\n", path);
                    return false;
                }
                int32_t codes[4];
                for (int32_t& code : codes)
                    code = reader.nextInt();
                if (id < 0 || id >= intersectionCount) {
                    logMessage("Invalid file <%s> : invalid intersection id\n", path);
                    return false;
                }
                Zone* zone = &zones_[static_cast<size_t>(col + row * width_)];
                zone->setIntersectionId(id);
                Intersection* intersection = new Intersection(id, zone);
                intersection->buildApproaches(codes);
                graph_->add(intersection); // a repeated id replaces the earlier record
            }
            intersectionsSeen = true;
        } else if (token == "[Roads]") {
            if (!intersectionsSeen) {
                logMessage("Invalid file <%s> : header roads before header ntersections\n", path);
                return false;
            }
            for (int32_t i = 0; i < roadCount; ++i) {
                const int32_t a = reader.nextInt();
                const int32_t b = reader.nextInt();
                if (!graph_->get(a) || !graph_->get(b)) {
                    logMessage("Invalid file <%s> : invalid road\n", path);
                    return false;
                }
                graph_->link(a, b);
                layRoad(a, b);
            }
            roadsSeen = true;
        } else if (token == "[Zones]") {
            for (int32_t i = 0; i < zoneCount; ++i) {
                const int32_t code = reader.nextInt();
                const int32_t col = reader.nextInt();
                const int32_t row = reader.nextInt();
                if (!contains(col, row)) {
                    logMessage("Invalid file <%s> : invalid zone coordinates\n", path);
                    continue;
                }
                if (code < 1 || code > 3) {
                    logMessage("Invalid file <%s> : invalid type zone\n", path);
                    continue;
                }
                zones_[static_cast<size_t>(col + row * width_)].setType(
                    static_cast<ZoneType>(static_cast<int32_t>(ZoneType::Zone1) + code - 1));
            }
            zonesSeen = true;
        }
    }
    reader.close();

    if (!roadsSeen)
        logMessage("Invalid file <%s> : cannot find header [Roads]\n", path);
    if (!intersectionsSeen)
        logMessage("Invalid file <%s> : cannot find header [Intersections]\n", path);
    if (!zonesSeen)
        logMessage("Invalid file <%s> : cannot find header [Zones]\n", path);
    if (!roadsSeen || !intersectionsSeen || !zonesSeen)
        return false;

    graph_->dump();
    return true;
}

// A road along a row runs from the first intersection named to the second; one along a
// column runs from the second to the first. Intersections that share neither stay linked
// with nothing built.
void City::layRoad(int32_t a, int32_t b) {
    Intersection* first = graph_->get(a);
    Intersection* second = graph_->get(b);
    const int colA = first->zone()->col();
    const int rowA = first->zone()->row();
    const int colB = second->zone()->col();
    const int rowB = second->zone()->row();

    Road* road = nullptr;
    int distance = 0;
    int start = 0;
    if (rowA == rowB) {
        if (colA < colB) {
            first->setNeighbour(PlusCol, b);
            second->setNeighbour(MinusCol, a);
            start = colA;
        } else {
            first->setNeighbour(MinusCol, b);
            second->setNeighbour(PlusCol, a);
            start = colB;
        }
        distance = std::abs(colA - colB);
        road = new Road(a, b, colA <= colB ? PlusCol : MinusCol, distance > 1 ? distance - 1 : 0);
        roads_.emplace_back(road);
        for (int col = start + 1; col < start + distance; ++col) {
            Zone& zone = zones_[static_cast<size_t>(col + rowA * width_)];
            zone.setType(ZoneType::Road);
            zone.setRoad(road);
        }
    } else if (colA == colB) {
        if (rowA < rowB) {
            first->setNeighbour(PlusRow, b);
            second->setNeighbour(MinusRow, a);
            start = rowA;
        } else {
            first->setNeighbour(MinusRow, b);
            second->setNeighbour(PlusRow, a);
            start = rowB;
        }
        distance = std::abs(rowA - rowB);
        road = new Road(b, a, rowA <= rowB ? MinusRow : PlusRow, distance > 1 ? distance - 1 : 0);
        roads_.emplace_back(road);
        for (int row = start + 1; row < start + distance; ++row) {
            Zone& zone = zones_[static_cast<size_t>(colA + row * width_)];
            zone.setType(ZoneType::Road);
            zone.setRoad(road);
        }
    }
}
