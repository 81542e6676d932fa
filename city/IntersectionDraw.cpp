#include <GL/gl.h>

#include "city/Grid.h"
#include "city/Intersection.h"
#include "city/Zone.h"
#include "traffic/TrafficLight.h"

namespace {
// Each light stands at the corner on the right of the traffic arriving by its slot, its
// lamps turned towards that traffic; a hair above the cell so its foot does not flicker.
constexpr float lightLift = 0.001f;

struct LightPlace {
    int slot;
    float x, z;
    float degrees; // about +y
};

constexpr LightPlace lightPlaces[4] = {
    {PlusCol, cellSize, 0.0f, 0.0f},
    {MinusRow, 0.0f, 0.0f, 90.0f},
    {MinusCol, 0.0f, cellSize, 180.0f},
    {PlusRow, cellSize, cellSize, 270.0f},
};
} // namespace

void Intersection::draw(const Frustum* frustum, int frameMs) {
    glPushMatrix();
    glTranslatef(zone_->col() * cellSize, 0.0f, zone_->row() * cellSize);

    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_QUADS);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(cellSize, 0.0f, 0.0f);
    glVertex3f(cellSize, 0.0f, cellSize);
    glVertex3f(0.0f, 0.0f, cellSize);
    glEnd();

    // Lights advance here, every frame, whether or not they are in view.
    for (const LightPlace& place : lightPlaces) {
        SceneObject* approach = approaches_[place.slot];
        if (!approach || approach->kind() != KindTrafficLight)
            continue;
        TrafficLight* light = static_cast<TrafficLight*>(approach);
        light->tick(frameMs);
        glPushMatrix();
        glTranslatef(place.x, lightLift, place.z);
        glRotatef(place.degrees, 0.0f, 1.0f, 0.0f);
        light->draw(frustum);
        glPopMatrix();
    }

    glPopMatrix();
}
