/*
 * A handle is an index and generation into a shared JobCore, and a null _core is what marks it
 * empty. Destruction and assignment both go through Complete, so the slot is collected on every
 * path.
 */
#include "platform/jobs/JobHandle.h"

#include <exception>
#include <utility>

#include "platform/core/Log.h"
#include "platform/jobs/JobCore.h"

namespace platform {

JobHandle::JobHandle(std::shared_ptr<JobCore> core, std::uint32_t slot, std::uint32_t generation)
    : _core(std::move(core)), _slot(slot), _generation(generation) {}

// The move leaves other._core null, so the source's destructor waits for nothing and its leftover
// numbers are not used.
JobHandle::JobHandle(JobHandle&& other) noexcept
    : _core(std::move(other._core)), _slot(other._slot), _generation(other._generation) {}

JobHandle& JobHandle::operator=(JobHandle&& other) noexcept {
    if (this != &other) {
        // The old job is collected before its index is overwritten; otherwise nobody could free
        // its slot.
        CompleteQuietly();
        _core = std::move(other._core);
        _slot = other._slot;
        _generation = other._generation;
    }
    return *this;
}

JobHandle::~JobHandle() {
    CompleteQuietly();
}

void JobHandle::Complete() {
    if (_core == nullptr)
        return;
    // Emptied before waiting, so a rethrown exception leaves the handle completed.
    std::shared_ptr<JobCore> core = std::move(_core);
    core->Wait(_slot, _generation);
}

bool JobHandle::IsCompleted() const {
    return _core == nullptr || _core->IsDone(_slot, _generation);
}

// Runs in the destructor and in a noexcept assignment, where an escaping exception would terminate
// the process.
void JobHandle::CompleteQuietly() noexcept {
    try {
        Complete();
    } catch (const std::exception& e) {
        Log::Warning("job failed and its handle was dropped: {}", e.what());
    } catch (...) {
        Log::Warning("job failed with a non-standard exception and its handle was dropped");
    }
}

}  // namespace platform
