#pragma once
// The persistent store every game class reads and writes. The composition root binds the
// store it opened; reads before that fail loudly rather than silently losing progress.
//
// Game code saves through Commit(), never through the store's Save(): a save that fails (a
// full disk, a read-only data directory) is a logged warning, not an error, because the game
// must go on. The values stay in memory, every read sees them, and the save is tried again by
// the next Commit() and every RETRY_FRAMES frames by RetryFailedSave() until it succeeds.
#include "platform/store/KeyValueStore.h"

namespace game {

class PlayerStore {
public:
    // Frames between two attempts at a save that failed (two seconds at 60 fps).
    static constexpr int RETRY_FRAMES = 120;

    static void Bind(platform::KeyValueStore* store);
    static platform::KeyValueStore& Get();
    static bool IsBound() { return s_store != nullptr; }

    // Saves the bound store; false, with a warning on the first failure in a row, when it
    // could not be written.
    static bool Commit();
    // Once a frame: after a failed save, tries again every RETRY_FRAMES calls.
    static void RetryFailedSave();
    // The last save failed and what is in memory has not reached the disk since.
    static bool IsSaveFailing() { return s_failing; }

private:
    static inline platform::KeyValueStore* s_store = nullptr;
    static inline bool s_failing = false;
    static inline int s_framesSinceAttempt = 0;
    static inline int s_failedAttempts = 0;
};

}  // namespace game
