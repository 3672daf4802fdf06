#pragma once
// The handle of an asynchronous asset load (Assets::LoadAsync). Copies share one load.
// Status goes InProgress → Succeeded or Failed, only inside Assets::Update on the main
// thread, where the completion callbacks then run. A routine can wait for it with
// `co_await WaitFor{handle}` while the handle lives in the routine.
//
// The loaded asset lives while some handle (or a shared result taken from one) holds it;
// Release() drops this handle's hold, and once nobody holds it the store frees it. A load
// released by everyone before it finished is dropped without being built.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"

namespace platform {

enum class AsyncStatus { None, InProgress, Succeeded, Failed };

namespace detail {

// Shared by the store and the handles; main thread only.
struct AssetLoad {
    AsyncStatus status = AsyncStatus::InProgress;
    std::string path;
    std::string error;
    std::shared_ptr<const void> result;
    std::vector<std::function<void(const std::shared_ptr<AssetLoad>&)>> callbacks;
};

}  // namespace detail

template <class T>
class AssetHandle final : public IAsyncOperation {
public:
    using Callback = std::function<void(const AssetHandle<T>&)>;

    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<detail::AssetLoad> load) : _load(std::move(load)) {}

    // False for a default handle and after Release.
    bool IsValid() const { return _load != nullptr; }
    AsyncStatus Status() const { return _load ? _load->status : AsyncStatus::None; }
    // A handle that holds no load has nothing to wait for, so it counts as done.
    bool IsDone() const override { return Status() != AsyncStatus::InProgress; }
    const std::string& Path() const { return _load ? _load->path : Empty(); }
    // Null unless the load succeeded.
    const T* Result() const {
        return Succeeded() ? static_cast<const T*>(_load->result.get()) : nullptr;
    }
    std::shared_ptr<const T> SharedResult() const {
        return Succeeded() ? std::static_pointer_cast<const T>(_load->result) : nullptr;
    }
    // The failure's message; empty unless Failed.
    const std::string& Error() const { return _load ? _load->error : Empty(); }

    // Runs `fn` on the main thread when the load completes, or at once if it already has.
    void OnCompleted(Callback fn) const {
        if (!_load)
            return;
        if (IsDone()) {
            fn(*this);
            return;
        }
        _load->callbacks.push_back(
            [fn = std::move(fn)](const std::shared_ptr<detail::AssetLoad>& load) {
                fn(AssetHandle<T>(load));
            });
    }

    void Release() { _load.reset(); }

private:
    bool Succeeded() const { return _load && _load->status == AsyncStatus::Succeeded; }
    static const std::string& Empty() {
        static const std::string empty;
        return empty;
    }

    std::shared_ptr<detail::AssetLoad> _load;
};

}  // namespace platform
