/*
 * Compiles a vertex and a fragment shader, links them into one program and gives back its name, or
 * 0 after a failure. Both stages pass through one helper, which prints the log and deletes its own
 * shader on failure, so the builder has only the surviving objects to clean up. The macro must
 * come before the GL headers, because glext.h declares the shader functions only where it is
 * defined.
 */
#define GL_GLEXT_PROTOTYPES
#include "view/ShaderProgram.h"

#include <cstdio>

#include <GL/gl.h>
#include <GL/glext.h>

namespace {
constexpr int logLength = 1024; // of the compiler's or linker's log printed

GLuint compiledShader(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok)
        return shader;
    char text[logLength] = {};
    glGetShaderInfoLog(shader, sizeof text, nullptr, text);
    std::fprintf(stderr, "ardevon: the %s shader does not compile: %s\n",
                 stage == GL_VERTEX_SHADER ? "vertex" : "fragment", text);
    glDeleteShader(shader);
    return 0;
}
} // namespace

uint32_t ShaderProgram::build(const char* vertexSource, const char* fragmentSource,
                              std::initializer_list<Attribute> attributes) {
    const GLuint vertex = compiledShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = compiledShader(GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages have been compiled by now, so if both are faulty both logs are printed.
    if (vertex == 0 || fragment == 0) {
        glDeleteShader(vertex); // 0 is ignored
        glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bound locations take effect at the next link, so this has to precede glLinkProgram.
    for (const Attribute& attribute : attributes)
        glBindAttribLocation(program, attribute.location, attribute.name);
    glLinkProgram(program);
    // While attached, the shaders are only marked for deletion; they go when the program is
    // deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked)
        return program;
    char text[logLength] = {};
    glGetProgramInfoLog(program, sizeof text, nullptr, text);
    std::fprintf(stderr, "ardevon: the drawing program does not link: %s\n", text);
    glDeleteProgram(program);
    return 0;
}
