#include "snake/body/SnakeHeadAnimationEvents.h"

namespace game {

void SnakeHeadAnimationEvents::BiteCompleted() {
    if (OnBiteCompleted.HasSubscribers())
        OnBiteCompleted.Invoke();
}

void SnakeHeadAnimationEvents::OnAnimationEvent(std::string_view name) {
    // Other receivers on the animator's node share its events; only ours is handled here.
    if (name == BITE_COMPLETED)
        BiteCompleted();
}

}  // namespace game
