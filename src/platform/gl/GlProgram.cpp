#include "platform/gl/GlProgram.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace platform::gl {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (program) {
        glGetProgramInfoLog(object, length, nullptr, log.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    return std::string(log.data());
}

GLuint Compile(GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// A shader's compile log, or empty when it compiled.
std::string CompileError(GLuint shader) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? std::string() : InfoLog(shader, false);
}

}  // namespace

GlProgram::GlProgram(const char* name, const char* vertex, const char* fragment,
                     const std::string& defines) {
    // Statuses are asked for only once the program is linked: each query waits for the driver
    // (in a browser, a round trip to its GPU process), and a program that links had shaders
    // that compiled. A failed link tells which shader did not compile.
    const std::string header = "#version 300 es\n" + defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment);
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    GLint ok = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    std::string error;
    if (!ok) {
        if (std::string log = CompileError(vs); !log.empty())
            error = std::string("shader ") + name + " (vertex) does not compile: " + log;
        else if (std::string log2 = CompileError(fs); !log2.empty())
            error = std::string("shader ") + name + " (fragment) does not compile: " + log2;
        else
            error = std::string("shader ") + name + " does not link: " + InfoLog(_id, true);
        glDeleteProgram(_id);
        _id = 0;
    }
    glDeleteShader(vs);
    glDeleteShader(fs);
    if (!error.empty())
        throw std::runtime_error(error);
}

GlProgram::~GlProgram() {
    if (_id)
        glDeleteProgram(_id);
}

GlProgram::GlProgram(GlProgram&& other) noexcept : _id(std::exchange(other._id, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (_id)
            glDeleteProgram(_id);
        _id = std::exchange(other._id, 0);
    }
    return *this;
}

}  // namespace platform::gl
