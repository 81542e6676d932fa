#include "view/TrafficLightDrawer.h"

#include <GL/freeglut.h>

#include "city/Grid.h"
#include "city/TrafficLight.h"

bool TrafficLightDrawer::showOutlines = true;

namespace {
struct Box {
    float centre[3];
    float colour[3];
    float scale[3];
    float solidEdge;
    float outlineEdge;
};

constexpr float unlit[3] = {0.4f, 0.4f, 0.4f};
constexpr float lampOffset = cellSize * 0.05f;
constexpr float lampWidth = cellSize / 45.0f;
constexpr float lampSize = cellSize / 28.0f;
constexpr float lampEdge = 1.3f;
// Outlines sit a hair outside their solid so that they are not hidden by it.
constexpr float outlineMargin = 0.001f;

void drawBox(const Box& box, bool outline) {
    glPushMatrix();
    glTranslatef(box.centre[0], box.centre[1], box.centre[2]);
    glColor3fv(box.colour);
    glScalef(box.scale[0], box.scale[1], box.scale[2]);
    glutSolidCube(box.solidEdge);
    glColor3f(0.0f, 0.0f, 0.0f);
    if (outline)
        glutWireCube(box.outlineEdge);
    glPopMatrix();
}

Box lamp(float height, bool lit, const float (&colour)[3]) {
    const float* shown = lit ? colour : unlit;
    return {{lampOffset, height, 0.0f},
            {shown[0], shown[1], shown[2]},
            {lampWidth, lampSize, lampSize},
            lampEdge,
            lampEdge + outlineMargin};
}
} // namespace

void TrafficLightDrawer::draw(const TrafficLight& light) {
    static constexpr float red[3] = {1.0f, 0.0f, 0.0f};
    static constexpr float amber[3] = {1.0f, 0.5f, 0.0f};
    static constexpr float green[3] = {0.0f, 1.0f, 0.0f};

    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);
    const bool outline = showOutlines && polygonMode[0] == GL_FILL;

    const int32_t state = light.state();
    const Box boxes[] = {
        // post, its foot just above the ground
        {{0.0f, cellSize * 0.001f + cellSize * 0.25f, 0.0f},
         {0.4f, 0.4f, 0.4f},
         {cellSize * 0.04f, cellSize * 0.5f, cellSize * 0.04f},
         1.0f,
         1.0f + outlineMargin},
        // housing
        {{0.0f, cellSize * 0.5f, 0.0f},
         {0.2f, 0.2f, 0.2f},
         {cellSize / 15.0f, cellSize * 0.25f, cellSize / 15.0f},
         1.0f,
         1.0f + outlineMargin},
        lamp(cellSize * 0.58f, state == Red, red),
        lamp(cellSize * 0.51f, state == Amber, amber),
        lamp(cellSize * 0.44f, state == Green, green),
    };

    // The boxes are seen from every side, whatever their winding.
    glDisable(GL_CULL_FACE);
    glPushMatrix();
    const Vec3 p = light.position();
    glTranslatef(p.x, p.y, p.z);
    for (const Box& box : boxes)
        drawBox(box, outline);
    glPopMatrix();
    glEnable(GL_CULL_FACE);
}
