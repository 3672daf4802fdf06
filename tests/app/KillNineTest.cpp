// The game killed with SIGKILL at random moments while it wins, buys upgrades and saves: the
// store on disk is always one whole state the game committed (or the one it started from),
// never a mix of two, never a file the next start would have to move aside.
//
// The states the game commits are taken from a reference run of the same script in this
// process (headless runs repeat exactly): every temporary file is read as it is renamed over
// the store. Then the real executable is started on a fresh copy of the data many times and
// killed a random moment into its run. COILRUN_KILLS sets the number of kills (default 40).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreFiles.h"
#include "testing/TestDirs.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Upgrades bought on the menu, a level won and its reward taken, upgrades bought again.
constexpr const char* kScript =
    "1.0 tap LengthCoinButton\n"
    "1.1 tap InComeCoinButton\n"
    "1.5 down 270 700\n"
    "11.0 tap SkipButton\n"
    "13.5 tap LengthCoinButton\n"
    "13.6 tap InComeCoinButton\n";
constexpr double kSeconds = 14.5;
constexpr const char* kLevel = "Levels/Test/StraightFinish";
// The store the runs start from: coins for the upgrades, the terms already accepted.
constexpr const char* kStartStore = "{\n  \"Coins\": 5000,\n  \"TamsoriaPrivacyAccepted\": 1\n}\n";

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A data directory holding the start store and the script.
std::string PrepareDataDir(const std::string& name) {
    const std::string dir = testing_support::FreshDir(name);
    fs::create_directories(dir);
    std::ofstream(dir + "/player.json") << kStartStore;
    std::ofstream(dir + "/input.txt") << kScript;
    return dir;
}

// Records the content of every store file the game commits (renames over the store).
class CommitRecorder final : public platform::StoreFiles {
public:
    CommitRecorder() { platform::StoreFiles::SetForTests(this); }
    ~CommitRecorder() override { platform::StoreFiles::SetForTests(nullptr); }
    CommitRecorder(const CommitRecorder&) = delete;
    CommitRecorder& operator=(const CommitRecorder&) = delete;

    int Rename(const char* from, const char* to) override {
        committed.push_back(ReadText(from));
        return platform::StoreFiles::Rename(from, to);
    }
    std::vector<std::string> committed;
};

std::string CoilrunPath() {
    return (fs::read_symlink("/proc/self/exe").parent_path() / "coilrun").string();
}

pid_t StartGame(const std::string& dir) {
    const std::string exe = CoilrunPath();
    const std::string input = dir + "/input.txt";
    const std::string seconds = std::to_string(kSeconds);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The game's own output would only bury the test's. Descriptors, not stdio: the
        // parent's unflushed output copied into this child must not be written twice.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(exe.c_str(), exe.c_str(), "--headless", "--data-dir", dir.c_str(), "--assets",
                COILRUN_ASSET_DIR, "--play-level", kLevel, "--level", "1", "--input", input.c_str(),
                "--seconds", seconds.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

TEST(KillNine, TheStoreIsAlwaysOneWholeCommittedState) {
    if (!fs::exists(CoilrunPath()))
        GTEST_SKIP() << "no " << CoilrunPath() << " built next to the tests";
    const char* killsVar = std::getenv("COILRUN_KILLS");
    const int kills = killsVar ? std::atoi(killsVar) : 40;

    // The reference run: the states this script commits, in order.
    std::set<std::string> allowed{kStartStore};
    std::string finalState;
    {
        const std::string dir = PrepareDataDir("kill9-reference");
        CommandLine c;
        c.headless = true;
        c.dataDir = dir;
        c.assetsDir = COILRUN_ASSET_DIR;
        c.playLevel = kLevel;
        c.level = 1;  // the upgrade offers are shown from the second level on
        c.inputFile = dir + "/input.txt";
        c.seconds = kSeconds;
        CommitRecorder recorder;
        {
            GameApp app(c);
            while (!app.ShouldStop())
                app.Frame(0.0f);
            ASSERT_EQ(app.Failure(), "");
        }
        ASSERT_GE(recorder.committed.size(), 6u) << "the script wins, buys and saves";
        allowed.insert(recorder.committed.begin(), recorder.committed.end());
        finalState = recorder.committed.back();
        const platform::KeyValueStore last = platform::KeyValueStore::Open(dir + "/player.json");
        EXPECT_LT(last.GetInt("Coins"), 5000) << "upgrades were bought";
        EXPECT_GT(last.GetInt("LengthLevel"), 1);
        fs::remove_all(dir);
    }

    // The premise: the executable, left alone, commits the same states and ends on the last.
    const std::string dir = testing_support::FreshDir("kill9-run");
    auto started = std::chrono::steady_clock::now();
    {
        fs::remove_all(dir);
        const std::string d = PrepareDataDir("kill9-run");
        const int status = Wait(StartGame(d));
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        ASSERT_EQ(ReadText(d + "/player.json"), finalState);
    }
    const auto runTime = std::chrono::steady_clock::now() - started;

    // Kill moments are drawn from the shortest run seen so far. The premise run may have been
    // slowed by a loaded machine (the suite runs in parallel); a run that ends before its kill
    // tells how long a run takes now, so the next moments land inside the run again.
    auto shortest = std::chrono::duration_cast<std::chrono::microseconds>(runTime);
    std::mt19937 random(20261226);
    int killed = 0, endedFirst = 0, states = 0;
    std::set<std::string> seen;
    for (int i = 0; i < kills; ++i) {
        const std::string d = PrepareDataDir("kill9-run");
        const auto moment = std::chrono::microseconds(
            std::uniform_int_distribution<long long>(0, shortest.count())(random));
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = StartGame(d);
        int status = 0;
        bool ended = false;
        while (std::chrono::steady_clock::now() - start < moment) {
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (ended) {
            shortest = std::min(shortest, std::chrono::duration_cast<std::chrono::microseconds>(
                                              std::chrono::steady_clock::now() - start));
        } else {
            ::kill(pid, SIGKILL);
            status = Wait(pid);
        }
        (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? killed : endedFirst)++;

        const std::string onDisk = ReadText(d + "/player.json");
        EXPECT_EQ(allowed.count(onDisk), 1u) << "kill " << i << ": not a committed state:\n"
                                             << onDisk;
        seen.insert(onDisk);
        // The next start reads it as it is: nothing to move aside, nothing to warn about.
        int warnings = 0;
        auto token =
            platform::Log::OnLine().Subscribe([&](platform::LogLevel level, std::string_view) {
                warnings += level >= platform::LogLevel::Warning;
            });
        const platform::KeyValueStore reopened = platform::KeyValueStore::Open(d + "/player.json");
        platform::Log::OnLine().Unsubscribe(token);
        EXPECT_EQ(warnings, 0) << "kill " << i;
        EXPECT_GE(reopened.GetInt("Coins"), 0);
        for (const auto& e : fs::directory_iterator(d)) {
            EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos)
                << "kill " << i << ": " << e.path();
        }
    }
    states = static_cast<int>(seen.size());
    fs::remove_all(dir);
    std::printf(
        "kill -9: %d kills during the run, %d runs ended first, %d distinct states on "
        "disk of %zu committed\n",
        killed, endedFirst, states, allowed.size());
    RecordProperty("kills", killed);
    EXPECT_GT(killed, kills / 2) << "most kills land while the game runs";
}

}  // namespace
