#include "view/VehicleDrawer.h"

#include <GL/gl.h>

#include "traffic/Turn.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"
#include "view/DrawCounters.h"
#include "view/Frustum.h"
#include "view/GlContext.h"

bool VehicleDrawer::showOutlines = true;

namespace {
// The model frame: origin at the centre of the footprint, y up, front towards -z.
constexpr float width = cellSize * 0.25f;     // 1.5 across
constexpr float bodyHeight = cellSize * 0.1f; // 0.6
constexpr float clearance = 0.05f;
constexpr float cabinFront = -0.25f * vehicleLength * (2.0f / 3.0f); // -0.4
constexpr float cabinRear = vehicleLength * 0.4f * 0.875f;           // 0.84
constexpr float cabinTop = bodyHeight * 1.5f;                        // 0.9

// Outline end points sit this far outside the faces so that the lines stay visible.
constexpr float outlineLift = 0.005f;

constexpr float bodyColour[3] = {0.96f, 0.57f, 0.1f};

struct Quad {
    float normal[3];
    int points[4];
};
// Wound so that, with front faces culled, the sides and tops show from outside.
constexpr Quad bodyQuads[] = {
    {{0, -1, 0}, {0, 1, 2, 3}},     {{0, 1, 0}, {4, 5, 6, 7}},     {{0, 0, 1}, {0, 1, 5, 4}},
    {{1, 0, 0}, {1, 2, 6, 5}},      {{0, 0, -1}, {2, 3, 7, 6}},    {{-1, 0, 0}, {3, 0, 4, 7}},
    {{0, 1, 0}, {12, 13, 14, 15}},  {{0, 0, 1}, {8, 9, 13, 12}},   {{1, 0, 0}, {9, 10, 14, 13}},
    {{0, 0, -1}, {10, 11, 15, 14}}, {{-1, 0, 0}, {11, 8, 12, 15}},
};

// Edge end points; an end marked raised is also lifted off the face below it.
struct Edge {
    int from;
    int to;
    bool raiseFrom;
    bool raiseTo;
};
constexpr Edge outlineEdges[] = {
    // body bottom ring
    {0, 1, true, true},
    {1, 2, true, true},
    {2, 3, true, true},
    {3, 0, true, true},
    // body top ring
    {4, 5, false, false},
    {5, 6, false, false},
    {6, 7, false, false},
    {7, 4, false, false},
    // body uprights
    {1, 5, true, false},
    {2, 6, true, false},
    {3, 7, true, false},
    {0, 4, true, false},
    // cabin bottom ring
    {8, 9, false, false},
    {9, 10, false, false},
    {10, 11, false, false},
    {11, 8, false, false},
    // cabin top ring
    {12, 13, false, false},
    {13, 14, false, false},
    {14, 15, false, false},
    {15, 12, false, false},
    // cabin uprights
    {8, 12, true, false},
    {9, 13, true, false},
    {10, 14, true, false},
    {11, 15, true, false},
};

float outward(float value) {
    return value < 0.0f ? -outlineLift : outlineLift;
}

void outlineVertex(const Vec3& p, bool raise) {
    glVertex3f(p.x + outward(p.x), p.y + (raise ? outlineLift : 0.0f), p.z + outward(p.z));
}

void deleteList(uint32_t& list) {
    if (list != 0 && glContextCurrent() && glIsList(list))
        glDeleteLists(list, 1);
    list = 0;
}
constexpr float halfWidth = width * 0.5f;
constexpr float front = -vehicleLength * 0.5f;
constexpr float rear = vehicleLength * 0.5f;
// Corners of the body (0..7) and of the cabin on its top (8..15) in the vehicle's frame.
constexpr Vec3 points[16] = {
    {-halfWidth, clearance, front},       {halfWidth, clearance, front},
    {halfWidth, clearance, rear},         {-halfWidth, clearance, rear},
    {-halfWidth, bodyHeight, front},      {halfWidth, bodyHeight, front},
    {halfWidth, bodyHeight, rear},        {-halfWidth, bodyHeight, rear},
    {-halfWidth, bodyHeight, cabinFront}, {halfWidth, bodyHeight, cabinFront},
    {halfWidth, bodyHeight, cabinRear},   {-halfWidth, bodyHeight, cabinRear},
    {-halfWidth, cabinTop, cabinFront},   {halfWidth, cabinTop, cabinFront},
    {halfWidth, cabinTop, cabinRear},     {-halfWidth, cabinTop, cabinRear},
};
} // namespace

VehicleDrawer::VehicleDrawer() {
    if (!glContextCurrent())
        return;

    bodyList_ = glGenLists(1);
    glNewList(bodyList_, GL_COMPILE);
    glColor3f(bodyColour[0], bodyColour[1], bodyColour[2]);
    glBegin(GL_QUADS);
    for (const Quad& quad : bodyQuads) {
        glNormal3f(quad.normal[0], quad.normal[1], quad.normal[2]);
        for (int point : quad.points)
            glVertex3f(points[point].x, points[point].y, points[point].z);
    }
    glEnd();
    glEndList();

    outlineList_ = glGenLists(1);
    glNewList(outlineList_, GL_COMPILE);
    glLineWidth(1.0f);
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINES);
    for (const Edge& edge : outlineEdges) {
        outlineVertex(points[edge.from], edge.raiseFrom);
        outlineVertex(points[edge.to], edge.raiseTo);
    }
    glEnd();
    glLineWidth(1.0f);
    glEndList();
}

VehicleDrawer::~VehicleDrawer() {
    deleteList(bodyList_);
    deleteList(outlineList_);
}

void VehicleDrawer::draw(const Vehicle& vehicle, const Frustum* frustum,
                         DrawCounters& counters) const {
    const Vec3 p = vehicle.position();
    if (frustum && !frustum->cubeVisible(p.x, p.y, p.z, vehicle.length() * 0.5f))
        return;
    ++counters.vehicles;

    GLint polygonMode[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, polygonMode);

    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    glRotatef(vehicle.heading(), 0.0f, 1.0f, 0.0f);
    glCallList(bodyList_);
    if (showOutlines && polygonMode[0] == GL_FILL)
        glCallList(outlineList_);
    glPopMatrix();
}

void VehicleDrawer::drawAll(const VehicleList& vehicles, const Frustum* frustum,
                            DrawCounters& counters) const {
    const Vehicle* const head = vehicles.head();
    if (!head)
        return;
    const Vehicle* vehicle = head;
    do {
        draw(*vehicle, frustum, counters);
        vehicle = vehicle->nextVehicle();
    } while (vehicle != head);
}
