// Builds the small GLSL programs the view draws with on the shader path (OpenGL ES 3.0 /
// WebGL 2 sources): both stages compiled, the attributes' locations bound, linked. Needs
// a current rendering context.
#pragma once

#include <cstdint>
#include <initializer_list>

class ShaderProgram {
  public:
    struct Attribute {
        uint32_t location;
        const char* name;
    };

    // The program's name; 0, with the compiler's or the linker's log on standard error,
    // where a stage does not compile or the program does not link.
    static uint32_t build(const char* vertexSource, const char* fragmentSource,
                          std::initializer_list<Attribute> attributes);
};
