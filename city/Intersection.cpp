/*
 * Keeps a junction's four neighbours and four optional lights in arrays indexed by the same
 * direction numbers 0 to 3. A junction starts without lights; buildApproaches decides which slots
 * have one, and the queries and the ticking skip empty slots. The lights belong to the junction,
 * the zone does not.
 */
#include "city/Intersection.h"

#include "city/Zone.h"

Intersection::Intersection(int32_t id, Zone* zone)
    : zone_(zone), id_(id), neighbours_{-1, -1, -1, -1} {
    zone_->setType(ZoneType::Intersection);
}

Intersection::~Intersection() = default;

int Intersection::directionOf(int32_t id) const {
    for (int direction = 0; direction < 4; ++direction) {
        // Asking for -1 finds the first direction without a neighbour: with {5, -1, 7, -1} the
        // answer is 1.
        if (neighbours_[direction] == id)
            return direction;
    }
    return -1;
}

// Each slot is replaced or emptied, so pointers obtained earlier from light() are no longer valid
// after this call.
void Intersection::buildApproaches(const int32_t codes[4]) {
    for (int direction = 0; direction < 4; ++direction) {
        const int32_t code = codes[direction];
        if (code == Red || code == Green || code == Amber)
            lights_[direction] = std::make_unique<TrafficLight>(code);
        else
            lights_[direction].reset();
    }
}

bool Intersection::hasLights() const {
    for (const auto& light : lights_) {
        if (light)
            return true;
    }
    return false;
}

int32_t Intersection::signalState(int side) const {
    const TrafficLight* light = lights_[side].get();
    return light ? light->state() : -1;
}

void Intersection::tickLights(int32_t frameMs) {
    for (int slot : lightOrder) {
        if (TrafficLight* light = lights_[slot].get())
            light->tick(frameMs);
    }
}
