#include "view/CubeShape.h"

#include <GL/gl.h>

namespace {
// The corners of the unit cube and the faces as corner indices, in the toolkit's order.
constexpr float corners[8][3] = {
    {0.5f, 0.5f, 0.5f},   {-0.5f, 0.5f, 0.5f}, {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
    {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f},
};
constexpr int faces[6][4] = {
    {0, 1, 2, 3}, {0, 3, 4, 5}, {0, 5, 6, 1}, {1, 6, 7, 2}, {7, 4, 3, 2}, {4, 7, 6, 5},
};
constexpr float normals[6][3] = {
    {0.0f, 0.0f, 1.0f},  {1.0f, 0.0f, 0.0f},  {0.0f, 1.0f, 0.0f},
    {-1.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, -1.0f},
};
// A face as two triangles: corners 0 1 2, then 0 2 3.
constexpr int triangleCorners[6] = {0, 1, 2, 0, 2, 3};

void vertex(int corner, float edge) {
    // Scaled in single precision, as the toolkit scales its vertices.
    glVertex3f(edge * corners[corner][0], edge * corners[corner][1], edge * corners[corner][2]);
}
} // namespace

void CubeShape::solid(float edge) {
    glBegin(GL_TRIANGLES);
    for (int face = 0; face < 6; ++face) {
        glNormal3fv(normals[face]);
        for (int k : triangleCorners)
            vertex(faces[face][k], edge);
    }
    glEnd();
}

void CubeShape::wire(float edge) {
    for (int face = 0; face < 6; ++face) {
        glBegin(GL_LINE_LOOP);
        glNormal3fv(normals[face]);
        for (int k = 0; k < 4; ++k)
            vertex(faces[face][k], edge);
        glEnd();
    }
}
