#pragma once
// Where analytics reports end up on this platform. Each outside analytics SDK is a local sink
// (`AnalyticsSdk`) that hands what it receives here: one JSON object a line in
// "analytics.jsonl" in the data directory ({"time", "sdk", "name", "params"}), one log line,
// and an event for the headless event stream. Parameters keep the order they were built in.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "platform/core/Event.h"

namespace game {

using AnalyticsParams = nlohmann::ordered_json;

class AnalyticsSink {
public:
    // Opens (appends to) the file; an empty path keeps reports in memory only.
    static void Open(const std::string& path);
    static void Close();
    static void Record(const std::string& sdk, const std::string& name,
                       const AnalyticsParams& params);
    // (sdk, name, params) of every report, in the order they reached their SDK.
    static platform::Event<const std::string&, const std::string&, const AnalyticsParams&>&
    OnRecorded();
};

}  // namespace game
