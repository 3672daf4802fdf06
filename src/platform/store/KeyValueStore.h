#pragma once
// The persistent key-value store: int, float and string values by key, kept in memory and
// written to one JSON file by an explicit Save().
//
// Durability contract: Save() writes the whole map to a temporary file in the same directory,
// "<file>.tmp-<pid>-<n>" (its own for each process and save, so two games on one directory
// never write into each other's), syncs it, renames it over the store and syncs the directory. A
// crash at any moment leaves either the previous or the new store on disk, never a mix. Save()
// returns only once the new store has reached the disk; any failure (disk full, no permission,
// missing directory) throws platform::DataError naming the file and the reason, leaves the previous
// store file untouched and keeps the values in memory, so a later Save() can still succeed.
//
// Reading contract: a missing file is an empty store. A file that cannot be used (not JSON,
// truncated, a value that is not an int, float or string) is renamed to
// "<file>.corrupt-<YYYYmmdd-HHMMSS>" and kept, a warning naming the file and the fault is
// logged, and the store starts empty so that the game runs on its defaults (should the rename
// itself fail, that is logged as an error instead). Temporary files left by saves of processes
// that are no longer running are removed on open.
//
// Sharing: the store takes an advisory lock on "<file>.lock". A second process opening the same
// store logs a warning that the two overwrite each other's saves (the last save wins); both
// run. The lock is not needed to save: a read-only directory has none.
//
// Each value keeps its type: a string "12" stays a string, and a getter of one type on a key
// holding another type returns its default. The store is main-thread code.
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "platform/store/FileLock.h"

namespace platform {

class KeyValueStore {
public:
    // The points of a save at which the test hook is called, in order.
    enum class SaveStep {
        PartWritten,  // half of the new content is in the temporary file
        Written,      // all of it is written, nothing synced yet
        Synced,       // the temporary file is synced and closed, not yet renamed
        Renamed,      // it replaced the store; the directory is not synced yet
    };
    using SaveHook = void (*)(SaveStep step);
    using CommitListener = void (*)(const std::string& path);

    // A store with no file, for code under test: Save() keeps the values in memory only.
    KeyValueStore() = default;
    // Reads the store at this path (see the reading contract above). Throws DataError when the
    // file exists but cannot be read at all (a directory, no read permission).
    static KeyValueStore Open(const std::string& path);

    KeyValueStore(KeyValueStore&&) noexcept = default;
    KeyValueStore& operator=(KeyValueStore&&) noexcept = default;
    // Two objects writing one file would overwrite each other's saves.
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    const std::string& Path() const { return _path; }

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Setting a key replaces its value whatever the type it held. Keys and strings must be
    // valid UTF-8 and floats finite (JSON holds nothing else): std::invalid_argument otherwise.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // Returns whether the key was there.
    bool DeleteKey(std::string_view key);
    void DeleteAll();
    std::size_t Count() const { return _values.size(); }

    // Writes every value to disk (see the durability contract above).
    void Save() const;
    // A value was set or deleted since the last Save() that succeeded (or since Open).
    bool HasUnsavedChanges() const { return _unsaved; }
    // Another running process held the store's lock when this one opened it.
    bool IsSharedWithAnotherProcess() const {
        return _lock.GetState() == FileLock::State::HeldElsewhere;
    }

    // The whole store as the JSON text Save() writes.
    std::string ToJson() const;
    // The same text into `out` (cleared first): a buffer kept from save to save lets a save in
    // a frame of play allocate nothing once the buffer has grown to the store's size.
    void WriteJson(std::string& out) const;

    // Called with the store's path after every save that replaced the store file, once the
    // new file is in place; nullptr (the default) for none. A platform whose files live in
    // memory until flushed (the browser's IndexedDB) persists them here.
    static void SetCommitListener(CommitListener listener);

    // Called at each SaveStep of every save in this process; nullptr (the default) for none.
    // Crash tests use it to stop a child process at an exact point of a save.
    static void SetSaveHookForTests(SaveHook hook);

private:
    using Value = std::variant<int, float, std::string>;

    explicit KeyValueStore(std::string path) : _path(std::move(path)) {}
    void Load();
    void Set(std::string_view key, Value value);

    std::string _path;
    std::map<std::string, Value, std::less<>> _values;
    mutable bool _unsaved = false;
    // Kept between saves (see WriteJson): the text, the temporary file's name, the directory.
    mutable std::string _text;
    mutable std::string _tempPath;
    mutable std::string _directory;
    FileLock _lock;
};

}  // namespace platform
