/*
 * Pays out a reward through animated coins. Enabling creates the inactive coins and splits the
 * reward; Activate then fixes one common target point and starts a coroutine that shows the coins
 * one by one and gives each its own tween sequence. A sequence ends in a callback that credits
 * that coin's share, and the callback that brings the count up to the number of coins adds the
 * remainder and raises OnComplete. The tweens hold raw pointers to the component and its coins, so
 * they carry the component as their target and are killed when it is disabled.
 */
#include "finish/MoneyParticles.h"

#include <fmt/format.h>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "economy/TinyPlayerData.h"
#include "framework/ResourcesService.h"
#include "framework/ServicesHub.h"
#include "platform/assets/JsonReader.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"
#include "platform/core/Tween.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "ui/UICoinDataView.h"

namespace game {

void MoneyParticles::Settings::Reflect(platform::FieldVisitor& v) {
    v("ParticlesCount", ParticlesCount);
    v("GenerationPoint", GenerationPoint);
    v("LaunchDelay", LaunchDelay);
    v("PhasesDelay", PhasesDelay);
    v("JumpHeight", JumpHeight);
    v("MinJumpHeightCoeff", MinJumpHeightCoeff);
    v("JumpDuration", JumpDuration);
    v("JumpEase", JumpEase);
    v("JumpRotation", JumpRotation);
    v("FallOffset", FallOffset);
    v("FallDuration", FallDuration);
    v("FallEase", FallEase);
    v("FallRotation", FallRotation);
    v("ToCounterDuration", ToCounterDuration);
    v("ToCounterEase", ToCounterEase);
    v("ToCounterRotation", ToCounterRotation);
    v("ToCounterScale", ToCounterScale);
}

// The count is checked only after _settings has been visited, and only a JsonReader reports the
// failure; other visitors pass.
void MoneyParticles::Reflect(platform::FieldVisitor& v) {
    v("_moneyTemplate", _moneyTemplate);
    v("_settings", _settings);
    // With no coin object the flight could never end, and the reward would be divided by 0.
    if (auto* reader = dynamic_cast<platform::JsonReader*>(&v);
        reader && _settings.ParticlesCount < 1) {
        reader->Fail("_settings", fmt::format("ParticlesCount must be at least 1 (got {})",
                                              _settings.ParticlesCount));
    }
}

glm::vec3 MoneyParticles::GenerationPosition() {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    glm::vec2 p;
    // Points of the square outside the unit circle are drawn again, which keeps the density even
    // over the disc. The number of draws taken from _random therefore varies.
    do {
        p = {unit(_random), unit(_random)};
    } while (glm::dot(p, p) > 1.0f);
    const platform::Node* origin = _settings.GenerationPoint ? _settings.GenerationPoint : node();
    return origin->Position() + glm::vec3(p.x, 0.0f, p.y);
}

void MoneyParticles::OnEnable() {
    platform::Scene* scene = GetScene();
    platform::Node* parent = _settings.GenerationPoint ? _settings.GenerationPoint : node();
    // Tops the list up to ParticlesCount, so enabling again reuses the coins already made. Without
    // a scene or template the list stays as it is.
    while (scene && _moneyTemplate &&
           static_cast<int>(_preparedMoneyObjects.size()) < _settings.ParticlesCount) {
        platform::Node* coin = scene->Instantiate(*_moneyTemplate, parent);
        coin->SetActive(false);
        coin->SetPosition(GenerationPosition());
        _preparedMoneyObjects.push_back(coin);
    }
    int reward = _rewardOverride;
    // A negative override means none was set; an override of 0 is a real reward of nothing.
    if (reward < 0) {
        reward = ServicesHub::Container
                     ? ServicesHub::Container->Resolve<ResourcesService>().GameConfig().ChestRewards
                     : 0;
    }
    _unusedCost = reward;
    const int count = static_cast<int>(_preparedMoneyObjects.size());
    // Integer division: 25 over 10 coins gives 2 each and leaves 5 for the last landing. A reward
    // of 7 gives shares of 0, and the last landing pays all 7.
    _objectCost = count > 0 ? reward / count : 0;
}

void MoneyParticles::OnDisable() {
    // The flights call back into this component: they end with it.
    if (platform::Scene* scene = GetScene())
        scene->Tweens().KillAll(this);
}

float MoneyParticles::JumpTime(float height) const {
    // Time scales linearly with height: by the defaults a jump of 1.2 takes 0.35 * 1.2 / 2 = 0.21
    // seconds. A JumpHeight of 0 would divide by zero, so it takes the plain duration.
    return _settings.JumpHeight != 0.0f ? _settings.JumpDuration * height / _settings.JumpHeight
                                        : _settings.JumpDuration;
}

glm::vec3 MoneyParticles::CounterPoint() const {
    const platform::Node* origin = _settings.GenerationPoint ? _settings.GenerationPoint : node();
    const glm::vec3 from = origin->Position();
    // No camera or no counter (a tool, a test): the coins rise out of the chest and go.
    const glm::vec3 fallback = from + GetNode().Up() * (_settings.JumpHeight * 3.0f);
    platform::Camera* camera = platform::Camera::Main();
    UICoinDataView* counter = UICoinDataView::Instance();
    if (!camera || !counter || !counter->MoneyParticlesTarget)
        return fallback;
    const glm::vec3 screen = counter->MoneyParticlesTarget->GetNode().Position();
    const platform::Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
    // The ray as the camera has it, moved onto the pose the view is blending to.
    platform::Node& cameraNode = camera->GetNode();
    glm::vec3 origin3 = ray.origin;
    glm::vec3 direction = ray.direction;
    if (auto* brain = cameraNode.GetComponent<platform::CameraBrain>()) {
        if (platform::VirtualCamera* active = brain->ActiveVirtualCamera()) {
            const platform::CameraPose pose = active->Pose();
            // The ray is expressed in the camera node's own space and then placed by the active
            // virtual camera's pose. The coins thus aim at where the counter will be once the
            // blend ends, not where it is in mid-blend.
            const glm::vec3 localOrigin = cameraNode.InverseTransformPoint(ray.origin);
            const glm::vec3 localDirection = cameraNode.InverseTransformDirection(ray.direction);
            origin3 = pose.position + pose.rotation * localOrigin;
            direction = glm::normalize(pose.rotation * localDirection);
        }
    }
    // Projecting the generation point onto the ray gives the depth at which the coins stay about
    // as far from the camera as the chest.
    const float depth = glm::dot(from - origin3, direction);
    return origin3 + direction * depth;
}

void MoneyParticles::Activate() {
    // One payout per finish, however often the chest is reached.
    if (_isActivated)
        return;
    _isActivated = true;
    _completedCount = 0;
    // The coins were placed at enable time; the generation point may have moved since, so they are
    // scattered again around its present position.
    for (platform::Node* coin : _preparedMoneyObjects)
        coin->SetPosition(GenerationPosition());
    _targetPoint = CounterPoint();
    Routines().StartCoroutine(Launch());
}

platform::Routine MoneyParticles::Launch() {
    for (std::size_t i = 0; i < _preparedMoneyObjects.size(); ++i) {
        platform::Node* coin = _preparedMoneyObjects[i];
        // Push takes the coin's current position as the start of its jump, so the coin must
        // already have been placed.
        coin->SetActive(true);
        Push(*coin);
        co_await platform::WaitSeconds{_settings.LaunchDelay};
    }
}

void MoneyParticles::Push(platform::Node& coin) {
    platform::Scene* scene = GetScene();
    if (!scene)
        return;
    const Settings& s = _settings;
    // The distribution needs its lower bound no greater than its upper one, hence the cap at 1.
    // The defaults give heights from 1.2 to 2.0.
    std::uniform_real_distribution<float> factor(std::min(s.MinJumpHeightCoeff, 1.0f), 1.0f);
    const float h = s.JumpHeight * factor(_random);
    const float t1 = JumpTime(h);
    const glm::vec3 up = GetNode().Up();
    const glm::vec3 top = coin.Position() + up * h;
    const glm::vec3 dropped = top - up * s.FallOffset;
    const glm::vec3 target = _targetPoint;
    platform::Node* c = &coin;
    auto& tweens = scene->Tweens();
    auto move = [&](const glm::vec3& to, float duration, platform::Ease ease) {
        return tweens
            .To<glm::vec3>([c] { return c->Position(); }, [c](glm::vec3 p) { c->SetPosition(p); },
                           to, duration)
            .SetEase(ease)
            .SetTarget(this);
    };
    auto rotate = [&](const glm::vec3& euler, float duration) {
        return tweens
            .To<glm::quat>([c] { return c->LocalRotation(); },
                           [c](glm::quat q) { c->SetLocalRotation(q); },
                           glm::quat(glm::radians(euler)), duration)
            .SetTarget(this);
    };
    // Inserted tweens need absolute times, which must match where the appended moves begin. For a
    // full default jump t1 is 0.35: the fall starts at 0.40 and ends at 0.60, and the flight
    // starts at 0.35 + 0.2 + 2 * 0.05 = 0.65. A change to the appended steps must be carried over
    // to these two sums.
    const float fallStart = t1 + s.PhasesDelay;
    const float flightStart = t1 + s.FallDuration + 2.0f * s.PhasesDelay;
    tweens.CreateSequence()
        .Append(move(top, t1, s.JumpEase))
        .Insert(0.0f, rotate(s.JumpRotation, t1))
        .AppendInterval(s.PhasesDelay)
        .Append(move(dropped, s.FallDuration, s.FallEase))
        .Insert(fallStart, rotate(s.FallRotation, s.FallDuration))
        .AppendInterval(s.PhasesDelay)
        .Append(move(target, s.ToCounterDuration, s.ToCounterEase))
        .Insert(flightStart, rotate(s.ToCounterRotation, s.FallDuration))
        .Insert(flightStart, tweens
                                 .To<glm::vec3>([c] { return c->LocalScale(); },
                                                [c](glm::vec3 v) { c->SetLocalScale(v); },
                                                s.ToCounterScale, s.FallDuration)
                                 .SetTarget(this))
        .AppendInterval(s.PhasesDelay)
        .AppendCallback([this, c] { CoinCompleted(*c); })
        .SetTarget(this);
}

void MoneyParticles::CoinCompleted(platform::Node& coin) {
    coin.SetActive(false);
    ++_completedCount;
    TinyPlayerData::AddCoins(_objectCost);
    _unusedCost -= _objectCost;
    // Landings are counted because coins can land out of launch order: by default, jump times
    // differ by up to 0.14 seconds while launches are only 0.05 apart.
    if (_completedCount == static_cast<int>(_preparedMoneyObjects.size())) {
        // The remainder is credited before OnComplete, so subscribers already find the full reward
        // in the player's coins.
        TinyPlayerData::AddCoins(_unusedCost);
        _unusedCost = 0;
        if (OnComplete.HasSubscribers())
            OnComplete.Invoke();
    }
    if (UICoinDataView* counter = UICoinDataView::Instance())
        counter->OnCurrencyChangedFast(TinyPlayerData::Coins());
}

}  // namespace game
