#pragma once
// Several player-data writes saved as one: while a commit is open, every write through
// TinyPlayerData changes the store in memory only, and Commit() saves them all in one store
// save. The store's save replaces its file atomically, so a process killed at any moment
// leaves either none or all of the commit's values on disk: a purchase never keeps what it
// bought without its price. Every purchase (upgrades, shop items, gifts) is one commit.
//
// A commit destroyed without Commit() (an exception cut the purchase short) puts back every
// value it changed. A commit opened while another is open joins it: only the outermost one
// saves or puts back. Main thread only, like the store.
#include <string>
#include <string_view>
#include <vector>

namespace game {

class PlayerDataCommit {
public:
    PlayerDataCommit();
    ~PlayerDataCommit();
    PlayerDataCommit(const PlayerDataCommit&) = delete;
    PlayerDataCommit& operator=(const PlayerDataCommit&) = delete;

    // Saves the values written since the commit opened, in one save. A save the disk refuses
    // is warned about and retried (PlayerStore::Commit); the values stay in memory (kept, not
    // put back), so the next save writes them together.
    void Commit();

    // Whether writes are being held for a commit now.
    static bool IsOpen() { return s_open != nullptr; }

    // TinyPlayerData's writes call this before changing `key` inside an open commit, so the
    // value can be put back.
    enum class Kind { Int, String };
    static void Remember(std::string_view key, Kind kind);

private:
    struct Previous {
        std::string key;
        Kind kind;
        bool existed;
        int intValue;
        std::string stringValue;
    };
    void PutBack();

    std::vector<Previous> _previous;
    bool _joined = false;
    bool _done = false;
    static inline PlayerDataCommit* s_open = nullptr;
};

}  // namespace game
