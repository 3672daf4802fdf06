#pragma once
// Saves in the browser: a folder of the page's file system kept in IndexedDB (emscripten's
// IDBFS). Mount reads what the origin saved before into the folder and then calls `ready`
// (asynchronously: the game must not open its store before). From then on every commit of a
// KeyValueStore (the rename of its new file over the old one) flushes the folder to
// IndexedDB. A flush is one IndexedDB transaction, so what is kept there is always one whole
// committed store, as on the desktop; flushes never overlap: a commit made while one is in
// flight is written by one more flush right after it.
//
// The page can ask, from JavaScript, Module.coilrunStorage.pending() (flushes not yet done)
// and Module.coilrunStorage.failures (flushes that failed, each also logged as an error).
namespace platform::web {

class WebStorage {
public:
    using ReadyCallback = void (*)(bool restored);

    // `folder` is an absolute path ("/save"). `ready` gets whether the saved folder could be
    // read; when it could not, the error is logged and the game starts on an empty folder
    // (flushes still go on, so progress made now is kept).
    static void Mount(const char* folder, ReadyCallback ready);
    // Queues a flush of the mounted folder (KeyValueStore's commit listener).
    static void Flush();
};

}  // namespace platform::web
