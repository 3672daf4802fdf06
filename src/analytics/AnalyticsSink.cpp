/*
 * Sends a report to three places in turn: the log, an append-only file if one is open, and the
 * subscribers of one shared event. The file handle is static state, so Open and Close switch the
 * output for all callers, and a null handle makes Record skip the file.
 */
#include "analytics/AnalyticsSink.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace game {
namespace {
std::FILE* g_file = nullptr;
}

platform::Event<const std::string&, const std::string&, const AnalyticsParams&>&
AnalyticsSink::OnRecorded() {
    // Built on the first call, so a subscriber that runs during static initialisation still finds
    // it constructed.
    static platform::Event<const std::string&, const std::string&, const AnalyticsParams&> e;
    return e;
}

void AnalyticsSink::Open(const std::string& path) {
    Close();
    // Close has already run, so an empty path also ends output to the previous file.
    if (path.empty())
        return;
    g_file = std::fopen(path.c_str(), "a");
    if (!g_file)
        platform::Log::Warning("analytics: cannot open {}; reports are not written", path);
}

void AnalyticsSink::Close() {
    if (g_file)
        std::fclose(g_file);
    g_file = nullptr;
}

void AnalyticsSink::Record(const std::string& sdk, const std::string& name,
                           const AnalyticsParams& params) {
    platform::Log::Info("analytics [{}] {} {}", sdk, name, params.dump());
    if (g_file) {
        // The wall clock only stamps the file for whoever reads it later; no rule reads it.
        AnalyticsParams line = {{"time", platform::Time::WallClock()},
                                {"sdk", sdk},
                                {"name", name},
                                {"params", params}};
        std::string text = line.dump() + "\n";
        std::fwrite(text.data(), 1, text.size(), g_file);
        // Flushed per line, so reports already written are not lost in the stdio buffer if the
        // process dies.
        std::fflush(g_file);
    }
    if (OnRecorded().HasSubscribers())
        OnRecorded().Invoke(sdk, name, params);
}

}  // namespace game
