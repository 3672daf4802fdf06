#pragma once
// The command line shared by the window and headless runs of `coilrun`.
#include <optional>
#include <string>
#include <vector>

namespace game {

struct CommandLine {
    // The ranges the number options accept: a run of at most about 115 days of game time, a
    // level index far past any level list, a frame a phone or a monitor could show.
    static constexpr double MAX_SECONDS = 1e7;
    static constexpr long long MAX_FRAMES = 600000000;
    static constexpr long long MAX_LEVEL = 1000000;
    static constexpr long long MIN_SIDE = 16;
    static constexpr long long MAX_SIDE = 8192;
    static constexpr double MAX_AD_SECONDS = 3600.0;

    bool headless = false;
    std::string dataDir;      // empty: the default data directory
    double seconds = -1.0;    // stop after this much game time (< 0: no limit)
    long long frames = -1;    // stop after this many frames (< 0: no limit)
    std::string inputFile;    // scripted touches, or a recording
    std::string recordFile;   // every input of the session written here with its frame
    bool dev = false;         // the developer panel is shown
    bool events = false;      // JSON event lines on stdout
    std::string screenshot;   // PNG written from the last frame
    int level = -1;           // start at this level index (not saved)
    std::string playLevel;    // play this level asset on every load
    std::string ads;          // the local video's mode: "ok", "unavailable", "fail" (empty: config)
    double adSeconds = -1.0;  // how long the local video plays (< 0: the config's)
    std::string assetsDir;    // empty: found next to the executable or in the source tree
    int width = 540;          // screen (window, offscreen frame) size in pixels
    int height = 960;
    bool help = false;
    bool version = false;

    // Throws std::invalid_argument with a message naming the bad option.
    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace game
