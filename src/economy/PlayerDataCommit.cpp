/*
 * Keeps the old value of each key written during a commit, so that an unfinished group of writes
 * can be undone in memory. The outermost object registers itself in s_open, and Remember adds to
 * its list whichever nested commit the write came from. Commit() ends the recording and saves; the
 * destructor without it runs PutBack instead.
 */
#include "economy/PlayerDataCommit.h"

#include <algorithm>

#include "economy/PlayerStore.h"
#include "platform/core/Log.h"

namespace game {

PlayerDataCommit::PlayerDataCommit() {
    if (s_open)
        _joined = true;
    else
        s_open = this;
}

PlayerDataCommit::~PlayerDataCommit() {
    if (_joined)
        return;
    s_open = nullptr;
    if (!_done)
        PutBack();
}

void PlayerDataCommit::Commit() {
    if (_joined || _done)
        return;
    // Set before the save, so that whatever the save does, the destructor no longer puts the
    // values back.
    _done = true;
    s_open = nullptr;
    // Through the game's save: a disk that refuses the write keeps the values in memory and
    // retries them together later, as every other save does.
    if (!_previous.empty())
        PlayerStore::Commit();
}

void PlayerDataCommit::Remember(std::string_view key, Kind kind) {
    PlayerDataCommit* open = s_open;
    if (!open)
        return;
    auto& previous = open->_previous;
    // Only the value from before the first write counts: coins going 100, 60, 80 in one commit
    // must return to 100, not 60.
    if (std::any_of(previous.begin(), previous.end(),
                    [key](const Previous& p) { return p.key == key; }))
        return;
    const platform::KeyValueStore& store = PlayerStore::Get();
    // A key that was absent is noted as such, so PutBack deletes it rather than leaving a 0 or an
    // empty text.
    Previous p{std::string(key), kind, store.HasKey(key), 0, {}};
    if (kind == Kind::Int)
        p.intValue = store.GetInt(key, 0);
    else
        p.stringValue = store.GetString(key, "");
    previous.push_back(std::move(p));
}

void PlayerDataCommit::PutBack() {
    if (_previous.empty())
        return;
    platform::KeyValueStore& store = PlayerStore::Get();
    for (auto it = _previous.rbegin(); it != _previous.rend(); ++it) {
        if (!it->existed)
            store.DeleteKey(it->key);
        else if (it->kind == Kind::Int)
            store.SetInt(it->key, it->intValue);
        else
            store.SetString(it->key, it->stringValue);
    }
    platform::Log::Warning("player data: a commit of {} value(s) did not complete; put back",
                           _previous.size());
}

}  // namespace game
