#pragma once
#include <cstdint>
#include <memory>

namespace platform {

class JobCore;

// The one owner of a scheduled job. Complete() waits for the job and rethrows what it
// threw; a handle that goes out of scope (or is assigned over) without being completed
// waits too, so a job never outlives the handle that owns it and never touches buffers
// its owner has already freed. An exception seen only that way is logged as a warning.
//
// An empty (default-constructed or completed) handle counts as completed. A handle keeps
// its pool's shared state alive and may be completed after the pool was shut down, since
// shutting down runs every pending job first.
class JobHandle {
public:
    JobHandle() = default;
    JobHandle(JobHandle&& other) noexcept;
    JobHandle& operator=(JobHandle&& other) noexcept;
    JobHandle(const JobHandle&) = delete;
    JobHandle& operator=(const JobHandle&) = delete;
    ~JobHandle();

    // Waits for the job (running it on this thread if no worker has started it), then
    // empties the handle and rethrows the job's exception, if any.
    void Complete();
    bool IsCompleted() const;
    // False once completed or when default-constructed.
    bool IsValid() const { return _core != nullptr; }

private:
    friend class JobSystem;
    JobHandle(std::shared_ptr<JobCore> core, std::uint32_t slot, std::uint32_t generation);
    void CompleteQuietly() noexcept;

    std::shared_ptr<JobCore> _core;
    std::uint32_t _slot = 0;
    std::uint32_t _generation = 0;
};

}  // namespace platform
