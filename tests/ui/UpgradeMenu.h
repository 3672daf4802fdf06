#pragma once
// The game booted on a test level at a level index that shows the upgrade offers, with the
// player's coins and upgrade levels written before the menu first shows, and what the
// upgrade tests read from it: the two offers, the snake standing at the menu, the enemies.
#include <memory>
#include <string>

#include "GameRun.h"
#include "economy/TinyPlayerData.h"
#include "framework/PlayerService.h"
#include "framework/ServicesHub.h"
#include "platform/core/Node.h"
#include "platform/ui/UIButton.h"
#include "snake/body/SnakeLevel.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"
#include "ui/UIInComeUpgradeView.h"
#include "ui/UILengthUpgradeView.h"
#include "ui/UIMainMenuPanel.h"

namespace ui_tests {

struct Wallet {
    int coins = 0;
    int lengthLevel = 0;
    int incomeLevel = 0;
};

class UpgradeMenu {
public:
    UpgradeMenu(const std::string& name, Wallet wallet,
                const std::string& level = "Levels/Test/HoleAhead", int width = 540,
                int height = 960) {
        game::CommandLine c = HeadlessRun(name, "", 600.0, level);
        c.level = 1;
        c.width = width;
        c.height = height;
        app = std::make_unique<game::GameApp>(c);
        game::TinyPlayerData::SetCoins(wallet.coins);
        game::TinyPlayerData::SetLengthLevel(wallet.lengthLevel);
        game::TinyPlayerData::SetInComeLevel(wallet.incomeLevel);
        for (int frame = 0; frame < 600 && CurrentState() != "MainMenuState"; ++frame)
            app->Frame(0.0f);
        menu = FindPanel<game::UIMainMenuPanel>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            app->Frame(0.0f);
    }
    // Runs until `done` or `maxFrames` frames have passed; whether it was done.
    template <class F>
    bool RunUntil(F done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            app->Frame(0.0f);
        return done();
    }

    game::UILengthUpgradeView* Length() const {
        return dynamic_cast<game::UILengthUpgradeView*>(menu->LengthUpgradeView);
    }
    game::UIInComeUpgradeView* InCome() const {
        return dynamic_cast<game::UIInComeUpgradeView*>(menu->InComeUpgradeView);
    }
    game::SnakeLevel* PlayerLevel() const {
        platform::Node* root =
            game::ServicesHub::Container->Resolve<game::PlayerService>().Player();
        game::SnakePlayer* player = root ? root->GetComponent<game::SnakePlayer>() : nullptr;
        game::SnakePlayerController* controller = player ? player->SnakeController() : nullptr;
        return controller ? &controller->Level() : nullptr;
    }

    std::unique_ptr<game::GameApp> app;
    game::UIMainMenuPanel* menu = nullptr;
};

// What a player sees of an offer: which of its buttons is there and usable.
struct OfferLook {
    bool coinsShown = false;
    bool coinsUsable = false;
    bool videoShown = false;
    bool videoUsable = false;
    bool loading = false;
    bool marked = false;  // the attention marker
    bool operator==(const OfferLook&) const = default;
};

inline OfferLook LookOf(const game::UIUpgradeView& view) {
    auto shown = [](const platform::Node* n) { return n && n->ActiveInHierarchy(); };
    OfferLook l;
    l.coinsShown = shown(&view.CoinsState->GetNode());
    l.coinsUsable = l.coinsShown && view.CoinsState->IsInteractable();
    l.videoShown = shown(&view.RewardedState->GetNode());
    l.videoUsable = l.videoShown && view.RewardedState->IsInteractable();
    l.loading = shown(view.LoadingIcon);
    l.marked = shown(view.Notification);
    return l;
}

inline const OfferLook kCoinOffer{true, true, false, false, false, true};
inline const OfferLook kVideoOffer{false, false, true, true, false, true};
inline const OfferLook kLoadingOffer{false, false, true, false, true, false};
inline const OfferLook kInactiveOffer{true, false, false, false, false, false};

inline std::ostream& operator<<(std::ostream& o, const OfferLook& l) {
    return o << "{coins " << l.coinsShown << "/" << l.coinsUsable << ", video " << l.videoShown
             << "/" << l.videoUsable << ", loading " << l.loading << ", marked " << l.marked << "}";
}

}  // namespace ui_tests
