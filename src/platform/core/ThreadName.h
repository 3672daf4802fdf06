#pragma once
// Names the calling thread for debuggers, profilers and `ps -L`, so that the engine's own
// threads (job workers, the asset loader) can be told apart from each other and from a
// driver's. Best effort: a platform without thread names ignores it.

namespace platform {

// At most 15 characters are kept (the kernel's limit).
void NameThisThread(const char* name);

}  // namespace platform
