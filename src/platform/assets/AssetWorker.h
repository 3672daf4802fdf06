#pragma once
// The background half of asynchronous loading: one worker thread that resolves resource
// paths, reads the files and parses the JSON. It never builds objects (component
// constructors and the scene graph are main-thread code); the store does that in
// Assets::Update from the results taken here. Requests and results cross threads only
// through the mutex-guarded queues; a parsed document is immutable once handed over.
//
// An owner that waits for every load anyway (a fixed-step run waits each frame) may have the
// files read on its own thread instead, in WaitIdle: the same results in the same frames,
// without a thread started per store nor each file handed to another core and back.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace platform {

using JsonDocument = std::shared_ptr<const nlohmann::json>;

class AssetWorker {
public:
    struct Request {
        std::uint64_t id = 0;
        std::string path;
        // Prefabs: also read the documents of the nested prefabs they name, transitively.
        bool withNested = false;
    };
    struct Result {
        std::uint64_t id = 0;
        JsonDocument document;  // null when the read failed
        std::string error;
        // Documents of nested prefabs that could be read; the builder reads any other one
        // itself, which reports the fault with the place that names it.
        std::map<std::string, JsonDocument> nested;
    };

    explicit AssetWorker(std::filesystem::path canonicalRoot);
    // Stops after the file in hand and joins; requests not yet started are dropped.
    ~AssetWorker();
    AssetWorker(const AssetWorker&) = delete;
    AssetWorker& operator=(const AssetWorker&) = delete;

    // Requests wait for WaitIdle, which reads them on its caller's thread; no thread is
    // started for them. Set before the first Submit (a worker already started keeps
    // serving its queue).
    void SetReadsOnCaller(bool onCaller);

    void Submit(Request request);
    // The results finished since the last call, in completion order.
    std::vector<Result> TakeResults();
    // Blocks until every request submitted so far has a result waiting (reading them here
    // when reads are on the caller).
    void WaitIdle();

    // Resolves, reads and parses one document; throws DataError naming the file. Safe on any
    // thread: it touches nothing but the file system.
    static JsonDocument ReadDocument(const std::filesystem::path& canonicalRoot,
                                     const std::string& path);
    // The resource paths of the nested prefabs a prefab document names ("prefab" keys).
    static void NestedPaths(const nlohmann::json& node, std::vector<std::string>& out);

private:
    void Run();
    Result Process(const Request& request) const;

    const std::filesystem::path _root;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Request> _queue;
    std::vector<Result> _results;
    bool _busy = false;
    bool _stop = false;
    bool _readsOnCaller = false;
    // Requests being read by WaitIdle callers.
    int _readsOnCallers = 0;
    std::thread _thread;
};

}  // namespace platform
