/*
 * Forwards each file-system call of a save straight to POSIX, through virtual methods reached by
 * way of one process-wide pointer that tests can redirect.
 */
#include "platform/store/StoreFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace platform {
namespace {

StoreFiles g_posix;
StoreFiles* g_current = &g_posix;

}  // namespace

int StoreFiles::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t StoreFiles::Write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int StoreFiles::Sync(int fd) {
    return ::fsync(fd);
}

int StoreFiles::Close(int fd) {
    return ::close(fd);
}

int StoreFiles::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

StoreFiles& StoreFiles::Current() {
    return *g_current;
}

// The pointer is borrowed, not owned, so an installed object must stay alive until another call
// replaces it.
void StoreFiles::SetForTests(StoreFiles* files) {
    g_current = files ? files : &g_posix;
}

}  // namespace platform
