/*
 * Turns game activity into JSON objects, one a line, written to a stdio stream or, when there is
 * none, collected in memory. The constructor subscribes to static events and the destructor
 * removes those subscriptions. WatchGame adds the ones that belong to a set of services, and
 * attaches the level and snake ones afresh as levels load and players spawn. Most handlers pass
 * their fields to Emit, analytics reports go through EmitAnalytics to keep their order, and both
 * end in Write.
 */
#include "app/EventStream.h"

#include <cmath>

#include "analytics/AnalyticsSink.h"
#include "economy/ShopController.h"
#include "economy/TinyPlayerData.h"
#include "finish/LevelFinishController.h"
#include "framework/LevelsMangerService.h"
#include "framework/PlayerService.h"
#include "framework/ServicesHub.h"
#include "framework/SoundService.h"
#include "framework/StyleService.h"
#include "framework/states/GameStateMachine.h"
#include "level/LevelController.h"
#include "monetisation/AdsService.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"
#include "snake/control/SnakePlayer.h"
#include "snake/control/SnakePlayerController.h"

namespace game {

EventStream::EventStream(std::FILE* out) : _out(out) {
    _stateToken = GameStateMachine::OnStateEntered().Subscribe([this](const std::string& name) {
        Emit("state", {{"name", name}});
    });
    _analyticsToken = AnalyticsSink::OnRecorded().Subscribe(
        [this](const std::string& sdk, const std::string& name, const AnalyticsParams& params) {
            EmitAnalytics(sdk, name, params);
        });
    _coinsToken = TinyPlayerData::OnCoinsChanged.Subscribe([this](int balance, int delta) {
        Emit("coins", {{"balance", balance}, {"delta", delta}});
    });
    _purchaseToken = ShopController::OnPurchased.Subscribe(
        [this](const ShopItemConfig& item, int price, int balance) {
            Emit("purchase", {{"item", item.Name},
                              {"kind", ShopItemKindName(item.Type())},
                              {"price", price},
                              {"balance", balance}});
        });
    _wearToken =
        ShopController::OnWorn.Subscribe([this](ShopItemType kind, const std::string& item) {
            Emit("wear", {{"item", item}, {"kind", ShopItemKindName(kind)}});
        });
}

// These events are static and outlive the stream, while their handlers hold a pointer to it, so
// each token must be given back here. WatchGame keeps no tokens, so the stream has to outlive the
// activity of the services it watches.
EventStream::~EventStream() {
    GameStateMachine::OnStateEntered().Unsubscribe(&_stateToken);
    AnalyticsSink::OnRecorded().Unsubscribe(&_analyticsToken);
    TinyPlayerData::OnCoinsChanged.Unsubscribe(&_coinsToken);
    ShopController::OnPurchased.Unsubscribe(&_purchaseToken);
    ShopController::OnWorn.Unsubscribe(&_wearToken);
}

// Call it once per set of services, before the first level loads: a second call would print these
// lines twice, and a late one misses the levels and players already there. The handlers keep
// references to the level and style services.
void EventStream::WatchGame(ServicesHub& services) {
    auto& levels = services.Resolve<LevelsMangerService>();
    auto& players = services.Resolve<PlayerService>();
    auto& styles = services.Resolve<StyleService>();
    levels.OnLevelLoaded.Subscribe([this, &levels, &styles] {
        // Arms the death report again for the new level, before its handlers are attached.
        _deathReported = false;
        Emit("level_loaded", {{"index", levels.CurrentLevelIndex()}});
        // The level loader styles every new level before it reports it loaded.
        if (styles.Style())
            Emit("style", {{"index", styles.StyleIndex()}, {"name", styles.StyleName()}});
        if (LevelController* level = levels.CurrentLevelController()) {
            level->OnPlayerDied.Subscribe([this] { ReportDeath("level"); });
            // The multiplier is read when the win happens, not when the level loads, so it has its
            // value of that moment.
            level->OnPlayerWon.Subscribe([this, level] {
                Emit("player_won", {{"multiplier", level->Multiplier()}});
            });
            // A level with no finish controller, or with one of another type, yields null here and
            // reports no multiplier changes.
            if (auto* finish = dynamic_cast<LevelFinishController*>(level->FinishController())) {
                finish->OnMultiplierChanged.Subscribe([this](int multiplier) {
                    Emit("finish_multiplier", {{"multiplier", multiplier}});
                });
            }
        }
    });
    services.Resolve<AdsService>().OnAdResult.Subscribe(
        [this](const std::string& kind, const std::string& placement, const std::string& result) {
            Emit("ad", {{"kind", kind}, {"placement", placement}, {"result", result}});
        });
    services.Resolve<SoundService>().OnSoundStarted.Subscribe([this](std::string_view name) {
        Emit("sound", {{"name", std::string(name)}});
    });
    players.OnPlayerLevelChanged.Subscribe([this](int level) {
        Emit("snake_level", {{"level", level}});
    });
    // Subscriptions go to the spawned snake itself, so a new spawn needs its own. A null player,
    // or one without a SnakePlayer, is skipped.
    players.OnPlayerSpawned.Subscribe([this](platform::Node* player) {
        SnakePlayer* snake = player ? player->GetComponent<SnakePlayer>() : nullptr;
        if (!snake)
            return;
        snake->OnPlayerDied.Subscribe([this] { ReportDeath("snake"); });
        if (SnakePlayerController* controller = snake->SnakeController()) {
            controller->OnFoodEaten.Subscribe([this](FoodType type) {
                // Any type other than Snake is printed as "Blob", so a new food type needs its own
                // case here.
                Emit("food_eaten", {{"type", type == FoodType::Snake ? "Snake" : "Blob"}});
            });
        }
    });
}

// One death can arrive from both the level and the snake. The first to arrive sets the cause and
// the other is dropped: if the snake reports first, the line says "snake". Further deaths stay
// silent until the next level load.
void EventStream::ReportDeath(const char* cause) {
    if (_deathReported)
        return;
    _deathReported = true;
    Emit("player_died", {{"cause", cause}});
}

namespace {
// Millisecond precision is plenty and keeps the lines stable across runs.
double EventTime() {
    // For example, 12.34567 becomes 12345.67, rounds to 12346 and comes out as 12.346.
    return std::round(platform::Time::TimeSinceStart() * 1000.0) / 1000.0;
}
}  // namespace

void EventStream::EmitAnalytics(const std::string& sdk, const std::string& name,
                                const AnalyticsParams& params) {
    // Ordered: the parameters read in the order their report built them.
    AnalyticsParams line = {{"t", EventTime()},
                            {"event", "analytics"},
                            {"sdk", sdk},
                            {"name", name},
                            {"params", params}};
    Write(line.dump());
}

// A plain nlohmann::json object sorts its keys, so a coins line reads balance, delta, event, t,
// whatever order the caller used. A field named "t" or "event" would replace the common one.
void EventStream::Emit(const std::string& event, nlohmann::json fields) {
    nlohmann::json line = {{"t", EventTime()}, {"event", event}};
    for (auto& [key, value] : fields.items())
        line[key] = value;
    Write(line.dump());
}

void EventStream::Write(std::string text) {
    if (_out) {
        std::fputs(text.c_str(), _out);
        std::fputc('\n', _out);
        // Flushed per line, so a program reading the stream through a pipe sees events as they
        // happen.
        std::fflush(_out);
    } else {
        // With no stream the lines stay in memory in the order they were emitted, without the
        // newline.
        _lines.push_back(std::move(text));
    }
}

}  // namespace game
