/*
 * Pointer and back events share one list, so their relative order survives until Dispatch walks
 * it. Apply updates the touch list before OnPointer is raised, so a handler sees the touches as
 * they stand after its event: on Up, that finger is already gone. Nothing here takes a lock, so
 * calls must not overlap between threads.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/Scene.h"

namespace platform {

// The event is built on the first call, so code that subscribes during static initialization finds
// it ready.
Event<const PointerEvent&>& Input::OnPointer() {
    static Event<const PointerEvent&> event;
    return event;
}

Event<>& Input::OnBack() {
    static Event<> event;
    return event;
}

namespace {
// Room for this many events a frame in both lists (they trade places at every dispatch), made
// with the first event, before play.
constexpr std::size_t EVENTS_RESERVED = 64;
}  // namespace

void Input::Queue(const PointerEvent& event) {
    if (s.queue.capacity() < EVENTS_RESERVED) {
        s.queue.reserve(EVENTS_RESERVED);
        s.dispatching.reserve(EVENTS_RESERVED);
    }
    s.queue.push_back(Queued{event, false});
}

void Input::QueueBack() {
    s.queue.push_back(Queued{PointerEvent{}, true});
}

void Input::SetScreenSize(int width, int height) {
    // Sizes below 1 become 1, so dividing by the width or height is never a division by zero.
    s.width = width > 0 ? width : 1;
    s.height = height > 0 ? height : 1;
}

void Input::Apply(const PointerEvent& e) {
    auto it = std::find_if(s.touches.begin(), s.touches.end(),
                           [&](const Touch& t) { return t.fingerId == e.fingerId; });
    switch (e.phase) {
        case PointerPhase::Down:
            if (it == s.touches.end()) {
                Touch t;
                t.fingerId = e.fingerId;
                t.position = t.startPosition = e.position;
                t.phase = TouchPhase::Began;
                s.touches.push_back(t);
            } else {
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
            }
            break;
        case PointerPhase::Move:
            if (it != s.touches.end()) {
                // Deltas add up over a frame: from x = 10, moves to 14 and then 20 give 4 + 6 =
                // 10.
                it->deltaPosition += e.position - it->position;
                it->position = e.position;
                // A finger that lands and moves in one dispatch stays Began, so the game still
                // sees the start of the touch.
                if (it->phase != TouchPhase::Began)
                    it->phase = TouchPhase::Moved;
            }
            break;
        case PointerPhase::Up:
            if (it != s.touches.end())
                s.touches.erase(it);
            break;
    }
}

void Input::Dispatch() {
    // Done before any event is applied, so a finger without news this frame reads as Stationary
    // with no movement.
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }
    // Swap so handlers may queue; both vectors keep their capacity.
    std::swap(s.queue, s.dispatching);
    for (const Queued& q : s.dispatching) {
        if (q.back) {
            if (OnBack().HasSubscribers())
                OnBack().Invoke();
            continue;
        }
        // Looked up before Apply, which erases the touch on Up; a later lookup would miss it and
        // the Up would never be raised.
        bool known = std::any_of(s.touches.begin(), s.touches.end(),
                                 [&](const Touch& t) { return t.fingerId == q.event.fingerId; });
        if (q.event.phase != PointerPhase::Down && !known)
            continue;
        Apply(q.event);
        if (OnPointer().HasSubscribers())
            OnPointer().Invoke(q.event);
    }
    s.dispatching.clear();
}

EventToken Input::Attach(Scene& scene) {
    return scene.OnInputStage.Subscribe([] { Dispatch(); });
}

void Input::Reset() {
    s.touches.clear();
    s.queue.clear();
    s.dispatching.clear();
    s.width = 540;
    s.height = 960;
}

}  // namespace platform
