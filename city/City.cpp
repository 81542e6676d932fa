/*
 * Holds the city's life cycle and its checked lookups. Zones point at roads and name intersections
 * by id, so clear() drops all of them together, and the lookups test the grid bounds and the
 * zone's type before following either.
 */
#include "city/City.h"

#include "city/Building.h"
#include "city/Grid.h"
#include "city/Intersection.h"

City::City() : WorldObject(KindCity), graph_(new IntersectionGraph(0)), noRoad_(new Road()) {}

City::~City() = default;

void City::clear() {
    // The position is the grid's corner once a city is loaded, so the centre has to be worked out
    // before the sides go to 0.
    const float centreX = position_.x + width_ * cellSize * 0.5f;
    const float centreZ = position_.z + height_ * cellSize * 0.5f;
    buildings_.clear();
    graph_.reset(new IntersectionGraph(0));
    zones_.clear();
    roads_.clear();
    // Worked out from the grid that goes.
    roadCells_.clear();
    roadCellsKnown_ = false;
    width_ = 0;
    height_ = 0;
    name_.clear();
    setPosition(centreX, position_.y, centreZ);
}

Road* City::roadAt(int col, int row) const {
    if (!contains(col, row))
        return nullptr;
    const Zone& zone = zones_[cellIndex(col, row)];
    return zone.type() == ZoneType::Road ? zone.road() : nullptr;
}

Intersection* City::intersectionOn(int col, int row) const {
    if (!contains(col, row))
        return nullptr;
    const Zone& zone = zones_[cellIndex(col, row)];
    if (zone.type() != ZoneType::Intersection)
        return nullptr;
    Intersection* intersection = graph_->get(zone.intersectionId());
    // After a repeated id the earlier cell still names it, but the intersection stands on another
    // zone, so the addresses differ.
    return intersection && intersection->zone() == &zone ? intersection : nullptr;
}

const std::vector<int32_t>& City::roadCells() const {
    if (!roadCellsKnown_) {
        const int32_t cells = static_cast<int32_t>(zones_.size());
        for (int32_t index = 0; index < cells; ++index) {
            if (zones_[static_cast<size_t>(index)].type() == ZoneType::Road)
                roadCells_.push_back(index);
        }
        // Set even when no road cell was found, so an empty list is not worked out again.
        roadCellsKnown_ = true;
    }
    return roadCells_;
}
