// Shader faults are told by the stage that has them: the program asks the driver for the
// compile statuses only after a failed link, and must still name the shader that broke.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "GlTestScene.h"
#include "platform/gl/GlProgram.h"

namespace platform::gl {
namespace {

constexpr const char* kVertex =
    "layout(location = 0) in vec3 a_position;\n"
    "void main() { gl_Position = vec4(a_position, 1.0); }\n";
constexpr const char* kFragment =
    "precision mediump float;\n"
    "out vec4 o_color;\n"
    "void main() { o_color = vec4(1.0); }\n";
constexpr const char* kBroken = "void main() { this is not glsl; }\n";
// Compiles, but reads a varying the vertex stage never writes: only the link fails.
constexpr const char* kUnmatched =
    "precision mediump float;\n"
    "in vec3 v_missing;\n"
    "out vec4 o_color;\n"
    "void main() { o_color = vec4(v_missing, 1.0); }\n";

struct FaultCase {
    const char* name;
    const char* vertex;
    const char* fragment;
    const char* message;  // in the error
};

TEST(GlProgram, AFaultyShaderIsNamedWithItsStage) {
    SharedTarget();  // a current context
    const FaultCase cases[] = {
        {"broken vertex", kBroken, kFragment, "shader t (vertex) does not compile"},
        {"broken fragment", kVertex, kBroken, "shader t (fragment) does not compile"},
        {"stages that do not match", kVertex, kUnmatched, "shader t does not link"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            GlProgram program("t", c.vertex, c.fragment);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    GlProgram good("t", kVertex, kFragment);
    EXPECT_NE(good.Id(), 0u);
}

}  // namespace
}  // namespace platform::gl
