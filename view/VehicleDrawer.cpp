/*
 * Compiles the shared vehicle shape once into three display lists and replays them for each
 * vehicle under its own matrix and colours. Without a current rendering context the list names
 * stay 0, and calling list 0 does nothing. Drawing culls first, then counts, then sends body, rear
 * faces and outline.
 */
#include "view/VehicleDrawer.h"

#include <GL/gl.h>

#include "traffic/Turn.h"
#include "traffic/Vehicle.h"
#include "traffic/VehicleList.h"
#include "view/DisplayOptions.h"
#include "view/DrawCounters.h"
#include "view/Frustum.h"
#include "view/GlContext.h"
#include "view/VehicleColouring.h"
#include "view/VehicleShape.h"

namespace {
// The name drops to 0 even when no context is left to delete the list in; the context is tested
// before glIsList, which needs one.
void deleteList(uint32_t& list) {
    if (list != 0 && glContextCurrent() && glIsList(list))
        glDeleteLists(list, 1);
    list = 0;
}
} // namespace

using namespace VehicleShape;

VehicleDrawer::VehicleDrawer() {
    if (!glContextCurrent())
        return;

    // The colour is the vehicle's, set before each list is called.
    for (bool rear : {false, true}) {
        uint32_t& list = rear ? rearList_ : bodyList_;
        list = glGenLists(1);
        glNewList(list, GL_COMPILE);
        glBegin(GL_QUADS);
        for (int q = 0; q < static_cast<int>(sizeof bodyQuads / sizeof bodyQuads[0]); ++q) {
            // Of the 11 quads, 4 and 9 go to the second list and the other nine to the first.
            if (isRearQuad(q) != rear)
                continue;
            const Quad& quad = bodyQuads[q];
            glNormal3f(quad.normal[0], quad.normal[1], quad.normal[2]);
            for (int point : quad.points)
                glVertex3f(points[point].x, points[point].y, points[point].z);
        }
        glEnd();
        glEndList();
    }

    outlineList_ = glGenLists(1);
    glNewList(outlineList_, GL_COMPILE);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    for (const Edge& edge : outlineEdges) {
        // Corner 0, at x -0.75 and y 0.05, is drawn raised at x -0.755 and y 0.055, clear of the
        // faces that meet there.
        for (const Vec3& p : {outlinePoint(points[edge.from], edge.raiseFrom),
                              outlinePoint(points[edge.to], edge.raiseTo)})
            glVertex3f(p.x, p.y, p.z);
    }
    glEnd();
    glLineWidth(1.0f);
    glEndList();
}

VehicleDrawer::~VehicleDrawer() {
    deleteList(bodyList_);
    deleteList(rearList_);
    deleteList(outlineList_);
}

void VehicleDrawer::draw(const Vehicle& vehicle, const Frustum* frustum,
                         const DisplayOptions& options, DrawCounters& counters) const {
    const Vec3 p = vehicle.position();
    if (frustum && !frustum->cubeVisible(p.x, p.y, p.z, vehicle.length() * 0.5f))
        return;
    ++counters.vehicles;

    glPushMatrix();
    // OpenGL applies the last transformation first: the shape turns about its own origin, then
    // moves to p.
    glTranslatef(p.x, p.y, p.z);
    glRotatef(vehicle.heading(), 0.0f, 1.0f, 0.0f);
    const VehicleColour colour = VehicleColouring::of(vehicle, options.vehicleColours);
    glColor3f(colour.r, colour.g, colour.b);
    glCallList(bodyList_);
    const VehicleColour rear = VehicleColouring::rear(colour);
    glColor3f(rear.r, rear.g, rear.b);
    glCallList(rearList_);
    if (options.outlinesDrawn()) {
        const VehicleColour edge = VehicleColouring::outline(colour, options.vehicleColours);
        glColor3f(edge.r, edge.g, edge.b);
        glCallList(outlineList_);
    }
    // This restores the matrix but not the colour, which stays the last one set.
    glPopMatrix();
}

void VehicleDrawer::drawAll(const VehicleList& vehicles, const Frustum* frustum,
                            const DisplayOptions& options, DrawCounters& counters) const {
    for (const Vehicle& vehicle : vehicles)
        draw(vehicle, frustum, options, counters);
}
