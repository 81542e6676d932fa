#include "view/IntersectionDrawer.h"

#include <GL/gl.h>

#include "city/Grid.h"
#include "city/Intersection.h"
#include "city/TrafficLight.h"
#include "city/Zone.h"
#include "view/TrafficLightDrawer.h"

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

void IntersectionDrawer::draw(const Intersection& intersection) {
    const Zone& zone = *intersection.zone();
    glPushMatrix();
    glTranslatef(zone.col() * cellSize, 0.0f, zone.row() * cellSize);

    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_QUADS);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(cellSize, 0.0f, 0.0f);
    glVertex3f(cellSize, 0.0f, cellSize);
    glVertex3f(0.0f, 0.0f, cellSize);
    glEnd();

    for (const LightPlace& place : lightPlaces) {
        const TrafficLight* light = intersection.light(place.slot);
        if (!light)
            continue;
        glPushMatrix();
        glTranslatef(place.x, lightLift, place.z);
        glRotatef(place.degrees, 0.0f, 1.0f, 0.0f);
        TrafficLightDrawer::draw(*light);
        glPopMatrix();
    }

    glPopMatrix();
}
