#include "framework/CameraService.h"

#include "framework/GameSceneReferences.h"
#include "framework/LevelsMangerService.h"
#include "framework/PlayerService.h"
#include "framework/ResourcesService.h"
#include "level/LevelController.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace game {

namespace {

// The rotation with `pitch` about x and the yaw and roll of `rotation`.
glm::quat WithPitch(const glm::quat& rotation, float pitch) {
    glm::vec3 euler = platform::ToEulerDegrees(rotation);
    euler.x = pitch;
    return platform::EulerDegrees(euler);
}

// Components blended linearly, then normalised; along the shorter arc, since q and -q are the
// same rotation.
glm::quat NormalizedLerp(const glm::quat& from, glm::quat to, float t) {
    if (glm::dot(from, to) < 0.0f)
        to = -to;
    glm::quat q(from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t);
    return glm::normalize(q);
}

}  // namespace

float CameraService::Pitch(const CamerasConfig& config, int level) {
    return platform::MathHelper::Remap(static_cast<float>(config.MinLevel()),
                                       static_cast<float>(config.MaxLevel()), config.MinXRotation(),
                                       config.MaxXRotation(), static_cast<float>(level));
}

glm::vec3 CameraService::Offset(const CamerasConfig& config, int level) {
    const glm::vec3 minLevel(static_cast<float>(config.MinLevel()));
    const glm::vec3 maxLevel(static_cast<float>(config.MaxLevel()));
    return platform::MathHelper::Remap(minLevel, maxLevel, config.OffsetForMinLevel(),
                                       config.OffsetForMaxLevel(),
                                       glm::vec3(static_cast<float>(level)));
}

platform::VirtualCamera* CameraService::LevelCamera() const {
    LevelController* level = _levels.CurrentLevelController();
    return level ? level->LevelCamera() : nullptr;
}

void CameraService::Init() {
    _camerasConfig = _resources.GameConfig().CamerasConfig();
    _levelLoadedToken = _levels.OnLevelLoaded.Subscribe([this] { OnLevelLoaded_Handler(); });
    if (!_camerasConfig.ShouldAutoAdjustCamera())
        return;
    _levelChangedToken = _player.OnPlayerLevelChanged.Subscribe(
        [this](int level) { OnPlayerLevelChanged_Handler(level); });
    _levelRemovedToken = _levels.OnLevelRemoved.Subscribe([this] { OnLevelRemoved_Handler(); });
}

void CameraService::Dispose() {
    _player.OnPlayerLevelChanged.Unsubscribe(&_levelChangedToken);
    _levels.OnLevelLoaded.Unsubscribe(&_levelLoadedToken);
    _levels.OnLevelRemoved.Unsubscribe(&_levelRemovedToken);
}

void CameraService::OnLevelLoaded_Handler() {
    CutToLevelCamera();
    if (!_camerasConfig.ShouldAutoAdjustCamera())
        return;
    const int level = _resources.GameConfig().SnakeConfig().DefaultLevel();
    _levelCamera = LevelCamera();
    Adjust(Offset(_camerasConfig, level), Pitch(_camerasConfig, level), false);
}

void CameraService::CutToLevelCamera() {
    // The brain would otherwise blend from where the last level left the camera (the finish,
    // a fall into the water) into the new level: a new level starts framed at once.
    platform::Node* brainNode = GameSceneReferences::CameraBrain();
    if (auto* brain = brainNode ? brainNode->GetComponent<platform::CameraBrain>() : nullptr)
        brain->Cut();
}

void CameraService::OnLevelRemoved_Handler() {
    // The old level's camera goes with it, and so do the blends still running on it (the
    // level load's stop-all normally ended them already).
    _levelCamera = nullptr;
    _transposer = nullptr;
    ++_levelGeneration;
}

void CameraService::OnPlayerLevelChanged_Handler(int level) {
    _levelCamera = LevelCamera();
    Adjust(Offset(_camerasConfig, level), Pitch(_camerasConfig, level), true);
}

void CameraService::Adjust(glm::vec3 offset, float pitch, bool blend) {
    _transposer = _levelCamera;
    // A level without a camera leaves nothing to frame.
    if (!_transposer)
        return;
    if (blend) {
        _runner.StartCoroutine(Blend(offset, pitch));
        return;
    }
    _transposer->FollowOffset = offset;
    platform::Node& node = _levelCamera->GetNode();
    node.SetRotation(WithPitch(node.Rotation(), pitch));
}

platform::Routine CameraService::Blend(glm::vec3 offset, float pitch) {
    const int generation = _levelGeneration;
    float t = 0.0f;
    const glm::vec3 startOffset = _transposer->FollowOffset;
    const glm::quat startRotation = _levelCamera->GetNode().Rotation();
    const glm::quat endRotation = WithPitch(startRotation, pitch);
    while (t <= 1.0f) {
        if (generation != _levelGeneration || !_transposer || !_levelCamera)
            co_return;
        _transposer->FollowOffset = startOffset + (offset - startOffset) * t;
        _levelCamera->GetNode().SetRotation(NormalizedLerp(startRotation, endRotation, t));
        t += platform::Time::DeltaTime() * _camerasConfig.Speed();
        co_await platform::EndOfFrame{};
    }
}

}  // namespace game
