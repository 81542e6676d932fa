// The circular list of all vehicles, which owns them: the head is the first vehicle ever
// created, new vehicles go right after it, and only the head's successor is removed.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "traffic/JunctionBoxes.h"
#include "traffic/JunctionRules.h"
#include "traffic/RandomSequence.h"
#include "traffic/VehicleIndex.h"
#include "traffic/VehicleWalk.h"

class City;
class Vehicle;

class VehicleList {
  public:
    // Called after a vehicle is unlinked and before it is destroyed.
    using RemovalListener = std::function<void(const Vehicle* removed)>;

    VehicleList() = default;
    ~VehicleList(); // vehicles left in the list are released
    VehicleList(const VehicleList&) = delete;
    VehicleList& operator=(const VehicleList&) = delete;

    Vehicle* head() const { return head_; }
    // The vehicles in this list.
    int32_t count() const { return count_; }

    // Every vehicle once, from the head: the head, then the newest to the oldest of the
    // others. for (Vehicle& v : list) { ... }
    VehicleWalk<Vehicle> begin() { return {head_, head_}; }
    VehicleWalk<Vehicle> end() { return {nullptr, head_}; }
    VehicleWalk<const Vehicle> begin() const { return {head_, head_}; }
    VehicleWalk<const Vehicle> end() const { return {nullptr, head_}; }

    // Seeds the list's sequence with elapsedMs and places a new vehicle on a random road
    // cell with no vehicle centred on it; adds nothing when the list holds as many
    // vehicles as the city has road cells.
    void addVehicle(City& city, int elapsedMs);
    // The vehicles a run starts with: up to count of them, vehicle i added at elapsed time
    // firstMs + i, until one finds no free road cell. Returns those added, in the order
    // they were made. The callers keep firstMs + count - 1 within an int.
    std::vector<Vehicle*> addVehicles(City& city, int firstMs, int count);
    // Removes the head's successor, giving back its road share; nothing while fewer than
    // two vehicles exist.
    void removeVehicle(City& city);

    void addRemovalListener(RemovalListener listener);
    // Releases every vehicle, without giving back road shares or telling the listeners,
    // and forgets the listeners: the list is as new, its scan setting kept.
    void clear();

    // The vehicles' scans walk the whole list (the reference) or ask the list's index
    // (the default); both give the same results.
    void setReferenceScan(bool reference);
    bool referenceScan() const { return referenceScan_; }
    const VehicleIndex& index() const { return index_; }

    // The rules by which the vehicles stop at junctions and behind others (the box rules
    // unless set); vehicles added later follow suit. setDesignJunctions picks the design's
    // (true) or the lane rules (false).
    void setJunctionRules(JunctionRules rules);
    JunctionRules junctionRules() const { return rules_; }
    void setDesignJunctions(bool design);
    bool designJunctions() const { return rules_ == JunctionRules::Design; }
    // The boxes and the remedies against gridlock counted under the box rules.
    const JunctionBoxes& boxes() const { return boxes_; }

    // The last resort against a lock: takes the vehicle off where it stands, with its road
    // share, and puts it on a road cell drawn at random where it meets no other vehicle;
    // counted. False, and the vehicle left alone, when no such cell was found.
    bool moveOn(Vehicle& vehicle, City& city);

  private:
    // Whether a vehicle's own cell is (col, row): asked of the index, or by the walk round
    // the list under the reference scan.
    bool vehicleOn(int col, int row) const;
    // Files every vehicle, with orders that fall along the list from the head.
    void indexAll();

    // Where the cells of new vehicles and every vehicle's turns are drawn from.
    RandomSequence draws_;
    Vehicle* head_ = nullptr;
    int32_t count_ = 0;
    bool referenceScan_ = false;
    JunctionRules rules_ = defaultJunctionRules;
    VehicleIndex index_;
    JunctionBoxes boxes_;
    int64_t nextOrder_ = 0; // the order of the next vehicle inserted after the head
    std::vector<RemovalListener> removalListeners_;
};
