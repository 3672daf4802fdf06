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

struct UpgradesConfig {
    void Reflect(platform::FieldVisitor&) {}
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
