#pragma once
// Base of screens: UI templates created under the UI root on request (from the screens table,
// through SceneObjectsService::LoadScreen) rather than pooled like panels. The creator hands
// the screen whatever it needs through Init and calls Dispose when done with it.
#include <any>

#include "platform/core/Component.h"

namespace game {

class ScreenBase : public platform::Component {
public:
    virtual void Init(const std::any& parameter) = 0;
    virtual void Dispose() = 0;

protected:
    ScreenBase() = default;
    ScreenBase(const ScreenBase& other) = default;
};

}  // namespace game
