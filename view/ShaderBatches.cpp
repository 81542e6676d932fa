/*
 * Draws a frame's batches through two GLSL programs, one coloured and one textured, that share one
 * matrix uniform layout. The constructor builds both and, if they link, prepares the geometry for
 * line mode; the public draw calls then set up program, attributes and buffer, and their helpers
 * rely on that setup. Indices are mostly rewritten into scratch_, which each rewrite overwrites,
 * so they are sent before the next one is made. Because GL does not cull lines, line mode decides
 * on the CPU which faces to leave out, from the sign of their turn on the screen.
 */
#define GL_GLEXT_PROTOTYPES
#include "view/ShaderBatches.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "city/City.h"
#include "city/Grid.h"
#include "view/CellColours.h"
#include "view/CityBatches.h"
#include "view/ShaderProgram.h"
#include "view/SkyBox.h"
#include "view/VehicleBatch.h"
#include "view/VehicleColouring.h"
#include "view/VehicleShape.h"

namespace {
// Attribute locations, bound before linking.
constexpr GLuint positionAttribute = 0;
constexpr GLuint colourAttribute = 1;
// Shares location 1 with the colour: neither program declares both inputs, so the number means
// colour in one and texture coordinates in the other.
constexpr GLuint texCoordAttribute = 1;

// The version directive has to stand on the very first line of an ES 3.00 shader, so the raw
// string opens directly with it, without a line break.
constexpr const char* colourVertexSource = R"(#version 300 es
uniform mat4 viewProjection;
in vec3 position;
in vec3 colour;
out vec3 shade;
void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    shade = colour;
}
)";
// Fragment shaders in GLSL ES have no default precision for floats; without the precision line the
// shader would not compile.
constexpr const char* colourFragmentSource = R"(#version 300 es
precision mediump float;
in vec3 shade;
out vec4 fragment;
void main() {
    fragment = vec4(shade, 1.0);
}
)";
constexpr const char* textureVertexSource = R"(#version 300 es
uniform mat4 viewProjection;
in vec3 position;
in vec2 texCoord;
out vec2 uv;
void main() {
    gl_Position = viewProjection * vec4(position, 1.0);
    uv = texCoord;
}
)";
// A face without an image samples an incomplete texture, which reads black.
constexpr const char* textureFragmentSource = R"(#version 300 es
precision mediump float;
uniform sampler2D image;
in vec2 uv;
out vec4 fragment;
void main() {
    fragment = vec4(texture(image, uv).rgb, 1.0);
}
)";

constexpr int cullNone = 0;
constexpr int cullCounterClockwise = 1; // GL_FRONT with the default front face
constexpr int cullClockwise = -1;       // GL_BACK

// The orientation on the screen of the triangle a, b, c (world positions): the sign of
// the determinant of their clip-space x, y and w, which is the sign of their window area
// when all lie before the eye and still gives the side a clipped polygon shows otherwise.
float screenTurn(const float* a, const float* b, const float* c, const float* m) {
    // Multiplies the point, with w taken as 1, by three rows of the column-major matrix. Depth
    // plays no part in the turn, so the third pass reads row 3 (m[3], m[7], m[11], m[15]) for w
    // instead of row 2.
    auto clip = [m](const float* p, float out[3]) {
        for (int row = 0; row < 3; ++row) {
            const int r = row == 2 ? 3 : row; // x, y, w
            out[row] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
        }
    };
    float p[3], q[3], r[3];
    clip(a, p);
    clip(b, q);
    clip(c, r);
    // For clip points (0,0), (1,0), (1,1), each with w = 1, this gives 1, twice the triangle's
    // area and positive, hence counter-clockwise. Dividing by w first would flip signs for corners
    // behind the eye.
    return p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
           p[2] * (q[0] * r[1] - q[1] * r[0]);
}

// A turn of exactly zero, a face seen edge-on, is kept under either rule, and cullNone matches
// neither test.
bool culled(float turn, int cull) {
    return (cull == cullCounterClockwise && turn > 0.0f) || (cull == cullClockwise && turn < 0.0f);
}
} // namespace

// Both programs are built before the results are combined, so a failure of the first does not skip
// the second. The batches' buffer must already be filled, as it is read here, and the city must
// outlive this object, which keeps a reference to it.
ShaderBatches::ShaderBatches(const City& city, const CityBatches& batches) : city_(city) {
    const bool coloured = build(colourProgram_, colourVertexSource, colourFragmentSource);
    const bool textured = build(textureProgram_, textureVertexSource, textureFragmentSource);
    ready_ = coloured && textured;
    glGenBuffers(1, &elementBuffer_);
    glGenBuffers(1, &vertexBuffer_);
    if (ready_)
        buildLineGeometry(batches);
}

// Ids still at zero were not created: a program that failed to build, or the ground buffer when
// line geometry was not made. The context that owns the rest must be current here too.
ShaderBatches::~ShaderBatches() {
    for (const Program* program : {&colourProgram_, &textureProgram_})
        if (program->id != 0)
            glDeleteProgram(program->id);
    for (GLuint buffer : {elementBuffer_, vertexBuffer_, groundBuffer_})
        if (buffer != 0)
            glDeleteBuffers(1, &buffer);
}

bool ShaderBatches::build(Program& program, const char* vertexSource, const char* fragmentSource) {
    // The one list of names serves both programs, although each declares just two of the three
    // inputs.
    program.id = ShaderProgram::build(vertexSource, fragmentSource,
                                      {{positionAttribute, "position"},
                                       {colourAttribute, "colour"},
                                       {texCoordAttribute, "texCoord"}});
    if (program.id == 0)
        return false;
    // A uniform the program lacks gets location -1, which GL ignores when set; the coloured
    // program has no image, so its sampler stays at that value.
    program.viewProjection = glGetUniformLocation(program.id, "viewProjection");
    program.sampler = glGetUniformLocation(program.id, "image");
    return true;
}

// Replaces the element buffer's whole contents on each call. The null pointer given to the draw is
// byte offset 0 in that buffer. Unbinding afterwards matters: with the buffer still bound, a later
// draw from client-side indices would have its pointer taken for an offset.
void ShaderBatches::sendElements(uint32_t mode, const std::vector<uint32_t>& indices) {
    if (indices.empty())
        return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(mode, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

// The quad 4, 5, 6, 7 becomes 4, 5, 6 and 4, 6, 7, so eight indices reserve room for twelve. A
// trailing group of fewer than four indices is ignored.
void ShaderBatches::trianglesOf(const std::vector<uint32_t>& quads) {
    scratch_.clear();
    scratch_.reserve(quads.size() / 4 * 6);
    for (size_t i = 0; i + 3 < quads.size(); i += 4) {
        const uint32_t* q = &quads[i];
        scratch_.insert(scratch_.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
    }
}

// Positions are three packed floats per vertex, indexed by the same numbers as the faces. The
// result replaces scratch_, so faces must not be scratch_ itself.
void ShaderBatches::edgesOf(const std::vector<uint32_t>& faces, int corners, const float* positions,
                            const float viewProjection[16], int cull) {
    scratch_.clear();
    for (size_t i = 0; i + static_cast<size_t>(corners) <= faces.size();
         i += static_cast<size_t>(corners)) {
        const uint32_t* f = &faces[i];
        if (cull != cullNone) {
            // The first three corners speak for the whole face, which holds as long as a quad is
            // flat and convex.
            const float turn = screenTurn(&positions[f[0] * 3], &positions[f[1] * 3],
                                          &positions[f[2] * 3], viewProjection);
            if (culled(turn, cull))
                continue;
        }
        for (int k = 0; k < corners; ++k) {
            scratch_.push_back(f[k]);
            // The remainder closes the outline: corners 7, 8, 9, 10 give the pairs 7 8, 8 9, 9 10
            // and 10 7. An edge shared by two kept faces is listed twice.
            scratch_.push_back(f[(k + 1) % corners]);
        }
    }
}

void ShaderBatches::drawColoured(uint32_t mode, const std::vector<uint32_t>& indices,
                                 size_t colourOffset) {
    glVertexAttribPointer(positionAttribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Colours follow all the positions in the buffer, so the offset is the byte size of the
    // positions. When the colour array is disabled this pointer has no effect and the current
    // attribute value is used instead.
    glVertexAttribPointer(colourAttribute, 3, GL_FLOAT, GL_FALSE, 0,
                          reinterpret_cast<const void*>(colourOffset));
    sendElements(mode, indices);
}

void ShaderBatches::buildLineGeometry(const CityBatches& batches) {
    // Only the positions are read back, from the start of the buffer; the colours behind them are
    // not needed to tell which way a face turns.
    cityPositions_.resize(batches.vertexCount() * 3);
    glBindBuffer(GL_ARRAY_BUFFER, batches.buffer());
    glGetBufferSubData(GL_ARRAY_BUFFER, 0,
                       static_cast<GLsizeiptr>(cityPositions_.size() * sizeof(float)),
                       cityPositions_.data());
    // The cells of each block in its order, column by column within it, as the
    // fixed-function drawing lists them.
    std::vector<float> positions, colours;
    const Vec3 origin = city_.position();
    groundCells_.clear();
    for (int b = 0; b < batches.blocks(); ++b) {
        const CityBatches::CellRange range = batches.blockCellsOf(b);
        // One entry per block, counted in corners, not cells: blocks of 4 and 6 cells give 0 and
        // 16, and the entry added after the loop gives 40. Block b thus runs from entry b up to
        // entry b + 1, and the last entry is the total number of corners.
        groundCells_.push_back(static_cast<uint32_t>(positions.size() / 3));
        for (int c = 0; c < range.cols; ++c) {
            for (int r = 0; r < range.rows; ++r) {
                const Zone zone = city_.zoneAt(range.col0 + c, range.row0 + r);
                const CellColour colour = cellColourOf(zone.type());
                const float x = origin.x + zone.col() * cellSize;
                const float z = origin.z + zone.row() * cellSize;
                // The corners go round the cell, so consecutive ones form its outline;
                // drawGroundLines tests the turn of the first three in this same order, and the
                // two must agree.
                const float corners[4][3] = {{x, origin.y, z},
                                             {x + cellSize, origin.y, z},
                                             {x + cellSize, origin.y, z + cellSize},
                                             {x, origin.y, z + cellSize}};
                for (const auto& p : corners) {
                    positions.insert(positions.end(), p, p + 3);
                    colours.insert(colours.end(), {colour.r, colour.g, colour.b});
                }
            }
        }
    }
    groundCells_.push_back(static_cast<uint32_t>(positions.size() / 3));
    glGenBuffers(1, &groundBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, groundBuffer_);
    // Positions and colours both take three floats per corner, so each fills exactly half of the
    // buffer.
    const GLsizeiptr half = static_cast<GLsizeiptr>(positions.size() * sizeof(float));
    glBufferData(GL_ARRAY_BUFFER, 2 * half, nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, half, positions.data());
    glBufferSubData(GL_ARRAY_BUFFER, half, half, colours.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void ShaderBatches::drawCity(const CityBatches& batches, const float viewProjection[16],
                             bool filled) {
    if (!ready_)
        return;
    glUseProgram(colourProgram_.id);
    glUniformMatrix4fv(colourProgram_.viewProjection, 1, GL_FALSE, viewProjection);
    glEnableVertexAttribArray(positionAttribute);
    glEnableVertexAttribArray(colourAttribute);

    // Comes before the city's buffer is bound, because it binds the ground buffer in its place.
    if (!filled)
        drawGroundLines(batches, viewProjection);
    glBindBuffer(GL_ARRAY_BUFFER, batches.buffer());
    drawBatches(batches, viewProjection, filled);
    drawLampGroups(batches, viewProjection, filled);
    // The colour array is already off at this point: drawLampGroups disables it and leaves it so.
    glDisableVertexAttribArray(positionAttribute);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

void ShaderBatches::drawGroundLines(const CityBatches& batches, const float viewProjection[16]) {
    // The ground is one plane: its cells all show the same side to the eye.
    glBindBuffer(GL_ARRAY_BUFFER, groundBuffer_);
    // Counts corners, so it also gives the place of the colours: 40 corners take 40 * 3 * 4 = 480
    // bytes of positions, and the colours start there.
    const size_t cells = groundCells_.empty() ? 0 : groundCells_.back();
    if (cells == 0)
        return;
    const Vec3 o = city_.position();
    // A single cell at the city's origin stands for them all; if its turn is culled, no ground
    // line is drawn.
    const float a[3] = {o.x, o.y, o.z}, b[3] = {o.x + cellSize, o.y, o.z},
                c[3] = {o.x + cellSize, o.y, o.z + cellSize};
    if (culled(screenTurn(a, b, c, viewProjection), cullCounterClockwise))
        return;
    scratch_.clear();
    for (int32_t block : batches.visibleBlocks()) {
        // Each step of four corners is one cell: v = 16 gives 16 17, 17 18, 18 19 and 19 16.
        for (uint32_t v = groundCells_[static_cast<size_t>(block)];
             v < groundCells_[static_cast<size_t>(block) + 1]; v += 4)
            scratch_.insert(scratch_.end(), {v, v + 1, v + 1, v + 2, v + 2, v + 3, v + 3, v});
    }
    drawColoured(GL_LINES, scratch_, cells * 3 * sizeof(float));
}

void ShaderBatches::drawBatches(const CityBatches& batches, const float viewProjection[16],
                                bool filled) {
    // Byte offset of the colours in the city's buffer, behind three floats of position for each
    // vertex.
    const size_t colours = batches.vertexCount() * 3 * sizeof(float);
    for (int batch = 0; batch < CityBatches::batchCount; ++batch) {
        const std::vector<uint32_t>& indices = batches.frameIndices(batch);
        if (indices.empty())
            continue;
        // The lights are seen from every side, whatever their winding.
        const bool lights = batch == CityBatches::LightFaces;
        // Switched on again after the batch without asking for the earlier state, so culling is
        // expected to be enabled on entry.
        if (lights)
            glDisable(GL_CULL_FACE);
        const bool edges = batch == CityBatches::BuildingEdges || batch == CityBatches::LightEdges;
        if (edges) {
            // Outlines are all black: one current colour.
            glDisableVertexAttribArray(colourAttribute);
            // With the array disabled, every vertex takes this constant value. The array is
            // enabled again below because the face batches read their colours from the buffer.
            glVertexAttrib3f(colourAttribute, 0.0f, 0.0f, 0.0f);
            drawColoured(GL_LINES, indices, colours);
            glEnableVertexAttribArray(colourAttribute);
        } else if (!filled) {
            // Light faces come as triangles and the other faces as quads, which is why filled
            // lights go out unchanged while the rest pass through trianglesOf.
            const int corners = lights ? 3 : 4;
            edgesOf(indices, corners, cityPositions_.data(), viewProjection,
                    lights ? cullNone : cullCounterClockwise);
            drawColoured(GL_LINES, scratch_, colours);
        } else if (lights) {
            drawColoured(GL_TRIANGLES, indices, colours);
        } else {
            trianglesOf(indices);
            drawColoured(GL_TRIANGLES, scratch_, colours);
        }
        if (lights)
            glEnable(GL_CULL_FACE);
    }
}

void ShaderBatches::drawLamps(const CityBatches& batches, const float viewProjection[16],
                              bool filled) {
    if (!ready_)
        return;
    // Sets up program and buffer itself, so it can run without drawCity before it. The colour
    // array is not enabled, since lamps take a constant colour.
    glUseProgram(colourProgram_.id);
    glUniformMatrix4fv(colourProgram_.viewProjection, 1, GL_FALSE, viewProjection);
    glEnableVertexAttribArray(positionAttribute);
    glBindBuffer(GL_ARRAY_BUFFER, batches.buffer());
    drawLampGroups(batches, viewProjection, filled);
    glDisableVertexAttribArray(positionAttribute);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
}

void ShaderBatches::drawLampGroups(const CityBatches& batches, const float viewProjection[16],
                                   bool filled) {
    const size_t colours = batches.vertexCount() * 3 * sizeof(float);
    // The lamps, each group in its one colour, seen from every side like the lights.
    glDisableVertexAttribArray(colourAttribute);
    // Culling is off for all the groups and on again at the end; the line branch passes cullNone
    // so that it keeps the same faces as the filled one.
    glDisable(GL_CULL_FACE);
    for (int group = 0; group < CityBatches::lampGroups; ++group) {
        const std::vector<uint32_t>& indices = batches.lampIndices(group);
        if (indices.empty())
            continue;
        const float* rgb = CityBatches::lampColour(group);
        glVertexAttrib3f(colourAttribute, rgb[0], rgb[1], rgb[2]);
        if (filled) {
            drawColoured(GL_TRIANGLES, indices, colours);
        } else {
            edgesOf(indices, 3, cityPositions_.data(), viewProjection, cullNone);
            drawColoured(GL_LINES, scratch_, colours);
        }
    }
    glEnable(GL_CULL_FACE);
}

void ShaderBatches::drawVehicles(VehicleBatch& batch, const float viewProjection[16], bool filled) {
    if (!ready_ || (batch.bodyFaces().empty() && batch.rearFaces().empty() &&
                    batch.outlineLinePairs().empty())) {
        // The batch is emptied even when nothing can be drawn; otherwise its vehicles would pile
        // up from frame to frame.
        batch.clear();
        return;
    }
    glUseProgram(colourProgram_.id);
    glUniformMatrix4fv(colourProgram_.viewProjection, 1, GL_FALSE, viewProjection);
    glEnableVertexAttribArray(positionAttribute);
    // Both helpers start with the colour array off, enable it only when the batch holds colours,
    // and turn it off again before they return.
    glDisableVertexAttribArray(colourAttribute);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    drawVehicleBodies(batch, viewProjection, filled);
    if (!batch.outlineLinePairs().empty())
        drawVehicleOutlines(batch);
    glDisableVertexAttribArray(positionAttribute);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    // Clearing waits until both helpers are done, as they read the batch's vectors directly.
    batch.clear();
}

// One colour per attribute buffer: positions, then (unless every body has the standard
// colour) their colours, then their rear shades.
void ShaderBatches::drawVehicleBodies(const VehicleBatch& batch, const float viewProjection[16],
                                      bool filled) {
    const std::vector<float>& bodies = batch.bodyVertices();
    const std::vector<float>& colours = batch.bodyColours();
    const size_t positionBytes = bodies.size() * sizeof(float);
    const size_t colourBytes = colours.size() * sizeof(float);
    // Reserves the whole buffer first, then fills it in parts. Eight corners with colours take 96
    // bytes of positions, 96 of body colours from byte 96 and 96 of rear shades from byte 192, 288
    // in all. The rear shades must be as many as the body colours, since their size is taken from
    // them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positionBytes + 2 * colourBytes), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(positionBytes), bodies.data());
    if (!colours.empty()) {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(positionBytes),
                        static_cast<GLsizeiptr>(colourBytes), colours.data());
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(positionBytes + colourBytes),
                        static_cast<GLsizeiptr>(colourBytes), batch.rearColours().data());
    }
    glVertexAttribPointer(positionAttribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    const float* body = VehicleShape::bodyColour;
    const VehicleColour standard = {body[0], body[1], body[2]};
    // Both passes index the same positions and differ in their faces and colours alone, so the
    // position pointer is set once, before the loop.
    for (bool rearFaces : {false, true}) {
        const std::vector<uint32_t>& faces = rearFaces ? batch.rearFaces() : batch.bodyFaces();
        // No stored colours means one constant for the whole pass: the standard body colour, or
        // the rear shade derived from it.
        if (colours.empty()) {
            const VehicleColour c = rearFaces ? VehicleColouring::rear(standard) : standard;
            glVertexAttrib3f(colourAttribute, c.r, c.g, c.b);
        } else {
            glEnableVertexAttribArray(colourAttribute);
            const size_t offset = positionBytes + (rearFaces ? colourBytes : 0);
            glVertexAttribPointer(colourAttribute, 3, GL_FLOAT, GL_FALSE, 0,
                                  reinterpret_cast<const void*>(offset));
        }
        if (filled)
            trianglesOf(faces);
        else
            edgesOf(faces, 4, bodies.data(), viewProjection, cullCounterClockwise);
        sendElements(filled ? GL_TRIANGLES : GL_LINES, scratch_);
        glDisableVertexAttribArray(colourAttribute);
    }
}

void ShaderBatches::drawVehicleOutlines(const VehicleBatch& batch) {
    const std::vector<float>& outlines = batch.outlineVertices();
    const std::vector<float>& colours = batch.outlineColours();
    const size_t bytes = outlines.size() * sizeof(float);
    // Replaces the bodies' data in the same vertex buffer, so it has to come after their draw
    // calls; those already issued still use the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes + colours.size() * sizeof(float)),
                 nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), outlines.data());
    glVertexAttribPointer(positionAttribute, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Without stored colours the outlines are black; otherwise the colours lie directly behind the
    // positions.
    if (colours.empty()) {
        glVertexAttrib3f(colourAttribute, 0.0f, 0.0f, 0.0f);
    } else {
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(bytes),
                        static_cast<GLsizeiptr>(colours.size() * sizeof(float)), colours.data());
        glEnableVertexAttribArray(colourAttribute);
        glVertexAttribPointer(colourAttribute, 3, GL_FLOAT, GL_FALSE, 0,
                              reinterpret_cast<const void*>(bytes));
    }
    sendElements(GL_LINES, batch.outlineLinePairs());
    glDisableVertexAttribArray(colourAttribute);
}

void ShaderBatches::drawSky(const SkyBox& sky, const float viewProjection[16], bool filled) {
    if (!ready_)
        return;
    glUseProgram(textureProgram_.id);
    glUniformMatrix4fv(textureProgram_.viewProjection, 1, GL_FALSE, viewProjection);
    // A uniform is set on the program in use, so this has to follow glUseProgram. The value 0 is
    // the texture unit, the one made active next.
    glUniform1i(textureProgram_.sampler, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnableVertexAttribArray(positionAttribute);
    glEnableVertexAttribArray(texCoordAttribute);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Reverses the scene's culling for the filled faces; the line branch below applies the same
    // rule through cullClockwise.
    glCullFace(GL_BACK);
    for (int q = 0; q < SkyBox::quadCount; ++q) {
        const SkyBox::Quad quad = sky.quad(q);
        // Each quad is uploaded and drawn by itself, as its texture is bound per face. A corner is
        // five floats: x, y, z, s, t.
        vertices_.clear();
        for (const SkyBox::Corner& corner : quad.corners)
            vertices_.insert(vertices_.end(),
                             {corner.at.x, corner.at.y, corner.at.z, corner.s, corner.t});
        if (!filled) {
            const float* v = vertices_.data();
            // Steps of five floats lead to the positions of the first three corners; screenTurn
            // reads just the first three floats at each.
            if (culled(screenTurn(v, v + 5, v + 10, viewProjection), cullClockwise))
                continue;
        }
        glBindTexture(GL_TEXTURE_2D, sky.texture(quad.face));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                     vertices_.data(), GL_STREAM_DRAW);
        // With 4-byte floats a corner spans 20 bytes, and its texture coordinates start at byte
        // 12.
        const GLsizei stride = 5 * sizeof(float);
        glVertexAttribPointer(positionAttribute, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glVertexAttribPointer(texCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        // The vertex buffer holds one quad at a time, so the indices always start at 0: two
        // triangles when filled, the four sides as line pairs otherwise.
        scratch_.assign(filled ? std::initializer_list<uint32_t>{0, 1, 2, 0, 2, 3}
                               : std::initializer_list<uint32_t>{0, 1, 1, 2, 2, 3, 3, 0});
        sendElements(filled ? GL_TRIANGLES : GL_LINES, scratch_);
    }
    // Back to culling front faces, the setting the city and vehicle drawing depends on and that
    // cullCounterClockwise mirrors in line mode.
    glCullFace(GL_FRONT);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisableVertexAttribArray(texCoordAttribute);
    glDisableVertexAttribArray(positionAttribute);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
}
