#pragma once
// The length upgrade offer: every upgrade starts each level one snake level longer. A coin
// purchase also grows the snake standing at the menu and the enemies that follow the
// player's upgrades at once; a purchase by video grows only the player's snake.
#include "ui/UIUpgradeView.h"

namespace game {

class EnemiesService;
class PlayerService;
class SnakePlayerController;
class VibrationService;

class UILengthUpgradeView : public platform::ComponentT<UILengthUpgradeView, UIUpgradeView> {
public:
    static constexpr const char* kTypeName = "UILengthUpgradeView";
    static constexpr const char* REWARDED_PLACEMENT = "snakelevel_upgrade";

    UILengthUpgradeView() = default;
    UILengthUpgradeView(const UILengthUpgradeView& other) = default;

    void OnInit() override;
    void Refresh();
    bool IsFullyUpgraded() const override;
    bool HasMoney() const override;
    void G_Upgrade() override;
    void G_RewardUpgrade() override;

    // The price of the next length level (only while not fully upgraded).
    int NextPrice() const;

private:
    SnakePlayerController* PlayerController() const;
    void RaisePlayerSnake() const;

    PlayerService* _playerService = nullptr;
    VibrationService* _vibrationService = nullptr;
    EnemiesService* _enemiesService = nullptr;
};

}  // namespace game
