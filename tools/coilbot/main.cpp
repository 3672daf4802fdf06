// coilbot: proves levels. For each level it plays the held finger (pressed down the middle,
// never steering) and searches for a winning finger over the real game (see LevelSearch.h),
// one level a worker process. Exits 1 when a shipped level (one of the game configuration's
// level lists) or a level named with --level is lost by the bot or won by the held finger, or
// when a level cannot be played; 2 on a bad option.
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/GameApp.h"
#include "coilbot/Campaign.h"
#include "coilbot/LevelSearch.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;

// Main turns the options into a list of levels, ProveAll forks a child for each one, and the child
// plays its level and sends one JSON object back through its own pipe. The parent files each
// object under its level's index, so the verdicts print in list order whichever child ends first,
// and Fails then decides the exit code. A child that throws or crashes costs only its own level,
// which gets an error record instead. Assets, job count and log settings are fixed before the
// first fork because the children inherit them. A campaign run leaves main before any of this and
// forks nothing here.
constexpr const char* kUsage =
    "usage: coilbot (--level PATH ... | --all | --shipped) [--json] [--script-out DIR]\n"
    "               [--known DIR] [--jobs N] [--assets DIR]\n"
    "       coilbot --campaign N --data-dir DIR [--events] [--assets DIR]\n"
    "  --level PATH      a level asset to prove (e.g. Levels/Base/Level01); repeatable; held to\n"
    "                    the rule like a shipped level\n"
    "  --all             every level of the game configuration's lists, and the test levels\n"
    "  --shipped         the game configuration's lists only\n"
    "  --json            one JSON object a line: level, won, seconds, multiplier, snake_level,\n"
    "                    baseline_won, shipped, plays, found (search or known)\n"
    "  --script-out DIR  write each winning script as DIR/<Name>.txt (coilrun --input plays it),\n"
    "                    and a lost level's furthest play as DIR/<Name>.furthest.txt\n"
    "  --known DIR       before searching, play DIR/<Name>.txt (a winning script written by\n"
    "                    --script-out earlier); the search runs only when it no longer wins\n"
    "  --jobs N          levels played at once (default: the cores this process may use)\n"
    "  --campaign N --data-dir DIR [--events]\n"
    "                    play N levels in order as one player would, the progress kept in DIR,\n"
    "                    printing the game's event lines\n";

// Zero and empty mean "not given": jobs 0 lets main count the cores, campaign 0 means levels are
// to be proved, and an empty known or scriptOut turns that step off.
struct Options {
    std::vector<std::string> levels;
    bool all = false;
    bool shipped = false;
    bool json = false;
    std::string scriptOut;
    std::string known;
    std::string assets;
    int jobs = 0;
    int campaign = 0;
    std::string dataDir;
    bool events = false;
};

// Throws on a bad option, which main turns into the usage text and exit code 2. The options are
// read left to right, so a bad one before --help is still an error.
Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument whatever it looks like and moves the loop's own index past it,
        // so "--level --json" names a level called "--json" and does not switch JSON on.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(a + " needs a value");
            return argv[++i];
        };
        if (a == "--level")
            o.levels.push_back(value());
        else if (a == "--all")
            o.all = true;
        else if (a == "--shipped")
            o.shipped = true;
        else if (a == "--json")
            o.json = true;
        else if (a == "--events")
            o.events = true;
        else if (a == "--data-dir")
            o.dataDir = value();
        else if (a == "--campaign") {
            const std::string v = value();
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            // The end pointer must have reached the terminator, so "12x" is refused rather than
            // read as 12. A number too large for a long is clamped by strtol and so fails the
            // upper bound, which also makes the cast to int below lossless.
            if (v.empty() || *end != '\0' || n < 1 || n > 10000)
                throw std::invalid_argument(
                    "--campaign: expected a number of levels from 1 to "
                    "10000, got " +
                    v);
            o.campaign = static_cast<int>(n);
        } else if (a == "--known")
            o.known = value();
        else if (a == "--script-out")
            o.scriptOut = value();
        else if (a == "--assets")
            o.assets = value();
        else if (a == "--jobs") {
            const std::string v = value();
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            // The same checks as for --campaign. The lower bound matters to ProveAll, which can
            // start nothing with zero jobs.
            if (v.empty() || *end != '\0' || n < 1 || n > 1024)
                throw std::invalid_argument("--jobs: expected a number from 1 to 1024, got " + v);
            o.jobs = static_cast<int>(n);
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else
            throw std::invalid_argument("unknown option " + a);
    }
    // A campaign needs no level choice, so it returns before that check; level options given
    // beside it are accepted and have no effect.
    if (o.campaign > 0) {
        if (o.dataDir.empty())
            throw std::invalid_argument("--campaign needs --data-dir DIR");
        return o;
    }
    if (!o.all && !o.shipped && o.levels.empty())
        throw std::invalid_argument("give --level PATH, --all, --shipped or --campaign N");
    return o;
}

// One entry of the work list. The path is a resource path without extension, such as
// Levels/Base/Level01, and its last part names the script files.
struct Level {
    std::string path;
    bool shipped = false;
    // Held to the rule (the bot wins, the held finger loses): the shipped levels and the ones
    // named on the command line; the test levels --all adds are only reported.
    bool judged = false;
};

// The game configuration's level lists (base, then loop), then the test levels by name.
std::vector<Level> AllLevels(const std::string& assets) {
    const fs::path configPath = fs::path(assets) / "Configs" / "GameConfig.json";
    std::ifstream in(configPath);
    if (!in)
        throw std::runtime_error(configPath.string() + ": cannot open the game configuration");
    const nlohmann::json config = nlohmann::json::parse(in);
    std::vector<Level> levels;
    for (const char* list : {"BaseLevels", "LoopLevels"}) {
        // at() throws on a missing key, so a configuration without one of the lists ends the run
        // instead of quietly proving fewer levels.
        const nlohmann::json& names = config.at(list).at("_levels");
        for (const auto& name : names)
            levels.push_back({name.get<std::string>(), true, true});
    }
    std::vector<std::string> tests;
    for (const auto& entry : fs::directory_iterator(fs::path(assets) / "Levels" / "Test")) {
        // The extension is dropped to match the form of the configuration's paths: Spiral.json
        // becomes Levels/Test/Spiral. Subfolders are not entered.
        if (entry.path().extension() == ".json")
            tests.push_back("Levels/Test/" + entry.path().stem().string());
    }
    // Directory iteration has no promised order; sorting keeps the output the same from run to
    // run.
    std::sort(tests.begin(), tests.end());
    for (const auto& t : tests)
        levels.push_back({t, false, false});
    return levels;
}

// Plays one level: the baseline, then the search. The JSON result, or throws.
nlohmann::json ProveLevel(const Level& level, const Options& options, const std::string& scratch) {
    // Runs inside a worker process. Whatever is thrown from here on reaches ProveCaught and
    // becomes this level's error record.
    coilbot::BotGame game(level.path, scratch, options.assets);
    const coilbot::SearchLimits limits;
    const coilbot::BotOutcome baseline = coilbot::PlayBaseline(game, limits);
    const std::string name = fs::path(level.path).filename().string();
    // A script this bot found before is played first: a level it still wins needs no search
    // (CI proves every level each run this way); any change that breaks it searches again.
    coilbot::SearchResult found;
    // Kept apart from the search result because a known script is replayed as text and leaves
    // found.plan unfilled.
    std::string script;
    if (!options.known.empty()) {
        std::ifstream in(fs::path(options.known) / (name + ".txt"));
        std::ostringstream text;
        text << in.rdbuf();
        // A missing or empty file is no error: the level simply goes on to the search.
        if (in && !text.str().empty()) {
            const coilbot::BotOutcome o =
                game.Play(text.str(), limits.maxSeconds, limits.maxSeconds);
            // A known script that loses is dropped without trace, since found is still untouched
            // and the search below fills it.
            if (o.won) {
                found.won = true;
                found.outcome = o;
                script = text.str();
            }
        }
    }
    // Must be taken before the search overwrites found; afterwards a win by search would look the
    // same as a win by the known script.
    const bool known = found.won;
    if (!known) {
        found = coilbot::SearchWin(game, limits);
        script =
            found.plan.Script((found.won ? "coilbot: " : "coilbot, furthest play: ") + level.path);
    }
    fs::remove_all(scratch);
    if (!options.scriptOut.empty()) {
        // A lost level leaves the furthest play, for its author to watch where it ends.
        const fs::path file =
            fs::path(options.scriptOut) / (found.won ? name + ".txt" : name + ".furthest.txt");
        // Removes the opposite file of an earlier run, so a level does not keep both a winning and
        // a furthest script. When --known and --script-out name the same directory, a loss
        // therefore deletes the old winning script.
        fs::remove(fs::path(options.scriptOut) /
                   (found.won ? name + ".furthest.txt" : name + ".txt"));
        std::ofstream out(file);
        out << script;
        if (!out)
            throw std::runtime_error(file.string() + ": cannot write the winning script");
    }
    // Describe and Fails read these keys by name, so a key renamed here must be renamed there too.
    // The seconds are rounded to milliseconds: 12.34567 becomes 12.346. A lost level reports
    // multiplier 0.
    return {{"level", level.path},
            {"won", found.won},
            {"seconds", std::round(found.outcome.seconds * 1000.0) / 1000.0},
            {"multiplier", found.won ? found.outcome.multiplier : 0},
            {"snake_level", found.outcome.snakeLevel},
            {"baseline_won", baseline.won},
            {"shipped", level.shipped},
            {"plays", game.Plays()},
            {"found", known ? "known" : "search"}};
}

std::string Describe(const nlohmann::json& r) {
    // Has to come first: an error record holds only level, shipped and error, and the reads below
    // need keys it lacks.
    if (r.contains("error"))
        return r["level"].get<std::string>() +
               ": cannot be played: " + r["error"].get<std::string>();
    std::string text = r["level"].get<std::string>() + ": ";
    if (r["won"].get<bool>()) {
        // to_string gives six decimals and substr cuts the text without rounding, so 12.346 prints
        // as 12.34 and 123.456 as 123.4.
        text += "won x" + std::to_string(r["multiplier"].get<int>()) + " at snake level " +
                std::to_string(r["snake_level"].get<int>()) + " after " +
                std::to_string(r["seconds"].get<double>()).substr(0, 5) + " s";
    } else {
        text += "LOST (best play ended at " +
                std::to_string(r["seconds"].get<double>()).substr(0, 5) + " s)";
    }
    text += r["baseline_won"].get<bool>() ? "; the held finger WINS it" : "; the held finger loses";
    text += " (" + std::to_string(r["plays"].get<long long>()) + " plays" +
            (r.value("found", "") == "known" ? ", its known script" : "") + ")";
    return text;
}

// A judged level lost by the bot or won by the held finger, or any level that cannot be played.
bool Fails(const nlohmann::json& r, const Level& level) {
    // Tested before the judged flag, so a test level that is only reported still fails the run
    // when it cannot be played.
    if (r.contains("error"))
        return true;
    return level.judged && (!r["won"].get<bool>() || r["baseline_won"].get<bool>());
}

// Turns an exception into a record of the same shape the parent builds for a crashed worker, so
// the reason travels through the pipe like any other result.
nlohmann::json ProveCaught(const Level& level, const Options& options, const std::string& scratch) {
    try {
        return ProveLevel(level, options, scratch);
    } catch (const std::exception& e) {
        return {{"level", level.path}, {"shipped", level.shipped}, {"error", e.what()}};
    }
}

// The parent's view of one child: its process, the read end of its pipe, the level's place in the
// list, and the bytes received so far.
struct Worker {
    pid_t pid = -1;
    int pipe = -1;
    std::size_t index = 0;
    std::string output;
};

// One level a child process: the game keeps process-wide state (time, input, the store, the
// registry), so levels never share a process. The parent forks before any game exists.
std::vector<nlohmann::json> ProveAll(const std::vector<Level>& levels, const Options& options,
                                     const std::string& scratchRoot) {
    // Sized up front and filled by index, because workers finish in any order while main pairs
    // results[i] with levels[i].
    std::vector<nlohmann::json> results(levels.size());
    std::vector<Worker> running;
    std::size_t next = 0;
    const std::size_t jobs = static_cast<std::size_t>(options.jobs);
    // Fills the free slots, waits for output, collects it, and repeats until nothing is left to
    // start or to wait for. It needs at least one job: with zero, nothing would start and select
    // would wait on an empty set for ever.
    while (next < levels.size() || !running.empty()) {
        while (next < levels.size() && running.size() < jobs) {
            int fds[2];
            if (::pipe(fds) != 0)
                throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
            // fork copies unwritten stdio buffers too; emptying stdout first keeps the same text
            // from being printed by both processes.
            std::fflush(stdout);
            const pid_t pid = ::fork();
            if (pid < 0)
                throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
            // The child works on its own copy of next, frozen at the fork. It leaves through
            // _exit, so it never returns into the parent's loop and runs none of the exit handlers
            // it inherited.
            if (pid == 0) {
                ::close(fds[0]);
                const std::string line =
                    ProveCaught(levels[next], options, scratchRoot + "/" + std::to_string(next))
                        .dump() +
                    "\n";
                std::size_t done = 0;
                // write may take only part of the line, so the rest is offered again. If it gives
                // up, the parent receives cut-off JSON and records an error for the level.
                while (done < line.size()) {
                    const ssize_t n = ::write(fds[1], line.data() + done, line.size() - done);
                    if (n <= 0)
                        break;
                    done += static_cast<std::size_t>(n);
                }
                ::_exit(0);
            }
            ::close(fds[1]);
            // The parent has just closed its copy of the write end, leaving the child as the only
            // writer, so the pipe reports its end when that child exits. Closing it before the
            // next fork also keeps later children from inheriting it and holding the pipe open.
            running.push_back({pid, fds[0], next, {}});
            ++next;
        }
        // Drain the first worker to finish its line (each writes once, at its end).
        fd_set set;
        // Rebuilt on each pass because select overwrites the set with the descriptors that are
        // ready.
        FD_ZERO(&set);
        int top = -1;
        for (const Worker& w : running) {
            FD_SET(w.pipe, &set);
            // select wants the highest descriptor plus one, hence the running maximum.
            top = std::max(top, w.pipe);
        }
        if (::select(top + 1, &set, nullptr, nullptr, nullptr) < 0) {
            // A signal interrupted the wait and nothing was read; the outer loop simply waits
            // again.
            if (errno == EINTR)
                continue;
            throw std::runtime_error(std::string("select: ") + std::strerror(errno));
        }
        for (auto it = running.begin(); it != running.end();) {
            if (!FD_ISSET(it->pipe, &set)) {
                ++it;
                continue;
            }
            char buffer[4096];
            const ssize_t n = ::read(it->pipe, buffer, sizeof buffer);
            if (n > 0) {
                // One read may bring only part of a line, so the pieces are joined and parsed once
                // the pipe has ended. A result of 10000 bytes takes at least three reads of this
                // buffer.
                it->output.append(buffer, static_cast<std::size_t>(n));
                ++it;
                continue;
            }
            ::close(it->pipe);
            // The pipe has ended, so the child is exiting; waiting for it clears its process entry
            // and gives the status used below if the output is unusable.
            int status = 0;
            ::waitpid(it->pid, &status, 0);
            const Level& level = levels[it->index];
            try {
                // Empty or cut-off output throws here, which is how a crash is noticed. A worker
                // that died by signal 11, for example, yields "the worker was killed by signal
                // 11".
                results[it->index] = nlohmann::json::parse(it->output);
            } catch (const std::exception&) {
                const std::string why =
                    WIFSIGNALED(status)
                        ? "the worker was killed by signal " + std::to_string(WTERMSIG(status))
                        : "the worker ended without a result (status " +
                              std::to_string(WEXITSTATUS(status)) + ")";
                results[it->index] = {
                    {"level", level.path}, {"shipped", level.shipped}, {"error", why}};
            }
            // erase returns the following worker, so this branch must not advance the iterator as
            // the others do.
            it = running.erase(it);
        }
    }
    return results;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    try {
        options = Parse(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilbot: %s\n%s", e.what(), kUsage);
        return 2;
    }
    try {
        game::CommandLine where;
        where.assetsDir = options.assets;
        // Resolved once, before the level list is read and before any fork, so parent and workers
        // use the same directory.
        options.assets = game::GameApp::FindAssets(where);
        // The affinity mask counts the cores this process may run on: pinned to 4 of 64 it starts
        // 4 jobs, not 64. hardware_concurrency may return 0, so the fallback is raised to 1.
        if (options.jobs == 0) {
            cpu_set_t cpus;
            options.jobs =
                ::sched_getaffinity(0, sizeof cpus, &cpus) == 0
                    ? std::max(1, CPU_COUNT(&cpus))
                    : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        }
        // The game's own lines would drown the verdicts: only its errors reach the results.
        platform::Log::SetConsole(false);
        platform::Log::SetLevel(platform::LogLevel::Warning);
        // The process id keeps two runs on one machine apart; each level then gets a numbered
        // folder below this one.
        const std::string scratch =
            (fs::temp_directory_path() / ("coilbot-" + std::to_string(::getpid()))).string();
        if (options.campaign > 0) {
            coilbot::PlayCampaign(options.campaign, options.dataDir, options.assets, scratch,
                                  options.events);
            fs::remove_all(scratch);
            return 0;
        }
        if (!options.scriptOut.empty())
            fs::create_directories(options.scriptOut);

        std::vector<Level> levels;
        // Read even when only --level is given, because the lists decide whether a named level
        // counts as shipped. An unreadable configuration therefore stops such a run too.
        std::vector<Level> known = AllLevels(options.assets);
        for (const Level& l : known) {
            if (options.all || (options.shipped && l.shipped))
                levels.push_back(l);
        }
        for (const std::string& path : options.levels) {
            const auto it = std::find_if(known.begin(), known.end(),
                                         [&](const Level& l) { return l.path == path; });
            // Named levels are added without a check for duplicates: a test level given with both
            // --all and --level is played twice, once only reported and once judged.
            levels.push_back({path, it != known.end() && it->shipped, true});
        }
        const auto start = std::chrono::steady_clock::now();
        std::vector<nlohmann::json> results = ProveAll(levels, options, scratch);
        // Each worker removes its own folder when it succeeds; this also clears what failed or
        // crashed ones left.
        fs::remove_all(scratch);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        int failures = 0;
        for (std::size_t i = 0; i < results.size(); ++i) {
            // The temporary strings live until the call ends, so passing their c_str() is sound
            // here but storing it would not be.
            std::puts(options.json ? results[i].dump().c_str() : Describe(results[i]).c_str());
            if (Fails(results[i], levels[i]))
                ++failures;
        }
        // Left out with --json, so that each line of the results stays one JSON object.
        if (!options.json) {
            std::printf("%zu levels in %.1f s, %d failing\n", results.size(), wall, failures);
        }
        return failures == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coilbot: %s\n", e.what());
        return 1;
    }
}
