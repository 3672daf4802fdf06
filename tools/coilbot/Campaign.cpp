#include "coilbot/Campaign.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "coilbot/LevelSearch.h"
#include "framework/states/GameStateMachine.h"
#include "platform/core/Time.h"

namespace coilbot {

namespace fs = std::filesystem;

namespace {
// After the win the panels come in turn: a hat promotion when the level's hat was taken, the
// complete panel (its skip offered after a delay), a gift prize on every fifth win. Each is
// declined or skipped as it shows, until the menu of the next level.
constexpr double kPanelsAfterWin = 20.0;
constexpr double kTapEvery = 0.25;
}  // namespace

void PlayCampaign(int levels, const std::string& dataDir, const std::string& assets,
                  const std::string& scratch, bool events) {
    fs::create_directories(dataDir);
    const SearchLimits limits;
    for (int n = 0; n < levels; ++n) {
        BotGame trial("", scratch + "/search", assets, dataDir);
        const SearchResult found = SearchWin(trial, limits);
        if (!found.won) {
            throw std::runtime_error(
                fmt::format("level {} of the campaign: no winning play found in {} plays", n + 1,
                            trial.Plays()));
        }
        const std::string script =
            found.plan.Script(fmt::format("coilbot campaign, level {}", n + 1));
        const std::string inputFile = scratch + "/campaign.txt";
        std::ofstream(inputFile) << script;

        game::CommandLine options;
        options.headless = true;
        options.dataDir = dataDir;
        options.inputFile = inputFile;
        options.events = events;
        options.assetsDir = assets;
        options.seconds = found.outcome.seconds + kPanelsAfterWin;
        game::GameApp app(options, events ? stdout : nullptr);
        // The next level is there when the menu comes back after the skip.
        bool nextLevel = false;
        double skippedAt = -1.0;
        const auto token =
            game::GameStateMachine::OnStateEntered().Subscribe([&](const std::string& name) {
                nextLevel |= skippedAt >= 0.0 && name == "MainMenuState";
            });
        double nextTap = found.outcome.seconds + kTapEvery;
        while (!app.ShouldStop() && !nextLevel) {
            const double t = platform::Time::TimeSinceStart();
            if (t >= nextTap) {
                nextTap = t + kTapEvery;
                if (!app.TapElement("SkipHatButton") && !app.TapElement("SkipPrizeButton") &&
                    skippedAt < 0.0 && app.TapElement("SkipButton")) {
                    skippedAt = t;
                }
            }
            app.Frame(0.0f);
        }
        game::GameStateMachine::OnStateEntered().Unsubscribe(token);
        if (!nextLevel) {
            throw std::runtime_error(fmt::format(
                "level {} of the campaign: the next level did not come within {} s of the win",
                n + 1, kPanelsAfterWin));
        }
        std::fflush(stdout);
        const std::string failure = app.Failure();
        if (!failure.empty())
            throw std::runtime_error(fmt::format("level {} of the campaign: {}", n + 1, failure));
    }
}

}  // namespace coilbot
