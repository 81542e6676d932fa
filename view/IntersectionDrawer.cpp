/*
 * Draws in nested frames: the outer matrix moves to the cell's corner, and an inner one per light
 * places and turns it. Each push has its pop, so the caller's matrix returns unchanged.
 */
#include "view/IntersectionDrawer.h"

#include <GL/gl.h>

#include "city/Grid.h"
#include "city/Intersection.h"
#include "city/TrafficLight.h"
#include "city/Zone.h"
#include "view/LightShape.h"
#include "view/TrafficLightDrawer.h"

void IntersectionDrawer::draw(const Intersection& intersection, const DisplayOptions& options) {
    const Zone& zone = *intersection.zone();
    glPushMatrix();
    // Columns run along x and rows along z: column 2, row 3 starts at (2, 0, 3) cell sizes.
    glTranslatef(zone.col() * cellSize, 0.0f, zone.row() * cellSize);

    glColor3f(0.5f, 0.5f, 0.5f);
    glBegin(GL_QUADS);
    glVertex3f(0.0f, 0.0f, 0.0f);
    glVertex3f(cellSize, 0.0f, 0.0f);
    glVertex3f(cellSize, 0.0f, cellSize);
    glVertex3f(0.0f, 0.0f, cellSize);
    glEnd();

    for (const LightShape::Place& place : LightShape::places) {
        const TrafficLight* light = intersection.light(place.slot);
        if (!light)
            continue;
        glPushMatrix();
        // Moved before turned, so the light spins about its own foot rather than around the cell's
        // corner.
        glTranslatef(place.x, LightShape::lift, place.z);
        glRotatef(place.degrees, 0.0f, 1.0f, 0.0f);
        TrafficLightDrawer::draw(*light, options);
        glPopMatrix();
    }

    glPopMatrix();
}
