#pragma once
// A small scene and an offscreen target for pixel tests: a camera at the origin looking along
// +z, clearing to black, and helpers to place flat quads facing it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/gl/OffscreenRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

namespace platform::gl {

constexpr int kSize = 64;

// One GL context and framebuffer for the whole test program: creating them is the slow part.
inline OffscreenRenderer& SharedTarget() {
    static std::unique_ptr<OffscreenRenderer> target = [] {
        std::string error;
        auto r = OffscreenRenderer::Create(kSize, kSize, &error);
        if (!r)
            ADD_FAILURE() << "no offscreen GLES 3 context: " << error;
        return r;
    }();
    return *target;
}

class GlScene : public ::testing::Test {
protected:
    Scene scene;
    Camera* camera = nullptr;
    std::vector<std::uint8_t> pixels;

    void SetUp() override {
        camera = scene.CreateNode("Camera")->AddComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = glm::vec4(0, 0, 0, 1);
        camera->fieldOfView = 60.0f;
    }

    static std::shared_ptr<Material> Mat(const char* shader, const glm::vec4& color) {
        auto m = std::make_shared<Material>(shader);
        m->SetColor(color);
        return m;
    }

    // A quad of `size` centred on the view axis at depth z, facing the camera.
    MeshRenderer* Quad(const std::string& name, float z, std::shared_ptr<Material> m,
                       glm::vec2 size = {100, 100}, glm::vec2 xy = {0, 0}) {
        Node* n = scene.CreateNode(name);
        n->SetPosition({xy.x, xy.y, z});
        auto* f = n->AddComponent<MeshFilter>();
        f->shape.primitive = PrimitiveType::Quad;
        f->shape.size = glm::vec3(size, 0);
        auto* r = n->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }

    void Render() {
        SharedTarget().Render(scene);
        SharedTarget().ReadPixels(pixels);
    }
    // RGB of the pixel at (x, y), y down from the top row.
    glm::ivec3 At(int x, int y) const {
        const std::uint8_t* p =
            &pixels[(static_cast<std::size_t>(y) * kSize + static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    glm::ivec3 Centre() const { return At(kSize / 2, kSize / 2); }
};

// Channels within `tol` of the expected values (rasterisers round differently).
inline ::testing::AssertionResult Near(const glm::ivec3& got, const glm::ivec3& want, int tol = 2) {
    glm::ivec3 d = glm::abs(got - want);
    if (d.x <= tol && d.y <= tol && d.z <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "got (" << got.x << ", " << got.y << ", " << got.z << "), want (" << want.x << ", "
           << want.y << ", " << want.z << ")";
}

}  // namespace platform::gl
