#pragma once
// Headless runs of the whole game through its composition root, with a scripted finger, and
// what the tests read from them: the event stream, the panels, the state.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "framework/GameBootstrapper.h"
#include "framework/GameSceneReferences.h"
#include "framework/states/GameStates.h"
#include "platform/core/Node.h"
#include "testing/HeadlessRun.h"
#include "ui/UIPanel.h"

namespace ui_tests {

using testing_support::HeadlessRun;

inline std::vector<nlohmann::json> Events(const game::GameApp& app) {
    std::vector<nlohmann::json> out;
    for (const auto& line : app.Events()->Lines())
        out.push_back(nlohmann::json::parse(line));
    return out;
}

// The current state's short name, or "" before the first.
inline std::string CurrentState() {
    game::GameBootstrapper* boot = game::GameBootstrapper::Instance();
    if (!boot)
        return "";
    game::IExitableState* s = boot->GameStateMachine().CurrentState();
    if (dynamic_cast<game::BootState*>(s))
        return "BootState";
    if (dynamic_cast<game::LoadGameState*>(s))
        return "LoadGameState";
    if (dynamic_cast<game::MainMenuState*>(s))
        return "MainMenuState";
    if (dynamic_cast<game::GameplayState*>(s))
        return "GameplayState";
    if (dynamic_cast<game::ResultState*>(s))
        return "ResultState";
    return "";
}

// The first panel of type T under the UI root, or null.
template <class T>
T* FindPanel() {
    platform::Node* ui = game::GameSceneReferences::UiRoot();
    return ui ? ui->GetComponentInChildren<T>(true) : nullptr;
}

inline std::vector<game::UIPanelType> VisiblePanels() {
    std::vector<game::UIPanelType> out;
    platform::Node* ui = game::GameSceneReferences::UiRoot();
    if (!ui)
        return out;
    for (game::UIPanel* p : ui->GetComponentsInChildren<game::UIPanel>(true)) {
        if (p->IsVisible())
            out.push_back(p->PanelType);
    }
    return out;
}

}  // namespace ui_tests
