#include "traffic/VehicleList.h"

#include <utility>

#include "city/City.h"
#include "city/Road.h"
#include "city/Zone.h"
#include "traffic/Footprint.h"
#include "traffic/Vehicle.h"

VehicleList::~VehicleList() {
    clear();
}

void VehicleList::clear() {
    index_.clear();
    removalListeners_.clear();
    nextOrder_ = 0;
    count_ = 0;
    if (!head_)
        return;
    Vehicle* vehicle = head_->nextVehicle();
    while (vehicle != head_) {
        Vehicle* next = vehicle->nextVehicle();
        delete vehicle;
        vehicle = next;
    }
    delete head_;
    head_ = nullptr;
    // The boxes belong to the city the vehicles drove in; the next city finds its own.
    boxes_ = JunctionBoxes();
}

void VehicleList::addVehicle(City& city, int elapsedMs) {
    draws_.reseed(static_cast<uint32_t>(elapsedMs));

    const std::vector<int32_t>& roadCells = city.roadCells();
    const int k = static_cast<int>(roadCells.size());
    // Never more vehicles than road cells, so the draw below always finds a free cell.
    if (count_ >= k)
        return;

    Zone choice;
    do
        choice = city.zoneAt(roadCells[static_cast<size_t>(draws_.below(k))]);
    while (vehicleOn(choice.col(), choice.row()));

    Vehicle* vehicle = new Vehicle(draws_);
    vehicle->setJunctionRules(rules_);
    vehicle->setJunctionBoxes(&boxes_);
    // Between frames every vehicle has had as many updates as the head.
    if (head_)
        vehicle->setFrameParity(head_->frameParity());
    Road* road = choice.road();
    vehicle->place(choice.col(), choice.row(), road->direction(), road->from(), road->to(), city);
    ++boxes_.placements;
    // No capacity test: a new vehicle may fill a side beyond its length.
    road->addOccupied(sideOf(road->direction()), roadShare);
    ++count_;

    if (!head_) {
        head_ = vehicle;
        if (!referenceScan_)
            index_.insert(*vehicle, VehicleIndex::headOrder);
    } else {
        vehicle->setNextVehicle(head_->nextVehicle());
        head_->setNextVehicle(vehicle);
        // Each insertion after the head is newer than every vehicle after it.
        if (!referenceScan_)
            index_.insert(*vehicle, nextOrder_);
        ++nextOrder_;
    }
}

std::vector<Vehicle*> VehicleList::addVehicles(City& city, int firstMs, int count) {
    std::vector<Vehicle*> added;
    for (int i = 0; i < count; ++i) {
        const int32_t before = count_;
        addVehicle(city, firstMs + i);
        if (count_ == before)
            break; // as many vehicles as road cells
        added.push_back(before == 0 ? head_ : head_->nextVehicle());
    }
    return added;
}

bool VehicleList::vehicleOn(int col, int row) const {
    if (!referenceScan_)
        return index_.vehicleOn(col, row);
    for (const Vehicle& v : *this) {
        if (v.col() == col && v.row() == row)
            return true;
    }
    return false;
}

void VehicleList::removeVehicle(City& city) {
    if (!head_ || head_->nextVehicle() == head_)
        return;
    Vehicle* victim = head_->nextVehicle();
    head_->setNextVehicle(victim->nextVehicle());
    victim->setNextVehicle(victim);
    index_.remove(*victim);
    --count_;

    if (Road* road = city.roadAt(victim->col(), victim->row())) {
        road->removeOccupied(sideOf(victim->direction()), roadShare);
    } else if (Road* reserved = victim->reservedRoad()) {
        // Inside an intersection the share sits on the road reserved on entering.
        reserved->removeOccupied(victim->reservedSide(), roadShare);
    }

    for (Vehicle* v = head_->nextVehicle();; v = v->nextVehicle()) {
        v->forgetVehicle(victim);
        if (v == head_)
            break;
    }
    for (const RemovalListener& listener : removalListeners_)
        listener(victim);
    delete victim;
}

void VehicleList::setReferenceScan(bool reference) {
    if (reference == referenceScan_)
        return;
    referenceScan_ = reference;
    if (reference)
        index_.clear();
    else
        indexAll();
}

void VehicleList::setDesignJunctions(bool design) {
    setJunctionRules(design ? JunctionRules::Design : JunctionRules::Lane);
}

void VehicleList::setJunctionRules(JunctionRules rules) {
    rules_ = rules;
    for (Vehicle& v : *this)
        v.setJunctionRules(rules);
}

bool VehicleList::moveOn(Vehicle& vehicle, City& city) {
    const std::vector<int32_t>& roadCells = city.roadCells();
    const int k = static_cast<int>(roadCells.size());
    if (k == 0)
        return false;
    // A bounded number of draws: a city so full that they all fail leaves the vehicle.
    constexpr int tries = 64;
    for (int i = 0; i < tries; ++i) {
        const Zone choice = city.zoneAt(roadCells[static_cast<size_t>(draws_.below(k))]);
        Road* road = choice.road();
        if (vehicleOn(choice.col(), choice.row()) || !road->canEnter(sideOf(road->direction())))
            continue;
        Vehicle probe(draws_);
        probe.place(choice.col(), choice.row(), road->direction(), road->from(), road->to(), city);
        bool free = true;
        const Footprint there(probe);
        for (const Vehicle& q : *this) {
            if (&q != &vehicle && there.overlaps(Footprint(q))) {
                free = false;
                break;
            }
        }
        if (!free)
            continue;
        if (Road* from = city.roadAt(vehicle.col(), vehicle.row()))
            from->removeOccupied(sideOf(vehicle.direction()), roadShare);
        else if (Road* reserved = vehicle.reservedRoad())
            reserved->removeOccupied(vehicle.reservedSide(), roadShare);
        vehicle.leaveBoxes();
        vehicle.place(choice.col(), choice.row(), road->direction(), road->from(), road->to(),
                      city);
        road->addOccupied(sideOf(road->direction()), roadShare);
        ++boxes_.lastResortMoves;
        ++boxes_.placements;
        return true;
    }
    return false;
}

void VehicleList::indexAll() {
    index_.clear();
    // After the head, the orders fall from the newest vehicle to the oldest.
    const int64_t behindHead = count_ > 0 ? count_ - 1 : 0;
    int64_t order = behindHead;
    for (Vehicle& v : *this)
        index_.insert(v, &v == head_ ? VehicleIndex::headOrder : --order);
    nextOrder_ = behindHead;
}

void VehicleList::addRemovalListener(RemovalListener listener) {
    removalListeners_.push_back(std::move(listener));
}
