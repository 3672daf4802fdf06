#pragma once
// The `--events` stream: one JSON object a line, {"t": game seconds, "event": name, ...}.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "analytics/AnalyticsSink.h"
#include "platform/core/Event.h"

namespace game {

class ServicesHub;

class EventStream {
public:
    // Writes to `out` (stdout in the game; a memory buffer in tests when out is null).
    explicit EventStream(std::FILE* out);
    ~EventStream();
    EventStream(const EventStream&) = delete;
    EventStream& operator=(const EventStream&) = delete;

    void Emit(const std::string& event, nlohmann::json fields = nlohmann::json::object());
    // Follows the game scene's services: `level_loaded` with the `style` it took, `snake_level`,
    // `food_eaten`, `ad` (`kind`, `placement`, `result`), `finish_multiplier` and `player_won`
    // (with the multiplier reached), `sound`
    // (`name`, each time a sound starts) and one `player_died` per level attempt (the snake's own
    // death or the level's death volume, whichever comes first). The services live as long as the
    // game scene; the snake and the level as long as their attempt, so their subscriptions are
    // never removed by hand.
    void WatchGame(ServicesHub& services);
    // Lines written so far (kept only when writing to memory).
    const std::vector<std::string>& Lines() const { return _lines; }

private:
    void ReportDeath(const char* cause);
    void EmitAnalytics(const std::string& sdk, const std::string& name,
                       const AnalyticsParams& params);
    void Write(std::string text);

    std::FILE* _out;
    std::vector<std::string> _lines;
    platform::EventToken _stateToken = 0;
    platform::EventToken _analyticsToken = 0;
    platform::EventToken _coinsToken = 0;
    platform::EventToken _purchaseToken = 0;
    platform::EventToken _wearToken = 0;
    bool _deathReported = false;
};

}  // namespace game
