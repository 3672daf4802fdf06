/*
 * Turns queued requests into parsed JSON results, on a worker thread or on the thread that calls
 * WaitIdle. Submit queues a request, Run or WaitIdle takes it off and hands it to Process, and the
 * result stays here until TakeResults collects it. Process reads the requested file and, when
 * asked, follows the prefab paths NestedPaths finds in it. The mutex guarding the queues and flags
 * is let go during a read, so submitting and collecting do not wait for the disk.
 */
#include "platform/assets/AssetWorker.h"

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <sstream>

#include "platform/assets/JsonText.h"
#include "platform/assets/ResourcePath.h"
#include "platform/core/DataLimits.h"
#include "platform/core/Errors.h"
#include "platform/core/ThreadName.h"
#include "platform/core/Threads.h"

namespace platform {

using nlohmann::json;

AssetWorker::AssetWorker(std::filesystem::path canonicalRoot) : _root(std::move(canonicalRoot)) {}

AssetWorker::~AssetWorker() {
    {
        // Set under the lock, so the worker cannot miss the stop between testing its wait
        // condition and going to sleep.
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
        _queue.clear();
    }
    _wake.notify_all();
    if (_thread.joinable())
        _thread.join();
}

void AssetWorker::SetReadsOnCaller(bool onCaller) {
    std::lock_guard<std::mutex> lock(_mutex);
    _readsOnCaller = onCaller;
}

void AssetWorker::Submit(Request request) {
#if COILRUN_NO_THREADS
    // No thread to hand it to: the load is done now and its result waits for TakeResults,
    // so callers still see it complete in a later frame.
    Result result = Process(request);
    std::lock_guard<std::mutex> lock(_mutex);
    _results.push_back(std::move(result));
    return;
#endif
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(std::move(request));
        // With a worker already running, the request falls through to the notify below and is
        // served there, whatever the flag says.
        if (_readsOnCaller && !_thread.joinable())
            return;
        // Started on first use: a store that only loads synchronously never owns a thread.
        if (!_thread.joinable())
            _thread = std::thread(&AssetWorker::Run, this);
    }
    _wake.notify_one();
}

std::vector<AssetWorker::Result> AssetWorker::TakeResults() {
    std::vector<Result> out;
    std::lock_guard<std::mutex> lock(_mutex);
    // The swap leaves the list empty, so each result is handed out once.
    out.swap(_results);
    return out;
}

void AssetWorker::WaitIdle() {
    std::unique_lock<std::mutex> lock(_mutex);
    if (!_thread.joinable()) {
        // No worker reads the queue: read it here, in order. Another caller may be reading
        // one in hand; its result is waited for too.
        while (!_queue.empty()) {
            Request request = std::move(_queue.front());
            _queue.pop_front();
            // Counted before unlocking: a second caller may find the queue empty while this read
            // is unfinished, and the count tells it to wait.
            ++_readsOnCallers;
            lock.unlock();
            Result result = Process(request);
            lock.lock();
            _results.push_back(std::move(result));
            --_readsOnCallers;
        }
        if (_readsOnCallers == 0) {
            _idle.notify_all();
            return;
        }
        _idle.wait(lock, [this] { return _readsOnCallers == 0 && _queue.empty(); });
        return;
    }
    _idle.wait(lock, [this] { return _queue.empty() && !_busy; });
}

void AssetWorker::Run() {
    NameThisThread("coilrun-assets");
    std::unique_lock<std::mutex> lock(_mutex);
    while (true) {
        _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
        // Tested before the queue is touched, so a stop ends the loop even if requests are left.
        if (_stop)
            return;
        Request request = std::move(_queue.front());
        _queue.pop_front();
        // Set under the same lock as the pop; otherwise WaitIdle could see an empty queue and
        // return before this result exists.
        _busy = true;
        lock.unlock();
        Result result = Process(request);
        lock.lock();
        _results.push_back(std::move(result));
        _busy = false;
        if (_queue.empty())
            _idle.notify_all();
    }
}

// Uses no member but the constant root, so it can run without the mutex. A failed read of the
// requested document becomes an error in the result, not an exception that would end the worker
// thread.
AssetWorker::Result AssetWorker::Process(const Request& request) const {
    Result result;
    result.id = request.id;
    try {
        result.document = ReadDocument(_root, request.path);
    } catch (const std::exception& e) {
        result.error = e.what();
        return result;
    }
    if (!request.withNested)
        return result;
    // Ends cycles and repeats. If A names B and B names A, B is read once, the second A is
    // skipped, and nested holds only B.
    std::set<std::string> seen{request.path};
    std::vector<std::string> todo;
    NestedPaths(*result.document, todo);
    while (!todo.empty()) {
        std::string path = std::move(todo.back());
        todo.pop_back();
        if (!seen.insert(path).second)
            continue;
        try {
            JsonDocument doc = ReadDocument(_root, path);
            // Must come before the move on the next line, which leaves doc null.
            NestedPaths(*doc, todo);
            result.nested.emplace(path, std::move(doc));
        } catch (const std::exception&) {
            // Left for the builder, which names the node that refers to it.
        }
    }
    return result;
}

JsonDocument AssetWorker::ReadDocument(const std::filesystem::path& canonicalRoot,
                                       const std::string& path) {
    std::filesystem::path file = ResourcePath::Resolve(canonicalRoot, path, ".json");
    const std::string name = path + ".json";
    std::error_code ec;
    // The error code form returns false when the file cannot be queried, so that case also ends in
    // the DataError below.
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw DataError(fmt::format("{}: no such asset (looked for {})", name, file.string()));
    }
    // Refused before reading: the size bound is also what keeps a huge file out of memory.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > DataLimits::kMaxFileBytes) {
        throw DataError(fmt::format("{}: {} bytes, more than the {} a data file may have", name,
                                    size, DataLimits::kMaxFileBytes));
    }
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw DataError(fmt::format("{}: cannot open {}", name, file.string()));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw DataError(fmt::format("{}: cannot read {}", name, file.string()));
    // Authored files may carry comments.
    return std::make_shared<const json>(JsonText::Parse(text.str(), name, true));
}

// Adds to out without clearing it, so Process can use one list as its work stack. Duplicates are
// kept, and a node with both a prefab and children yields paths from both.
void AssetWorker::NestedPaths(const json& node, std::vector<std::string>& out) {
    if (!node.is_object())
        return;
    auto prefab = node.find("prefab");
    if (prefab != node.end() && prefab->is_string())
        out.push_back(prefab->get<std::string>());
    auto children = node.find("children");
    if (children != node.end() && children->is_array()) {
        for (const json& child : *children)
            NestedPaths(child, out);
    }
}

}  // namespace platform
