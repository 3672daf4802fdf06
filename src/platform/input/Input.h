#pragma once
// Pointer input, process-wide like Time (one game runs per process). The platform — the SDL
// window, a browser, or a headless script — queues pointer events as they arrive; once per
// frame, at the scene's input stage, Dispatch applies them in order to the touch list and
// raises OnPointer for each. The game reads the touch list and the screen size from here.
//
// Positions are pixels of the screen with the origin at the top-left and y pointing down. The
// mouse is one finger (id 0) that exists while its button is held.
#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Event.h"

namespace platform {

class Scene;

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    using Phase = PointerPhase;
    static constexpr PointerPhase Down = PointerPhase::Down;
    static constexpr PointerPhase Move = PointerPhase::Move;
    static constexpr PointerPhase Up = PointerPhase::Up;

    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0.0f};  // pixels, y down
    int fingerId = 0;
};

enum class TouchPhase { Began, Moved, Stationary };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 startPosition{0.0f};
    // Movement since the previous frame's dispatch.
    glm::vec2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // --- platform side ---
    static void Queue(const PointerEvent& event);
    // The "back" action (Esc on desktop, the back button on phones).
    static void QueueBack();
    static void SetScreenSize(int width, int height);

    // Applies the queued events in arrival order: touches go down, move and are removed, and
    // OnPointer / OnBack are raised for each. Events queued by a handler wait for the next
    // dispatch. A Down for a finger that is already down moves it instead of adding a second
    // touch; Move and Up for a finger that is not down are dropped.
    static void Dispatch();
    // Subscribes Dispatch to the scene's input stage; returns the token.
    static EventToken Attach(Scene& scene);

    // --- game side ---
    // Fingers currently down, in the order they went down.
    static int TouchCount() { return static_cast<int>(s.touches.size()); }
    static const Touch& GetTouch(int index) {
        return s.touches.at(static_cast<std::size_t>(index));
    }
    static const std::vector<Touch>& Touches() { return s.touches; }
    static int ScreenWidth() { return s.width; }
    static int ScreenHeight() { return s.height; }
    static glm::vec2 ScreenSize() {
        return {static_cast<float>(s.width), static_cast<float>(s.height)};
    }

    static Event<const PointerEvent&>& OnPointer();
    static Event<>& OnBack();

    // Drops touches and queued events (not subscriptions); the screen returns to 540×960.
    static void Reset();

private:
    struct Queued {
        PointerEvent event;
        bool back = false;
    };
    struct State {
        std::vector<Touch> touches;
        std::vector<Queued> queue;
        std::vector<Queued> dispatching;
        int width = 540;
        int height = 960;
    };
    static void Apply(const PointerEvent& e);

    static State s;
};

inline Input::State Input::s{};

}  // namespace platform
