// coilblobs: lays rows of food along bezier paths in a level file. Each row is a node of the
// level with a BlobsPathGenerator (its path, spacing and food template); the tool runs the
// generator and writes the pickups back as the row's children. Run it after editing a row's
// path, or add a row from the command line.
#include <cmath>
#include <cstdio>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "app/GameComponents.h"
#include "app/NumberOption.h"
#include "level/authoring/FoodRows.h"
#include "level/authoring/LevelJson.h"
#include "level/authoring/LevelValidator.h"
#include "platform/EngineComponents.h"
#include "platform/assets/Assets.h"
#include "platform/core/Log.h"

namespace {

// Goes to stdout with exit code 0 for --help, and to stderr with exit code 2 after a bad command
// line. The defaults it quotes are the initial values of `spacing` and `blobTemplate` in `main`,
// so change them together.
constexpr const char* kUsage =
    "usage: coilblobs [--assets DIR] LEVEL [--row NAME --points \"x,y,z x,y,z ...\"\n"
    "                 [--spacing S] [--template PREFAB]]\n"
    "  Regenerates every food row of LEVEL (a resource path, e.g. Levels/Base/Level01).\n"
    "  --row adds the row NAME (or replaces its path) first: a bezier path through the\n"
    "  points, in level coordinates, with food every S units (default 2.5) made from\n"
    "  PREFAB (default Prefabs/Level/Food). The level is checked afterwards.\n";

// Splits on whitespace first, then reads each item as one point, so a point can't contain spaces:
// "1,2,3 4,5,6" gives two points, while "1, 2,3" fails on the item "1,".
std::vector<glm::vec3> ParsePoints(const std::string& text) {
    std::vector<glm::vec3> points;
    std::istringstream in(text);
    std::string item;
    while (in >> item) {
        glm::vec3 p(0.0f);
        char c1 = 0, c2 = 0;
        std::istringstream one(item);
        // The separators are read as plain characters, so "1;2;3" extracts without error and only
        // the comma tests reject it.
        if (!(one >> p.x >> c1 >> p.y >> c2 >> p.z) || c1 != ',' || c2 != ',')
            throw std::invalid_argument("--points: \"" + item + "\" is not x,y,z");
        // Level coordinates: a path far past any level could not be measured in floats.
        for (int axis = 0; axis < 3; ++axis) {
            // The finite test stands apart because a comparison with NaN is false and would pass
            // the range test. Exactly 1e6 is accepted.
            if (!std::isfinite(p[axis]) || std::fabs(p[axis]) > 1e6f)
                throw std::invalid_argument("--points: \"" + item +
                                            "\" is out of range (at most 1e6)");
        }
        points.push_back(p);
    }
    // Text that is empty or all blanks skips the loop and is refused here too.
    if (points.size() < 2)
        throw std::invalid_argument("--points: a path needs at least two points");
    return points;
}

}  // namespace

int main(int argc, char** argv) {
    game::CommandLine options;
    std::string level, row, points, blobTemplate = "Prefabs/Level/Food";
    float spacing = 2.5f;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            // Moves the loop's own `i` onto the value, so the next pass starts after it: with
            // --spacing at index 2, it returns argv[3] and the loop goes on at 4. The value is
            // taken whatever it starts with, which lets --points begin with a negative number.
            auto value = [&]() -> std::string {
                if (i + 1 >= argc)
                    throw std::invalid_argument(arg + " needs a value");
                return argv[++i];
            };
            if (arg == "--help" || arg == "-h") {
                std::fputs(kUsage, stdout);
                return 0;
            } else if (arg == "--assets") {
                options.assetsDir = value();
            } else if (arg == "--row") {
                row = value();
            } else if (arg == "--points") {
                points = value();
            } else if (arg == "--spacing") {
                spacing = static_cast<float>(game::FiniteNumber(arg, value(), 0.01, 1000.0));
            } else if (arg == "--template") {
                blobTemplate = value();
            } else if (!arg.empty() && arg[0] != '-' && level.empty()) {
                // Only the first bare argument becomes the level; a second one, or an unknown
                // option, falls through to the error below.
                level = arg;
            } else {
                throw std::invalid_argument("unexpected argument " + arg);
            }
        }
        if (level.empty())
            throw std::invalid_argument("no level named");
        if (!row.empty() && points.empty())
            throw std::invalid_argument("--row needs --points");
        if (spacing <= 0.0f)
            throw std::invalid_argument("--spacing must be positive");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilblobs: %s\n%s", e.what(), kUsage);
        return 2;
    }

    // Errors from here on concern the data, so they are reported without the usage text, though
    // the exit code is still 2. That includes malformed --points text, which is parsed only once
    // the level has been read.
    try {
        platform::Log::SetConsole(false);
        platform::Assets assets(game::GameApp::FindAssets(options));
        platform::RegisterEngineComponents(assets.Components());
        game::RegisterGameComponents(assets.Components());
        const std::string file = assets.FileOf(level).string();
        game::LevelDocument document = game::LevelJson::Read(file);
        // Comes before the regeneration so that a new row gets its food in the same run.
        if (!row.empty())
            game::FoodRows::AddRow(document, row, ParsePoints(points), spacing, blobTemplate);
        for (const auto& laid : game::FoodRows::Regenerate(document, level + ".json", assets))
            std::printf("%s: %d food\n", laid.path.c_str(), laid.count);
        // The file is written only after every row has been laid: an exception in any step above
        // skips this line and leaves the level as it was.
        game::LevelJson::Write(file, document);

        // A fresh store, so the check reads the file just written.
        platform::Assets check(assets.Root());
        platform::RegisterEngineComponents(check.Components());
        game::RegisterGameComponents(check.Components());
        auto issues = game::LevelValidator(check).Check(level);
        for (const auto& issue : issues)
            std::printf("%s\n", issue.c_str());
        // Exit code 1 means the level was written but the check reported issues; the write is not
        // undone.
        return issues.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilblobs: %s\n", e.what());
        return 2;
    }
}
