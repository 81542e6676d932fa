#include <cstdint>

#include "city/City.h"
#include "city/Intersection.h"
#include "city/IntersectionGraph.h"
#include "city/Road.h"
#include "city/TrafficLight.h"
#include "city/Zone.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleIndex.h"

namespace {
constexpr int cellUnits = static_cast<int>(cellSize);
} // namespace

bool Vehicle::scanAhead() {
    if (!index_)
        return referenceScanAhead();
    const VehicleIndex::Scan scan = index_->scan(*this);
    mustYield_ = scan.mustYield;
    return scan.blockedAhead;
}

// The walk round the list that defines the scan: the index must give the same answers.
bool Vehicle::referenceScanAhead() {
    mustYield_ = false;
    const int oncoming = oppositeOf(direction_);
    const int nextCol = stepCol(col_, direction_, 1);
    const int nextRow = stepRow(row_, direction_, 1);

    for (const Vehicle* q = nextVehicle_; q != this; q = q->nextVehicle_) {
        const bool sameRoad = (q->fromId_ == fromId_ && q->toId_ == toId_) ||
                              (q->fromId_ == toId_ && q->toId_ == fromId_);
        if (sameRoad && q->direction_ == direction_ && q->crossing_ == -1) {
            // Centres at most length + gap (3.4) apart are too close; the sum adds the
            // length first, then the gap, each addition rounded to float.
            bool ahead = false;
            bool tooClose = false;
            switch (direction_) {
            case PlusRow:
                ahead = position_.z < q->position_.z;
                tooClose = position_.z + length_ + safetyGap >= q->position_.z;
                break;
            case PlusCol:
                ahead = position_.x < q->position_.x;
                tooClose = position_.x + length_ + safetyGap >= q->position_.x;
                break;
            case MinusRow:
                ahead = position_.z > q->position_.z;
                tooClose = q->position_.z + length_ + safetyGap >= position_.z;
                break;
            case MinusCol:
                ahead = position_.x > q->position_.x;
                tooClose = q->position_.x + length_ + safetyGap >= position_.x;
                break;
            default:
                break;
            }
            if (ahead && tooClose)
                return true;
        }

        // Before turning left, give way to a moving oncoming vehicle that is about to
        // reach the cell this vehicle would cross next.
        if (plannedTurn_ == TurnLeft && !mustYield_ && crossing_ == -1 &&
            q->direction_ == oncoming && q->plannedTurn_ != TurnLeft && !q->stopped_) {
            const bool first = stepCol(q->col_, q->direction_, 1) == nextCol &&
                               stepRow(q->row_, q->direction_, 1) == nextRow;
            const bool second = stepCol(q->col_, q->direction_, 2) == nextCol &&
                                stepRow(q->row_, q->direction_, 2) == nextRow;
            mustYield_ = first || second;
        }
    }
    return false;
}

void Vehicle::approachDecision(City& city, int intersectionAhead) {
    const Intersection* junction = city.graph().get(intersectionAhead);
    if (!junction || crossing_ != -1)
        return;
    const int junctionCol = junction->zone()->col();
    const int junctionRow = junction->zone()->row();
    if (frontCol_ != junctionCol || frontRow_ != junctionRow)
        return;

    const int32_t signal = junction->signalState(oppositeOf(direction_));
    if (plannedTurn_ == noExit || signal == Red || signal == Amber) {
        mayEnter_ = false;
    } else {
        const Road* beyond = city.roadAt(stepCol(junctionCol, nextDirection_, 1),
                                         stepRow(junctionRow, nextDirection_, 1));
        // Between two adjacent intersections there is no road to fill: green or no light
        // lets the vehicle through.
        if (!beyond || beyond->canEnter(sideOf(nextDirection_))) {
            mayEnter_ = true;
            heldAtEntry_ = false;
        } else {
            mayEnter_ = false;
        }
    }

    if (!mayEnter_) {
        const Vec3 origin = city.position();
        const float xr = position_.x - origin.x;
        const float zr = position_.z - origin.z;
        const float half = length_ * 0.5f;
        const float cellX = static_cast<float>(junctionCol * cellUnits);
        const float cellZ = static_cast<float>(junctionRow * cellUnits);
        bool atEdge = false;
        switch (direction_) {
        case PlusRow:
            atEdge = zr + half >= cellZ;
            break;
        case PlusCol:
            atEdge = xr + half >= cellX;
            break;
        case MinusRow:
            atEdge = zr - half <= cellZ + cellSize;
            break;
        case MinusCol:
            atEdge = xr - half <= cellX + cellSize;
            break;
        default:
            break;
        }
        if (atEdge)
            heldAtEntry_ = true;
    }

    if (mustYield_)
        heldAtEntry_ = true;
}
