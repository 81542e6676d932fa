/*
 * Draws one traffic light as a set of boxes, each looked up by its index and the light's state.
 * The outer matrix moves to the light and each box pushes its own inside it, so one box's scaling
 * never reaches the next.
 */
#include "view/TrafficLightDrawer.h"

#include <GL/gl.h>

#include "city/TrafficLight.h"
#include "view/CubeShape.h"
#include "view/DisplayOptions.h"
#include "view/LightShape.h"

namespace {
void drawBox(const LightShape::Box& box, bool outline) {
    glPushMatrix();
    glTranslatef(box.centre[0], box.centre[1], box.centre[2]);
    glColor3fv(box.colour);
    glScalef(box.scale[0], box.scale[1], box.scale[2]);
    CubeShape::solid(box.solidEdge);
    glColor3f(0.0f, 0.0f, 0.0f);
    if (outline)
        CubeShape::wire(box.outlineEdge);
    glPopMatrix();
}
} // namespace

void TrafficLightDrawer::draw(const TrafficLight& light, const DisplayOptions& options) {
    const bool outline = options.outlinesDrawn();

    // The boxes are seen from every side, whatever their winding.
    glDisable(GL_CULL_FACE);
    glPushMatrix();
    const Vec3 p = light.position();
    glTranslatef(p.x, p.y, p.z);
    for (int box = 0; box < LightShape::boxCount; ++box)
        drawBox(LightShape::box(box, light.state()), outline);
    glPopMatrix();
    // Culling is switched on here whatever it was before the call.
    glEnable(GL_CULL_FACE);
}
