/*
 * Mounts a folder backed by IndexedDB and writes it back after commits. Mount starts an
 * asynchronous read whose end calls coilrun_storage_ready, which sets the commit listener and then
 * calls g_ready. From then on a commit passes through OnCommit and Flush to the JavaScript flush.
 * That function is created by the mount, so Mount must come before Flush.
 */
#include "platform/web/WebStorage.h"

#include <emscripten.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"

namespace platform::web {
namespace {

WebStorage::ReadyCallback g_ready = nullptr;

void OnCommit(const std::string&) {
    WebStorage::Flush();
}

}  // namespace

}  // namespace platform::web

// Called from the page's JavaScript once IndexedDB was read into the folder.
extern "C" EMSCRIPTEN_KEEPALIVE void coilrun_storage_ready(int restored) {
    if (!restored)
        platform::Log::Error("saved data could not be read from IndexedDB; starting on defaults");
    // Set only after the read, since an earlier flush could write a still unfilled folder over the
    // saved data; set before g_ready, so commits made inside that callback are flushed too.
    platform::KeyValueStore::SetCommitListener(&platform::web::OnCommit);
    if (platform::web::g_ready)
        platform::web::g_ready(restored != 0);
}

// clang-format off
EM_JS(void, coilrun_storage_mount, (const char* folder), {
    const path = UTF8ToString(folder);
    const state = { syncing: false, again: false, failures: 0 };
    const flush = () => {
        if (state.syncing) {
            // Commits during a flush collapse into one more: three of them set this flag once, and
            // pending() gives 2 until the running flush ends.
            state.again = true;
            return;
        }
        state.syncing = true;
        state.again = false;
        FS.syncfs(false, (err) => {
            state.syncing = false;
            if (err) {
                // A failure schedules no retry; the next flush, waiting or new, syncs the folder
                // again.
                state.failures++;
                console.error("coilrun: saving to IndexedDB failed: " + err);
            }
            if (state.again)
                flush();
        });
    };
    Module.coilrunStorage = {
        flush: flush,
        pending: () => (state.syncing ? 1 : 0) + (state.again ? 1 : 0),
        get failures() { return state.failures; },
    };
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
    FS.syncfs(true, (err) => {
        if (err)
            console.warn("coilrun: reading IndexedDB: " + err);
        Module._coilrun_storage_ready(err ? 0 : 1);
    });
});

EM_JS(void, coilrun_storage_flush, (), {
    Module.coilrunStorage.flush();
});
// clang-format on

namespace platform::web {

void WebStorage::Mount(const char* folder, ReadyCallback ready) {
    g_ready = ready;
    coilrun_storage_mount(folder);
}

void WebStorage::Flush() {
    coilrun_storage_flush();
}

}  // namespace platform::web
