#pragma once
// The income upgrade offer: every upgrade raises the base coin reward of a won level to the
// next entry of the upgrades table.
#include "ui/UIUpgradeView.h"

namespace game {

class VibrationService;

class UIInComeUpgradeView : public platform::ComponentT<UIInComeUpgradeView, UIUpgradeView> {
public:
    static constexpr const char* kTypeName = "UIInComeUpgradeView";
    static constexpr const char* REWARDED_PLACEMENT = "income_upgrade";

    UIInComeUpgradeView() = default;
    UIInComeUpgradeView(const UIInComeUpgradeView& other) = default;

    void OnInit() override;
    void Refresh();
    bool IsFullyUpgraded() const override;
    bool HasMoney() const override;
    void G_Upgrade() override;
    void G_RewardUpgrade() override;

    // The price of the next income level (only while not fully upgraded).
    int NextPrice() const;

private:
    VibrationService* _vibrationService = nullptr;
};

}  // namespace game
