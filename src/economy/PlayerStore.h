#pragma once
// The persistent store every game class reads and writes. The composition root binds the
// store it opened; reads before that fail loudly rather than silently losing progress.
#include "platform/store/KeyValueStore.h"

namespace game {

class PlayerStore {
public:
    static void Bind(platform::KeyValueStore* store) { s_store = store; }
    static platform::KeyValueStore& Get();
    static bool IsBound() { return s_store != nullptr; }

private:
    static inline platform::KeyValueStore* s_store = nullptr;
};

}  // namespace game
