// The circular list of all vehicles, which owns them: the head is the first vehicle ever
// created, new vehicles go right after it, and only the head's successor is removed.
#pragma once

#include <functional>
#include <vector>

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

    // Seeds rand with elapsedMs and places a new vehicle on a random road cell with no
    // vehicle centred on it; adds nothing when there are as many vehicles as road cells.
    void addVehicle(City& city, int elapsedMs);
    // Removes the head's successor, giving back its road share; nothing while fewer than
    // two vehicles exist.
    void removeVehicle(City& city);

    void addRemovalListener(RemovalListener listener);

  private:
    Vehicle* head_ = nullptr;
    std::vector<RemovalListener> removalListeners_;
};
