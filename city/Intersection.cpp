#include "city/Intersection.h"

#include "city/Zone.h"
#include "traffic/TrafficLight.h"
#include "view/SceneObject.h"

namespace {
// Destructors are not virtual: each approach is destroyed as its own class, which its
// kind code names.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdelete-non-virtual-dtor"
void release(SceneObject* approach) {
    if (approach && approach->kind() == KindTrafficLight)
        delete static_cast<TrafficLight*>(approach);
    else
        delete approach;
}
#pragma GCC diagnostic pop
} // namespace

Intersection::Intersection(int32_t id, Zone* zone)
    : zone_(zone), id_(id), neighbours_{-1, -1, -1, -1} {
    zone_->setType(ZoneType::Intersection);
}

Intersection::~Intersection() {
    for (SceneObject*& approach : approaches_) {
        release(approach);
        approach = nullptr;
    }
}

int Intersection::directionOf(int32_t id) const {
    for (int direction = 0; direction < 4; ++direction) {
        if (neighbours_[direction] == id)
            return direction;
    }
    return -1;
}

void Intersection::buildApproaches(const int32_t codes[4]) {
    for (int direction = 0; direction < 4; ++direction) {
        SceneObject*& slot = approaches_[direction];
        release(slot);
        const int32_t code = codes[direction];
        if (code == Red || code == Green || code == Amber)
            slot = new TrafficLight(code);
        else
            slot = new SceneObject();
    }
}

int32_t Intersection::signalState(int side) const {
    const SceneObject* approach = approaches_[side];
    if (approach && approach->kind() == KindTrafficLight)
        return static_cast<const TrafficLight*>(approach)->state();
    return -1;
}
