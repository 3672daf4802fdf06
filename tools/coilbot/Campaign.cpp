#include "coilbot/Campaign.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "coilbot/LevelSearch.h"

namespace coilbot {

namespace fs = std::filesystem;

namespace {
// The complete panel offers its skip (the plain reward) 3 s after the win; the tap comes a
// little later, and the next level is loaded within a frame of it.
constexpr double kSkipAfterWin = 3.5;
constexpr double kNextLevelAfterSkip = 1.0;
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
            found.plan.Script(fmt::format("coilbot campaign, level {}", n + 1)) +
            fmt::format("{:.4f} tap SkipButton\n", found.outcome.seconds + kSkipAfterWin);
        const std::string inputFile = scratch + "/campaign.txt";
        std::ofstream(inputFile) << script;

        game::CommandLine options;
        options.headless = true;
        options.dataDir = dataDir;
        options.inputFile = inputFile;
        options.events = events;
        options.assetsDir = assets;
        options.seconds = found.outcome.seconds + kSkipAfterWin + kNextLevelAfterSkip;
        game::GameApp app(options, events ? stdout : nullptr);
        while (!app.ShouldStop())
            app.Frame(0.0f);
        std::fflush(stdout);
        const std::string failure = app.Failure();
        if (!failure.empty())
            throw std::runtime_error(fmt::format("level {} of the campaign: {}", n + 1, failure));
    }
}

}  // namespace coilbot
