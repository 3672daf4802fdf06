#pragma once
// Runs routines. One scheduler per scene drives every routine in it; a RoutineRunner is one
// owner's window onto it (a component, the bootstrapper, the asset runner), so stopping all
// routines of one runner never touches another's.
//
// Timing: a routine runs synchronously from Start to its first suspension. Afterwards it is
// resumed in the scene's routine stage (Tick) once its wait is over, or in the end-of-frame
// stage (TickEndOfFrame) for EndOfFrame. A wait that began during a tick is first tested in
// the next tick. Stopping a routine (also the running one, also from another routine)
// means it is never resumed again; its frame is destroyed as soon as it is not executing.
// A routine bound to a Lifetime stops the same way once that lifetime has ended.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Routine.h"

namespace platform {

class Component;

struct RoutineHandle {
    std::uint64_t id = 0;
    bool Valid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // `owner` groups routines for StopAll; `component` (may be null) names the node in logs;
    // `boundTo` (may be null) is the lifetime of what the routine acts on: a routine bound to
    // a lifetime that has already ended does not start.
    RoutineHandle Start(Routine routine, const void* owner, const Component* component = nullptr,
                        const Lifetime* boundTo = nullptr);
    void Stop(RoutineHandle handle);
    void StopAll(const void* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount(const void* owner) const;
    std::size_t RunningCount() const;

    // Room for `routines` more routines at once: entries, and call stacks ready to be taken,
    // so starting and ending that many later allocates nothing for the scheduler's lists.
    void Reserve(std::size_t routines);

    void Tick();
    void TickEndOfFrame();

private:
    struct Entry {
        std::uint64_t id = 0;
        const void* owner = nullptr;
        const Component* component = nullptr;
        std::vector<Routine::Handle> stack;  // innermost last
        std::weak_ptr<const void> boundTo;
        bool bound = false;
        bool stopped = false;
        bool running = false;
        bool Ended() const { return bound && boundTo.expired(); }
    };

    bool Ready(Routine::promise_type& p, bool endOfFrame) const;
    // Resumes the innermost frame and unwinds finished children. Returns false when the
    // routine is over.
    bool Advance(std::size_t index);
    void Suspended(Routine::promise_type& p);
    void DestroyFrames(Entry& e);
    void Compact();
    Entry* FindEntry(RoutineHandle h);
    const Entry* FindEntry(RoutineHandle h) const;

    std::vector<Entry> _entries;
    std::vector<std::vector<Routine::Handle>> _spareStacks;  // empty, their capacity kept
    std::uint64_t _lastId = 0;
    long long _tick = 0;
    double _clock = 0.0;
    double _realClock = 0.0;
    int _depth = 0;
    bool _holes = false;
};

// One owner's routines.
class RoutineRunner {
public:
    RoutineRunner(RoutineScheduler& scheduler, const void* owner,
                  const Component* component = nullptr)
        : _scheduler(&scheduler), _owner(owner), _component(component) {}

    RoutineHandle StartCoroutine(Routine routine) {
        return _scheduler->Start(std::move(routine), _owner, _component);
    }
    // A routine acting on an object that may go away before it ends: it ends with `boundTo`.
    RoutineHandle StartCoroutine(Routine routine, const Lifetime& boundTo) {
        return _scheduler->Start(std::move(routine), _owner, _component, &boundTo);
    }
    void StopCoroutine(RoutineHandle handle) { _scheduler->Stop(handle); }
    void StopAllCoroutines() { _scheduler->StopAll(_owner); }
    bool IsRunning(RoutineHandle handle) const { return _scheduler->IsRunning(handle); }
    std::size_t RunningCount() const { return _scheduler->RunningCount(_owner); }
    RoutineScheduler& Scheduler() const { return *_scheduler; }

private:
    RoutineScheduler* _scheduler;
    const void* _owner;
    const Component* _component;
};

}  // namespace platform
