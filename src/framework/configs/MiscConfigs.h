#pragma once
// Configuration records whose rules arrive with their subsystems (upgrades, screens): they
// hold the fields those subsystems read, and the colour table of the size counter and the
// progress bar.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "framework/configs/AssetReference.h"

namespace game {

struct UpgradesConfig {
    void Reflect(platform::FieldVisitor&) {}
};

struct ScreensConfig {
    void Reflect(platform::FieldVisitor&) {}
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
