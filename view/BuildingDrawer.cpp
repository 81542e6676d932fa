/*
 * Compiles a building's faces and its outline into two display lists at construction, then replays
 * them at the building's current position when it is drawn. The lists hold corners relative to
 * that position, so a building that moves needs no recompiling, while one that changes size would.
 * A list name of 0 means that no list was made.
 */
#include "view/BuildingDrawer.h"

#include <GL/gl.h>

#include "city/Building.h"
#include "city/Zone.h"
#include "view/BuildingShape.h"
#include "view/DisplayOptions.h"
#include "view/DrawCounters.h"
#include "view/Frustum.h"
#include "view/GlContext.h"

using namespace BuildingShape;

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
    // Deleting a list needs a current context, so without one the names are simply dropped.
    if (!glContextCurrent())
        return;
    if (faceList_ != 0)
        glDeleteLists(faceList_, 1);
    if (outlineList_ != 0)
        glDeleteLists(outlineList_, 1);
}

void BuildingDrawer::draw(const Frustum* frustum, const DisplayOptions& options,
                          DrawCounters& counters) const {
    const Vec3 p = building_.position();
    if (frustum &&
        !frustum->pointsVisible(p.x, p.y, p.z, building_.corners(), Building::cornerCount))
        return;
    // Counted after the culling test, so a building outside the frustum leaves the counter alone.
    ++counters.buildings;

    glPushMatrix();
    glTranslatef(p.x, p.y, p.z);
    glCallList(faceList_);
    // The outline uses the same translation as the faces, so it has to come before the matrix is
    // popped.
    if (options.outlinesDrawn())
        glCallList(outlineList_);
    glPopMatrix();
}
