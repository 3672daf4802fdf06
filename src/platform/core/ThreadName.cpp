/*
 * Sets the calling thread's name through pthreads on Linux, and does nothing elsewhere.
 */
#include "platform/core/ThreadName.h"

#include <cstring>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <pthread.h>
#endif

namespace platform {

void NameThisThread(const char* name) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    char shortName[16];
    std::strncpy(shortName, name, sizeof(shortName) - 1);
    // strncpy writes no terminator when the name has 15 or more characters.
    shortName[sizeof(shortName) - 1] = '\0';
    pthread_setname_np(pthread_self(), shortName);
#else
    (void)name;
#endif
}

}  // namespace platform
