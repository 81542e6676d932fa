// The shape of a traffic light — a post, a housing and three lamps, each a scaled cube —
// where an intersection stands its lights, and the cube as the toolkit draws it, so that
// a light drawn from prebuilt vertices matches one drawn box by box.
#pragma once

#include <array>
#include <cstdint>

#include "city/Grid.h"
#include "city/TrafficLight.h"

namespace LightShape {

// A hair above the cell, so that the foot of the post does not fight with it.
constexpr float lift = 0.001f;

// Each light stands at the corner on the right of the traffic arriving by its slot, its
// lamps (on its local +x side) turned towards that traffic. In the intersection's light
// order.
struct Place {
    int slot;
    float x, z;    // from the intersection cell's corner
    float degrees; // about +y
};
constexpr Place places[4] = {
    {PlusCol, cellSize, 0.0f, 0.0f},
    {MinusRow, 0.0f, 0.0f, 90.0f},
    {MinusCol, 0.0f, cellSize, 180.0f},
    {PlusRow, cellSize, cellSize, 270.0f},
};

struct Box {
    float centre[3];
    float colour[3];
    float scale[3];
    float solidEdge;
    float outlineEdge; // a hair larger, so that the outline sits outside the solid
};

constexpr int boxCount = 5; // post, housing, then the lamps from the top
constexpr int firstLamp = 2;
constexpr float unlit[3] = {0.4f, 0.4f, 0.4f};
constexpr int32_t lampStates[3] = {Red, Amber, Green};
constexpr float lampColours[3][3] = {{1.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 0.0f}, {0.0f, 1.0f, 0.0f}};
constexpr float lampHeights[3] = {cellSize * 0.58f, cellSize * 0.51f, cellSize * 0.44f};
constexpr float outlineMargin = 0.001f;

// Box `index` of a light showing `state`.
inline Box box(int index, int32_t state) {
    switch (index) {
    case 0: // post, its foot just above the ground
        return {{0.0f, cellSize * 0.001f + cellSize * 0.25f, 0.0f},
                {0.4f, 0.4f, 0.4f},
                {cellSize * 0.04f, cellSize * 0.5f, cellSize * 0.04f},
                1.0f,
                1.0f + outlineMargin};
    case 1: // housing
        return {{0.0f, cellSize * 0.5f, 0.0f},
                {0.2f, 0.2f, 0.2f},
                {cellSize / 15.0f, cellSize * 0.25f, cellSize / 15.0f},
                1.0f,
                1.0f + outlineMargin};
    default: {
        const int k = index - firstLamp;
        const float* shown = state == lampStates[k] ? lampColours[k] : unlit;
        constexpr float lampEdge = 1.3f;
        return {{cellSize * 0.05f, lampHeights[k], 0.0f},
                {shown[0], shown[1], shown[2]},
                {cellSize / 45.0f, cellSize / 28.0f, cellSize / 28.0f},
                lampEdge,
                lampEdge + outlineMargin};
    }
    }
}

// The toolkit's cube of edge 1: its faces in drawing order, each drawn as the triangles
// (0, 1, 2) and (0, 2, 3) and outlined as the loop 0, 1, 2, 3.
constexpr float cubeNormals[6][3] = {{0, 0, 1},  {1, 0, 0},  {0, 1, 0},
                                     {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
constexpr float h = 0.5f;
constexpr float cubeFaces[6][4][3] = {
    {{h, h, h}, {-h, h, h}, {-h, -h, h}, {h, -h, h}},
    {{h, h, h}, {h, -h, h}, {h, -h, -h}, {h, h, -h}},
    {{h, h, h}, {h, h, -h}, {-h, h, -h}, {-h, h, h}},
    {{-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-h, -h, h}},
    {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}},
    {{h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}},
};

// Each of the twelve edges once, as the first loop that runs along it draws it, with the
// two faces it borders.
struct Edge {
    int face;     // whose loop draws it first
    int from, to; // corners of that face
    int faces[2];
};

inline bool sameCorner(const float (&a)[3], const float (&b)[3]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

inline std::array<Edge, 12> cubeEdges() {
    std::array<Edge, 12> edges{};
    int count = 0;
    for (int f = 0; f < 6; ++f) {
        for (int k = 0; k < 4; ++k) {
            const float(&a)[3] = cubeFaces[f][k];
            const float(&b)[3] = cubeFaces[f][(k + 1) % 4];
            bool seen = false;
            for (int e = 0; e < count && !seen; ++e) {
                const Edge& edge = edges[static_cast<size_t>(e)];
                const float(&p)[3] = cubeFaces[edge.face][edge.from];
                const float(&q)[3] = cubeFaces[edge.face][edge.to];
                seen = (sameCorner(p, a) && sameCorner(q, b)) ||
                       (sameCorner(p, b) && sameCorner(q, a));
                if (seen)
                    edges[static_cast<size_t>(e)].faces[1] = f;
            }
            if (!seen)
                edges[static_cast<size_t>(count++)] = {f, k, (k + 1) % 4, {f, f}};
        }
    }
    return edges;
}

} // namespace LightShape
