#pragma once
// Sits next to the head's animator and hears its clips' events: the bite clip calls
// "BiteCompleted" when the jaw has shut, which is raised as OnBiteCompleted for the head.
#include <string_view>

#include "platform/anim/IAnimationEventReceiver.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace game {

class SnakeHeadAnimationEvents : public platform::ComponentT<SnakeHeadAnimationEvents>,
                                 public platform::IAnimationEventReceiver {
public:
    static constexpr const char* kTypeName = "SnakeHeadAnimationEvents";
    // The clip event's function name.
    static constexpr std::string_view BITE_COMPLETED = "BiteCompleted";

    platform::Event<> OnBiteCompleted;

    void BiteCompleted();
    void OnAnimationEvent(std::string_view name) override;
};

}  // namespace game
