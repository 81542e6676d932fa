#include "city/City.h"

#include "city/Building.h"
#include "city/Intersection.h"

City::City() : SceneObject(0, ""), graph_(new IntersectionGraph(0)), noRoad_(new Road()) {
    kind_ = KindCity;
}

// Buildings are destroyed as their own class; no class derives from Building.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
City::~City() {
    for (Building* building : buildings_)
        delete building;
}
#pragma GCC diagnostic pop

Road* City::roadAt(int col, int row) const {
    if (!contains(col, row))
        return nullptr;
    const Zone& zone = zones_[static_cast<size_t>(col + row * width_)];
    return zone.type() == ZoneType::Road ? zone.road() : nullptr;
}

Intersection* City::intersectionOn(int col, int row) const {
    if (!contains(col, row))
        return nullptr;
    const Zone& zone = zones_[static_cast<size_t>(col + row * width_)];
    if (zone.type() != ZoneType::Intersection)
        return nullptr;
    Intersection* intersection = graph_->get(zone.intersectionId());
    return intersection && intersection->zone() == &zone ? intersection : nullptr;
}

const std::vector<int32_t>& City::roadCells() const {
    if (!roadCellsKnown_) {
        const int32_t cells = static_cast<int32_t>(zones_.size());
        for (int32_t index = 0; index < cells; ++index) {
            if (zones_[static_cast<size_t>(index)].type() == ZoneType::Road)
                roadCells_.push_back(index);
        }
        roadCellsKnown_ = true;
    }
    return roadCells_;
}
