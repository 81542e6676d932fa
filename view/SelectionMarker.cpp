/*
 * Draws a vehicle's marker in immediate mode. The box's corners are worked out in the vehicle's
 * own frame from its shape and the margin, the matrix stack carries them to its position and
 * heading, and the edges, the pin and the pin's head follow as lines and a point.
 */
#include "view/SelectionMarker.h"

#include <GL/gl.h>

#include "traffic/Vehicle.h"
#include "view/VehicleShape.h"

void SelectionMarker::draw(const Vehicle& vehicle) {
    using namespace VehicleShape;
    const float x = halfWidth + margin;
    const float low = 0.0f;
    const float high = cabinTop + margin;
    // Front is the smaller z of the two, so taking the margin off here and adding it to the rear
    // both push the box outwards.
    const float f = front - margin;
    const float r = rear + margin;
    const float corners[8][3] = {{-x, low, f},  {x, low, f},  {x, low, r},  {-x, low, r},
                                 {-x, high, f}, {x, high, f}, {x, high, r}, {-x, high, r}};
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    const Vec3 p = vehicle.position();
    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    glRotatef(vehicle.heading(), 0.0f, 1.0f, 0.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glLineWidth(lineWidth);
    glColor3fv(colour);
    glBegin(GL_LINES);
    for (const auto& edge : edges) {
        glVertex3fv(corners[edge[0]]);
        glVertex3fv(corners[edge[1]]);
    }
    glVertex3f(0.0f, high, 0.0f);
    glVertex3f(0.0f, high + pinHeight, 0.0f);
    glEnd();
    glPointSize(lineWidth * 3.0f);
    glBegin(GL_POINTS);
    glVertex3f(0.0f, high + pinHeight, 0.0f);
    glEnd();
    glPointSize(1.0f);
    glLineWidth(1.0f);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
}
