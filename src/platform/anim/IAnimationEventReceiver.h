#pragma once
// Components on an animator's node implement this to hear the events of its clips: the clip
// names a function, and each receiver decides whether it is one of its own.
#include <string_view>

namespace platform {

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(std::string_view name) = 0;
};

}  // namespace platform
