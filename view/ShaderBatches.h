// The batches of one frame — the city's, the vehicles', and the sky box — drawn through a
// small GLSL program (OpenGL ES 3.0 / WebGL 2) instead of the fixed-function pipeline:
// quads become triangles, 32-bit indices go into an element buffer, and line mode is
// drawn from line geometry (the edges of every face) rather than from a polygon mode.
// Reads what the batches chose; draws with the rendering state it finds (depth test,
// culling, polygon offset, blending) and leaves it as it was. Needs a current context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class City;
class CityBatches;
class SkyBox;
class VehicleBatch;

class ShaderBatches {
  public:
    // viewProjection below: world to clip, column-major, projection times view. The lines
    // of the wire-frame mode are made here from the city's batches, whose buffer is read
    // back once, so that the frames only write GL.
    ShaderBatches(const City& city, const CityBatches& batches);
    ~ShaderBatches();
    ShaderBatches(const ShaderBatches&) = delete;
    ShaderBatches& operator=(const ShaderBatches&) = delete;

    // False when a program failed to compile or link (the log says why); nothing is
    // drawn then.
    bool ready() const { return ready_; }

    // The city's chosen pieces as CityBatches::draw sends them; select must have run on
    // batches for this frame. filled: faces filled, otherwise every face's edges and the
    // ground cells' outlines.
    void drawCity(const CityBatches& batches, const float viewProjection[16], bool filled);
    // The lamps lamp selection left in batches (CityBatches::selectLitLamps: the lit ones,
    // over a kept picture of the city with every lamp unlit), as drawCity draws them.
    void drawLamps(const CityBatches& batches, const float viewProjection[16], bool filled);
    // What was added to the batch this frame; empties it, as its own draw does.
    void drawVehicles(VehicleBatch& batch, const float viewProjection[16], bool filled);
    // Seen from inside: the faces the rest of the scene culls.
    void drawSky(const SkyBox& sky, const float viewProjection[16], bool filled);

  private:
    struct Program {
        uint32_t id = 0;
        int viewProjection = -1;
        int sampler = -1;
    };
    bool build(Program& program, const char* vertexSource, const char* fragmentSource);
    // The vehicles' parts, with the colour program in use and vertexBuffer_ bound: the
    // faces (the rear ones in their shade), and the outlines.
    void drawVehicleBodies(const VehicleBatch& batch, const float viewProjection[16], bool filled);
    void drawVehicleOutlines(const VehicleBatch& batch);
    // Sends indices of the bound array buffer (or of client vertices already in
    // vertexBuffer_) through the element buffer.
    void sendElements(uint32_t mode, const std::vector<uint32_t>& indices);
    // The edges of the faces (corners per face: 4 for quads, 3 for triangles) that the
    // culling keeps, as line pairs into scratch_: cull 0 keeps every face, +1 removes
    // those counter-clockwise on the screen (GL_FRONT), -1 the clockwise ones (GL_BACK).
    void edgesOf(const std::vector<uint32_t>& faces, int corners, const float* positions,
                 const float viewProjection[16], int cull);
    // Quads (a, b, c, d) as the triangles (a, b, c) and (a, c, d), keeping the winding.
    void trianglesOf(const std::vector<uint32_t>& quads);
    // Line mode: the city's corners read back once, and the ground's cells with their
    // colours, each cell four corners of its own, in groundBuffer_.
    void buildLineGeometry(const CityBatches& batches);
    // The city's parts, in the order drawCity draws them: the ground's cell outlines (lines
    // only), the batches of faces and edges, then the lamps.
    void drawGroundLines(const CityBatches& batches, const float viewProjection[16]);
    void drawBatches(const CityBatches& batches, const float viewProjection[16], bool filled);
    void drawLampGroups(const CityBatches& batches, const float viewProjection[16], bool filled);
    // Points to the attributes of the bound array buffer and draws.
    void drawColoured(uint32_t mode, const std::vector<uint32_t>& indices, size_t colourOffset);

    const City& city_;
    bool ready_ = false;
    Program colourProgram_;  // position and colour per vertex (or one current colour)
    Program textureProgram_; // position and texture coordinates
    uint32_t elementBuffer_ = 0;
    uint32_t vertexBuffer_ = 0;         // the vehicles' corners and the sky's, per frame
    uint32_t groundBuffer_ = 0;         // line mode: the cells' corners, then their colours
    std::vector<float> cityPositions_;  // line mode: the city buffer's positions
    std::vector<uint32_t> groundCells_; // line mode: first corner of each cell, by block
    std::vector<uint32_t> scratch_;     // indices of the draw being made
    std::vector<float> vertices_;       // client vertices of the draw being made
};
