// A walk round the circular vehicle list from its head, visiting every vehicle once: the
// iterator behind `for (Vehicle& v : list)`. V is Vehicle or const Vehicle.
#pragma once

#include <cstddef>
#include <iterator>

template <typename V> class VehicleWalk {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = V;
    using difference_type = std::ptrdiff_t;
    using pointer = V*;
    using reference = V&;

    // at is the vehicle to visit, null at the end; head is where the walk started.
    VehicleWalk(V* at, V* head) : at_(at), head_(head) {}

    V& operator*() const { return *at_; }
    V* operator->() const { return at_; }
    // The next vehicle's link is read before the step, so the body of a loop may move the
    // vehicle it is given but must not remove it.
    VehicleWalk& operator++() {
        at_ = at_->nextVehicle();
        if (at_ == head_)
            at_ = nullptr;
        return *this;
    }
    bool operator==(const VehicleWalk& other) const { return at_ == other.at_; }
    bool operator!=(const VehicleWalk& other) const { return at_ != other.at_; }

  private:
    V* at_;
    V* head_;
};
