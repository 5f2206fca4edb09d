/*
 * Compiles a vertex and a fragment shader, links them and keeps the resulting program. A failure
 * at any stage puts the driver's log into the caller's error text and leaves an earlier program in
 * place, since the stored id is replaced only after a successful link.
 */
#include "engine/backends/gl/GlProgram.h"

namespace engine::gl {

namespace {

// A shader's or a program's info log, by the query functions of its kind.
std::string InfoLog(GLuint id, PFNGLGETSHADERIVPROC getValue, PFNGLGETSHADERINFOLOGPROC getLog) {
    // The reported length includes the terminating zero. At least one character is allocated, so
    // an empty log still gives a valid string, and returning through c_str() cuts the text at the
    // first zero.
    GLint length = 0;
    getValue(id, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    getLog(id, length, nullptr, log.data());
    return log.c_str();
}

GLuint Compile(GLenum kind, std::string_view source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.data();
    // The explicit length lets the source be a string_view that does not end in a zero.
    const auto length = static_cast<GLint>(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + InfoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

GlProgram::~GlProgram() {
    if (program) {
        glDeleteProgram(program);
    }
}

bool GlProgram::Build(std::string_view vertexSource, std::string_view fragmentSource, std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    // The fragment shader is compiled only when the vertex shader succeeded, so the error text
    // keeps the first failure. Deleting shader 0 below is ignored by OpenGL.
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    const GLuint linked = glCreateProgram();
    glAttachShader(linked, vertex);
    glAttachShader(linked, fragment);
    glLinkProgram(linked);
    // Attached shaders are only marked for deletion here; they go away together with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint status = GL_FALSE;
    glGetProgramiv(linked, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        error = "shader program: " + InfoLog(linked, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(linked);
        return false;
    }
    if (program) {
        glDeleteProgram(program);
    }
    program = linked;
    return true;
}

} // namespace engine::gl
