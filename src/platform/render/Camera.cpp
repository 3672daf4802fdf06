/*
 * Maps points between world, viewport and screen space for a perspective camera and builds its
 * view and projection matrices. World points go through the cached view-projection matrix, while
 * the way back is computed straight from the field of view, aspect and node pose, without
 * inverting a matrix. Screen conversions are viewport conversions scaled by the pixel size, so
 * SetPixelSize must have run for the current target before they match it. Enabling and disabling
 * the camera adds it to and removes it from the scene's RenderWorld, where Main looks it up.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

namespace platform {

// Sizes of zero or less become 1, which keeps the divisions in Aspect and ScreenToViewportPoint
// away from zero.
void Camera::SetPixelSize(int width, int height) {
    _pixelWidth = width > 0 ? width : 1;
    _pixelHeight = height > 0 ? height : 1;
}

// The pose holds only the node's position and rotation, so its scale never stretches the view.
glm::mat4 Camera::ViewMatrix() const {
    const Node& n = GetNode();
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), n.Position()) * glm::mat4_cast(n.Rotation());
    // Forward is +z in the world but -z in GL view space; flipping z keeps +x to the right.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

const glm::mat4& Camera::ViewProjectionMatrix() const {
    const std::uint64_t version = GetNode().TransformVersion();
    const glm::vec4 lens(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
    // The lens fields are public and have no setters to invalidate the cache, so they are compared
    // by value at each call. The returned reference is to the cached member, whose contents change
    // at the next rebuild.
    if (version != _viewProjectionVersion || lens != _viewProjectionLens) {
        _viewProjection = ProjectionMatrix() * ViewMatrix();
        _viewProjectionVersion = version;
        _viewProjectionLens = lens;
    }
    return _viewProjection;
}

float Camera::Depth(const glm::vec3& world) const {
    const Node& n = GetNode();
    return glm::dot(world - n.Position(), n.Forward());
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 clip = ViewProjectionMatrix() * glm::vec4(world, 1.0f);
    float depth = clip.w;  // the GL clip w of a perspective projection is the view depth
    // A point in the camera's own plane has no projection; the tiny divisor avoids dividing by
    // zero and sends it far off screen.
    if (depth == 0.0f)
        depth = 1e-20f;
    glm::vec2 ndc = glm::vec2(clip) / depth;
    // The y flip turns GL's upward axis into the downward one: ndc y 1 gives viewport 0, ndc y -1
    // gives 1.
    return {(ndc.x + 1.0f) * 0.5f, (1.0f - ndc.y) * 0.5f, Depth(world)};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Node& n = GetNode();
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    glm::vec2 ndc(viewport.x * 2.0f - 1.0f, 1.0f - viewport.y * 2.0f);
    float d = viewport.z;
    // Half the view's height at depth d is d * tan(fov / 2). With 60 degrees, a 540×960 target and
    // d = 10 that is about 5.77, and half the width 3.25, so viewport (1, 0, 10) becomes local
    // (3.25, 5.77, 10).
    glm::vec3 local(ndc.x * d * tanHalf * Aspect(), ndc.y * d * tanHalf, d);
    return n.Position() + n.Rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ViewportToScreenPoint(const glm::vec3& v) const {
    return {v.x * static_cast<float>(_pixelWidth), v.y * static_cast<float>(_pixelHeight), v.z};
}

glm::vec3 Camera::ScreenToViewportPoint(const glm::vec3& s) const {
    return {s.x / static_cast<float>(_pixelWidth), s.y / static_cast<float>(_pixelHeight), s.z};
}

Ray Camera::ViewportPointToRay(const glm::vec2& viewport) const {
    glm::vec3 nearPoint = ViewportToWorldPoint({viewport, nearClipPlane});
    // One unit deeper along the same line of sight; the two points differ by 1 in depth, so the
    // normalise has a usable length.
    glm::vec3 farPoint = ViewportToWorldPoint({viewport, nearClipPlane + 1.0f});
    return Ray{nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    return ViewportPointToRay(glm::vec2(ScreenToViewportPoint({screen, 0.0f})));
}

Camera* Camera::Main() {
    Scene* scene = Scene::Current();
    if (!scene)
        return nullptr;
    RenderWorld* world = scene->FindModule<RenderWorld>();
    return world ? world->MainCamera() : nullptr;
}

void Camera::OnEnable() {
    GetScene()->Module<RenderWorld>().Register(this);
}

void Camera::OnDisable() {
    // Tolerates a scene that has no RenderWorld, in which case there is nothing to unregister
    // from.
    if (auto* world = GetScene()->FindModule<RenderWorld>())
        world->Unregister(this);
}

void Camera::Reflect(FieldVisitor& v) {
    v("fieldOfView", fieldOfView);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("clearFlags", clearFlags);
    v("backgroundColor", backgroundColor);
    v("depth", depth);
    v("cullingMask", cullingMask);
}

}  // namespace platform
