#pragma once
// A perspective camera on its node: it looks along the node's forward axis (+z) with the
// node's up axis (+y) up and its right axis (+x) to the right of the picture.
//
// Coordinates, all with y DOWN, like the pointer events and the 2D overlay:
//   screen   pixels of the render target, (0, 0) the top-left corner, (w, h) the bottom-right;
//   viewport (0, 0) top-left to (1, 1) bottom-right;
//   the z of a screen or viewport point is its depth: world units along the camera's forward
//   axis from the camera (negative behind it).
// The pixel size is that of the target it last rendered to (the renderer sets it), 540×960
// until then.
#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/render/Ray.h"

namespace platform {

enum class CameraClearFlags { Skybox, SolidColor, DepthOnly, Nothing };

template <>
struct EnumNames<CameraClearFlags> {
    static constexpr const char* names[] = {"Skybox", "SolidColor", "DepthOnly", "Nothing"};
};

class Camera : public ComponentT<Camera> {
public:
    static constexpr const char* kTypeName = "Camera";

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Skybox clears to the scene's sky (the background colour when it has none).
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras render in increasing depth; the main camera is the enabled one with the lowest.
    float depth = 0.0f;
    // Layers drawn, one bit per layer (-1: all).
    int cullingMask = -1;

    int PixelWidth() const { return _pixelWidth; }
    int PixelHeight() const { return _pixelHeight; }
    void SetPixelSize(int width, int height);
    float Aspect() const {
        return static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight);
    }
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<unsigned>(cullingMask) >> layer) & 1u);
    }

    // World to the camera's GL view space (looking down -z, as the GL projection expects).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;
    // Projection × view, kept until the node's world transform or the lens changes: the camera
    // moves once a frame and many points are mapped through it in between.
    const glm::mat4& ViewProjectionMatrix() const;
    // Depth of a world point along the forward axis.
    float Depth(const glm::vec3& world) const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 ViewportToScreenPoint(const glm::vec3& viewport) const;
    glm::vec3 ScreenToViewportPoint(const glm::vec3& screen) const;
    // From the near plane through the point, direction normalised.
    Ray ViewportPointToRay(const glm::vec2& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    // The main camera of the current scene (Scene::Current()), null when it has none.
    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(FieldVisitor& v) override;

private:
    int _pixelWidth = 540;
    int _pixelHeight = 960;
    mutable glm::mat4 _viewProjection{1.0f};
    // What _viewProjection was made from: the node's transform version (0: never made) and
    // the field of view, aspect, near and far planes.
    mutable std::uint64_t _viewProjectionVersion = 0;
    mutable glm::vec4 _viewProjectionLens{0.0f};
};

}  // namespace platform
