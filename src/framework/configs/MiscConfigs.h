#pragma once
// Configuration records whose rules arrive with their subsystems (upgrades, screens): they
// hold the fields those subsystems read, and the colour table of the size counter and the
// progress bar.
#include <glm/glm.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/configs/AssetReference.h"

namespace platform {
class Node;
}

namespace game {

// The two permanent upgrades' tables. Entry i of each is level i: an array of N entries
// allows N - 1 upgrades, and entry 0's price is never asked for.
struct UpgradesConfig {
    struct CompleteRewardPriceData {
        int Price = 0;   // coins to reach this income level
        int Reward = 0;  // base coins of a won level at this income level
        void Reflect(platform::FieldVisitor& v) {
            v("Price", Price);
            v("Reward", Reward);
        }
    };
    std::vector<int> LengthUpgradePrice;
    std::vector<CompleteRewardPriceData> RewardUpgradesValues;

    // The base reward of a won level; an income level past the table pays its last entry
    // (and a table left empty pays nothing), so a shortened table never strands a player.
    int RewardForIncomeLevel(int incomeLevel) const {
        if (RewardUpgradesValues.empty())
            return 0;
        if (incomeLevel < 0)
            incomeLevel = 0;
        const std::size_t i = static_cast<std::size_t>(incomeLevel);
        return RewardUpgradesValues[i < RewardUpgradesValues.size()
                                        ? i
                                        : RewardUpgradesValues.size() - 1]
            .Reward;
    }

    void Reflect(platform::FieldVisitor& v) {
        v("LengthUpgradePrice", LengthUpgradePrice);
        v("RewardUpgradesValues", RewardUpgradesValues);
    }
};

// The screens the game creates on request (loading overlays and the like): templates by
// resource path, each with a screen component on its root.
struct ScreensConfig {
    std::vector<AssetReference> _screens;

    const std::vector<AssetReference>& Screens() const { return _screens; }

    // The first template whose root carries a T; `load` turns a reference into its template.
    template <class T, class Load>
    const platform::Node& GetScreenByType(Load&& load) const {
        for (const AssetReference& screen : _screens) {
            if (!screen.RuntimeKeyIsValid())
                continue;
            const auto& screenTemplate = load(screen);
            if (screenTemplate.template GetComponent<T>())
                return screenTemplate;
        }
        throw std::invalid_argument("There is no screen with TScreenType");
    }

    void Reflect(platform::FieldVisitor& v) { v("_screens", _screens); }
};

struct CounterNProgressBarConfig {
    struct CounterNProgressBarData {
        std::string Key;  // a skin name
        glm::vec4 CounterColor{1.0f};
        AssetReference ProgressBarSprite;
        glm::vec4 ProgressBarCompleteColor{1.0f};
        void Reflect(platform::FieldVisitor& v) {
            v("Key", Key);
            v("CounterColor", CounterColor);
            v("ProgressBarSprite", ProgressBarSprite);
            v("ProgressBarCompleteColor", ProgressBarCompleteColor);
        }
    };
    std::vector<CounterNProgressBarData> CounterNProgressBarDatas;

    const CounterNProgressBarData* Item(const std::string& key) const {
        for (const auto& d : CounterNProgressBarDatas) {
            if (d.Key == key)
                return &d;
        }
        return nullptr;
    }
    void Reflect(platform::FieldVisitor& v) {
        v("CounterNProgressBarDatas", CounterNProgressBarDatas);
    }
};

}  // namespace game
