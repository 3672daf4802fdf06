#include "app/EventStream.h"

#include <cmath>

#include "analytics/AnalyticsSink.h"
#include "framework/states/GameStateMachine.h"
#include "platform/core/Time.h"

namespace game {

EventStream::EventStream(std::FILE* out) : _out(out) {
    _stateToken = GameStateMachine::OnStateEntered().Subscribe([this](const std::string& name) {
        Emit("state", {{"name", name}});
    });
    _analyticsToken = AnalyticsSink::OnRecorded().Subscribe(
        [this](const std::string& name, const nlohmann::json& params) {
            Emit("analytics", {{"name", name}, {"params", params}});
        });
}

EventStream::~EventStream() {
    GameStateMachine::OnStateEntered().Unsubscribe(&_stateToken);
    AnalyticsSink::OnRecorded().Unsubscribe(&_analyticsToken);
}

void EventStream::Emit(const std::string& event, nlohmann::json fields) {
    // Millisecond precision is plenty and keeps the lines stable across runs.
    double t = std::round(platform::Time::TimeSinceStart() * 1000.0) / 1000.0;
    nlohmann::json line = {{"t", t}, {"event", event}};
    for (auto& [key, value] : fields.items())
        line[key] = value;
    std::string text = line.dump();
    if (_out) {
        std::fputs(text.c_str(), _out);
        std::fputc('\n', _out);
        std::fflush(_out);
    } else {
        _lines.push_back(std::move(text));
    }
}

}  // namespace game
