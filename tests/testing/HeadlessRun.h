#pragma once
// The command line of a headless run of the whole game for a test: a fresh data directory
// holding the input script, fixed-step time, the event stream kept in memory.
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "testing/TestDirs.h"

namespace testing_support {

// `playLevel` empty plays the level sequence; `script` empty runs without touches. With
// `keepData` the run plays on the data directory an earlier run of that name left.
inline game::CommandLine HeadlessRun(const std::string& name, const std::string& script,
                                     double seconds, const std::string& playLevel = "",
                                     bool keepData = false) {
    std::string dir = keepData ? KeptDir(name) : FreshDir(name);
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

}  // namespace testing_support
