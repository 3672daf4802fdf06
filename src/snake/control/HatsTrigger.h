#pragma once
// Marks the volume where a hat is handed out; it has no fields and does nothing by itself.
#include "platform/core/Component.h"

namespace game {

class HatsTrigger : public platform::ComponentT<HatsTrigger> {
public:
    static constexpr const char* kTypeName = "HatsTrigger";
};

}  // namespace game
