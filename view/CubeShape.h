// A cube centred on the origin, solid or as its edges, drawn with the same vertices in the
// same order as the toolkit's glutSolidCube and glutWireCube, so that the pictures match
// pixel for pixel; it needs no toolkit, so it draws in a context without a window too.
#pragma once

class CubeShape {
  public:
    // Twelve triangles, two per face, each face's first vertex shared by its two.
    static void solid(float edge);
    // Each face's four edges as a line loop.
    static void wire(float edge);
};
