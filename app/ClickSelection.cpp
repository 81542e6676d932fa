/*
 * Holds the clicked vehicle or intersection, and builds an intersection's panel text from the city
 * and the vehicle list. select clears first, so at most one of the two is set. The vehicle is a
 * plain pointer into a list that may remove it, so watch must be called for the selection to be
 * dropped in time.
 */
#include "app/ClickSelection.h"

#include <cstdio>

#include "city/City.h"
#include "city/Grid.h"
#include "city/Intersection.h"
#include "city/TrafficLight.h"
#include "city/Zone.h"
#include "traffic/Turn.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"
#include "view/ScenePicker.h"

namespace {

// The approaches by the side vehicles come from, in the city file's order.
const char* const sideNames[4] = {"+row", "+col", "-row", "-col"};

const char* lightName(int32_t state) {
    switch (state) {
    case Red:
        return "red";
    case Green:
        return "green";
    case Amber:
        return "amber";
    default:
        return "?";
    }
}

} // namespace

void ClickSelection::watch(VehicleList& list) {
    // The listener keeps this object's address, so the selection must not move after watch.
    list.addRemovalListener([this](const Vehicle* removed) {
        if (removed == vehicle_)
            vehicle_ = nullptr;
    });
}

void ClickSelection::select(const Pick& pick) {
    clear();
    if (pick.kind == Pick::VehicleHit)
        vehicle_ = const_cast<Vehicle*>(pick.vehicle);
    else if (pick.kind == Pick::IntersectionHit)
        intersection_ = pick.intersectionId;
}

void ClickSelection::clear() {
    vehicle_ = nullptr;
    intersection_ = -1;
}

std::vector<std::string> ClickSelection::intersectionLines(const City& city,
                                                           const VehicleList& vehicles, int id) {
    std::vector<std::string> lines;
    // An id the graph does not know, such as -1 for no selection, gives no lines.
    const Intersection* intersection = city.graph().get(id);
    if (!intersection)
        return lines;
    // Indexed by the side a vehicle comes from, the opposite of its direction of travel, to match
    // the order of sideNames.
    int queued[4] = {0, 0, 0, 0};
    if (const Vehicle* head = vehicles.head()) {
        const Vehicle* v = head;
        // The list is a ring: the walk ends on meeting the head again, and the body runs first so
        // that a single vehicle is counted.
        do {
            // Waiting to enter: bound for this junction, stopped, not yet inside it.
            if (v->toId() == id && v->stopped() && v->crossing() == -1)
                ++queued[oppositeOf(v->direction())];
            v = v->nextVehicle();
        } while (v != head);
    }
    char text[96];
    std::snprintf(text, sizeof text, "Intersection %d at (%d, %d)", id, intersection->zone()->col(),
                  intersection->zone()->row());
    lines.push_back(text);
    for (int side = 0; side < 4; ++side) {
        const TrafficLight* light = intersection->light(side);
        if (!light && intersection->neighbour(side) < 0)
            continue;
        if (light)
            std::snprintf(text, sizeof text, "from %s: %s, %.1f s, %d queued", sideNames[side],
                          lightName(light->state()), light->remainingMs() / 1000.0, queued[side]);
        else
            std::snprintf(text, sizeof text, "from %s: no light, %d queued", sideNames[side],
                          queued[side]);
        lines.push_back(text);
    }
    return lines;
}
