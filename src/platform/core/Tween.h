#pragma once
// Placeholder; the tween module replaces this file.
namespace platform {
class TweenManager {
public:
    void Tick() {}
};
}  // namespace platform
