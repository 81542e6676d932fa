// One vehicle of the simulation: where it is, where it goes and its stop state; linked
// with the others into the circular vehicle list.
#pragma once

#include <cstdint>

#include "city/WorldObject.h"
#include "traffic/Turn.h"

class City;
class RandomSequence;
class Road;
class VehicleIndex;
class VehicleList;

class Vehicle final : public WorldObject {
  public:
    static constexpr float startSpeed = 0.1f;
    static constexpr float stepFactor = 0.5f;
    static constexpr float stepLength = cellSize * startSpeed * stepFactor; // 0.3 per update
    static constexpr float rightTurnRate = -9.6f;                           // degrees per update
    static constexpr float leftTurnRate = 3.2f;                             // degrees per update

    // Turn codes beyond Turn: a dead end is left by a U-turn back onto the other side of
    // the arrival road; a junction with no road at all out of it is never entered.
    static constexpr int uTurn = 4;
    static constexpr int noExit = 0;
    // A U-turn is a half turn to the left from one lane to the other, half a cell across.
    // Along a half turn the interpolated motion of advance moves sideways by half a step
    // per update on average, so it takes (cellSize / 2) / (step / 2) = 20 updates.
    static constexpr float uTurnRate = 180.0f / ((cellSize * 0.5f) / (stepLength * 0.5f)); // 9
    // The heading, in degrees about +y, of travel along each direction 0..3; a heading of
    // 0 faces -z.
    static constexpr int32_t headings[4] = {180, 270, 0, 90};

    // Turns are drawn from turnDraws, which outlives the vehicle: the list's sequence
    // for the vehicles of a list.
    explicit Vehicle(RandomSequence& turnDraws);
    ~Vehicle();

    // Puts the vehicle mid-lane, halfway along the cell, heading along direction, and
    // chooses its turn at the intersection toId.
    void place(int col, int row, int direction, int fromId, int toId, City& city);
    // One step of movement and of the stop decision.
    void update(City& city);

    float heading() const { return heading_; }
    int col() const { return col_; }
    int row() const { return row_; }
    int frontCol() const { return frontCol_; }
    int frontRow() const { return frontRow_; }
    int direction() const { return direction_; }
    int nextDirection() const { return nextDirection_; }
    int fromId() const { return fromId_; }
    int toId() const { return toId_; }
    float speed() const { return speed_; }
    float length() const { return length_; }
    bool stopped() const { return stopped_; }
    bool heldAtEntry() const { return heldAtEntry_; }
    bool blockedAhead() const { return blockedAhead_; }
    bool mayEnter() const { return mayEnter_; }
    bool mustYield() const { return mustYield_; }
    int crossing() const { return crossing_; }
    int plannedTurn() const { return plannedTurn_; }

    Vehicle* nextVehicle() const { return nextVehicle_; }
    void setNextVehicle(Vehicle* next) { nextVehicle_ = next; }

    // For tests and tools that set up situations directly.
    void setHeading(float heading) { heading_ = heading; }
    void setStopped(bool stopped) {
        stopped_ = stopped;
        reindex();
    }
    void setPlannedTurn(int turn) {
        plannedTurn_ = turn;
        reindex();
    }
    void setNextDirection(int direction) { nextDirection_ = direction; }
    // Hides the base's, so that an indexed vehicle moved by hand is filed again.
    void setPosition(float x, float y, float z) {
        WorldObject::setPosition(x, y, z);
        reindex();
    }

    // The index that files this vehicle, or null.
    const VehicleIndex* index() const { return index_; }

    // Stops at junctions and behind other vehicles by the junction design (a vehicle
    // inside a junction never stops, and each sees only its own road side) or by the rules
    // that keep every vehicle out of the others' way (PathRules, the default). The list
    // sets it on its vehicles.
    void setDesignJunctions(bool design) { designJunctions_ = design; }
    bool designJunctions() const { return designJunctions_; }
    // Flips at every update: vehicles with the same parity as one inside its update have
    // had theirs in the current frame. A vehicle joining between frames takes the parity
    // of those already there.
    bool frameParity() const { return frameParity_; }
    void setFrameParity(bool parity) { frameParity_ = parity; }
    // By the rules that keep vehicles apart: whether a vehicle nearby is in the way ahead
    // (with the least waitDepth among those that are, when depth is given); whether a
    // moving one inside the junction ahead, come by another approach, leaves by this
    // vehicle's exit.
    bool pathBlocked(const City& city, int* depth = nullptr) const;
    bool exitTaken(const City& city) const;
    // How many vehicles standing in junction cells lie between this stopped vehicle and
    // the first one of its chain of waiting that moves or waits at its entry; 0 for those.
    // Vehicles waiting round a closed chain count up without end, so a vehicle never waits
    // for one whose count has reached PathRules::maxWaitDepth.
    int waitDepth() const { return waitDepth_; }

    // The road side whose share this vehicle reserved when it last entered an
    // intersection; null when it reserved none (adjacent intersections).
    Road* reservedRoad() const { return reservedRoad_; }
    int reservedSide() const { return reservedSide_; }

  private:
    friend class VehicleIndex;
    friend struct VehicleTestAccess; // the tests drive the steps one by one

    // The steps of update.
    void advance(float step, const Vec3& origin);
    void chooseNextTurn(City& city);
    void crossStep(City& city);
    void enterIntersection(City& city);
    // Looks at the other vehicles only: true when one on the same road side is too close
    // ahead; also decides mustYield. Asks the list's index when the vehicle is indexed,
    // else walks the list.
    bool scanAhead();
    // The same scan by the walk round the whole list, whatever the index.
    bool referenceScanAhead();
    // intersectionAhead is the id toId held at the start of the update.
    void approachDecision(City& city, int intersectionAhead);
    // The cell one grid step behind the centre cell, in 8-bit column and row arithmetic.
    void cellBehind(int& col, int& row) const;
    // Files the vehicle again in its index after a change that other vehicles' scans read:
    // position, cells, road, direction, crossing, planned turn, stop flag.
    void reindex();

    Vehicle* nextVehicle_;
    RandomSequence& turnDraws_;
    int32_t direction_ = 0;
    int32_t nextDirection_ = 0;
    float heading_ = 0.0f;
    int32_t col_ = 0;
    int32_t row_ = 0;
    int32_t frontCol_ = 0;
    int32_t frontRow_ = 0;
    int32_t fromId_ = -1;
    int32_t toId_ = -1;
    float speed_ = startSpeed;
    bool stopped_ = false;
    bool heldAtEntry_ = false;
    bool blockedAhead_ = false;
    float length_ = vehicleLength;
    int32_t crossing_ = -1;
    bool mayEnter_ = false;
    int32_t plannedTurn_ = Straight;
    bool mustYield_ = false;
    Road* reservedRoad_ = nullptr;
    int32_t reservedSide_ = 0;
    bool designJunctions_ = false;
    bool frameParity_ = false;
    int32_t waitDepth_ = 0;
    VehicleIndex* index_ = nullptr;
    int32_t indexSlot_ = -1; // place among the index's entries
    // Inside update the index is told once, at the end: no other vehicle scans meanwhile,
    // and the vehicle's own scan reads its own fields directly.
    bool updating_ = false;
};
