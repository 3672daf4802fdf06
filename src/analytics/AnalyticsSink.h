#pragma once
// Where analytics reports end up on this platform: one JSON object a line in
// "analytics.jsonl" in the data directory, and an event for the headless event stream.
// Stands in for the outside analytics SDKs, which cannot run here.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>

#include "platform/core/Event.h"

namespace game {

class AnalyticsSink {
public:
    // Opens (appends to) the file; an empty path keeps reports in memory only.
    static void Open(const std::string& path);
    static void Close();
    static void Record(const std::string& name, const nlohmann::json& params);
    static platform::Event<const std::string&, const nlohmann::json&>& OnRecorded();
};

}  // namespace game
