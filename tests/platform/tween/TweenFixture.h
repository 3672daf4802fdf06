#pragma once
// Shared by the tween tests: a manager on a fixed 1/60 s step, a float and a vec3 to animate,
// an event recorder and the error lines the log received.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"

namespace platform::testing {

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Time::SetFixedStep(1.0f / 60.0f);
        Time::Reset();
        Time::Advance(0.0f);
        Log::SetConsole(false);
        _logToken = Log::OnLine().Subscribe([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error)
                errors.emplace_back(line);
        });
    }

    void TearDown() override {
        Log::OnLine().Unsubscribe(_logToken);
        Log::SetConsole(true);
        Time::SetFixedStep(0.0f);
        Time::Reset();
    }

    // Runs n frames of the fixed step.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Time::Advance(0.0f);
            tweens.Tick();
        }
    }

    // x from its current value to `end`, linear unless the test says otherwise.
    TweenHandle TweenX(float end, float duration) {
        return tweens.To<float>([this] { return x; }, [this](float v) { x = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    TweenHandle TweenY(float end, float duration) {
        return tweens.To<float>([this] { return y; }, [this](float v) { y = v; }, end, duration)
            .SetEase(Ease::Linear);
    }

    // A callback that appends `name` to the event list.
    std::function<void()> Record(std::string name) {
        return [this, name = std::move(name)] { events.push_back(name); };
    }

    // Hooks start, complete and kill of a tween up to the event list as "<name> start" etc.
    template <class H>
    H Watch(H handle, const std::string& name) {
        return handle.OnStart(Record(name + " start"))
            .OnComplete(Record(name + " complete"))
            .OnKill(Record(name + " kill"));
    }

    TweenManager tweens;
    float x = 0.0f;
    float y = 0.0f;
    std::vector<std::string> events;
    std::vector<std::string> errors;

private:
    EventToken _logToken = 0;
};

}  // namespace platform::testing
