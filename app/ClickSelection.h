// What the user clicked on: one vehicle, which every view highlights and the
// statistics panel names, or one intersection, whose lights and queues a panel reads out.
#pragma once

#include <string>
#include <vector>

class City;
class Vehicle;
class VehicleList;
struct Pick;

class ClickSelection {
  public:
    // From now on a selected vehicle that the list removes is unselected before it goes.
    // The list must not notify after the selection is gone.
    void watch(VehicleList& list);
    // A click's pick: a vehicle or an intersection is selected, anything else clears.
    void select(const Pick& pick);
    void clear();

    const Vehicle* vehicle() const { return vehicle_; }
    Vehicle* vehicle() { return vehicle_; }
    int intersection() const { return intersection_; } // -1 for none

    // The intersection panel's lines: its id and cell, then for each approach that has a
    // road or a light, the light's state and the seconds to its next change, and the
    // vehicles stopped on that approach before the junction.
    static std::vector<std::string> intersectionLines(const City& city, const VehicleList& vehicles,
                                                      int id);

  private:
    Vehicle* vehicle_ = nullptr;
    int intersection_ = -1;
};
