#include "view/SceneObject.h"

#include <cstring>

SceneObject::SceneObject() : SceneObject(0, "") {}

SceneObject::SceneObject(int id, const char* name) : name_(new char[nameSize]), id_(id) {
    name_[0] = '\0';
    setName(name);
}

SceneObject::~SceneObject() {
    delete[] name_;
}

void SceneObject::setName(const char* name) {
    // Names longer than 31 characters are cut, never overflow the buffer.
    std::strncpy(name_, name ? name : "", nameSize - 1);
    name_[nameSize - 1] = '\0';
}
