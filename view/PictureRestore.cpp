/*
 * Fills the bound framebuffer from two textures by drawing one oversized triangle, whose fragment
 * shader writes both colour and depth. ready() builds the program and the corner buffer on its
 * first call, and draw() does nothing until that has succeeded. Afterwards draw() sets the depth
 * function and culling to fixed values, not to those it found.
 */
#define GL_GLEXT_PROTOTYPES
#include "view/PictureRestore.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "view/ShaderProgram.h"

namespace {
// The triangle's corners in clip space, counter-clockwise: the viewport and more.
constexpr float corners[] = {-1.0f, -1.0f, 3.0f, -1.0f, -1.0f, 3.0f};
constexpr GLuint cornerAttribute = 0;
// (The browser's GL emulation rewrites the names of the fixed-function inputs, gl_Vertex
// and those beginning with it: the corners come from an attribute.)
constexpr const char* vertexSource = R"(#version 300 es
in vec2 corner;
void main() {
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";
// Texels are addressed by window position, without scaling: pixel (10, 20) takes texel (10, 20),
// so the textures must cover the viewport.
constexpr const char* fragmentSource = R"(#version 300 es
precision highp float;
uniform sampler2D colour;
uniform highp sampler2D depth;
out vec4 fragment;
void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    fragment = texelFetch(colour, at, 0);
    gl_FragDepth = texelFetch(depth, at, 0).r;
}
)";
constexpr GLint colourUnit = 0;
constexpr GLint depthUnit = 1;
} // namespace

// The checks keep an object that never built anything from calling GL. Otherwise the context must
// still be current.
PictureRestore::~PictureRestore() {
    if (program_ != 0)
        glDeleteProgram(program_);
    if (corners_ != 0)
        glDeleteBuffers(1, &corners_);
}

bool PictureRestore::ready() {
    // A failed build is remembered and not tried again on later calls.
    if (program_ == 0 && !failed_) {
        program_ =
            ShaderProgram::build(vertexSource, fragmentSource, {{cornerAttribute, "corner"}});
        failed_ = program_ == 0;
        if (!failed_) {
            // glUniform1i acts on the program in use. The program keeps its sampler units, so
            // draw() need not set them again.
            glUseProgram(program_);
            glUniform1i(glGetUniformLocation(program_, "colour"), colourUnit);
            glUniform1i(glGetUniformLocation(program_, "depth"), depthUnit);
            glUseProgram(0);
            glGenBuffers(1, &corners_);
            glBindBuffer(GL_ARRAY_BUFFER, corners_);
            glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
    }
    return !failed_;
}

// The depth test must be enabled, even though every fragment passes: with it disabled, GL writes
// no depth.
void PictureRestore::draw(uint32_t colourTexture, uint32_t depthTexture) {
    if (program_ == 0)
        return;
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0 + depthUnit);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glActiveTexture(GL_TEXTURE0 + colourUnit);
    glBindTexture(GL_TEXTURE_2D, colourTexture);
    // Every pixel takes the picture's depth, whatever the buffer held.
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_CULL_FACE);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glEnableVertexAttribArray(cornerAttribute);
    glVertexAttribPointer(cornerAttribute, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDisableVertexAttribArray(cornerAttribute);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnable(GL_CULL_FACE);
    glDepthFunc(GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0 + depthUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0 + colourUnit);
    glUseProgram(0);
}
