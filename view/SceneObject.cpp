/*
 * Keeps an object's id and its own copy of the name.
 */
#include "view/SceneObject.h"

#include <cstring>

SceneObject::SceneObject(int id, const char* name) : id_(id) {
    // The last byte stays zero from the initialiser and ends the string.
    std::strncpy(name_, name ? name : "", nameSize - 1);
}
