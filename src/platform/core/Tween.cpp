/*
 * Runs a pool of tween records addressed by slot number. Creating a tween takes a slot, Tick moves
 * the top-level records through the player, and a kill puts the slot on the dead list. Ticking,
 * completing, restarting and killing hold a BusyScope, and when the outermost one ends Collect
 * clears the dead records and returns their slots to the free list. Handles carry the manager, its
 * serial, the slot and a generation, and are resolved again on each use.
 */
#include "platform/core/Tween.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace platform {

using tween_detail::kNoSlot;
using tween_detail::kTimeEpsilon;
using tween_detail::RecordKind;

namespace {

// Managers alive now, so that a handle that outlived its manager (a component killing its
// tween while its scene is torn down) finds nothing instead of freed memory. The serial tells
// a new manager at a reused address from the old one.
struct LiveManager {
    const TweenManager* manager;
    std::uint32_t serial;
};

std::vector<LiveManager>& LiveManagers() {
    // Never destroyed: managers held by statics may outlive any static list.
    static auto* live = new std::vector<LiveManager>();
    return *live;
}

std::uint32_t g_lastSerial = 0;

// Growth at least doubles, so calls whose n rises by one do not reallocate each time: with
// capacity 8 and n 9 it reserves 16.
void ReserveFor(std::vector<std::uint32_t>& v, std::size_t n) {
    if (v.capacity() < n)
        v.reserve(std::max(n, 2 * v.capacity()));
}

}  // namespace

// Counts the operations under way; the last one out releases the records that died, so that
// no record is reused, and no function destroyed, while user code might still be on the
// stack inside it.
class TweenManager::BusyScope {
public:
    explicit BusyScope(TweenManager& m) : _m(m) { ++_m._busy; }
    ~BusyScope() {
        if (--_m._busy == 0)
            _m.Collect();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TweenManager& _m;
};

TweenManager::TweenManager() : _serial(++g_lastSerial) {
    LiveManagers().push_back({this, _serial});
}

// The members are destroyed after this body, so a handle used by the destructor of a captured
// object already resolves to nothing.
TweenManager::~TweenManager() {
    auto& live = LiveManagers();
    live.erase(std::remove_if(live.begin(), live.end(),
                              [this](const LiveManager& m) { return m.manager == this; }),
               live.end());
}

void TweenManager::RequireAccessors(bool hasGetter, bool hasSetter) {
    if (!hasGetter)
        throw std::invalid_argument("tween: the getter is empty");
    if (!hasSetter)
        throw std::invalid_argument("tween: the setter is empty");
}

// The manager pointer in the handle is only compared, and is followed once a live entry matches
// both its address and its serial.
TweenManager::Record* TweenManager::Resolve(const TweenRef& ref) {
    if (ref.manager == nullptr)
        return nullptr;
    for (const LiveManager& live : LiveManagers()) {
        if (live.manager != ref.manager || live.serial != ref.managerSerial)
            continue;
        const auto& records = ref.manager->_records;
        if (ref.index >= records.size())
            return nullptr;
        Record& r = *records[ref.index];
        // A death raises the generation, so a handle made at generation 3 does not match the
        // slot's next tenant at generation 4.
        return r.alive && r.generation == ref.generation ? &r : nullptr;
    }
    return nullptr;
}

void TweenManager::Reserve(std::size_t records) {
    // Destructors run by Collect can reach this call; the pool is not topped up while it is being
    // refilled there.
    if (_collecting)
        return;
    while (_free.size() < records) {
        _free.push_back(static_cast<std::uint32_t>(_records.size()));
        _records.push_back(std::make_unique<Record>());
        ReserveFor(_dead, _records.size());
        ReserveFor(_free, _records.size());
    }
    ReserveFor(_topLevel, _records.size());
    // Live records too: they come back to the pool as they die and are taken again.
    for (const std::unique_ptr<Record>& r : _records) {
        r->children.reserve(RESERVED_CHILDREN);
        r->events.reserve(RESERVED_CHILDREN);
        r->curve.Reserve(RESERVED_CURVE_KEYS);
    }
}

std::uint32_t TweenManager::Allocate(RecordKind kind, bool topLevel) {
    std::uint32_t slot;
    // While Collect runs, pooled slots are not taken: a tween created by a destructor gets a new
    // record.
    if (!_free.empty() && !_collecting) {
        slot = _free.back();
        _free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_records.size());
        _records.push_back(std::make_unique<Record>());
        // Room for every record to die and be pooled, so that deaths never allocate.
        ReserveFor(_dead, _records.size());
        ReserveFor(_free, _records.size());
    }
    Record& r = *_records[slot];
    // Fresh options and state; the generation carries on, the sequence lists and the curve's
    // keys keep their capacity (useCurve is reset, so an old curve is never read).
    const std::uint32_t generation = r.generation;
    std::vector<tween_detail::SequenceChild> children = std::move(r.children);
    std::vector<tween_detail::SequenceEvent> events = std::move(r.events);
    Curve curve = std::move(r.curve);
    r = Record{};
    r.generation = generation;
    r.children = std::move(children);
    r.events = std::move(events);
    r.curve = std::move(curve);
    r.children.clear();
    r.events.clear();
    r.self = slot;
    r.kind = kind;
    r.alive = true;
    if (topLevel)
        _topLevel.push_back(slot);
    return slot;
}

TweenRef TweenManager::RefOf(std::uint32_t slot) const {
    return TweenRef{const_cast<TweenManager*>(this), _serial, slot, _records[slot]->generation};
}

// For a tween in a sequence that is itself inside another sequence, this climbs to the outer one.
// A top-level record is its own root.
TweenManager::Record& TweenManager::RootOf(Record& r) {
    Record* root = &r;
    while (root->parent != kNoSlot)
        root = _records[root->parent].get();
    return *root;
}

TweenHandle TweenManager::CreateValue(tween_detail::AnyAccessor access,
                                      tween_detail::ValueType type, const vec4& endValue,
                                      float duration) {
    // Written as a negated comparison so that NaN is refused too, since every comparison with NaN
    // is false. Zero is allowed.
    if (!(duration >= 0.0f) || std::isinf(duration)) {
        throw std::invalid_argument(
            fmt::format("tween: the duration must be a finite number >= 0, got {}", duration));
    }
    const std::uint32_t slot = Allocate(RecordKind::Value, true);
    Record& r = *_records[slot];
    r.access = std::move(access);
    r.valueType = type;
    r.endSetting = endValue;
    r.duration = duration;
    return TweenHandle(RefOf(slot));
}

Sequence TweenManager::CreateSequence() {
    return Sequence(RefOf(Allocate(RecordKind::Sequence, true)));
}

TweenHandle TweenManager::DelayedCall(float delay, std::function<void()> fn) {
    if (!fn)
        throw std::invalid_argument("DelayedCall: the function is empty");
    if (!(delay >= 0.0f) || std::isinf(delay)) {
        throw std::invalid_argument(
            fmt::format("DelayedCall: the delay must be a finite number >= 0, got {}", delay));
    }
    const std::uint32_t slot = Allocate(RecordKind::Call, true);
    Record& r = *_records[slot];
    // The wait is stored as the start delay, so Tick counts it down in the same way as the delay
    // of a value tween.
    r.delay = delay;
    r.callbacks[tween_detail::kCall] = std::move(fn);
    return TweenHandle(RefOf(slot));
}

void TweenManager::Tick() {
    // Collect raises the busy count as well, so a Tick from a destructor it runs is also refused.
    if (_busy > 0)
        throw InvalidOperationError("TweenManager::Tick: called from inside a tween");
    const double scaled = Time::DeltaTime();
    const double unscaled = Time::UnscaledDeltaTime();
    BusyScope busy(*this);
    // Tweens created by callbacks during this tick land past `count` and wait for the next.
    const std::size_t count = _topLevel.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Callbacks may create tweens and make both vectors grow, so the slot is looked up anew on
        // each pass. The record itself stays put because it is held by pointer.
        Record& r = *_records[_topLevel[i]];
        // A tween that joined a sequence stays in this list until the next Collect. It has to be
        // skipped here, or it would be moved both by its sequence and on its own.
        if (!r.alive || r.parent != kNoSlot || r.paused || r.complete)
            continue;
        const double step = r.unscaled ? unscaled : scaled;
        Guarded(r, [&] { UpdateTopLevel(r, step); });
    }
}

void TweenManager::UpdateTopLevel(Record& r, double step) {
    if (!r.started) {
        r.delayElapsed += step;
        // The tolerance keeps rounding in the summed steps from costing an extra frame of delay.
        if (r.delayElapsed < r.delay - kTimeEpsilon)
            return;
        // Time beyond the delay goes into the first movement: with a delay of 0.5, 0.4 already
        // waited and a step of 0.2, the tween starts 0.1 in. The lower bound covers a start within
        // the tolerance, where the difference is slightly negative.
        step = std::max(0.0, r.delayElapsed - r.delay);
        r.delayElapsed = r.delay;
        if (!_player.Begin(r))
            return;
    }
    if (!_player.Advance(r, r.elapsed + step, false))
        return;
    // With auto-kill off the completed record stays alive, so its handle still works and can
    // restart it; Tick passes over it until then.
    if (r.complete && r.autoKill)
        KillNow(r);
}

template <class F>
void TweenManager::Guarded(Record& r, F&& body) {
    try {
        body();
    } catch (const std::exception& e) {
        ReportFailure(r, e.what());
    } catch (...) {
        ReportFailure(r, "unknown exception");
    }
}

void TweenManager::ReportFailure(Record& r, const char* what) {
    // The record at fault may be a child, so the failure is taken to the top and the entire
    // sequence dies. If user code had killed it before throwing, KillNow returns at once.
    Record& root = RootOf(r);
    Log::Error("tween (target {}): {}; the tween is killed", fmt::ptr(root.target), what);
    KillNow(root);
}

void TweenManager::CompleteOperation(std::uint32_t slot) {
    // Declared before the guarded call so that it ends after it: the record cannot be released
    // while a failure is still being reported.
    BusyScope busy(*this);
    Record& r = *_records[slot];
    Guarded(r, [&] { CompleteRecord(r); });
}

void TweenManager::KillOperation(std::uint32_t slot, bool complete) {
    BusyScope busy(*this);
    Record& r = *_records[slot];
    Guarded(r, [&] { KillRecord(r, complete); });
}

void TweenManager::RestartOperation(std::uint32_t slot) {
    BusyScope busy(*this);
    Record& r = *_records[slot];
    if (!r.alive)
        return;
    PullAway(r);
    Guarded(r, [&] {
        // A value tween that has not captured its start value has nothing to put back, so only its
        // playback state is reset below.
        if (r.captured || r.kind == RecordKind::Sequence)
            _player.Seek(r, -1.0, false);
        // User code reached by the seek may have killed the record, and a dead one must not be set
        // up to play again.
        if (!r.alive)
            return;
        _player.ResetPlayback(r);
        r.paused = false;
    });
}

void TweenManager::CompleteRecord(Record& r) {
    if (!r.alive || r.complete || r.completing)
        return;
    // Makes a Complete call from one of the tween's own callbacks return at once instead of
    // recursing. The destructor clears the flag even when a callback throws.
    struct Completing {
        Record& r;
        explicit Completing(Record& rec) : r(rec) { r.completing = true; }
        ~Completing() { r.completing = false; }
    } completing(r);
    PullAway(r);
    // Completing a tween that is still waiting skips the rest of its delay, but it still begins
    // first.
    if (!r.started) {
        r.delayElapsed = r.delay;
        if (!_player.Begin(r))
            return;
    }
    const bool endless = r.Endless();
    // An endless tween has no final end, so it goes to the end of its current loop: with 2 loops
    // done and a duration of 0.5, that is 1.5. The maximum on the next line keeps it from moving
    // backwards.
    const double end = endless ? (r.completedLoops + 1) * r.duration : r.TotalSpan();
    if (!_player.Advance(r, std::max(end, r.elapsed), endless))
        return;
    if (r.complete && r.autoKill && r.parent == kNoSlot)
        KillNow(r);
}

void TweenManager::PullAway(Record& r) {
    ++r.epoch;
    for (const auto& child : r.children)
        PullAway(*_records[child.slot]);
}

void TweenManager::KillRecord(Record& r, bool complete) {
    if (!r.alive)
        return;
    if (complete) {
        CompleteRecord(r);
        // Completion may already have killed the record, through auto-kill or a callback, and its
        // OnKill has then been fired.
        if (!r.alive)
            return;
    }
    KillNow(r);
}

// The whole tree is marked dead before the first OnKill runs. A callback that kills or queries any
// part of it therefore finds dead handles, and no OnKill fires twice.
void TweenManager::KillNow(Record& r) {
    if (!r.alive)
        return;
    MarkDead(r);
    FireKilled(r);
}

void TweenManager::MarkDead(Record& r) {
    r.alive = false;
    ++r.generation;
    // The new epoch is what an update of this record further up the stack can notice, as with
    // PullAway.
    ++r.epoch;
    _dead.push_back(r.self);
    for (const auto& child : r.children)
        MarkDead(*_records[child.slot]);
}

// Children are told before the sequence that holds them. Their slots are still intact here,
// because dead records are not reused until Collect has pooled them.
void TweenManager::FireKilled(Record& r) {
    for (const auto& child : r.children)
        FireKilled(*_records[child.slot]);
    // The record is dead already, so a throwing OnKill has nothing left to kill.
    try {
        _player.Fire(r, tween_detail::kOnKill);
    } catch (const std::exception& e) {
        Log::Error("tween (target {}): OnKill: {}", fmt::ptr(r.target), e.what());
    } catch (...) {
        Log::Error("tween (target {}): OnKill: unknown exception", fmt::ptr(r.target));
    }
}

void TweenManager::Collect() {
    _collecting = true;
    // Keeps the count above zero, so a kill made by a destructor below cannot start a second
    // Collect inside this one.
    ++_busy;
    auto gone = [this](std::uint32_t slot) {
        const Record& r = *_records[slot];
        // Also drops live records that have joined a sequence, which are reached through their
        // parent from then on.
        return !r.alive || r.parent != kNoSlot;
    };
    _topLevel.erase(std::remove_if(_topLevel.begin(), _topLevel.end(), gone), _topLevel.end());
    // Dropping the functions runs the destructors of what they captured, which may kill more.
    while (!_dead.empty()) {
        // Destructors may append to the dead list during the loop. Those entries lie past the
        // count and are handled in the next round.
        const std::size_t count = _dead.size();
        for (std::size_t i = 0; i < count; ++i) {
            Record& r = *_records[_dead[i]];
            r.access = std::monostate{};
            for (auto& fn : r.callbacks)
                fn = nullptr;
            _free.push_back(r.self);
        }
        _dead.erase(_dead.begin(), _dead.begin() + static_cast<std::ptrdiff_t>(count));
        // Repeated each round so that tweens killed by the destructors leave the top-level list
        // before their slots are pooled. Otherwise a reused slot could be listed twice.
        _topLevel.erase(std::remove_if(_topLevel.begin(), _topLevel.end(), gone), _topLevel.end());
    }
    --_busy;
    _collecting = false;
}

bool TweenManager::Matches(const Record& r, const void* tag) const {
    if (r.target == tag)
        return true;
    for (const auto& child : r.children) {
        if (Matches(*_records[child.slot], tag))
            return true;
    }
    return false;
}

// A sequence counts once however many of its children match: three matching tweens in one sequence
// give 1.
int TweenManager::KillAll(const void* tag, bool complete) {
    if (tag == nullptr)
        return 0;
    BusyScope busy(*this);
    int killed = 0;
    // Tweens created by callbacks during the loop lie past this count and survive.
    const std::size_t count = _topLevel.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record& r = *_records[_topLevel[i]];
        if (!r.alive || r.parent != kNoSlot || !Matches(r, tag))
            continue;
        ++killed;
        Guarded(r, [&] { KillRecord(r, complete); });
    }
    return killed;
}

int TweenManager::KillAll() {
    BusyScope busy(*this);
    int killed = 0;
    const std::size_t count = _topLevel.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record& r = *_records[_topLevel[i]];
        if (!r.alive || r.parent != kNoSlot)
            continue;
        ++killed;
        // Needs no Guarded, since nothing is completed here and FireKilled catches what OnKill
        // throws.
        KillNow(r);
    }
    return killed;
}

bool TweenManager::IsTweening(const void* tag) const {
    if (tag == nullptr)
        return false;
    for (std::uint32_t slot : _topLevel) {
        const Record& r = *_records[slot];
        if (r.alive && r.parent == kNoSlot && !r.complete && Matches(r, tag))
            return true;
    }
    return false;
}

// Completed tweens kept by SetAutoKill(false) are included here, whereas IsTweening leaves them
// out.
int TweenManager::ActiveCount() const {
    int count = 0;
    for (std::uint32_t slot : _topLevel) {
        const Record& r = *_records[slot];
        if (r.alive && r.parent == kNoSlot)
            ++count;
    }
    return count;
}

}  // namespace platform
