/*
 * Draws the city from one vertex buffer, choosing each frame which indices to send. The
 * constructor divides the grid into blocks and stores each block's indices as pieces, where a
 * piece has one batch and one key, and the key tells from which side or sides it can be seen. For
 * a frame, select finds the blocks in the frustum and the keys the eye may face, gathers their
 * indices, and draw sends them. Lamps are gathered apart because their colour follows the signals.
 * drawLitLamps reuses the blocks and keys of the latest selection, so it has to follow select or
 * draw.
 */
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

// Exact comparison is enough, since both colours come from cellColourOf. Cells of different types
// that share the road grey therefore merge as well.
bool sameRgb(const Rgb& a, const Rgb& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// A side, 0..5 for +x, -x, +y, -y, +z, -z, from a direction along one axis.
int sideOf(double x, double y, double z) {
    // The largest component decides, so rounding dust does not matter: (6e-17, 0, -1), as cos of
    // 90 degrees can leave it, gives side 5. Ties go to x, then to y.
    const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    if (ax >= ay && ax >= az)
        return x > 0 ? 0 : 1;
    if (ay >= az)
        return y > 0 ? 2 : 3;
    return z > 0 ? 4 : 5;
}

// Sides come in pairs by axis: 0 and 1 read x, 2 and 3 read y, 4 and 5 read z.
float along(const Vec3& v, int side) {
    return side < 2 ? v.x : side < 4 ? v.y : v.z;
}

// Faces whose plane the eye is this close to may still cover a pixel; they are drawn.
constexpr float facingMargin = 0.01f;

void grow(Vec3& low, Vec3& high, const Vec3& p) {
    low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
}

// First index of a block's frontLimit and of the faces table in chooseKeys.
constexpr int buildingSolid = 0;
constexpr int lightSolid = 1;

} // namespace

// Needs a current OpenGL context. The batches keep pointers to intersections and buildings, which
// must outlive them. The block counts round up: a width of 20 in blocks of 8 cells would give (20
// + 7) / 8 = 3 block columns.
CityBatches::CityBatches(const City& city)
    : city_(city), blockCols_((city.width() + blockCells - 1) / blockCells),
      blockRows_((city.height() + blockCells - 1) / blockCells) {
    // Ranges start empty, low at +infinity and high at -infinity, so that the first point grown
    // into them becomes both ends and choose can tell an untouched block by low.x > high.x. Front
    // limits follow the same idea: even sides keep a minimum and start at +infinity, odd sides
    // keep a maximum and start at -infinity. A side that gets no face then fails mayFace for any
    // finite eye.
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
    // Counted now because positions_ is emptied below; sendBatches later needs the count to find
    // where the colours begin.
    vertexCount_ = positions_.size() / 3;
    indexCount_ = 0;
    for (const Block& block : blocks_)
        indexCount_ += block.indices.size();
    indexCount_ += lampIndices_.size();

    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Positions fill the first half of the buffer and colours the second, which fits because both
    // take three floats per vertex. For 1000 vertices half is 12,000 bytes, and the colours start
    // at that offset.
    const GLsizeiptr half = static_cast<GLsizeiptr>(positions_.size() * sizeof(float));
    glBufferData(GL_ARRAY_BUFFER, 2 * half, nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, half, positions_.data());
    glBufferSubData(GL_ARRAY_BUFFER, half, half, colours_.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    positions_.clear();
    positions_.shrink_to_fit(); // the buffer holds them
    colours_.clear();
    colours_.shrink_to_fit();
}

// Cells past the far edge fall into the last block; col and row must not be negative. With three
// block rows, block column 2 and block row 1 give 2 * 3 + 1 = 7, the numbering buildGround uses
// too.
size_t CityBatches::blockOf(int col, int row) const {
    const int bc = std::min(col / blockCells, blockCols_ - 1);
    const int br = std::min(row / blockCells, blockRows_ - 1);
    return static_cast<size_t>(bc * blockRows_ + br); // blocks column by column
}

Vec3 CityBatches::cellCorner(int col, int row) const {
    const Vec3 origin = city_.position();
    return Vec3(origin.x + col * cellSize, origin.y, origin.z + row * cellSize);
}

// Marks where emit starts looking for equal vertices. Corners are shared within a box but not with
// earlier boxes, which keeps the linear search short.
void CityBatches::beginBox() {
    boxStart_ = positions_.size() / 3;
}

// Returns the index of the vertex, reusing one stored since beginBox when position and colour are
// the same. A batch of -1 stores the vertex without adding an index to the block, which is how
// lamps keep their indices apart. With solid set, the point also grows the box that chooseKeys
// uses to tell whether the eye is among the solids.
uint32_t CityBatches::emit(size_t b, int batch, int key, const Vec3& p, const Colour& c,
                           bool solid) {
    Block& block = blocks_[b];
    const float value[6] = {p.x, p.y, p.z, c.r, c.g, c.b};
    size_t index = boxStart_;
    const size_t end = positions_.size() / 3;
    // The comparison is by bytes, so 0.0 and -0.0 count as different; that costs one more vertex
    // and draws the same. positions_ and colours_ must grow in step, as one index serves both.
    while (index < end && !(std::memcmp(&positions_[index * 3], value, 3 * sizeof(float)) == 0 &&
                            std::memcmp(&colours_[index * 3], value + 3, 3 * sizeof(float)) == 0))
        ++index;
    if (index == end) {
        positions_.insert(positions_.end(), value, value + 3);
        colours_.insert(colours_.end(), value + 3, value + 6);
    }
    if (batch >= 0) {
        // Indices of the same batch and key extend the last piece, and a change of either opens a
        // new one at the current end. In an empty block, two quads of one key make a piece with
        // count 8, and a quad of another key then starts a piece with first = 8.
        if (block.pieces.empty() || block.pieces.back().batch != batch ||
            block.pieces.back().key != key)
            block.pieces.push_back({static_cast<uint8_t>(batch), static_cast<uint8_t>(key), 0,
                                    static_cast<uint32_t>(block.indices.size())});
        ++block.pieces.back().count;
        block.indices.push_back(static_cast<uint32_t>(index));
    }
    grow(block.low, block.high, p);
    if (solid) {
        grow(block.solidLow, block.solidHigh, p);
        block.hasSolids = true;
    }
    return static_cast<uint32_t>(index);
}

// Keeps the plane that is easiest to be in front of: the smallest coordinate for a positive side,
// the largest for a negative one. Faces on side 0 at x = 5 and x = 9 leave a limit of 5, so an eye
// at x = 6 gets both of them sent, although it can see the front of just the first.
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
    for (int bc = 0; bc < blockCols_; ++bc)
        for (int br = 0; br < blockRows_; ++br)
            buildGroundBlock(static_cast<size_t>(bc * blockRows_ + br), bc * blockCells,
                             br * blockCells);
}

void CityBatches::buildGroundBlock(size_t b, int col0, int row0) {
    // The last blocks may be smaller: at a width of 20 and 8 cells to a block, the one at col0 =
    // 16 has 4 columns.
    const int cols = std::min(blockCells, city_.width() - col0);
    const int rows = std::min(blockCells, city_.height() - row0);
    Block& block = blocks_[b];
    block.col0 = col0;
    block.row0 = row0;
    block.cols = cols;
    block.rows = rows;
    std::vector<bool> done(static_cast<size_t>(cols * rows), false);
    // Tests done as well as the colour, because a matching cell that already lies in a rectangle
    // would otherwise be painted twice.
    auto free = [&](int c, int r, const Rgb& colour) {
        return !done[static_cast<size_t>(c * rows + r)] &&
               sameRgb(groundOf(city_.zoneAt(col0 + c, row0 + r).type()), colour);
    };
    for (int c = 0; c < cols; ++c) {
        for (int r = 0; r < rows; ++r) {
            if (done[static_cast<size_t>(c * rows + r)])
                continue;
            const Rgb colour = groundOf(city_.zoneAt(col0 + c, row0 + r).type());
            // Down the column first, then as many whole columns of that run as match.
            int lastRow = r;
            while (lastRow + 1 < rows && free(c, lastRow + 1, colour))
                ++lastRow;
            int lastCol = c;
            // A further column joins only when each row of the run is free and matches, so the
            // shape stays a rectangle. If the run covers rows 0 to 3 and the next column differs
            // at row 2, the widening ends there and that column is left for a later rectangle.
            for (bool wider = true; wider && lastCol + 1 < cols;) {
                for (int k = r; k <= lastRow && wider; ++k)
                    wider = free(lastCol + 1, k, colour);
                if (wider)
                    ++lastCol;
            }
            for (int cc = c; cc <= lastCol; ++cc)
                for (int k = r; k <= lastRow; ++k)
                    done[static_cast<size_t>(cc * rows + k)] = true;
            const Vec3 low = cellCorner(col0 + c, row0 + r);
            // The corner of the cell one past the last, which is the far corner of the run:
            // columns 2 to 4 end where column 5 begins.
            const Vec3 high = cellCorner(col0 + lastCol + 1, row0 + lastRow + 1);
            // The corners go along x first and then along z, clockwise seen from above, so that
            // the ground shows from above while counter-clockwise faces are culled.
            const Vec3 run[4] = {low, Vec3(high.x, low.y, low.z), high, Vec3(low.x, low.y, high.z)};
            beginBox();
            // Ground is not solid: it widens the block's bounds for the frustum test, but an eye
            // close to the ground must not count as being among the solids for that reason.
            for (const Vec3& p : run)
                emit(b, GroundRuns, 0, p, colour, false);
        }
    }
}

// The light's own position is added before the turn about the y axis and so turns with it, while
// base and lift are added afterwards. With at zero and an angle of 90 degrees, the point (1, 0, 0)
// lands at (baseX, baseY + lift, baseZ - 1). The sums are made in double and rounded to float
// once.
Vec3 CityBatches::LightPlace::toWorld(const float (&p)[3]) const {
    const double x = static_cast<double>(p[0]) + at.x;
    const double y = static_cast<double>(p[1]) + at.y;
    const double z = static_cast<double>(p[2]) + at.z;
    return Vec3(static_cast<float>(baseX + cosA * x + sinA * z),
                static_cast<float>(baseY + LightShape::lift + y),
                static_cast<float>(baseZ - sinA * x + cosA * z));
}

// At the corners of their intersections, in world coordinates.
void CityBatches::buildLights() {
    for (int col = 0; col < city_.width(); ++col) {
        for (int row = 0; row < city_.height(); ++row) {
            const Intersection* intersection = city_.intersectionOn(col, row);
            if (!intersection)
                continue;
            // A light belongs to the block of its intersection's cell even if it reaches past that
            // block's edge; the bounds grow with each vertex, so the frustum test still covers it.
            // Slots without a light are skipped.
            for (const LightShape::Place& place : LightShape::places)
                if (intersection->light(place.slot))
                    buildLight(blockOf(col, row), *intersection, col, row, place);
        }
    }
}

void CityBatches::buildLight(size_t b, const Intersection& intersection, int col, int row,
                             const LightShape::Place& place) {
    // The -1 entries stand until buildLightBox stores each lamp's index. gatherLamps reads all
    // three without a check, so the boxes from firstLamp on have to fill them.
    Light light{&intersection, place.slot, {-1, -1, -1}};
    const double radians = place.degrees * M_PI / 180.0;
    const Vec3 corner = cellCorner(col, row);
    const LightPlace where{static_cast<double>(corner.x) + place.x,
                           corner.y,
                           static_cast<double>(corner.z) + place.z,
                           intersection.light(place.slot)->position(),
                           std::cos(radians),
                           std::sin(radians)};
    for (int boxIndex = 0; boxIndex < LightShape::boxCount; ++boxIndex)
        buildLightBox(b, where, boxIndex, light);
    blocks_[b].lights.push_back(static_cast<int>(lights_.size()));
    lights_.push_back(light);
}

namespace {
// A point of a light's box (in the box's unit cube, scaled by edge) that lies inside
// another of the light's boxes, which hides it from every eye outside.
bool enclosed(int boxIndex, const float (&u)[3], float edge) {
    const LightShape::Box box = LightShape::box(boxIndex, Red);
    const float p[3] = {box.centre[0] + box.scale[0] * edge * u[0],
                        box.centre[1] + box.scale[1] * edge * u[1],
                        box.centre[2] + box.scale[2] * edge * u[2]};
    for (int other = 0; other < LightShape::boxCount; ++other) {
        if (other == boxIndex)
            continue;
        const LightShape::Box o = LightShape::box(other, Red);
        bool in = true;
        // Strictly inside, so a point on another box's surface stays visible. The reach is half
        // the box's drawn size: a scale of 2 with a solidEdge of 1 gives less than 1 from the
        // centre.
        for (int k = 0; k < 3 && in; ++k)
            in = std::fabs(p[k] - o.centre[k]) < o.scale[k] * o.solidEdge * 0.5f;
        if (in)
            return true;
    }
    return false;
}

// One corner in the open is enough to keep the whole face under its side's key.
bool faceEnclosed(int boxIndex, int face, float edge) {
    for (const auto& u : LightShape::cubeFaces[face])
        if (!enclosed(boxIndex, u, edge))
            return false;
    return true;
}

// A point of the unit cube scaled onto a box, in the light's frame.
void onBox(const LightShape::Box& box, const float (&u)[3], float edge, float (&p)[3]) {
    for (int k = 0; k < 3; ++k)
        p[k] = box.centre[k] + box.scale[k] * edge * u[k];
}
} // namespace

// A lamp's faces go to the lamps' own indices, to be drawn in the colour of the light's
// state; the post's and housing's into the light faces.
void CityBatches::buildLightBox(size_t b, const LightPlace& place, int boxIndex, Light& light) {
    beginBox();
    const LightShape::Box box = LightShape::box(boxIndex, Red);
    const bool lamp = boxIndex >= LightShape::firstLamp;
    // sendLamps leaves the colour array off, so the colour stored with a lamp's vertices is not
    // the one it is drawn in.
    const Rgb colour = lamp ? Rgb{LightShape::unlit[0], LightShape::unlit[1], LightShape::unlit[2]}
                            : Rgb{box.colour[0], box.colour[1], box.colour[2]};
    Lamp own;
    // The lamp's 36 indices begin here, six for each face, so face f starts at first + 6 * f;
    // gatherLamps relies on that layout.
    own.first = static_cast<uint32_t>(lampIndices_.size());
    auto corner = [&](const float(&u)[3], float edge) {
        float p[3];
        onBox(box, u, edge, p);
        return place.toWorld(p);
    };
    int faceSides[6];
    for (int f = 0; f < 6; ++f) {
        const float* n = LightShape::cubeNormals[f];
        // The normal is turned as toWorld turns points, which makes the side a world side. At 90
        // degrees the normal (1, 0, 0) becomes (0, 0, -1), side 5.
        faceSides[f] = sideOf(place.cosA * n[0] + place.sinA * n[2], n[1],
                              -place.sinA * n[0] + place.cosA * n[2]);
        // Enclosed faces are noted too; that can only loosen the limit, so no visible face is lost
        // by it.
        noteFace(b, lightSolid, faceSides[f], corner(LightShape::cubeFaces[f][0], box.solidEdge));
        const int key = faceEnclosed(boxIndex, f, box.solidEdge) ? hiddenFaceKey : faceSides[f];
        own.keys[f] = static_cast<uint8_t>(key);
        // Two triangles, 0-1-2 and 0-2-3, make up the face; emit finds corners 0 and 2 again
        // instead of storing them twice.
        for (int t : {0, 1, 2, 0, 2, 3}) {
            const Vec3 p = corner(LightShape::cubeFaces[f][t], box.solidEdge);
            const uint32_t index = emit(b, lamp ? -1 : LightFaces, key, p, colour, true);
            if (lamp)
                lampIndices_.push_back(index);
        }
    }
    if (lamp) {
        light.lamps[boxIndex - LightShape::firstLamp] = static_cast<int>(lamps_.size());
        lamps_.push_back(own);
    }
    for (const LightShape::Edge& edge : LightShape::cubeEdges()) {
        // The smaller side goes first, so that an edge has one key whichever face is named first:
        // with six directions, sides 4 and 1 give 1 * 6 + 4 = 10. chooseKeys goes through the
        // pairs in the same order.
        const int s1 = std::min(faceSides[edge.faces[0]], faceSides[edge.faces[1]]);
        const int s2 = std::max(faceSides[edge.faces[0]], faceSides[edge.faces[1]]);
        const auto& from = LightShape::cubeFaces[edge.face][edge.from];
        const auto& to = LightShape::cubeFaces[edge.face][edge.to];
        // Both ends have to be enclosed, measured at the outline's size, which may differ from
        // that of the faces.
        const int key =
            enclosed(boxIndex, from, box.outlineEdge) && enclosed(boxIndex, to, box.outlineEdge)
                ? hiddenEdgeKey
                : s1 * directions + s2;
        emit(b, LightEdges, key, corner(from, box.outlineEdge), black, true);
        emit(b, LightEdges, key, corner(to, box.outlineEdge), black, true);
    }
}

// Each in the block of its corner cell.
void CityBatches::buildBuildings() {
    for (const auto& owned : city_.buildings())
        buildBuilding(*owned);
}

void CityBatches::buildBuilding(const Building& building) {
    const Vec3 low = city_.position();
    const Vec3 at = building.position();
    // The cast drops the fraction, so a building 2.5 cells from the origin belongs to cell 2.
    // Positions outside the city are clamped to the nearest edge cell, which keeps the block index
    // valid.
    const int col = std::clamp(static_cast<int>((at.x - low.x) / cellSize), 0, city_.width() - 1);
    const int row = std::clamp(static_cast<int>((at.z - low.z) / cellSize), 0, city_.height() - 1);
    const size_t b = blockOf(col, row);
    blocks_[b].buildings.push_back(&building);
    const Vec3* corners = building.corners();
    beginBox();
    // The corners are relative to the building and become world coordinates here, once. The drawn
    // geometry therefore relies on buildings staying where they are after construction.
    Vec3 world[8];
    for (int i = 0; i < 8; ++i)
        world[i] = at + corners[i];
    // A type without a colour of its own takes the colour the outlines leave current.
    float rgb[3] = {0.0f, 0.0f, 0.0f};
    BuildingShape::colourOf(building.type(), rgb);
    const Rgb colour = {rgb[0], rgb[1], rgb[2]};
    // A box turned inside out or flat has no outside to leave faces out by.
    const bool box =
        corners[1].x > corners[0].x && corners[3].z > corners[0].z && corners[4].y > corners[0].y;
    int outward[6];
    for (int f = 0; f < 6; ++f) {
        const Vec3& v0 = world[BuildingShape::faces[f].corners[0]];
        // For the top, corners 4, 5 and 6 run along x and then z, which makes n point down and -n
        // up, so shows is 2.
        const Vec3 n = (world[BuildingShape::faces[f].corners[1]] - v0)
                           .cross(world[BuildingShape::faces[f].corners[2]] - v0);
        // Counter-clockwise faces are culled: a face shows on the side opposite n.
        const int shows = sideOf(-n.x, -n.y, -n.z);
        outward[f] = f == 0 ? 3 : shows; // the bottom shows inwards
        int key = anyFaceKey;
        // Anything but a proper box keeps the keys that chooseKeys sends whatever the eye's
        // position, and leaves the front limits alone. A proper box's bottom goes under the hidden
        // key, as it shows only from inside.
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
            // An edge of a box borders two faces, found here as those that contain both its ends.
            // Edge {0, 1} belongs to the bottom, side 3, and to the face towards -z, side 5; with
            // six directions its key is 3 * 6 + 5 = 23.
            int sides[2], found = 0;
            for (int f = 0; f < 6 && found < 2; ++f) {
                const int* c = BuildingShape::faces[f].corners;
                auto has = [c](int i) { return c[0] == i || c[1] == i || c[2] == i || c[3] == i; };
                if (has(edge[0]) && has(edge[1]))
                    sides[found++] = outward[f];
            }
            key = std::min(sides[0], sides[1]) * directions + std::max(sides[0], sides[1]);
        }
        for (int i : edge)
            emit(b, BuildingEdges, key, BuildingShape::outlineVertex(corners, i) + at, black, true);
    }
}

// The context that made the buffer and the lists has to be current here. Blocks never drawn in
// line mode have no list to delete.
CityBatches::~CityBatches() {
    if (buffer_ != 0)
        glDeleteBuffers(1, &buffer_);
    for (const Block& block : blocks_)
        if (block.cellList != 0)
            glDeleteLists(block.cellList, 1);
}

// Worked out from the count because the arrays are emptied after the upload: three position and
// three colour floats, 24 bytes a vertex.
size_t CityBatches::bufferBytes() const {
    return vertexCount_ * 6 * sizeof(float);
}

size_t CityBatches::indexBytes() const {
    return indexCount_ * sizeof(uint32_t);
}

// For side 0 with a limit of 5, the margin of 0.01 lets an eye at x = 4.995 pass and stops one at
// 4.98. Negative sides mirror this.
bool CityBatches::mayFace(const Block& block, int solid, int side, const Vec3& eye) const {
    const float limit = block.frontLimit[solid][side];
    const float e = along(eye, side);
    return side % 2 == 0 ? e > limit - facingMargin : e < limit + facingMargin;
}

// The order matters: choose fills visible_ and each visible block's sends, and both gathering
// steps read them.
int CityBatches::select(const FrameView& view, bool lampsUnlit) {
    const int buildingsSeen = choose(view.frustum, view.eye, view.options);
    gatherPieces();
    gatherLamps(false, lampsUnlit);
    return buildingsSeen;
}

int CityBatches::draw(const FrameView& view, bool lampsUnlit) {
    const int buildingsSeen = select(view, lampsUnlit);
    cellLists_.clear();
    // In line mode chooseKeys leaves the merged ground out, and these lists of single cells take
    // its place.
    if (!view.options.filled)
        for (int32_t b : visible_)
            cellLists_.push_back(cellListOf(blocks_[static_cast<size_t>(b)]));
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!cellLists_.empty()) {
        const Vec3 origin = city_.position();
        glPushMatrix();
        glTranslatef(origin.x, origin.y, origin.z);
        glCallLists(static_cast<GLsizei>(cellLists_.size()), GL_UNSIGNED_INT, cellLists_.data());
        glPopMatrix();
    }
    sendBatches();
    sendLamps(false);
    return buildingsSeen;
}

// Works on the blocks and keys left by the latest choose and overwrites the lamp groups gathered
// then. The unlit group ends up empty.
void CityBatches::selectLitLamps() {
    gatherLamps(true, false);
}

void CityBatches::drawLitLamps() {
    selectLitLamps();
    glBindTexture(GL_TEXTURE_2D, 0);
    sendLamps(true);
}

// Made on first use: line mode is rare, and a list per cell is slow to make.
uint32_t CityBatches::cellListOf(Block& block) {
    if (block.cellList == 0) {
        block.cellList = glGenLists(1);
        glNewList(block.cellList, GL_COMPILE);
        for (int c = 0; c < block.cols; ++c)
            for (int r = 0; r < block.rows; ++r)
                CityDrawer::drawZone(city_.zoneAt(block.col0 + c, block.row0 + r));
        glEndList();
    }
    return block.cellList;
}

// Which keys each block in view sends, as one bit per key and batch; returns how many
// buildings the frustum finds visible.
int CityBatches::choose(const Frustum& frustum, const Vec3& eye, const DisplayOptions& options) {
    visible_.clear();
    int buildingsSeen = 0;
    blocksDrawn_ = 0;
    for (size_t b = 0; b < blocks_.size(); ++b) {
        Block& block = blocks_[b];
        if (block.low.x > block.high.x)
            continue; // nothing in it
        const Vec3 size = block.high - block.low;
        // pointsVisible takes a base point and offsets from it, so the eight corners are given
        // relative to low.
        const Vec3 offsets[8] = {{0, 0, 0},           {size.x, 0, 0},          {0, size.y, 0},
                                 {size.x, size.y, 0}, {0, 0, size.z},          {size.x, 0, size.z},
                                 {0, size.y, size.z}, {size.x, size.y, size.z}};
        if (!frustum.pointsVisible(block.low.x, block.low.y, block.low.z, offsets, 8))
            continue;
        ++blocksDrawn_;
        visible_.push_back(static_cast<int32_t>(b));
        // This only counts. Buildings of a visible block are sent by key even when their own
        // corners fail the test.
        for (const Building* building : block.buildings) {
            const Vec3 at = building->position();
            if (frustum.pointsVisible(at.x, at.y, at.z, building->corners(), Building::cornerCount))
                ++buildingsSeen;
        }
        chooseKeys(block, eye, options);
    }
    return buildingsSeen;
}

void CityBatches::chooseKeys(Block& block, const Vec3& eye, const DisplayOptions& options) {
    uint64_t* sends = block.sends;
    for (int batch = 0; batch < batchCount; ++batch)
        sends[batch] = 0;
    // A key is a bit number and must stay below 64; with six directions the largest pair is 5 * 6
    // + 5 = 35. The one being shifted has to be 64 bits wide for that.
    auto send = [sends](int batch, int key) { sends[batch] |= uint64_t{1} << key; };
    const float m = facingMargin;
    // True within the box round all of the block's solids, give or take the margin. The eye may
    // then be inside one of them, so each side counts as facing and the hidden faces are sent too.
    // It is a coarse test: an eye in the gap between two buildings of the block passes as well.
    const bool inside = block.hasSolids && eye.x > block.solidLow.x - m &&
                        eye.x < block.solidHigh.x + m && eye.y > block.solidLow.y - m &&
                        eye.y < block.solidHigh.y + m && eye.z > block.solidLow.z - m &&
                        eye.z < block.solidHigh.z + m;
    bool faces[2][directions];
    for (int solid = 0; solid < 2; ++solid)
        for (int side = 0; side < directions; ++side)
            faces[solid][side] = inside || mayFace(block, solid, side, eye);

    if (options.filled)
        send(GroundRuns, 0);
    for (int side = 0; side < directions; ++side)
        if (faces[buildingSolid][side])
            send(BuildingFaces, side);
    // Drawn as lines, faces no longer cover what lies behind them, so the enclosed ones are sent
    // in line mode as well.
    if (inside || !options.filled) {
        send(BuildingFaces, hiddenFaceKey);
        send(LightFaces, hiddenFaceKey);
    }
    send(BuildingFaces, anyFaceKey);
    // In line mode a light's far sides show through, and sendBatches draws lights without culling,
    // so each side is sent. Building faces turned away would be culled in any case and stay left
    // out.
    for (int side = 0; side < directions; ++side)
        if (faces[lightSolid][side] || !options.filled)
            send(LightFaces, side);
    // Line mode ends here, so no outline edges are sent in it.
    if (!options.filled)
        return;
    for (int s1 = 0; s1 < directions; ++s1) {
        for (int s2 = s1; s2 < directions; ++s2) {
            const int key = s1 * directions + s2;
            // An edge can be seen as long as either of its faces can, so it is left out only when
            // both face away.
            if (options.outlines && (faces[buildingSolid][s1] || faces[buildingSolid][s2]))
                send(BuildingEdges, key);
            if (options.outlines && (faces[lightSolid][s1] || faces[lightSolid][s2]))
                send(LightEdges, key);
        }
    }
    if (options.outlines)
        send(BuildingEdges, anyEdgeKey);
    if (inside && options.outlines)
        send(BuildingEdges, hiddenEdgeKey);
    if (inside && options.outlines)
        send(LightEdges, hiddenEdgeKey);
}

// The pieces of the chosen keys, in the order they were built, so that the faces and edges
// of one box follow each other and the renderer transforms their shared corners once.
void CityBatches::gatherPieces() {
    // Clearing keeps the capacity, so later frames can mostly fill the vectors without allocating.
    for (auto& indices : frameIndices_)
        indices.clear();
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
}

// The lamps' faces under the light faces' keys, into the group of the colour each shows:
// its position's while its light's state lights it, else the unlit group (left empty when
// litOnly; every lamp goes there when unlit).
void CityBatches::gatherLamps(bool litOnly, bool unlit) {
    for (auto& indices : lampFrame_)
        indices.clear();
    for (int32_t b : visible_) {
        const Block& block = blocks_[static_cast<size_t>(b)];
        const uint64_t sends = block.sends[LightFaces];
        for (int index : block.lights) {
            const Light& light = lights_[static_cast<size_t>(index)];
            const int32_t state = light.intersection->signalState(light.slot);
            for (int k = 0; k < 3; ++k) {
                // At most the lamps whose entry equals the state are lit. If the state matches
                // lampStates[2] alone, lamp 2 goes to group 2 and lamps 0 and 1 go to the unlit
                // group; a state that matches none leaves all three unlit.
                const bool lit = !unlit && state == LightShape::lampStates[k];
                if (litOnly && !lit)
                    continue;
                std::vector<uint32_t>& out = lampFrame_[lit ? k : unlitLamps];
                const Lamp& lamp = lamps_[static_cast<size_t>(light.lamps[k])];
                for (int f = 0; f < 6; ++f) {
                    if ((sends & (uint64_t{1} << lamp.keys[f])) == 0)
                        continue;
                    const uint32_t* first = &lampIndices_[lamp.first + 6 * static_cast<size_t>(f)];
                    out.insert(out.end(), first, first + 6);
                }
            }
        }
    }
}

void CityBatches::sendBatches() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // With a buffer bound, the pointers are byte offsets into it: positions start at 0 and colours
    // after three floats per vertex, at 12,000 for 1000 vertices.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glColorPointer(3, GL_FLOAT, 0, reinterpret_cast<const void*>(vertexCount_ * 3 * sizeof(float)));
    glLineWidth(1.0f);
    // Indexed by batch number, so a change in the order of the batches has to be made here too.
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
        // Drawing with the colour array on leaves the current colour undefined, so black is set
        // again for each edge batch.
        if (edges) {
            glDisableClientState(GL_COLOR_ARRAY);
            glColor3f(0.0f, 0.0f, 0.0f);
        }
        // The indices are read from the vector's own memory, which requires that no element array
        // buffer is bound.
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
}

void CityBatches::sendLamps(bool litOnly) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // The colour array stays off, so the one colour set for a group holds for all its lamps, and a
    // signal can change without touching the buffer.
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glDisable(GL_CULL_FACE);
    // The lit groups are numbered below unlitLamps, so stopping there leaves the unlit group out.
    for (int group = 0; group < (litOnly ? unlitLamps : lampGroups); ++group) {
        const std::vector<uint32_t>& indices = lampFrame_[group];
        if (indices.empty())
            continue;
        glColor3fv(lampColour(group));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT,
                       indices.data());
    }
    // Culling is on after this call, whatever it was before.
    glEnable(GL_CULL_FACE);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
