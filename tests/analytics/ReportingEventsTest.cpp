// What each reporting class sends: to which SDK, under which name, with which parameters in
// which order, and the log line that goes with it; and what the publisher facade forwards
// from the mediation layer's callbacks.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "analytics/AnalyticsSdk.h"
#include "analytics/AnalyticsSink.h"
#include "analytics/GameStatsEvents.h"
#include "analytics/MediationImpressionEvents.h"
#include "analytics/MetricsCustomEvents.h"
#include "analytics/QuorvixEvents.h"
#include "analytics/RoasEvents.h"
#include "analytics/Tamsoria.h"
#include "platform/core/Log.h"

using namespace game;
using TamsoriaSDK::Tamsoria;

namespace {

// Records reports as flat strings, so a test can compare names, parameters and order in one go. An
// entry of `sent` reads "sdk name json"; an entry of `logged` is the text after the facade's log
// marker, led by "E " or "I ".
class Reports : public ::testing::Test {
protected:
    void SetUp() override {
        // The facade keeps its placement and presenter in statics, which outlive a test. Resetting
        // here and again in TearDown keeps one test's values from reaching the next.
        Tamsoria::ResetForTests();
        _sinkToken = AnalyticsSink::OnRecorded().Subscribe(
            [this](const std::string& sdk, const std::string& name, const AnalyticsParams& p) {
                // dump() writes compact JSON, giving for example `Quorvix game_start_level
                // {"level_number":3}`. The expected strings rely on keys staying in the order they
                // were added: "ad_type" comes before "ad_sdk_name", which sorting would swap.
                sent.push_back(sdk + " " + name + " " + p.dump());
            });
        _logToken = platform::Log::OnLine().Subscribe(
            [this](platform::LogLevel level, std::string_view line) {
                std::string text(line);
                // Lines without the marker are dropped, so engine messages do not disturb the
                // comparisons. The marker is 11 characters long with both its spaces, hence the
                // offset below. Levels under Error, warnings included, get "I ".
                const std::size_t at = text.find(" Tamsoria: ");
                if (at != std::string::npos)
                    logged.push_back((level >= platform::LogLevel::Error ? "E " : "I ") +
                                     text.substr(at + 11));
            });
    }
    void TearDown() override {
        // Both handlers capture `this`, so they have to be gone before the fixture is destroyed; a
        // later log line would otherwise write into dead vectors.
        AnalyticsSink::OnRecorded().Unsubscribe(&_sinkToken);
        platform::Log::OnLine().Unsubscribe(_logToken);
        Tamsoria::ResetForTests();
    }

    std::vector<std::string> sent;
    std::vector<std::string> logged;

private:
    platform::EventToken _sinkToken = 0;
    platform::EventToken _logToken = 0;
};

// `allData` is JSON held as text. The impression report is expected to nest it as an object under
// "data", while the revenue report is built from the separate fields, so both forms carry the same
// network and revenue.
ImpressionData SampleImpression() {
    ImpressionData d;
    d.adNetwork = "netA";
    d.adUnit = "unit7";
    d.instanceName = "Rewarded Video";
    d.revenue = 0.0125;
    d.allData = R"({"adNetwork":"netA","revenue":0.0125})";
    return d;
}

// One row of the table below: a call and everything it should leave behind. `send` is a plain
// function pointer, so a row's lambda can capture nothing and has to build its arguments itself.
struct ReportCase {
    const char* what;
    void (*send)();
    std::vector<std::string> sent;
    std::vector<std::string> logged;
};

// WithParamInterface adds only the parameter. TestWithParam would bring a second ::testing::Test
// base beside the one that Reports already has.
class EachReport : public Reports, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(EachReport, GoesToItsSdkWithItsNameParametersAndLogLine) {
    // Some reports take no placement argument and read this static instead, so it is set before
    // the call. Rows that pass their own placement use a different value, such as "take_prize",
    // which exposes a report that reads the wrong one.
    Tamsoria::RewardPlacement = "income_upgrade";
    GetParam().send();
    EXPECT_EQ(sent, GetParam().sent);
    EXPECT_EQ(logged, GetParam().logged);
}

// Whole lists are compared, so an extra report fails a row just as a missing one does. One call
// need not mean one entry: "ad revenue" expects the same parameters under two event names, and
// "video failed" expects a single event but two log lines.
INSTANTIATE_TEST_SUITE_P(
    Classes, EachReport,
    ::testing::Values(
        ReportCase{"level start",
                   [] { QuorvixEvents::NotifyLevelStart(3); },
                   {R"(Quorvix game_start_level {"level_number":3})"},
                   {"I Send Event Quorvix game_start_level level: 3"}},
        ReportCase{"level won",
                   [] { QuorvixEvents::NotifyLevelCompleted(3, true); },
                   {R"(Quorvix game_complete_level {"level_number":3})"},
                   {"I Send Event to Quorvix game_complete_level: True level: 3"}},
        ReportCase{"level lost",
                   [] { QuorvixEvents::NotifyLevelCompleted(12, false); },
                   {R"(Quorvix game_fail_level {"level_number":12})"},
                   {"I Send Event to Quorvix game_fail_level: False level: 12"}},
        ReportCase{"video opened",
                   [] { QuorvixEvents::RewardedAdOpened(); },
                   {R"(Quorvix ad_rewarded_start {"placement":"income_upgrade"})"},
                   {"I Send Event to Quorvix ad_rewarded_start, placement: income_upgrade"}},
        ReportCase{"video rewarded",
                   [] { QuorvixEvents::RewardedAdSucceeded(); },
                   {R"(Quorvix ad_rewarded_complete {"placement":"income_upgrade"})"},
                   {"I Send Event Quorvix ad_rewarded_complete, placement: income_upgrade"}},
        ReportCase{
            "video failed",
            [] {
                // The code travels as a number in the event; the description appears only in the
                // second log line.
                QuorvixEvents::RewardedAdShowFailed({509, "no fill"});
            },
            {R"(Quorvix ad_rewarded_fail {"placement":"income_upgrade","localmed_err_code":509})"},
            {"I Send Event to Quorvix ad_rewarded_fail, placement: income_upgrade",
             "I error code: 509, description: no fill"}},
        ReportCase{
            "video failed, negative code",
            [] {
                // A negative code is reported as 0 in the event and in the log alike: -3 becomes
                // 0, while the description "internal" is kept.
                QuorvixEvents::RewardedAdShowFailed({-3, "internal"});
            },
            {R"(Quorvix ad_rewarded_fail {"placement":"income_upgrade","localmed_err_code":0})"},
            {"I Send Event to Quorvix ad_rewarded_fail, placement: income_upgrade",
             "I error code: 0, description: internal"}},
        ReportCase{"rewarded click",
                   [] { MetricsCustomEvents::NotifyRewardedClick("take_prize"); },
                   {R"(AppMetrics custom_ad_rewarded_click {"placement":"take_prize"})"},
                   {"I Send Event to AppMetrics custom_ad_rewarded_click"}},
        ReportCase{
            "game stats click",
            [] { GameStatsEvents::RewardedVideoAdClickedEvent("get_morecoins_rv"); },
            {R"(GameStats ad_event {"action":"Clicked","ad_type":"RewardedVideo","ad_sdk_name":"LocalMediation","placement":"get_morecoins_rv"})"},
            {"I Send Ad Event GameStats Clicked RewardedVideo LocalMediation "
             "get_morecoins_rv"}},
        ReportCase{
            "game stats closed, at the facade's placement",
            [] { GameStatsEvents::RewardedVideoAdClosedEvent(); },
            {R"(GameStats ad_event {"action":"Show","ad_type":"RewardedVideo","ad_sdk_name":"LocalMediation","placement":"income_upgrade"})"},
            {"I Send Ad Event GameStats Show RewardedVideo LocalMediation income_upgrade"}},
        ReportCase{
            "game stats rewarded",
            [] { GameStatsEvents::RewardedVideoAdRewardedEvent("multiply_reward"); },
            {R"(GameStats ad_event {"action":"RewardReceived","ad_type":"RewardedVideo","ad_sdk_name":"LocalMediation","placement":"multiply_reward"})"},
            {"I Send Ad Event GameStats RewardReceived RewardedVideo LocalMediation "
             "multiply_reward"}},
        ReportCase{
            "ad revenue",
            [] { RoasEvents::SendRoasEvent(SampleImpression()); },
            {R"(AppAnalytics custom_ad_impression {"ad_platform":"LocalMediation","ad_source":"netA","ad_unit_name":"unit7","ad_format":"Rewarded Video","currency":"USD","value":0.0125})",
             R"(AppAnalytics ad_impression {"ad_platform":"LocalMediation","ad_source":"netA","ad_unit_name":"unit7","ad_format":"Rewarded Video","currency":"USD","value":0.0125})"},
            {"I Send Event to AppAnalytics custom_ad_impression",
             "I Send Event to AppAnalytics ad_impression"}},
        ReportCase{
            "impression data",
            [] { MediationImpressionEvents::SendImpressionSuccessEvent(SampleImpression()); },
            {R"(MediationImpressions impression_data {"mediation":"LocalMediation","data":{"adNetwork":"netA","revenue":0.0125}})"},
            {"I Send Event to MediationImpressions impression_data"}}));

// Extra data is merged behind the level number. A clashing "level_number" is skipped with an error
// line, and the remaining keys and the event itself still go out.
TEST_F(Reports, ALevelsExtraDataFollowsTheLevelNumberAndCannotReplaceIt) {
    AnalyticsParams data = AnalyticsParams::object();
    // This differs from the level passed below, so the output shows which one won: 2 is sent and
    // 99 is dropped.
    data["level_number"] = 99;
    data["mode"] = "hard";
    QuorvixEvents::NotifyLevelStart(2, data);
    QuorvixEvents::NotifyLevelCompleted(2, true, data);
    EXPECT_EQ(sent, (std::vector<std::string>{
                        R"(Quorvix game_start_level {"level_number":2,"mode":"hard"})",
                        R"(Quorvix game_complete_level {"level_number":2,"mode":"hard"})"}));
    // Each of the two calls logs its error first and its normal send line second, which puts the
    // errors at 0 and 2. The ASSERT stops the test before those indexes could run past the end.
    ASSERT_EQ(logged.size(), 4u);
    EXPECT_EQ(logged[0], "E NotifyLevelStart already contain key level_number");
    EXPECT_EQ(logged[2], "E NotifyLevelCompleted already contain key level_number");
}

TEST_F(Reports, TheLibraryKeyComesFromTheSettingsIsNeverLoggedAndInitialisesOnce) {
    // Keys that are not a GUID are refused with a warning and leave no key.
    for (const char* bad :
         {"", "6f1d2c3b8a4e4b7f9c0d3e5a7b9c1d2e", "6f1d2c3b-8a4e-4b7f-9c0d-3e5a7b9c1d2g",
          "6f1d2c3b-8a4e-4b7f-9c0d-3e5a7b9c1d2e0"}) {
        // A well-formed key is stored before each bad one, so finding no key afterwards proves
        // that the refusal cleared it. Among the bad ones, one lacks the dashes, one ends in "g",
        // which is not a hex digit, and one has a digit too many.
        QuorvixEvents::SetApiKey("0f1d2c3b-8a4e-4b7f-9c0d-3e5a7b9c1d2e");
        QuorvixEvents::SetApiKey(bad);
        EXPECT_EQ(QuorvixEvents::ApiKey(), "") << bad;
    }
    const std::string key = "6f1d2c3b-8a4e-4b7f-9c0d-3e5a7b9c1d2e";
    QuorvixEvents::SetApiKey(key);
    EXPECT_EQ(QuorvixEvents::ApiKey(), key);

    // The shipped settings hold a key of the right form.
    const nlohmann::json config = nlohmann::json::parse(
        std::ifstream(std::string(COILRUN_ASSET_DIR) + "/Configs/GameConfig.json"));
    // Only the form is checked, so the shipped key can change without touching this test. at()
    // throws when the setting is absent, which fails the test as well.
    EXPECT_TRUE(QuorvixEvents::IsApiKeyForm(config.at("PublisherApiKey").get<std::string>()));

    // `logged` holds only lines with the facade's marker. The search for the key needs every line
    // of every level, so this second handler filters nothing.
    std::vector<std::string> allLines;
    auto token = platform::Log::OnLine().Subscribe(
        [&](platform::LogLevel, std::string_view line) { allLines.emplace_back(line); });
    EXPECT_FALSE(QuorvixEvents::IsInitialized());
    // Called twice on purpose: the second call must not initialise the library again, which the
    // count of 1 below confirms.
    Tamsoria::NotifyGameSceneReady();
    Tamsoria::NotifyGameSceneReady();
    platform::Log::OnLine().Unsubscribe(token);
    EXPECT_TRUE(QuorvixEvents::IsInitialized());
    int inits = 0;
    for (const std::string& l : logged) {
        if (l.find("Quorvix initialized") != std::string::npos) {
            ++inits;
            // The log may show the last four characters of the key behind a mask, enough to tell
            // two keys apart.
            EXPECT_NE(l.find("key ****1d2e"), std::string::npos) << l;
        }
    }
    EXPECT_EQ(inits, 1);
    // Searching for the first eight characters also catches a key that was logged only in part.
    // The permitted tail "1d2e" does not match them.
    for (const std::string& l : allLines)
        EXPECT_EQ(l.find(key.substr(0, 8)), std::string::npos) << "the key was logged: " << l;
    // The key is static, so it is removed here to keep it from later tests.
    QuorvixEvents::SetApiKey("");
}

// Send alone only queues an event. The level start uploads, which delivers the waiting event first
// and its own second, so queue order is kept.
TEST_F(Reports, AnEventSentToTheLibraryWithoutAnUploadWaitsForTheNextOne) {
    AnalyticsSdk::Quorvix().Send("custom_ad_rewarded_fail", {{"error_code", "509"}});
    // The sink records on upload, so nothing has arrived yet.
    EXPECT_TRUE(sent.empty());
    QuorvixEvents::NotifyLevelStart(1);
    EXPECT_EQ(sent,
              (std::vector<std::string>{R"(Quorvix custom_ad_rewarded_fail {"error_code":"509"})",
                                        R"(Quorvix game_start_level {"level_number":1})"}));
}

// --- the facade ---

TEST_F(Reports, TheFacadeForwardsLevelNotificationsToTheLibrary) {
    // The bool picks the event name, fail or complete. Levels 5 and 6 differ so that swapped
    // results would show.
    Tamsoria::NotifyLevelStart(5);
    Tamsoria::NotifyLevelCompleted(5, false);
    Tamsoria::NotifyLevelCompleted(6, true);
    EXPECT_EQ(sent,
              (std::vector<std::string>{R"(Quorvix game_start_level {"level_number":5})",
                                        R"(Quorvix game_fail_level {"level_number":5})",
                                        R"(Quorvix game_complete_level {"level_number":6})"}));
}

TEST_F(Reports, TheFacadeStoresThePlacementAndHandsTheRequestToTheMediationLayer) {
    std::vector<std::string> shown;
    // Stands in for the mediation layer, so no video is needed. The lambda refers to a local
    // vector and must not be called once this test has returned.
    Tamsoria::RewardVideoPresenter = [&](const std::string& p) { shown.push_back(p); };
    Tamsoria::ShowRewardVideo("hats_preview_panel");
    // The placement has to be kept because the opened, closed and failed callbacks carry none;
    // their reports read it from here.
    EXPECT_EQ(Tamsoria::RewardPlacement, "hats_preview_panel");
    EXPECT_EQ(shown, std::vector<std::string>{"hats_preview_panel"});
}

TEST_F(Reports, TheFacadeTurnsEachMediationCallbackIntoItsReports) {
    // The test calls the listener directly, in the place of a video source.
    IRewardedVideoSource::Listener& mediation = Tamsoria::MediationCallbacks();
    // Before any request the placement is the facade's initial, empty one.
    mediation.OnRewardedEvent("");
    EXPECT_EQ(
        sent,
        (std::vector<std::string>{
            R"(GameStats ad_event {"action":"RewardReceived","ad_type":"RewardedVideo","ad_sdk_name":"LocalMediation","placement":""})",
            R"(Quorvix ad_rewarded_complete {"placement":""})"}));
    // Emptied so that the indexes checked below count from the second round.
    sent.clear();

    Tamsoria::RewardPlacement = "multiply_reward";
    // Six callbacks give nine reports: the impression fans out into three and the reward into two,
    // while the others give one each. The order of the calls fixes the order of the names expected
    // below.
    mediation.OnRewardedOpened();
    mediation.OnRewardedClicked("multiply_reward");
    mediation.OnImpression(SampleImpression());
    mediation.OnRewardedEvent("multiply_reward");
    mediation.OnRewardedClosed();
    mediation.OnRewardedShowFail({7, "timeout"});
    std::vector<std::string> names;
    for (const std::string& s : sent)
        names.push_back(s.substr(0, s.find(" {")));
    // Only names are compared here, cut off before the parameters, since the table test already
    // covers the full text.
    EXPECT_EQ(names, (std::vector<std::string>{"Quorvix ad_rewarded_start", "GameStats ad_event",
                                               "MediationImpressions impression_data",
                                               "AppAnalytics custom_ad_impression",
                                               "AppAnalytics ad_impression", "GameStats ad_event",
                                               "Quorvix ad_rewarded_complete", "GameStats ad_event",
                                               "Quorvix ad_rewarded_fail"}));
    // Three of the reports share the name "ad_event", so only the action tells them apart: the
    // click at 1, the reward at 5 and the close, sent as "Show", at 7.
    EXPECT_NE(sent[1].find(R"("action":"Clicked")"), std::string::npos);
    EXPECT_NE(sent[5].find(R"("action":"RewardReceived")"), std::string::npos);
    EXPECT_NE(sent[7].find(R"("action":"Show")"), std::string::npos);
    EXPECT_NE(sent[8].find(R"("localmed_err_code":7)"), std::string::npos);
}

}  // namespace
