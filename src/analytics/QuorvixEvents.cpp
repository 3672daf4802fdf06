#include "analytics/QuorvixEvents.h"

#include <fmt/format.h>

#include "analytics/AnalyticsSdk.h"
#include "analytics/MediationNames.h"
#include "analytics/Tamsoria.h"

namespace game {

using TamsoriaSDK::Tamsoria;

namespace {
// The attribution SDK's device identifier of this build: there is no device to identify.
constexpr const char* kDeviceId = "local-device";
}  // namespace

const std::string& QuorvixEvents::ApiKey() {
    static const std::string key = "6f1d2c3b-8a4e-4b7f-9c0d-3e5a7b9c1d2e";
    return key;
}

void QuorvixEvents::Initialize() {
    if (s_isInitialized)
        return;
    // Child-privacy restriction: not applied (false); then the key and the device id.
    Tamsoria::LogInfo(fmt::format("Quorvix initialized, restricted: False, key {} device {}",
                                  ApiKey(), kDeviceId));
    s_isInitialized = true;
}

void QuorvixEvents::SendReportEvent(const std::string& name, const AnalyticsParams& properties) {
    AnalyticsSdk& library = AnalyticsSdk::Quorvix();
    library.Send(name, properties);
    library.Upload();
}

AnalyticsParams QuorvixEvents::LevelProperties(int value, const AnalyticsParams& data,
                                               const char* duplicateText) {
    AnalyticsParams properties = AnalyticsParams::object();
    properties[LEVEL_NUMBER] = value;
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
    const int code = error.code < 0 ? 0 : error.code;
    AnalyticsParams properties = AnalyticsParams::object();
    properties[PLACEMENT] = placement;
    properties[std::string(MediationNames::SHORT_NAME) + "_err_code"] = code;
    SendReportEvent(REWARDED_FAIL, properties);
    Tamsoria::LogInfo(
        fmt::format("Send Event to Quorvix {}, placement: {}", REWARDED_FAIL, placement));
    Tamsoria::LogInfo(fmt::format("error code: {}, description: {}", code, error.description));
}

}  // namespace game
