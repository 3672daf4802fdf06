#pragma once
// One permanent-upgrade offer of the main menu, in one of four states: coin (affordable),
// rewarded (a video is ready and pays for it), loading (waiting for a video: turns into
// rewarded by itself, checked once per frame while the view is active) and inactive (shown
// but unusable). Which state it shows is the menu's choice; the subclasses know their
// upgrade's level, price and purchase. Its coin button sends "G_Upgrade", its video button
// "G_RewardUpgrade".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/IUIActionReceiver.h"

namespace platform {
class Node;
class ParticleSystem;
class UIButton;
class UIImage;
class UIText;
}  // namespace platform

namespace game {

class ResourcesService;
struct UpgradesConfig;

class UIUpgradeView : public platform::Component, public platform::IUIActionReceiver {
public:
    // An image with the look of a usable offer and the look of an unusable one.
    struct ActiveImage {
        platform::UIImage* Image = nullptr;
        glm::vec4 ActiveColor{1.0f};
        glm::vec4 InactiveColor{0.6f, 0.6f, 0.6f, 1.0f};
        void SetActive(bool active);
        void Reflect(platform::FieldVisitor& v);
    };

    platform::ParticleSystem* Fx = nullptr;
    platform::Node* Notification = nullptr;
    platform::UIText* LvlInfo = nullptr;
    platform::UIText* UpgradePrice = nullptr;
    platform::Node* VideoIcon = nullptr;
    platform::Node* LoadingIcon = nullptr;
    platform::UIButton* CoinsState = nullptr;
    platform::UIButton* RewardedState = nullptr;
    std::vector<ActiveImage> ImagesToDeactivate;
    std::vector<platform::Node*> ObjectsToHide;
    // Runs after a coin purchase attempt and after a granted video (the menu's refresh).
    std::function<void()> OnClick;

    // The upgrades tables; the resources service's unless overridden (tests, tools).
    const UpgradesConfig& Config() const;
    void OverrideConfig(const UpgradesConfig* config) { _configOverride = config; }

    void Init();
    void SetCoinView();
    void SetRewardedView();
    void SetLoading();
    void EnableRewardButton();
    void SetInactive();
    void PlayFx();
    bool IsWaitingForVideo() const { return _waiting; }

    virtual void OnInit() {}
    virtual bool IsFullyUpgraded() const { return false; }
    virtual bool HasMoney() const { return true; }
    virtual void G_Upgrade() {}
    virtual void G_RewardUpgrade() {}

    void Awake() override;
    void Update() override;
    // A routine of the view ends with it.
    void OnDisable() override;
    bool OnUIAction(std::string_view action) override;
    void Reflect(platform::FieldVisitor& v) override;

protected:
    UIUpgradeView() = default;
    // Authored fields only: the callback and the waiting belong to the live view.
    UIUpgradeView(const UIUpgradeView& other);

    static constexpr const char* LEVEL_INFO_FORMAT = "{0}\n级";
    static constexpr const char* PRICE_FORMAT = "{0}";

    // The level text of an offer whose next level is `levelNumber`.
    static std::string LevelText(int levelNumber);
    // Whether the ads service has a video ready now.
    static bool IsCanShowRewarded();
    void InvokeOnClick();

    ResourcesService* _resourcesService = nullptr;

private:
    void StartWaiting();
    void StopWaiting() { _waiting = false; }
    void WaitStep();
    void StopFx();

    const UpgradesConfig* _configOverride = nullptr;
    bool _waiting = false;
};

}  // namespace game
