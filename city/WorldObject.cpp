#include "city/WorldObject.h"

#include <cstring>

WorldObject::WorldObject() : WorldObject(0, "") {}

WorldObject::WorldObject(int id, const char* name) : name_(new char[nameSize]), id_(id) {
    name_[0] = '\0';
    setName(name);
}

WorldObject::~WorldObject() {
    delete[] name_;
}

void WorldObject::setName(const char* name) {
    // Names longer than 31 characters are cut, never overflow the buffer.
    std::strncpy(name_, name ? name : "", nameSize - 1);
    name_[nameSize - 1] = '\0';
}
