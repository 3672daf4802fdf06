#pragma once
// The store's file calls with one of them failing as a full disk, a read-only directory or a
// failing device does, for tests that must run where no such file system can be mounted (and
// as root, whom permissions do not stop). Installed while the object lives.
#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

#include "platform/store/StoreFiles.h"

namespace testing_support {

enum class Fault { None, ReadOnlyOpen, DiskFullWrite, SyncIo, RenameDenied };

// The POSIX calls, with one of them failing as the fault says. Installed while it lives.
class FaultyFiles final : public platform::StoreFiles {
public:
    explicit FaultyFiles(Fault fault) : fault(fault) { platform::StoreFiles::SetForTests(this); }
    ~FaultyFiles() override { platform::StoreFiles::SetForTests(nullptr); }
    FaultyFiles(const FaultyFiles&) = delete;
    FaultyFiles& operator=(const FaultyFiles&) = delete;

    int Open(const char* path, int flags, mode_t mode) override {
        if (fault == Fault::ReadOnlyOpen && (flags & O_CREAT))
            return Fail(EROFS);
        return platform::StoreFiles::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override {
        // A disk with room for a few bytes: the first write goes in part, the next finds none.
        if (fault == Fault::DiskFullWrite) {
            if (room == 0)
                return Fail(ENOSPC);
            size = std::min(size, room);
            room -= size;
        }
        return platform::StoreFiles::Write(fd, data, size);
    }
    int Sync(int fd) override {
        return fault == Fault::SyncIo ? Fail(EIO) : platform::StoreFiles::Sync(fd);
    }
    int Rename(const char* from, const char* to) override {
        return fault == Fault::RenameDenied ? Fail(EACCES) : platform::StoreFiles::Rename(from, to);
    }

    Fault fault;
    std::size_t room = 10;

private:
    static int Fail(int error) {
        errno = error;
        return -1;
    }
};

}  // namespace testing_support
