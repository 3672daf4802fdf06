/*
 * Wraps the bound store's save so that a DataError becomes a false result and a later retry.
 * Commit and RetryFailedSave share the failure state: one sets or clears it, the other counts
 * frames while it is set.
 */
#include "economy/PlayerStore.h"

#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace game {

// The failure state belongs to the store bound before, so a new one starts without it.
void PlayerStore::Bind(platform::KeyValueStore* store) {
    s_store = store;
    s_failing = false;
    s_framesSinceAttempt = 0;
    s_failedAttempts = 0;
}

platform::KeyValueStore& PlayerStore::Get() {
    if (!s_store)
        throw platform::InvalidOperationError("the player store is not open");
    return *s_store;
}

bool PlayerStore::Commit() {
    platform::KeyValueStore& store = Get();
    // Reset on each attempt, so a Commit from game code also puts the next retry a full 120 calls
    // away.
    s_framesSinceAttempt = 0;
    try {
        store.Save();
    } catch (const platform::DataError& e) {
        if (!s_failing) {
            platform::Log::Warning(
                "{}; the game goes on with the progress kept in memory and saves it again later",
                e.what());
        }
        s_failing = true;
        ++s_failedAttempts;
        return false;
    }
    if (s_failing) {
        platform::Log::Info("store {}: saved after {} failed attempt{}", store.Path(),
                            s_failedAttempts, s_failedAttempts == 1 ? "" : "s");
    }
    s_failing = false;
    s_failedAttempts = 0;
    return true;
}

void PlayerStore::RetryFailedSave() {
    if (!s_store || !s_failing)
        return;
    if (++s_framesSinceAttempt >= RETRY_FRAMES)
        Commit();
}

}  // namespace game
