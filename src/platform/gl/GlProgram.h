#pragma once
// A linked GLSL ES 3.00 program. Compile or link failures throw std::runtime_error with the
// driver's log; they are programming errors in the built-in shaders.
#include <GLES3/gl3.h>

#include <string>

namespace platform::gl {

class GlProgram {
public:
    GlProgram() = default;
    // `defines` are lines such as "#define LIT\n", placed after the version line.
    GlProgram(const char* name, const char* vertex, const char* fragment,
              const std::string& defines = "");
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return _id; }
    // -1 when the program has no such active uniform (calls with -1 are ignored by GL).
    GLint Uniform(const char* name) const { return glGetUniformLocation(_id, name); }

private:
    GLuint _id = 0;
};

}  // namespace platform::gl
