#define GL_GLEXT_PROTOTYPES
#include "view/CityBatches.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <GL/gl.h>
#include <GL/glext.h>

#include "city/Building.h"
#include "city/City.h"
#include "city/Grid.h"
#include "city/Intersection.h"
#include "city/TrafficLight.h"
#include "city/Zone.h"
#include "view/BuildingShape.h"
#include "view/CellColours.h"
#include "view/CityDrawer.h"
#include "view/FrameView.h"
#include "view/Frustum.h"
#include "view/LightShape.h"

namespace {
using Rgb = CityBatches::Colour;

constexpr Rgb black = {0.0f, 0.0f, 0.0f};

Rgb groundOf(ZoneType type) {
    const CellColour colour = cellColourOf(type);
    return {colour.r, colour.g, colour.b};
}

bool sameRgb(const Rgb& a, const Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// A side, 0..5 for +x, -x, +y, -y, +z, -z, from a direction along one axis.
int sideOf(double x, double y, double z) {
    const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    if (ax >= ay && ax >= az)
        return x > 0 ? 0 : 1;
    if (ay >= az)
        return y > 0 ? 2 : 3;
    return z > 0 ? 4 : 5;
}

float along(const Vec3& v, int side) {
    return side < 2 ? v.x : side < 4 ? v.y : v.z;
}

// Faces whose plane the eye is this close to may still cover a pixel; they are drawn.
constexpr float facingMargin = 0.01f;

void grow(Vec3& low, Vec3& high, const Vec3& p) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
}

constexpr int buildingSolid = 0;
constexpr int lightSolid = 1;

} // namespace

CityBatches::CityBatches(const City& city)
    : city_(city), blockCols_((city.width() + blockCells - 1) / blockCells),
      blockRows_((city.height() + blockCells - 1) / blockCells) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    blocks_.resize(static_cast<size_t>(blockCols_ * blockRows_));
    for (Block& block : blocks_) {
        block.low = {inf, inf, inf};
        block.high = {-inf, -inf, -inf};
        block.solidLow = block.low;
        block.solidHigh = block.high;
        for (auto& limits : block.frontLimit)
            for (int side = 0; side < directions; ++side)
                limits[side] = side % 2 == 0 ? inf : -inf;
    }
    buildGround();
    buildLights();
    buildBuildings();
    vertexCount_ = positions_.size() / 3;
    indexCount_ = 0;
    for (const Block& block : blocks_)
        indexCount_ += block.indices.size();

    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizeiptr half = static_cast<GLsizeiptr>(positions_.size() * sizeof(float));
    glBufferData(GL_ARRAY_BUFFER, 2 * half, nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, half, positions_.data());
    glBufferSubData(GL_ARRAY_BUFFER, half, half, colours_.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    positions_.clear();
    positions_.shrink_to_fit(); // the buffer holds them; colours stay for the lamps
}

size_t CityBatches::blockOf(int col, int row) const {
    const int bc = std::min(col / blockCells, blockCols_ - 1);
    const int br = std::min(row / blockCells, blockRows_ - 1);
    return static_cast<size_t>(bc * blockRows_ + br); // blocks column by column
}

Vec3 CityBatches::cellCorner(int col, int row) const {
    const Vec3 origin = city_.position();
    return Vec3(origin.x + col * cellSize, origin.y, origin.z + row * cellSize);
}

void CityBatches::beginBox() {
    boxStart_ = positions_.size() / 3;
}

uint32_t CityBatches::emit(size_t b, int batch, int key, const Vec3& p, const Colour& c,
                           bool solid) {
    Block& block = blocks_[b];
    const float value[6] = {p.x, p.y, p.z, c.r, c.g, c.b};
    size_t index = boxStart_;
    const size_t end = positions_.size() / 3;
    while (index < end && !(std::memcmp(&positions_[index * 3], value, 3 * sizeof(float)) == 0 &&
                            std::memcmp(&colours_[index * 3], value + 3, 3 * sizeof(float)) == 0))
        ++index;
    if (index == end) {
        positions_.insert(positions_.end(), value, value + 3);
        colours_.insert(colours_.end(), value + 3, value + 6);
    }
    if (block.pieces.empty() || block.pieces.back().batch != batch ||
        block.pieces.back().key != key)
        block.pieces.push_back({static_cast<uint8_t>(batch), static_cast<uint8_t>(key), 0,
                                static_cast<uint32_t>(block.indices.size())});
    ++block.pieces.back().count;
    block.indices.push_back(static_cast<uint32_t>(index));
    grow(block.low, block.high, p);
    if (solid) {
        grow(block.solidLow, block.solidHigh, p);
        block.hasSolids = true;
    }
    return static_cast<uint32_t>(index);
}

void CityBatches::noteFace(size_t b, int solid, int side, const Vec3& onFace) {
    float& limit = blocks_[b].frontLimit[solid][side];
    const float at = along(onFace, side);
    limit = side % 2 == 0 ? std::min(limit, at) : std::max(limit, at);
}

// For filled drawing the cells of one colour merged into rectangles within each block; in
// line mode every cell shows its own outline, so there the block's cells are drawn by a
// display list of the very commands that draw them one by one, which puts each line on
// the same pixels.
void CityBatches::buildGround() {
    const int width = city_.width();
    const int height = city_.height();
    const City& city = city_;
    const int blockCols = blockCols_, blockRows = blockRows_;
    for (int bc = 0; bc < blockCols; ++bc) {
        for (int br = 0; br < blockRows; ++br) {
            const size_t b = static_cast<size_t>(bc * blockRows + br);
            const int col0 = bc * blockCells, row0 = br * blockCells;
            const int cols = std::min(blockCells, width - col0);
            const int rows = std::min(blockCells, height - row0);
            std::vector<bool> done(static_cast<size_t>(cols * rows), false);
            Block& block = blocks_[b];
            block.col0 = col0;
            block.row0 = row0;
            block.cols = cols;
            block.rows = rows;
            auto colourAt = [&](int c, int r) {
                return groundOf(city.zoneAt(col0 + c, row0 + r).type());
            };
            for (int c = 0; c < cols; ++c) {
                for (int r = 0; r < rows; ++r) {
                    const Rgb colour = colourAt(c, r);
                    if (done[static_cast<size_t>(c * rows + r)])
                        continue;
                    int lastRow = r;
                    while (lastRow + 1 < rows &&
                           !done[static_cast<size_t>(c * rows + lastRow + 1)] &&
                           sameRgb(colourAt(c, lastRow + 1), colour))
                        ++lastRow;
                    int lastCol = c;
                    for (bool wider = true; wider && lastCol + 1 < cols;) {
                        for (int k = r; k <= lastRow && wider; ++k)
                            wider = !done[static_cast<size_t>((lastCol + 1) * rows + k)] &&
                                    sameRgb(colourAt(lastCol + 1, k), colour);
                        if (wider)
                            ++lastCol;
                    }
                    for (int cc = c; cc <= lastCol; ++cc)
                        for (int k = r; k <= lastRow; ++k)
                            done[static_cast<size_t>(cc * rows + k)] = true;
                    const Vec3 low = cellCorner(col0 + c, row0 + r);
                    const Vec3 high = cellCorner(col0 + lastCol + 1, row0 + lastRow + 1);
                    const Vec3 run[4] = {low, Vec3(high.x, low.y, low.z), high,
                                         Vec3(low.x, low.y, high.z)};
                    beginBox();
                    for (const Vec3& p : run)
                        emit(b, GroundRuns, 0, p, colour, false);
                }
            }
        }
    }
}

// At the corners of their intersections, in world coordinates.
void CityBatches::buildLights() {
    const City& city = city_;
    const int width = city_.width();
    const int height = city_.height();
    for (int col = 0; col < width; ++col) {
        for (int row = 0; row < height; ++row) {
            const Intersection* intersection = city.intersectionOn(col, row);
            if (!intersection)
                continue;
            const size_t b = blockOf(col, row);
            for (const LightShape::Place& place : LightShape::places) {
                const TrafficLight* approach = intersection->light(place.slot);
                if (!approach)
                    continue;
                const int32_t state = intersection->signalState(place.slot);
                Light light{intersection, place.slot, state, {-1, -1, -1}};
                const double radians = place.degrees * M_PI / 180.0;
                const double cosA = std::cos(radians), sinA = std::sin(radians);
                const Vec3 base = cellCorner(col, row);
                const Vec3 at = approach->position();
                auto toWorld = [&](double x, double y, double z) {
                    x += at.x, y += at.y, z += at.z;
                    return Vec3(static_cast<float>(base.x + place.x + cosA * x + sinA * z),
                                static_cast<float>(base.y + LightShape::lift + y),
                                static_cast<float>(base.z + place.z - sinA * x + cosA * z));
                };
                for (int boxIndex = 0; boxIndex < LightShape::boxCount; ++boxIndex) {
                    beginBox();
                    const LightShape::Box box = LightShape::box(boxIndex, state);
                    int lampIndex = -1;
                    if (boxIndex >= LightShape::firstLamp) {
                        const int k = boxIndex - LightShape::firstLamp;
                        Lamp lamp;
                        lamp.litState = LightShape::lampStates[k];
                        for (int i = 0; i < 3; ++i)
                            lamp.lit[i] = LightShape::lampColours[k][i];
                        lampIndex = static_cast<int>(lamps_.size());
                        light.lamps[k] = lampIndex;
                        lamps_.push_back(lamp);
                    }
                    auto corner = [&](const float(&u)[3], float edge) {
                        return toWorld(box.centre[0] + box.scale[0] * edge * u[0],
                                       box.centre[1] + box.scale[1] * edge * u[1],
                                       box.centre[2] + box.scale[2] * edge * u[2]);
                    };
                    // Within the light's own frame: a point of this box that lies inside
                    // another of its boxes, which hides it from every eye outside.
                    auto enclosed = [&](const float(&u)[3], float edge) {
                        const float p[3] = {box.centre[0] + box.scale[0] * edge * u[0],
                                            box.centre[1] + box.scale[1] * edge * u[1],
                                            box.centre[2] + box.scale[2] * edge * u[2]};
                        for (int other = 0; other < LightShape::boxCount; ++other) {
                            if (other == boxIndex)
                                continue;
                            const LightShape::Box o = LightShape::box(other, state);
                            bool in = true;
                            for (int k = 0; k < 3 && in; ++k)
                                in =
                                    std::fabs(p[k] - o.centre[k]) < o.scale[k] * o.solidEdge * 0.5f;
                            if (in)
                                return true;
                        }
                        return false;
                    };
                    auto faceEnclosed = [&](int f, float edge) {
                        for (const auto& u : LightShape::cubeFaces[f])
                            if (!enclosed(u, edge))
                                return false;
                        return true;
                    };
                    int faceSides[6];
                    for (int f = 0; f < 6; ++f) {
                        const float* n = LightShape::cubeNormals[f];
                        faceSides[f] =
                            sideOf(cosA * n[0] + sinA * n[2], n[1], -sinA * n[0] + cosA * n[2]);
                        const Vec3 v0 = corner(LightShape::cubeFaces[f][0], box.solidEdge);
                        noteFace(b, lightSolid, faceSides[f], v0);
                        const Rgb colour = {box.colour[0], box.colour[1], box.colour[2]};
                        const int key =
                            faceEnclosed(f, box.solidEdge) ? hiddenFaceKey : faceSides[f];
                        for (int t : {0, 1, 2, 0, 2, 3}) {
                            const uint32_t index = emit(
                                b, LightFaces, key,
                                corner(LightShape::cubeFaces[f][t], box.solidEdge), colour, true);
                            if (lampIndex >= 0) {
                                std::vector<uint32_t>& own =
                                    lamps_[static_cast<size_t>(lampIndex)].vertices;
                                if (std::find(own.begin(), own.end(), index) == own.end())
                                    own.push_back(index);
                            }
                        }
                    }
                    for (const LightShape::Edge& edge : LightShape::cubeEdges()) {
                        const int s1 = std::min(faceSides[edge.faces[0]], faceSides[edge.faces[1]]);
                        const int s2 = std::max(faceSides[edge.faces[0]], faceSides[edge.faces[1]]);
                        const auto& from = LightShape::cubeFaces[edge.face][edge.from];
                        const auto& to = LightShape::cubeFaces[edge.face][edge.to];
                        const int key =
                            enclosed(from, box.outlineEdge) && enclosed(to, box.outlineEdge)
                                ? hiddenEdgeKey
                                : s1 * directions + s2;
                        emit(b, LightEdges, key, corner(from, box.outlineEdge), black, true);
                        emit(b, LightEdges, key, corner(to, box.outlineEdge), black, true);
                    }
                }
                blocks_[b].lights.push_back(static_cast<int>(lights_.size()));
                lights_.push_back(light);
            }
        }
    }
}

// Each in the block of its corner cell.
void CityBatches::buildBuildings() {
    const City& city = city_;
    const int width = city_.width();
    const int height = city_.height();
    const Vec3 low = city_.position();
    for (const auto& owned : city.buildings()) {
        const Building* building = owned.get();
        const Vec3 at = building->position();
        const int col = std::clamp(static_cast<int>((at.x - low.x) / cellSize), 0, width - 1);
        const int row = std::clamp(static_cast<int>((at.z - low.z) / cellSize), 0, height - 1);
        const size_t b = blockOf(col, row);
        blocks_[b].buildings.push_back(building);
        const Vec3* corners = building->corners();
        beginBox();
        Vec3 world[8];
        for (int i = 0; i < 8; ++i)
            world[i] = at + corners[i];
        // A type without a colour of its own takes the colour the outlines leave current.
        float rgb[3] = {0.0f, 0.0f, 0.0f};
        BuildingShape::colourOf(building->type(), rgb);
        const Rgb colour = {rgb[0], rgb[1], rgb[2]};
        // A box turned inside out or flat has no outside to leave faces out by.
        const bool box = corners[1].x > corners[0].x && corners[3].z > corners[0].z &&
                         corners[4].y > corners[0].y;
        int outward[6];
        for (int f = 0; f < 6; ++f) {
            const Vec3& v0 = world[BuildingShape::faces[f].corners[0]];
            const Vec3 n = (world[BuildingShape::faces[f].corners[1]] - v0)
                               .cross(world[BuildingShape::faces[f].corners[2]] - v0);
            // Counter-clockwise faces are culled: a face shows on the side opposite n.
            const int shows = sideOf(-n.x, -n.y, -n.z);
            outward[f] = f == 0 ? 3 : shows; // the bottom shows inwards
            int key = anyFaceKey;
            if (box) {
                key = f == 0 ? hiddenFaceKey : shows;
                noteFace(b, buildingSolid, outward[f], v0);
            }
            for (int i : BuildingShape::faces[f].corners)
                emit(b, BuildingFaces, key, world[i], colour, true);
        }
        for (const auto& edge : BuildingShape::edges) {
            int key = anyEdgeKey;
            if (box) {
                int sides[2], found = 0;
                for (int f = 0; f < 6 && found < 2; ++f) {
                    const int* c = BuildingShape::faces[f].corners;
                    auto has = [c](int i) {
                        return c[0] == i || c[1] == i || c[2] == i || c[3] == i;
                    };
                    if (has(edge[0]) && has(edge[1]))
                        sides[found++] = outward[f];
                }
                key = std::min(sides[0], sides[1]) * directions + std::max(sides[0], sides[1]);
            }
            for (int i : edge)
                emit(b, BuildingEdges, key, BuildingShape::outlineVertex(corners, i) + at, black,
                     true);
        }
    }
}

CityBatches::~CityBatches() {
    if (buffer_ != 0)
        glDeleteBuffers(1, &buffer_);
    for (const Block& block : blocks_)
        if (block.cellList != 0)
            glDeleteLists(block.cellList, 1);
}

size_t CityBatches::bufferBytes() const {
    return vertexCount_ * 6 * sizeof(float);
}

size_t CityBatches::indexBytes() const {
    return indexCount_ * sizeof(uint32_t);
}

bool CityBatches::mayFace(const Block& block, int solid, int side, const Vec3& eye) const {
    const float limit = block.frontLimit[solid][side];
    const float e = along(eye, side);
    return side % 2 == 0 ? e > limit - facingMargin : e < limit + facingMargin;
}

void CityBatches::updateLamps(const Block& block) {
    const size_t colourBase = vertexCount_ * 3;
    for (int index : block.lights) {
        Light& light = lights_[static_cast<size_t>(index)];
        const int32_t state = light.intersection->signalState(light.slot);
        if (state == light.shownState)
            continue;
        light.shownState = state;
        for (int lampIndex : light.lamps) {
            const Lamp& lamp = lamps_[static_cast<size_t>(lampIndex)];
            const float* rgb = state == lamp.litState ? lamp.lit : LightShape::unlit;
            for (uint32_t v : lamp.vertices) {
                float* c = &colours_[static_cast<size_t>(v) * 3];
                c[0] = rgb[0], c[1] = rgb[1], c[2] = rgb[2];
                glBufferSubData(GL_ARRAY_BUFFER,
                                static_cast<GLintptr>((colourBase + v * 3) * sizeof(float)),
                                3 * sizeof(float), c);
            }
        }
    }
}

int CityBatches::draw(const FrameView& view) {
    const Frustum& frustum = view.frustum;
    const Vec3& eye = view.eye;
    const DisplayOptions& options = view.options;
    for (auto& indices : frameIndices_)
        indices.clear();
    cellLists_.clear();
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    int buildingsSeen = 0;
    blocksDrawn_ = 0;
    // First which keys each block in view sends, as one bit per key and batch.
    visible_.clear();
    uint64_t* sends = nullptr;
    auto send = [&](const Block&, int batch, int key) { sends[batch] |= uint64_t{1} << key; };
    for (size_t b = 0; b < blocks_.size(); ++b) {
        Block& block = blocks_[b];
        if (block.low.x > block.high.x)
            continue; // nothing in it
        const Vec3 size = block.high - block.low;
        const Vec3 offsets[8] = {{0, 0, 0},           {size.x, 0, 0},          {0, size.y, 0},
                                 {size.x, size.y, 0}, {0, 0, size.z},          {size.x, 0, size.z},
                                 {0, size.y, size.z}, {size.x, size.y, size.z}};
        if (!frustum.pointsVisible(block.low.x, block.low.y, block.low.z, offsets, 8))
            continue;
        ++blocksDrawn_;
        visible_.push_back(static_cast<int32_t>(b));
        sends = block.sends;
        for (int batch = 0; batch < batchCount; ++batch)
            sends[batch] = 0;
        for (const Building* building : block.buildings) {
            const Vec3 at = building->position();
            if (frustum.pointsVisible(at.x, at.y, at.z, building->corners(), Building::cornerCount))
                ++buildingsSeen;
        }
        updateLamps(block);

        const float m = facingMargin;
        const bool inside = block.hasSolids && eye.x > block.solidLow.x - m &&
                            eye.x < block.solidHigh.x + m && eye.y > block.solidLow.y - m &&
                            eye.y < block.solidHigh.y + m && eye.z > block.solidLow.z - m &&
                            eye.z < block.solidHigh.z + m;
        bool faces[2][directions];
        for (int solid = 0; solid < 2; ++solid)
            for (int side = 0; side < directions; ++side)
                faces[solid][side] = inside || mayFace(block, solid, side, eye);

        if (options.filled) {
            send(block, GroundRuns, 0);
        } else {
            // Made on first use: line mode is rare, and a list per cell is slow to make.
            if (block.cellList == 0) {
                block.cellList = glGenLists(1);
                glNewList(block.cellList, GL_COMPILE);
                for (int c = 0; c < block.cols; ++c)
                    for (int r = 0; r < block.rows; ++r)
                        CityDrawer::drawZone(city_.zoneAt(block.col0 + c, block.row0 + r));
                glEndList();
            }
            cellLists_.push_back(block.cellList);
        }
        for (int side = 0; side < directions; ++side)
            if (faces[buildingSolid][side])
                send(block, BuildingFaces, side);
        if (inside || !options.filled) {
            send(block, BuildingFaces, hiddenFaceKey);
            send(block, LightFaces, hiddenFaceKey);
        }
        send(block, BuildingFaces, anyFaceKey);
        for (int side = 0; side < directions; ++side)
            if (faces[lightSolid][side] || !options.filled)
                send(block, LightFaces, side);
        if (!options.filled)
            continue;
        for (int s1 = 0; s1 < directions; ++s1) {
            for (int s2 = s1; s2 < directions; ++s2) {
                const int key = s1 * directions + s2;
                if (options.outlines && (faces[buildingSolid][s1] || faces[buildingSolid][s2]))
                    send(block, BuildingEdges, key);
                if (options.outlines && (faces[lightSolid][s1] || faces[lightSolid][s2]))
                    send(block, LightEdges, key);
            }
        }
        if (options.outlines)
            send(block, BuildingEdges, anyEdgeKey);
        if (inside && options.outlines)
            send(block, BuildingEdges, hiddenEdgeKey);
        if (inside && options.outlines)
            send(block, LightEdges, hiddenEdgeKey);
    }

    // Then the pieces of the chosen keys, in the order they were built, so that the faces
    // and edges of one box follow each other and the renderer transforms their shared
    // corners once.
    for (int32_t b : visible_) {
        const Block& block = blocks_[static_cast<size_t>(b)];
        for (const Piece& piece : block.pieces) {
            if ((block.sends[piece.batch] & (uint64_t{1} << piece.key)) == 0)
                continue;
            const uint32_t* first = &block.indices[piece.first];
            std::vector<uint32_t>& out = frameIndices_[piece.batch];
            out.insert(out.end(), first, first + piece.count);
        }
    }

    glBindTexture(GL_TEXTURE_2D, 0);
    if (!cellLists_.empty()) {
        const Vec3 origin = city_.position();
        glPushMatrix();
        glTranslatef(origin.x, origin.y, origin.z);
        glCallLists(static_cast<GLsizei>(cellLists_.size()), GL_UNSIGNED_INT, cellLists_.data());
        glPopMatrix();
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glColorPointer(3, GL_FLOAT, 0, reinterpret_cast<const void*>(vertexCount_ * 3 * sizeof(float)));
    glLineWidth(1.0f);
    const GLenum modes[batchCount] = {GL_QUADS, GL_QUADS, GL_LINES, GL_TRIANGLES, GL_LINES};
    for (int batch = 0; batch < batchCount; ++batch) {
        const std::vector<uint32_t>& indices = frameIndices_[batch];
        if (indices.empty())
            continue;
        // The lights are seen from every side, whatever their winding.
        if (batch == LightFaces)
            glDisable(GL_CULL_FACE);
        // Outlines are all black: one current colour spares the renderer a colour per vertex.
        const bool edges = batch == BuildingEdges || batch == LightEdges;
        if (edges) {
            glDisableClientState(GL_COLOR_ARRAY);
            glColor3f(0.0f, 0.0f, 0.0f);
        }
        glDrawElements(modes[batch], static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                       indices.data());
        if (batch == LightFaces)
            glEnable(GL_CULL_FACE);
        if (edges)
            glEnableClientState(GL_COLOR_ARRAY);
    }
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buildingsSeen;
}
