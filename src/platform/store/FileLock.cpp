#include "platform/store/FileLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {

FileLock::FileLock(const std::string& path) {
    _fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (_fd < 0)
        return;
    // A process-wide record lock: a second store object of this same process on the file does
    // not count as another game (tests reopen a store that the running game holds).
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    if (::fcntl(_fd, F_SETLK, &whole) == 0) {
        _state = State::Held;
        return;
    }
    _state = errno == EACCES || errno == EAGAIN ? State::HeldElsewhere : State::Unavailable;
    ::close(_fd);
    _fd = -1;
}

FileLock::~FileLock() {
    if (_fd >= 0)
        ::close(_fd);
}

FileLock::FileLock(FileLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)), _state(other._state) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (_fd >= 0)
            ::close(_fd);
        _fd = std::exchange(other._fd, -1);
        _state = other._state;
    }
    return *this;
}

}  // namespace platform
