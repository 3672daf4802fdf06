// coilcheck: checks level assets and lists every problem found, one line each. With no level
// named it checks every level of the game's configuration and every file under Levels/.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/GameComponents.h"
#include "framework/configs/GameConfig.h"
#include "level/authoring/LevelValidator.h"
#include "platform/EngineComponents.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"

namespace {

// Collects level paths from the command line or, failing that, from the configuration and the
// disk, then has one validator check them in turn over a shared asset store. Each issue goes to
// stdout as it comes back and is counted; the total decides the exit code. That is 0 with no
// issue, 1 with at least one, and 2 for an unknown option or an exception, so a caller can tell a
// faulty level from a check that could not run.
constexpr const char* kUsage =
    "usage: coilcheck [--assets DIR] [LEVEL...]\n"
    "  LEVEL   a level's resource path, e.g. Levels/Base/Level01\n"
    "  With no LEVEL: every level the game configuration lists and every file under Levels/.\n";

std::vector<std::string> AllLevels(platform::Assets& assets) {
    std::set<std::string> seen;
    std::vector<std::string> levels;
    auto add = [&](const std::string& path) {
        // Keeps the first mention of each path, so configuration order comes before file order. An
        // empty path, as an unset reference would have, is skipped.
        if (!path.empty() && seen.insert(path).second)
            levels.push_back(path);
    };
    auto config = assets.Load<game::GameConfig>("Configs/GameConfig");
    for (const auto& ref : config->BaseLevels._levels)
        add(ref.path);
    for (const auto& ref : config->LoopLevels._levels)
        add(ref.path);
    add(config->DebugLevel.path);
    namespace fs = std::filesystem;
    const fs::path root = assets.Root() / "Levels";
    std::vector<std::string> files;
    std::error_code ec;
    // The error_code forms do not throw: without a Levels folder the walk yields no files and the
    // configured levels are still checked.
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".json") {
            // Brings a file to the configuration's spelling, relative to the asset root, with
            // forward slashes and no extension: Levels/Base/Level01.json becomes
            // Levels/Base/Level01. Without this the set could not recognise a level listed in both
            // places.
            fs::path relative = fs::relative(it->path(), assets.Root());
            files.push_back(relative.replace_extension().generic_string());
        }
    }
    // The walk has no promised order; sorting keeps reports comparable between runs.
    std::sort(files.begin(), files.end());
    for (const auto& f : files)
        add(f);
    return levels;
}

}  // namespace

int main(int argc, char** argv) {
    game::CommandLine options;
    std::vector<std::string> levels;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // As the last argument, --assets has no value to take and falls through to the unknown
        // option branch.
        if (arg == "--assets" && i + 1 < argc) {
            options.assetsDir = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "coilcheck: unknown option %s\n%s", arg.c_str(), kUsage);
            return 2;
        } else {
            levels.push_back(arg);
        }
    }
    try {
        // Problems are reported as the check finds them; the log would only repeat them.
        platform::Log::SetConsole(false);
        platform::Assets assets(game::GameApp::FindAssets(options));
        // Both registrations come before the first load, so the engine's and the game's component
        // types are known when assets are read.
        platform::RegisterEngineComponents(assets.Components());
        game::RegisterGameComponents(assets.Components());
        if (levels.empty())
            levels = AllLevels(assets);
        game::LevelValidator validator(assets);
        std::size_t problems = 0;
        for (const auto& level : levels) {
            for (const auto& issue : validator.Check(level)) {
                std::printf("%s\n", issue.c_str());
                ++problems;
            }
        }
        std::printf("coilcheck: %zu level%s checked, %zu problem%s\n", levels.size(),
                    levels.size() == 1 ? "" : "s", problems, problems == 1 ? "" : "s");
        return problems ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilcheck: %s\n", e.what());
        return 2;
    }
}
