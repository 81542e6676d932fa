// The city's unchanging geometry — the ground, the buildings with their outlines and the
// traffic lights — built once, in world coordinates, into one vertex buffer by blocks of
// cells. A frame chooses the blocks the frustum may see and, of those, only the faces and
// edges that can be turned towards the eye, gathers their indices per batch and then sends
// them; the lamps take the colours of the lights' states as they stand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "city/Vec3.h"
#include "view/LightShape.h"

class Building;
class City;
class Intersection;
class Frustum;
struct DisplayOptions;
struct FrameView;

class CityBatches {
  public:
    static constexpr int blockCells = 16; // cells along each side of a block

    // Reads the loaded city, which must outlive the batches; needs a current rendering
    // context.
    explicit CityBatches(const City& city);
    ~CityBatches();
    CityBatches(const CityBatches&) = delete;
    CityBatches& operator=(const CityBatches&) = delete;

    // Draws the blocks in the frame's frustum, as seen from its eye with its options, and
    // returns how many buildings their own frustum test finds visible, as drawing them one
    // by one counts. With lampsUnlit every lamp is drawn unlit, for a picture kept while the
    // lights change: drawLitLamps then paints the lit ones over it, at the very same depths.
    int draw(const FrameView& view, bool lampsUnlit = false);
    // What draw sends, without any rendering call, for a drawing path of its own: chooses
    // the blocks in view and fills frameIndices and lampIndices below; returns what draw
    // returns. (In line mode draw also sends the cells of the blocks in view one by one.)
    int select(const FrameView& view, bool lampsUnlit = false);
    // The lamps lit now among those the last draw chose, in their colours; the depth test
    // must pass on equal depths (GL_LEQUAL).
    void drawLitLamps();
    // What drawLitLamps sends, without any rendering call: lampIndices then holds the lit
    // lamps among those the last select chose, in the groups of their colours.
    void selectLitLamps();

    size_t vertexCount() const { return vertexCount_; }
    size_t bufferBytes() const; // the vertex buffer: positions and colours
    size_t indexBytes() const;  // the faces' and edges' vertex indices, kept in memory
    int blocks() const { return static_cast<int>(blocks_.size()); }
    int blocksDrawn() const { return blocksDrawn_; } // in the last draw

    // What a batch is drawn as and with which culling; the keys below say which of a
    // block's pieces of that batch are sent.
    enum Batch { GroundRuns, BuildingFaces, BuildingEdges, LightFaces, LightEdges };
    static constexpr int batchCount = 5;
    // Keys of face pieces: the side a face shows to (0..5: +x, -x, +y, -y, +z, -z); faces
    // that filled neighbours hide from every eye outside the block's solids (building
    // bottoms, the top of a post inside its housing); and faces drawn whatever the eye.
    static constexpr int directions = 6;
    static constexpr int hiddenFaceKey = directions;
    static constexpr int anyFaceKey = directions + 1;
    // Keys of edge pieces: the sides of its two faces, d1 * 6 + d2; edges always drawn;
    // edges hidden from every eye outside (inside another box of the same light).
    static constexpr int anyEdgeKey = directions * directions;
    static constexpr int hiddenEdgeKey = anyEdgeKey + 1;
    static constexpr int keyCount = hiddenEdgeKey + 1; // at most 64

    struct Piece {
        uint8_t batch;
        uint8_t key;
        uint16_t count; // indices
        uint32_t first; // in the block's indices
    };

    struct Colour {
        float r, g, b;
    };

    // The lamps are drawn apart from the other faces, in one colour per group: the lamps of
    // each of the three positions while lit, then the unlit ones.
    static constexpr int unlitLamps = 3;
    static constexpr int lampGroups = 4;

    // The indices a frame sends, per batch and per group of lamps (drawn as triangles, in
    // lampColour(group)), into the vertex buffer; filled by select.
    const std::vector<uint32_t>& frameIndices(int batch) const { return frameIndices_[batch]; }
    const std::vector<uint32_t>& lampIndices(int group) const { return lampFrame_[group]; }
    static const float* lampColour(int group) {
        return group == unlitLamps ? LightShape::unlit : LightShape::lampColours[group];
    }
    // vertexCount() positions, then as many colours (the lamps' unused), 3 floats each.
    uint32_t buffer() const { return buffer_; }
    // The blocks the last select chose, and the cells of one, for a drawing of the
    // ground's cells of its own (line mode).
    const std::vector<int32_t>& visibleBlocks() const { return visible_; }
    struct CellRange {
        int col0, row0, cols, rows;
    };
    CellRange blockCellsOf(int block) const {
        const Block& b = blocks_[static_cast<size_t>(block)];
        return {b.col0, b.row0, b.cols, b.rows};
    }

  private:
    // A lamp's six faces, six indices each in lampIndices_, each sent under its face key.
    struct Lamp {
        uint32_t first = 0;
        uint8_t keys[6] = {};
    };
    struct Light {
        const Intersection* intersection;
        int slot;
        int lamps[3]; // in lamps_, from the top
    };
    // Where one light stands: its corner and turn, in world coordinates.
    struct LightPlace {
        double baseX, baseY, baseZ;
        Vec3 at; // the light's own offset
        double cosA, sinA;
        Vec3 toWorld(const float (&p)[3]) const;
    };
    struct Block {
        Vec3 low, high;           // every vertex of the block
        Vec3 solidLow, solidHigh; // the buildings and lights only
        bool hasSolids = false;
        // Per kind of solid (buildings, lights) and side: the face plane nearest to the
        // side's far end, so that an eye beyond it may see some face of that side.
        float frontLimit[2][directions];
        // Its faces and edges in the order they were built, as runs of one batch and key.
        std::vector<Piece> pieces;
        std::vector<uint32_t> indices;              // the pieces' vertices
        int col0 = 0, row0 = 0, cols = 0, rows = 0; // its cells
        uint32_t cellList = 0;                      // the cells one by one, in the city's own frame
        uint64_t sends[batchCount] = {};            // in the last draw: a bit per key sent
        std::vector<const Building*> buildings;
        std::vector<int> lights; // in lights_
    };

    size_t blockOf(int col, int row) const;
    Vec3 cellCorner(int col, int row) const; // world coordinates
    void buildGround();
    void buildGroundBlock(size_t block, int col0, int row0);
    void buildLights();
    void buildLight(size_t block, const Intersection& intersection, int col, int row,
                    const LightShape::Place& place);
    void buildLightBox(size_t block, const LightPlace& place, int boxIndex, Light& light);
    void buildBuildings();
    void buildBuilding(const Building& building);
    // Corners are shared only within one box (a building, a light's box, a ground run):
    // a new vertex is looked for among those made since the box began.
    void beginBox();
    // Appends one vertex of a face or edge to the block's pieces (none for a batch below
    // 0: a lamp's, which keeps its own); returns its index.
    uint32_t emit(size_t block, int batch, int key, const Vec3& p, const Colour& c, bool solid);
    // Notes a face of a kind of solid (buildings, lights) that shows to `side`.
    void noteFace(size_t block, int solid, int side, const Vec3& onFace);
    bool mayFace(const Block& block, int solid, int direction, const Vec3& eye) const;
    // The frame's stages: the blocks in view and the keys each sends, their indices per
    // batch and per group of lamps, and the draw calls.
    int choose(const Frustum& frustum, const Vec3& eye, const DisplayOptions& options);
    void chooseKeys(Block& block, const Vec3& eye, const DisplayOptions& options);
    uint32_t cellListOf(Block& block);
    void gatherPieces();
    void gatherLamps(bool litOnly, bool unlit);
    void sendBatches();
    void sendLamps(bool litOnly);

    const City& city_;
    int blockCols_;
    int blockRows_;
    std::vector<Block> blocks_;
    size_t boxStart_ = 0; // while building: the first vertex of the current box
    std::vector<Light> lights_;
    std::vector<Lamp> lamps_;
    std::vector<uint32_t> lampIndices_;
    std::vector<float> positions_; // while building
    std::vector<float> colours_;   // while building
    size_t vertexCount_ = 0;
    size_t indexCount_ = 0;
    uint32_t buffer_ = 0;
    int blocksDrawn_ = 0;
    // Per batch, the vertices a frame sends, gathered before one draw call per batch.
    std::vector<uint32_t> frameIndices_[batchCount];
    std::vector<uint32_t> lampFrame_[lampGroups];
    std::vector<uint32_t> cellLists_;
    std::vector<int32_t> visible_; // blocks in view in the last draw
};
