#pragma once
// The file-system calls a store save makes, behind one seam so that tests can make them fail
// the way a full disk (ENOSPC) or a read-only directory (EROFS, EACCES) does, where mounting
// such a file system is not allowed. Each call behaves as its POSIX namesake: -1 with errno
// set on failure.
#include <sys/types.h>

#include <cstddef>

namespace platform {

class StoreFiles {
public:
    virtual ~StoreFiles() = default;
    virtual int Open(const char* path, int flags, mode_t mode);
    virtual ssize_t Write(int fd, const void* data, std::size_t size);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const char* from, const char* to);

    // The calls in use: the POSIX ones unless a test installed others (nullptr restores them).
    static StoreFiles& Current();
    static void SetForTests(StoreFiles* files);
};

}  // namespace platform
