#pragma once
// A touch area: relays pointer down and up over its rectangle (it needs a raycast-target
// graphic on the same node to receive them).
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/ui/PointerHandlers.h"

namespace game {

class InputHandler : public platform::ComponentT<InputHandler>,
                     public platform::IPointerDownHandler,
                     public platform::IPointerUpHandler {
public:
    static constexpr const char* kTypeName = "InputHandler";

    platform::Event<const platform::PointerEventData&> OnDown;
    platform::Event<const platform::PointerEventData&> OnUp;

    void OnPointerDown(platform::PointerEventData& data) override {
        if (OnDown.HasSubscribers())
            OnDown.Invoke(data);
    }
    void OnPointerUp(platform::PointerEventData& data) override {
        if (OnUp.HasSubscribers())
            OnUp.Invoke(data);
    }
};

}  // namespace game
