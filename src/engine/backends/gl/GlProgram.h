#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>

namespace engine::gl {

// A linked vertex and fragment shader pair.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // False, with the compiler's or linker's log in `error`, when the sources do not build.
    bool Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error);
    void Use() const { glUseProgram(program); }
    // -1 for a uniform the program does not use.
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }

private:
    GLuint program = 0;
};

} // namespace engine::gl
