#pragma once
// An advisory lock on a whole file (a POSIX record lock, owned by the process), held while the
// object lives. Used to notice a second
// game running on the same data directory; it never stops either from running.
#include <string>

namespace platform {

class FileLock {
public:
    enum class State {
        Held,           // this process holds the lock
        HeldElsewhere,  // another process holds it
        Unavailable,    // the lock file could not be made (a read-only directory)
    };

    FileLock() = default;
    // Creates `path` if needed and tries to take the lock without waiting.
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State GetState() const { return _state; }

private:
    int _fd = -1;
    State _state = State::Unavailable;
};

}  // namespace platform
