#include "view/BuildingDrawer.h"

#include <GL/gl.h>

#include "city/Building.h"
#include "city/Zone.h"
#include "view/DrawCounters.h"
#include "view/Frustum.h"
#include "view/GlContext.h"

bool BuildingDrawer::showOutlines = true;

namespace {
struct Face {
    float normal[3];
    int corners[4];
};

// Wound clockwise seen from outside, so that under front-face culling the top and the
// sides show from outside; the bottom shows only from inside.
constexpr Face faces[6] = {
    {{0, -1, 0}, {0, 1, 2, 3}}, // bottom
    {{0, 1, 0}, {4, 5, 6, 7}},  // top
    {{0, 0, -1}, {0, 1, 5, 4}}, // side at z = inset
    {{1, 0, 0}, {1, 2, 6, 5}},  // side at x = W - inset
    {{0, 0, 1}, {2, 3, 7, 6}},  // side at z = D - inset
    {{-1, 0, 0}, {3, 0, 4, 7}}, // side at x = inset
};

constexpr int edges[12][2] = {
    {0, 1}, {1, 2}, {2, 3}, {3, 0}, // bottom
    {4, 5}, {5, 6}, {6, 7}, {7, 4}, // top
    {1, 5}, {2, 6}, {3, 7}, {0, 4}, // uprights
};

constexpr float outlineWidth = 1.0f;
constexpr float outlineBaseHeight = Building::baseHeight + BuildingDrawer::outlineOffset;

// False for types without a colour of their own: their faces take the current colour.
bool colourOf(int32_t type, float rgb[3]) {
    switch (static_cast<ZoneType>(type)) {
    case ZoneType::Zone1:
        rgb[0] = 0.05f, rgb[1] = 0.75f, rgb[2] = 0.05f;
        return true;
    case ZoneType::Zone2:
        rgb[0] = 0.05f, rgb[1] = 0.05f, rgb[2] = 0.75f;
        return true;
    case ZoneType::Zone3:
        rgb[0] = 0.75f, rgb[1] = 0.75f, rgb[2] = 0.05f;
        return true;
    default:
        return false;
    }
}

// Corners on the x = inset side, and on the z = inset side, by index.
constexpr bool onNearX[8] = {true, false, false, true, true, false, false, true};
constexpr bool onNearZ[8] = {true, true, false, false, true, true, false, false};

// The corner moved outwards from the box along x and z; bottom corners also raised.
Vec3 outlineVertex(const Vec3* corners, int index) {
    const Vec3& c = corners[index];
    const float offset = BuildingDrawer::outlineOffset;
    const float dx = onNearX[index] ? -offset : offset;
    const float dz = onNearZ[index] ? -offset : offset;
    const bool bottom = index < 4;
    return {c.x + dx, bottom ? outlineBaseHeight : c.y, c.z + dz};
}
} // namespace

BuildingDrawer::BuildingDrawer(const Building& building) : building_(building) {
    if (!glContextCurrent())
        return;
    const Vec3* corners = building_.corners();

    faceList_ = glGenLists(1);
    glNewList(faceList_, GL_COMPILE);
    glBegin(GL_QUADS);
    float rgb[3];
    if (colourOf(building_.type(), rgb))
        glColor3f(rgb[0], rgb[1], rgb[2]);
    for (const Face& face : faces) {
        glNormal3f(face.normal[0], face.normal[1], face.normal[2]);
        for (int index : face.corners)
            glVertex3f(corners[index].x, corners[index].y, corners[index].z);
    }
    glEnd();
    glEndList();

    outlineList_ = glGenLists(1);
    glNewList(outlineList_, GL_COMPILE);
    glLineWidth(outlineWidth);
    glBegin(GL_LINES);
    glColor3f(0, 0, 0);
    for (const auto& edge : edges) {
        for (int index : edge) {
            const Vec3 v = outlineVertex(corners, index);
            glVertex3f(v.x, v.y, v.z);
        }
    }
    glEnd();
    glLineWidth(outlineWidth);
    glEndList();
}

BuildingDrawer::~BuildingDrawer() {
    if (!glContextCurrent())
        return;
    if (faceList_ != 0)
        glDeleteLists(faceList_, 1);
    if (outlineList_ != 0)
        glDeleteLists(outlineList_, 1);
}

void BuildingDrawer::draw(const Frustum* frustum, DrawCounters& counters) const {
    const Vec3 p = building_.position();
    if (frustum &&
        !frustum->pointsVisible(p.x, p.y, p.z, building_.corners(), Building::cornerCount))
        return;
    ++counters.buildings;

    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);

    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    glCallList(faceList_);
    if (showOutlines && polygonMode[0] == GL_FILL)
        glCallList(outlineList_);
    glPopMatrix();
}
