#pragma once
// A rewarded-video button that shows whether a video is ready: while none is, the button is
// not usable and its loading state shows; in the first frame a video is available (the same
// frame when one already is) it becomes usable, shows its video icon and plays "active".
// RefreshState restarts the wait (the reward multiplier, the prize, the hat promotion and
// the shop's free coins call it when they show the button).
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace platform {
class Animator;
class Node;
class UIButton;
class UIImage;
}  // namespace platform

namespace game {

class AdsService;

class UIRewardeButtonView : public platform::ComponentT<UIRewardeButtonView> {
public:
    static constexpr const char* kTypeName = "UIRewardeButtonView";

    // An image with the look of a usable button and the look of an unusable one.
    struct ActiveImage {
        platform::UIImage* Icon = nullptr;
        glm::vec4 active{1.0f};
        glm::vec4 notActive{0.6f, 0.6f, 0.6f, 1.0f};
        void SetActive(bool isActive);
        void Reflect(platform::FieldVisitor& v);
    };

    platform::UIButton* RewardedButton = nullptr;
    platform::Node* LoadingState = nullptr;
    platform::Node* VideoIcon = nullptr;
    platform::Animator* _animator = nullptr;
    std::vector<ActiveImage> ImagesToDeactivate;

    UIRewardeButtonView() = default;
    UIRewardeButtonView(const UIRewardeButtonView& other)
        : ComponentT(other),
          RewardedButton(other.RewardedButton),
          LoadingState(other.LoadingState),
          VideoIcon(other.VideoIcon),
          _animator(other._animator),
          ImagesToDeactivate(other.ImagesToDeactivate) {}

    void RefreshState();
    void SetInteractable(bool interactable);
    bool IsActive() const { return _isActive; }
    bool IsWaiting() const { return _waiting; }

    void Update() override;
    void OnDisable() override { _waiting = false; }
    void Reflect(platform::FieldVisitor& v) override;

private:
    // One step of the wait: turns the button on and ends once a video can be shown.
    void WaitStep();

    AdsService* _ads = nullptr;
    bool _isActive = false;
    bool _waiting = false;
};

}  // namespace game
