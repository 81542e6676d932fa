/*
 * Sorts a stopped vehicle by tests in fixed order: not held at the entry, then yielding, then the
 * light, with NoRoom as what remains.
 */
#include "traffic/StopReason.h"

#include "city/City.h"
#include "city/Intersection.h"
#include "city/TrafficLight.h"
#include "traffic/Vehicle.h"

StopReason stopReason(const Vehicle& vehicle, const City& city) {
    if (!vehicle.heldAtEntry())
        return Behind;
    if (vehicle.mustYield())
        return Yielding;
    const Intersection* ahead = city.graph().get(vehicle.toId());
    // Without an intersection ahead, -1 matches no light state and gives NoRoom.
    const int light = ahead ? ahead->signalState(oppositeOf(vehicle.direction())) : -1;
    return light == Red || light == Amber ? AtLight : NoRoom;
}
