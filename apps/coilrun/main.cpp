// coilrun: the game. Parses the command line, builds the game through its composition root
// and drives its frames, headless or in a window.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/core/Log.h"

namespace {

int RunHeadless(game::GameApp& app) {
    while (!app.ShouldStop()) app.Frame(0.0f);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    game::CommandLine options;
    try {
        options = game::CommandLine::Parse(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilrun: %s\n%s", e.what(), game::CommandLine::Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(game::CommandLine::Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("coilrun %s\n", COILRUN_VERSION);
        return 0;
    }
    if (!options.headless) {
        std::fprintf(stderr, "coilrun: this build has no window yet; run with --headless\n");
        return 2;
    }
    try {
        game::GameApp app(options, options.events ? stdout : nullptr);
        return RunHeadless(app);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilrun: %s\n", e.what());
        return 1;
    }
}
