/*
 * Keeps each routine as an entry with a stack of coroutine frames, of which only the innermost is
 * resumed. Start runs the first step through Advance; Tick and TickEndOfFrame then ask Ready about
 * each waiting entry and call Advance for those whose wait is over. Entries are addressed by index
 * while routines run, so a stop only marks them, and Compact removes the marked ones once `_depth`
 * is back to 0.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace platform {
namespace {

// Timed waits compare accumulated float steps; this absorbs their rounding.
constexpr double kClockSlack = 1e-6;

std::string Where(const Component* c) {
    if (!c || !c->node())
        return "routine";
    return fmt::format("{} on {}", c->TypeName(), c->GetNode().Path());
}

}  // namespace

// The stacks hold plain handles that free nothing themselves, so suspended frames must be
// destroyed here.
RoutineScheduler::~RoutineScheduler() {
    for (auto& e : _entries)
        DestroyFrames(e);
}

// Returns an invalid handle if the routine is empty or its lifetime is over; a refused routine's
// frame goes with the parameter. A valid handle may belong to a routine that already ended in its
// first step.
RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner,
                                      const Component* component, const Lifetime* boundTo) {
    if (!routine.Valid() || (boundTo && !boundTo->Alive()))
        return {};
    Entry e;
    // Counted up before use, so ids begin at 1 and 0 stays the invalid handle.
    e.id = ++_lastId;
    e.owner = owner;
    e.component = component;
    if (boundTo) {
        e.boundTo = boundTo->Watch();
        e.bound = true;
    }
    if (!_spareStacks.empty()) {
        e.stack = std::move(_spareStacks.back());
        _spareStacks.pop_back();
    } else {
        // Enough for a routine and one awaited child before the stack has to grow.
        e.stack.reserve(2);
    }
    e.stack.push_back(routine.Release());
    _entries.push_back(std::move(e));
    RoutineHandle handle{_entries.back().id};
    // First step runs now, as a plain call would.
    Advance(_entries.size() - 1);
    return handle;
}

// Innermost first, since a child may refer to locals in its parent's frame. Clearing keeps the
// stack's capacity, which Compact passes on.
void RoutineScheduler::DestroyFrames(Entry& e) {
    for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) {
        if (*it)
            it->destroy();
    }
    e.stack.clear();
}

RoutineScheduler::Entry* RoutineScheduler::FindEntry(RoutineHandle h) {
    for (auto& e : _entries) {
        if (e.id == h.id)
            return &e;
    }
    return nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::FindEntry(RoutineHandle h) const {
    for (const auto& e : _entries) {
        if (e.id == h.id)
            return &e;
    }
    return nullptr;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle.Valid())
        return;
    Entry* e = FindEntry(handle);
    if (!e || e->stopped)
        return;
    e->stopped = true;
    _holes = true;
    // A routine that is executing cannot have its frame destroyed under it; Advance sees the mark
    // when the step returns and destroys the frames then.
    if (!e->running)
        DestroyFrames(*e);
    if (_depth == 0)
        Compact();
}

void RoutineScheduler::StopAll(const void* owner) {
    for (auto& e : _entries) {
        if (e.owner != owner || e.stopped)
            continue;
        e.stopped = true;
        _holes = true;
        if (!e.running)
            DestroyFrames(e);
    }
    if (_depth == 0)
        Compact();
}

void RoutineScheduler::StopEverything() {
    for (auto& e : _entries) {
        if (e.stopped)
            continue;
        e.stopped = true;
        _holes = true;
        if (!e.running)
            DestroyFrames(e);
    }
    if (_depth == 0)
        Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Entry* e = FindEntry(handle);
    // Suspended routines count as running here, unlike `Entry::running`, which is set only during
    // Advance. Ended is tested too because a lifetime can expire before a tick marks the entry.
    return e && !e->stopped && !e->Ended();
}

std::size_t RoutineScheduler::RunningCount(const void* owner) const {
    return static_cast<std::size_t>(std::count_if(
        _entries.begin(), _entries.end(),
        [owner](const Entry& e) { return !e.stopped && !e.Ended() && e.owner == owner; }));
}

std::size_t RoutineScheduler::RunningCount() const {
    return static_cast<std::size_t>(std::count_if(
        _entries.begin(), _entries.end(), [](const Entry& e) { return !e.stopped && !e.Ended(); }));
}

// Timed waits become a fixed clock value: 0.5 seconds begun at clock 5.0 gives target 5.5.
void RoutineScheduler::Suspended(Routine::promise_type& p) {
    p.stampTick = _tick;
    if (p.wait == WaitKind::Seconds)
        p.target = _clock + p.seconds;
    if (p.wait == WaitKind::SecondsRealtime)
        p.target = _realClock + p.seconds;
}

bool RoutineScheduler::Ready(Routine::promise_type& p, bool endOfFrame) const {
    if (p.wait == WaitKind::EndOfFrame)
        return endOfFrame;
    // A wait stamped in tick 7 is first tested in tick 8, which is why a zero or negative
    // WaitSeconds still yields a frame.
    if (endOfFrame || p.stampTick >= _tick)
        return false;
    switch (p.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame:
            return true;
        case WaitKind::Seconds:
            // With target 1.0, a clock of 0.9999995 already passes.
            return _clock + kClockSlack >= p.target;
        case WaitKind::SecondsRealtime:
            return _realClock + kClockSlack >= p.target;
        case WaitKind::Until:
        case WaitKind::While:
            // WaitWhile stores its test already negated, so both kinds are ready on true.
            return p.condition(p.conditionContext);
        case WaitKind::Async:
            return p.operation->IsDone();
        // EndOfFrame was answered above, and Advance replaces a Child wait with the child's own
        // frame on top of the stack.
        case WaitKind::EndOfFrame:
        case WaitKind::Child:
            return false;
    }
    return false;
}

// Loops so that starting a child, or returning to its parent, happens within one step: the stack
// goes from [parent] to [parent, child] and back, until a frame suspends on a real wait or the
// routine is over.
bool RoutineScheduler::Advance(std::size_t index) {
    ++_depth;
    // `_entries` may grow while a routine runs (it starts others), so always index.
    _entries[index].running = true;
    bool alive = true;
    while (true) {
        Entry& e = _entries[index];
        // A step may end the lifetime the routine is bound to (its object was destroyed).
        if (e.stopped || e.stack.empty() || e.Ended()) {
            alive = false;
            break;
        }
        Routine::Handle top = e.stack.back();
        // Clears the old wait, whose condition pointer refers to an awaiter that is gone once the
        // frame moves on.
        top.promise().wait = WaitKind::None;
        top.promise().condition = nullptr;
        top.promise().conditionContext = nullptr;
        top.resume();
        // Looked up again because the step may have started routines and moved the entries; `e`
        // must not be used past resume.
        Entry& after = _entries[index];
        auto& p = top.promise();
        // An exception in a child ends the whole routine: it is logged here and not passed to the
        // awaiting parent.
        if (p.exception) {
            try {
                std::rethrow_exception(p.exception);
            } catch (const std::exception& ex) {
                Log::Error("exception in {}: {}", Where(after.component), ex.what());
            } catch (...) {
                Log::Error("exception in {}: unknown", Where(after.component));
            }
            after.stopped = true;
            alive = false;
            break;
        }
        if (after.stopped) {
            alive = false;
            break;
        }
        if (top.done()) {
            // The final suspend keeps a finished frame alive, so it has to be destroyed by hand
            // before it leaves the stack.
            top.destroy();
            after.stack.pop_back();
            if (after.stack.empty()) {
                alive = false;
                break;
            }
            // The parent resumes in the same step in which its child ended.
            continue;
        }
        if (p.wait == WaitKind::Child) {
            Routine::Handle child = p.child;
            p.child = {};
            after.stack.push_back(child);
            continue;
        }
        Suspended(p);
        break;
    }
    Entry& e = _entries[index];
    e.running = false;
    if (!alive) {
        e.stopped = true;
        _holes = true;
        DestroyFrames(e);
    }
    --_depth;
    return alive;
}

void RoutineScheduler::Tick() {
    ++_tick;
    _clock += Time::DeltaTime();
    _realClock += Time::UnscaledDeltaTime();
    ++_depth;
    // Taken before the loop, so routines started during this pass are left for a later one.
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = _entries[i];
        if (e.stopped || e.stack.empty())
            continue;
        // Comes before Ready, so a wait condition is not called on an object whose lifetime has
        // ended.
        if (e.Ended()) {
            e.stopped = true;
            _holes = true;
            DestroyFrames(e);
            continue;
        }
        bool ready = false;
        try {
            ready = Ready(e.stack.back().promise(), false);
        } catch (const std::exception& ex) {
            Log::Error("exception in {} wait condition: {}", Where(e.component), ex.what());
            e.stopped = true;
            _holes = true;
            DestroyFrames(e);
            continue;
        }
        if (ready)
            Advance(i);
    }
    --_depth;
    Compact();
}

void RoutineScheduler::TickEndOfFrame() {
    ++_depth;
    const std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = _entries[i];
        if (e.stopped || e.stack.empty())
            continue;
        if (e.Ended()) {
            e.stopped = true;
            _holes = true;
            DestroyFrames(e);
            continue;
        }
        // With `true` only the kind of wait is checked and no condition is called, hence no try
        // block as in Tick.
        if (Ready(e.stack.back().promise(), true))
            Advance(i);
    }
    --_depth;
    Compact();
}

void RoutineScheduler::Reserve(std::size_t routines) {
    _entries.reserve(_entries.size() + routines);
    // Every entry's stack may come back at once.
    _spareStacks.reserve(_spareStacks.size() + _entries.capacity());
    // Tops the spares up to `routines` in total, counting those already there.
    while (_spareStacks.size() < routines) {
        std::vector<Routine::Handle> stack;
        stack.reserve(2);
        _spareStacks.push_back(std::move(stack));
    }
}

void RoutineScheduler::Compact() {
    if (!_holes || _depth > 0)
        return;
    for (auto& e : _entries) {
        if (e.stopped) {
            DestroyFrames(e);
            // The emptied stack serves a later Start, which then allocates nothing.
            _spareStacks.push_back(std::move(e.stack));
        }
    }
    // Shifts later entries down, which is why it must wait for `_depth` 0. Handles stay good
    // because they carry ids, and start order is kept.
    std::erase_if(_entries, [](const Entry& e) { return e.stopped; });
    _holes = false;
}

}  // namespace platform
