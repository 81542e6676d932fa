#include "traffic/PathRules.h"

#include <algorithm>
#include <cstdint>

#include "city/City.h"
#include "city/Intersection.h"
#include "city/IntersectionGraph.h"
#include "city/Zone.h"
#include "traffic/Turn.h"
#include "traffic/Vehicle.h"

namespace {
// Centres closer than this are too close: a vehicle's length and the gap kept behind it.
constexpr float reach = vehicleLength + safetyGap;

bool increasing(int direction) {
    return direction == PlusRow || direction == PlusCol;
}

float alongOf(float x, float z, int direction) {
    return direction == PlusRow || direction == MinusRow ? z : x;
}

// The move advance gives a vehicle of this heading: linear between the two axis directions
// within each quarter turn, the same expressions so that the result is the same float.
void motionOf(float h, float step, float& dx, float& dz) {
    constexpr float perDegree = 1.0f / 90.0f;
    dx = 0.0f;
    dz = 0.0f;
    if (h >= 0.0f && h <= 90.0f) {
        const float t = h * perDegree;
        dx = -(t * step);
        dz = -((1.0f - t) * step);
    } else if (h > 90.0f && h <= 180.0f) {
        const float t = (h - 90.0f) * perDegree;
        dx = -((1.0f - t) * step);
        dz = t * step;
    } else if (h > 180.0f && h <= 270.0f) {
        const float t = (h - 180.0f) * perDegree;
        dx = t * step;
        dz = (1.0f - t) * step;
    } else if (h > 270.0f && h <= 360.0f) {
        const float t = (h - 270.0f) * perDegree;
        dx = (1.0f - t) * step;
        dz = -(t * step);
    }
}

bool withinOne(int a, int b) {
    const uint8_t d = static_cast<uint8_t>(a - b);
    return d <= 1 || d == 255;
}
} // namespace

PathRules::PathRules(const Vehicle& self, const City& city)
    : self_(self), laneLow_(std::min(self.fromId(), self.toId())),
      laneHigh_(std::max(self.fromId(), self.toId())), laneDirection_(laneDirection(self)),
      onRoad_(self.crossing() == -1) {
    if (const Intersection* next = city.graph().get(self.toId())) {
        hasNext_ = true;
        nextCol_ = next->zone()->col();
        nextRow_ = next->zone()->row();
    }
}

int PathRules::laneDirection(const Vehicle& vehicle) {
    return vehicle.crossing() == -1 ? vehicle.direction() : vehicle.nextDirection();
}

bool PathRules::near(const Vehicle& a, const Vehicle& b) {
    return withinOne(a.col(), b.col()) && withinOne(a.row(), b.row());
}

bool PathRules::ahead(const Vehicle& q) const {
    float x = q.position().x;
    float z = q.position().z;
    const bool movesFirst = q.frameParity() == self_.frameParity();
    if (!movesFirst && !q.stopped()) {
        float dx = 0.0f;
        float dz = 0.0f;
        motionOf(q.heading(), cellSize * q.speed() * Vehicle::stepFactor, dx, dz);
        x += dx;
        z += dz;
    }
    const float qAlong = alongOf(x, z, laneDirection_);
    const float along = alongOf(self_.position().x, self_.position().z, laneDirection_);
    if (qAlong == along)
        return movesFirst;
    return increasing(laneDirection_) ? along < qAlong : along > qAlong;
}

bool PathRules::blockedBy(const Vehicle& q) const {
    const bool sameLane = std::min(q.fromId(), q.toId()) == laneLow_ &&
                          std::max(q.fromId(), q.toId()) == laneHigh_ &&
                          laneDirection(q) == laneDirection_;
    const bool inNext = hasNext_ && q.fromId() == self_.toId() && q.col() == nextCol_ &&
                        q.row() == nextRow_ && q.direction() == laneDirection_;
    if ((!sameLane && !inNext) || q.waitDepth() >= maxWaitDepth || !ahead(q))
        return false;
    const Vec3 p = self_.position();
    const Vec3 o = q.position();
    if (sameLane && onRoad_ && q.crossing() == -1) {
        // Two vehicles on one road side keep the distance of the walk's comparison.
        const float a = alongOf(p.x, p.z, laneDirection_);
        const float b = alongOf(o.x, o.z, laneDirection_);
        return increasing(laneDirection_) ? a + self_.length() + safetyGap >= b
                                          : b + self_.length() + safetyGap >= a;
    }
    const float dx = o.x - p.x;
    const float dz = o.z - p.z;
    return dx * dx + dz * dz <= reach * reach;
}

bool PathRules::takesExit(const Vehicle& q) const {
    if (!hasNext_ || q.stopped() || q.fromId() != self_.toId() || q.col() != nextCol_ ||
        q.row() != nextRow_)
        return false;
    // Inside the junction a vehicle's direction is the one it came by until its turn ends;
    // a straight crossing comes and leaves by the same one.
    const int exit = q.crossing() == -1 ? q.direction() : q.nextDirection();
    return q.direction() != self_.direction() && exit == self_.nextDirection();
}
