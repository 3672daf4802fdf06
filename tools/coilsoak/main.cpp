// coilsoak: plays the shipped levels headless for a long time with a weaving finger, attempt
// after attempt: the snake dies (the failed panel's restart is taken) or wins (the complete
// panel is skipped), and the next attempt starts from the main menu. Built with the address
// sanitizer it is the soak: any sanitizer report or leak ends the process, and the live heap,
// sampled each time the main menu is reached, must stay flat across the attempts of a level
// and across rounds. Exits 1 when the heap grows, the game stops moving between states, or a
// level gives no attempt at all; 2 on a bad option.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UISystem.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COILSOAK_HEAP 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define COILSOAK_HEAP 1
#endif
#ifdef COILSOAK_HEAP
#include <sanitizer/allocator_interface.h>
#endif

namespace {

constexpr const char* kUsage =
    "usage: coilsoak [--seconds S] [--rounds N] [--data-dir DIR] [--assets DIR] [LEVEL...]\n"
    "  --seconds S   game seconds per level and round (default 60)\n"
    "  --rounds N    times through the levels (default 1)\n"
    "  LEVEL         level resource paths (default: every level under Levels/Base, Loop, Test)\n";

// Live heap bytes, or 0 without the address sanitizer's allocator.
std::size_t LiveHeap() {
#ifdef COILSOAK_HEAP
    return __sanitizer_get_current_allocated_bytes();
#else
    return 0;
#endif
}

// The process's peak resident size in kB (Linux), or 0 when it cannot be read.
long PeakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atol(line.c_str() + 6);
    }
    return 0;
}

// Heap growth beyond this, between the earlier and the later half of a level's samples (or
// between rounds), is memory kept per attempt rather than a cache filling once.
bool Grew(std::size_t before, std::size_t after) {
    const std::size_t slack = 1024 * 1024 + before / 50;
    return after > before + slack;
}

// Reads the event lines the game appends to its event file since the last call.
class EventTail {
public:
    explicit EventTail(std::FILE* file) : _file(file) {}
    template <class Fn>
    void Read(Fn&& fn) {
        std::fflush(_file);
        std::fseek(_file, _offset, SEEK_SET);
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, _file)) {
            _line += buffer;
            if (_line.empty() || _line.back() != '\n')
                continue;
            fn(nlohmann::json::parse(_line));
            _line.clear();
        }
        _offset = std::ftell(_file);
        std::fseek(_file, 0, SEEK_END);
    }

private:
    std::FILE* _file;
    long _offset = 0;
    std::string _line;
};

struct LevelResult {
    int attempts = 0;
    int deaths = 0;
    int wins = 0;
    long long frames = 0;
    std::vector<std::size_t> heap;  // at each arrival on the main menu
};

// The finger: presses on the menu's touch area, then sways left and right with a rhythm that
// changes every attempt, so some attempts fall off or hit something and some get through.
class Finger {
public:
    explicit Finger(unsigned seed) : _random(seed) {}
    void NewAttempt() {
        std::uniform_real_distribution<float> amplitude(0.0f, 240.0f), period(0.5f, 2.5f);
        _amplitude = amplitude(_random);
        _period = period(_random);
        _down = false;
    }
    void Press(float t) {
        _down = true;
        _start = t;
        Queue(platform::PointerPhase::Down, 270.0f);
    }
    void Sway(float t) {
        if (_down) {
            const float phase = 6.2831853f * (t - _start) / _period;
            Queue(platform::PointerPhase::Move, 270.0f + _amplitude * std::sin(phase));
        }
    }
    void Lift() {
        if (_down)
            Queue(platform::PointerPhase::Up, 270.0f);
        _down = false;
    }

private:
    static void Queue(platform::PointerPhase phase, float x) {
        platform::PointerEvent e;
        e.phase = phase;
        const float sx = static_cast<float>(platform::Input::ScreenWidth()) / 540.0f;
        const float sy = static_cast<float>(platform::Input::ScreenHeight()) / 960.0f;
        e.position = {x * sx, 700.0f * sy};
        platform::Input::Queue(e);
    }

    std::mt19937 _random;
    float _amplitude = 0.0f;
    float _period = 1.0f;
    float _start = 0.0f;
    bool _down = false;
};

bool Tap(game::GameApp& app, const char* name) {
    return app.TapElement(name);
}

// One level for `seconds` of game time in a game of its own; throws on a stuck game.
LevelResult PlayLevel(const game::CommandLine& base, const std::string& level, double seconds,
                      unsigned seed) {
    game::CommandLine options = base;
    options.playLevel = level;
    options.seconds = seconds;
    options.events = true;
    std::FILE* events = std::tmpfile();
    if (!events)
        throw std::runtime_error("cannot create a temporary file for the event stream");
    LevelResult result;
    {
        game::GameApp app(options, events);
        EventTail tail(events);
        Finger finger(seed);
        std::string state;
        double stateSince = 0.0, nextTry = 0.0;
        bool pressed = false;
        bool resultTaken = false;
        while (!app.ShouldStop()) {
            const double t = platform::Time::TimeSinceStart();
            tail.Read([&](const nlohmann::json& e) {
                if (e.value("event", "") == "player_died")
                    ++result.deaths;
                if (e.value("event", "") != "state")
                    return;
                state = e.value("name", "");
                stateSince = t;
                nextTry = t + 0.3;
                if (state == "MainMenuState") {
                    result.heap.push_back(LiveHeap());
                    finger.NewAttempt();
                    pressed = false;
                } else if (state == "GameplayState") {
                    ++result.attempts;
                } else if (state == "ResultState") {
                    finger.Lift();
                    resultTaken = false;
                }
            });
            if (state == "MainMenuState" && !pressed && t >= nextTry) {
                finger.Press(static_cast<float>(t));
                pressed = true;
            } else if (state == "GameplayState") {
                finger.Sway(static_cast<float>(t));
            } else if (state == "ResultState" && t >= nextTry &&
                       (Tap(app, "SkipHatButton") || Tap(app, "SkipPrizeButton"))) {
                // A hat promotion before the complete panel, a gift prize after it: declined.
                nextTry = t + 0.25;
            } else if (state == "ResultState" && t >= nextTry && !resultTaken) {
                // The complete panel offers its skip after a delay; the failed one its restart.
                if (Tap(app, "SkipButton")) {
                    ++result.wins;
                    resultTaken = true;
                } else if (Tap(app, "RestratButton")) {
                    resultTaken = true;
                }
                nextTry = t + 0.25;
            }
            if (t - stateSince > 120.0)
                throw std::runtime_error(level + ": no change of state for 120 s in " + state);
            app.Frame(0.0f);
            ++result.frames;
        }
    }
    std::fclose(events);
    return result;
}

std::vector<std::string> ShippedLevels(const std::string& assets) {
    std::vector<std::string> levels;
    for (const char* list : {"Base", "Loop", "Test"}) {
        const std::filesystem::path dir = std::filesystem::path(assets) / "Levels" / list;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() == ".json")
                names.push_back(std::string("Levels/") + list + "/" + entry.path().stem().string());
        }
        std::sort(names.begin(), names.end());
        levels.insert(levels.end(), names.begin(), names.end());
    }
    return levels;
}

}  // namespace

int main(int argc, char** argv) {
    game::CommandLine base;
    base.headless = true;
    double seconds = 60.0;
    int rounds = 1;
    std::vector<std::string> levels;
    try {
        for (int i = 1; i < argc; ++i) {
            const std::string a = argv[i];
            auto value = [&]() -> std::string {
                if (i + 1 >= argc)
                    throw std::invalid_argument(a + " needs a value");
                return argv[++i];
            };
            if (a == "--seconds") {
                seconds = std::stod(value());
                if (!(seconds > 0.0 && seconds < 1e6))
                    throw std::invalid_argument("--seconds: from 0 to 1e6");
            } else if (a == "--rounds") {
                rounds = std::stoi(value());
                if (rounds < 1)
                    throw std::invalid_argument("--rounds: at least 1");
            } else if (a == "--data-dir") {
                base.dataDir = value();
            } else if (a == "--assets") {
                base.assetsDir = value();
            } else if (a == "--help") {
                std::fputs(kUsage, stdout);
                return 0;
            } else if (!a.empty() && a[0] == '-') {
                throw std::invalid_argument("unknown option " + a);
            } else {
                levels.push_back(a);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilsoak: %s\n%s", e.what(), kUsage);
        return 2;
    }

    try {
        if (base.dataDir.empty()) {
            base.dataDir = (std::filesystem::temp_directory_path() / "coilsoak-data").string();
            std::filesystem::remove_all(base.dataDir);
        }
        std::filesystem::create_directories(base.dataDir);
        if (base.assetsDir.empty())
            base.assetsDir = game::GameApp::FindAssets(base);
        if (levels.empty())
            levels = ShippedLevels(base.assetsDir);
        platform::Log::SetConsole(false);

        bool failed = false;
        int attempts = 0, deaths = 0, wins = 0;
        long long frames = 0;
        std::optional<std::size_t> firstRoundEnd;
        for (int round = 1; round <= rounds; ++round) {
            for (std::size_t l = 0; l < levels.size(); ++l) {
                const unsigned seed = static_cast<unsigned>(round * 1000 + l);
                LevelResult r = PlayLevel(base, levels[l], seconds, seed);
                attempts += r.attempts;
                deaths += r.deaths;
                wins += r.wins;
                frames += r.frames;
                std::string heap = "heap not measured";
                const std::size_t n = r.heap.size();
                // The first arrival is before anything was played; the rest split in two.
                if (n >= 3 && r.heap.back() > 0) {
                    const std::size_t half = 1 + (n - 1) / 2;
                    const std::size_t middle =
                        *std::max_element(r.heap.begin() + 1, r.heap.begin() + half);
                    const std::size_t last = *std::max_element(r.heap.begin() + half, r.heap.end());
                    heap = "live heap " + std::to_string(middle / 1024) + " kB -> " +
                           std::to_string(last / 1024) + " kB";
                    if (Grew(middle, last)) {
                        heap += " GREW";
                        failed = true;
                    }
                }
                std::printf(
                    "coilsoak: round %d %s: %d attempts, %d deaths, %d wins, %lld frames, %s\n",
                    round, levels[l].c_str(), r.attempts, r.deaths, r.wins, r.frames, heap.c_str());
                std::fflush(stdout);
                if (r.attempts == 0) {
                    std::printf("coilsoak: %s: no attempt was played\n", levels[l].c_str());
                    failed = true;
                }
            }
            const std::size_t live = LiveHeap();
            if (live > 0) {
                if (!firstRoundEnd)
                    firstRoundEnd = live;
                std::printf("coilsoak: after round %d: live heap %zu kB\n", round, live / 1024);
                if (Grew(*firstRoundEnd, live)) {
                    std::printf("coilsoak: the heap grew between rounds\n");
                    failed = true;
                }
            }
        }
        std::printf(
            "coilsoak: %d attempts, %d deaths, %d wins, %lld frames (%.0f game s); peak RSS %ld "
            "MB%s\n",
            attempts, deaths, wins, frames, static_cast<double>(frames) / 60.0, PeakRssKb() / 1024,
            failed ? "; FAILED" : "");
        return failed ? 1 : 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilsoak: %s\n", e.what());
        return 1;
    }
}
