#pragma once
// Headless runs of the whole game through its composition root, with a scripted finger, and
// what the tests read from them: the event stream, the panels, the state.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "framework/GameBootstrapper.h"
#include "framework/GameSceneReferences.h"
#include "framework/states/GameStates.h"
#include "platform/core/Node.h"
#include "testing/TestDirs.h"
#include "ui/UIPanel.h"

namespace ui_tests {

// A fresh data directory holding the input script; `playLevel` empty plays the level sequence.
inline game::CommandLine HeadlessRun(const std::string& name, const std::string& script,
                                     double seconds, const std::string& playLevel = "") {
    std::string dir = testing_support::FreshDir(name);
    std::filesystem::create_directories(dir);
    game::CommandLine c;
    c.headless = true;
    c.dataDir = dir;
    c.seconds = seconds;
    c.events = true;
    c.assetsDir = COILRUN_ASSET_DIR;
    c.playLevel = playLevel;
    if (!script.empty()) {
        c.inputFile = dir + "/input.txt";
        std::ofstream(c.inputFile) << script;
    }
    return c;
}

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
