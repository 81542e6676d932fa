// The steps of a vehicle's update, for the tests that drive them one by one.
#pragma once

#include "traffic/Vehicle.h"

struct VehicleTestAccess {
    static void advance(Vehicle& v, float step, const Vec3& origin) { v.advance(step, origin); }
    static void chooseNextTurn(Vehicle& v, City& city) { v.chooseNextTurn(city); }
    static void crossStep(Vehicle& v, City& city) { v.crossStep(city); }
    static bool scanAhead(Vehicle& v) { return v.scanAhead(); }
    static bool referenceScanAhead(Vehicle& v) { return v.referenceScanAhead(); }
    using BoxMove = Vehicle::BoxMove;
    static bool movesMeet(const BoxMove* a, int aCount, const BoxMove* b, int bCount) {
        return Vehicle::movesMeet(a, aCount, b, bCount);
    }
};
