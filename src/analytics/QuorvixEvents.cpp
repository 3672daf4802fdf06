/*
 * Builds the level and rewarded-video reports for the event library and sends them through
 * SendReportEvent, which queues and uploads in one step; the matching log line follows the send.
 * Level reports get their properties from LevelProperties, while the ad reports read the placement
 * from the facade at the moment of the callback. The key and the initialised flag are static
 * state, and the key should be set before Initialize, which logs it masked.
 */
#include "analytics/QuorvixEvents.h"

#include <fmt/format.h>

#include <cctype>

#include "analytics/AnalyticsSdk.h"
#include "analytics/MediationNames.h"
#include "analytics/Tamsoria.h"
#include "platform/core/Log.h"

namespace game {

using TamsoriaSDK::Tamsoria;

namespace {
// The attribution SDK's device identifier of this build: there is no device to identify.
constexpr const char* kDeviceId = "local-device";
}  // namespace

// Checks the form and nothing more. The dash indexes follow from 8-4-4-4-12: the first is at 8,
// the next at 8 + 5 = 13, then 18 and 23, which leaves indexes 24 to 35 for the last twelve
// digits. Both letter cases pass.
bool QuorvixEvents::IsApiKeyForm(const std::string& key) {
    if (key.size() != 36)
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // The cast matters: std::isxdigit is undefined for negative values, which a plain char
        // above 127 can be.
        if (dash ? key[i] != '-' : !std::isxdigit(static_cast<unsigned char>(key[i])))
            return false;
    }
    return true;
}

void QuorvixEvents::SetApiKey(const std::string& key) {
    if (!IsApiKeyForm(key)) {
        platform::Log::Warning(
            "Configs/GameConfig: PublisherApiKey is not a GUID (8-4-4-4-12 hexadecimal); the "
            "analytics library starts without a key");
        // A refused key also drops one that was set earlier, so a stale key is not used in its
        // place.
        s_apiKey.clear();
        return;
    }
    s_apiKey = key;
}

std::string QuorvixEvents::MaskedKey(const std::string& key) {
    // An empty key, which is what a refusal leaves, ends here. Without this test size() - 4 would
    // wrap around, because the size is unsigned.
    if (key.size() < 4)
        return "none";
    return "****" + key.substr(key.size() - 4);
}

void QuorvixEvents::Initialize() {
    if (s_isInitialized)
        return;
    // Child-privacy restriction: not applied (false); then the key and the device id. The
    // key is a secret: the log shows only its end, enough to tell which one is set.
    Tamsoria::LogInfo(fmt::format("Quorvix initialized, restricted: False, key {} device {}",
                                  MaskedKey(ApiKey()), kDeviceId));
    s_isInitialized = true;
}

void QuorvixEvents::SendReportEvent(const std::string& name, const AnalyticsParams& properties) {
    AnalyticsSdk& library = AnalyticsSdk::Quorvix();
    library.Send(name, properties);
    library.Upload();
}

// The level number goes in first, so it wins over the caller's data. With value 5 and data
// {"level_number": 9, "mode": "x"} the result is {"level_number": 5, "mode": "x"}, plus one logged
// error.
AnalyticsParams QuorvixEvents::LevelProperties(int value, const AnalyticsParams& data,
                                               const char* duplicateText) {
    AnalyticsParams properties = AnalyticsParams::object();
    properties[LEVEL_NUMBER] = value;
    // Null, the default for no extra data, and other non-objects add nothing, so the report still
    // goes out with its level number.
    if (data.is_object()) {
        for (const auto& [key, v] : data.items()) {
            if (properties.contains(key)) {
                Tamsoria::LogError(duplicateText + key);
                continue;
            }
            properties[key] = v;
        }
    }
    return properties;
}

void QuorvixEvents::NotifyLevelStart(int value, const AnalyticsParams& data) {
    SendReportEvent(LEVEL_START,
                    LevelProperties(value, data, "NotifyLevelStart already contain key "));
    Tamsoria::LogInfo(fmt::format("Send Event Quorvix {} level: {}", LEVEL_START, value));
}

void QuorvixEvents::NotifyLevelCompleted(int value, bool completed, const AnalyticsParams& data) {
    const char* name = completed ? LEVEL_FINISH : LEVEL_FAIL;
    SendReportEvent(name,
                    LevelProperties(value, data, "NotifyLevelCompleted already contain key "));
    Tamsoria::LogInfo(fmt::format("Send Event to Quorvix {}: {} level: {}", name,
                                  completed ? "True" : "False", value));
}

void QuorvixEvents::RewardedAdOpened() {
    const std::string& placement = Tamsoria::RewardPlacement;
    SendReportEvent(REWARDED_START, {{PLACEMENT, placement}});
    Tamsoria::LogInfo(
        fmt::format("Send Event to Quorvix {}, placement: {}", REWARDED_START, placement));
}

void QuorvixEvents::RewardedAdSucceeded() {
    const std::string& placement = Tamsoria::RewardPlacement;
    SendReportEvent(REWARDED_COMPLETED, {{PLACEMENT, placement}});
    Tamsoria::LogInfo(
        fmt::format("Send Event Quorvix {}, placement: {}", REWARDED_COMPLETED, placement));
}

void QuorvixEvents::RewardedAdShowFailed(const AdError& error) {
    const std::string& placement = Tamsoria::RewardPlacement;
    // Negative codes are reported as 0: -3 becomes 0, while 509 stays 509. The log line below
    // shows the adjusted value too.
    const int code = error.code < 0 ? 0 : error.code;
    AnalyticsParams properties = AnalyticsParams::object();
    properties[PLACEMENT] = placement;
    // Formatted, not concatenated: g++ 12 reports a false array bound on `std::string + ""` here.
    properties[fmt::format("{}_err_code", MediationNames::SHORT_NAME)] = code;
    SendReportEvent(REWARDED_FAIL, properties);
    Tamsoria::LogInfo(
        fmt::format("Send Event to Quorvix {}, placement: {}", REWARDED_FAIL, placement));
    Tamsoria::LogInfo(fmt::format("error code: {}, description: {}", code, error.description));
}

}  // namespace game
