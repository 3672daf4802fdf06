#include "framework/InputService.h"

#include "platform/input/Input.h"

namespace game {

void InputService::Init() { _screenWidth = static_cast<float>(platform::Input::ScreenWidth()); }

}  // namespace game
