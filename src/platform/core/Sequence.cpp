/*
 * Builds a sequence's timeline before it plays. Each added tween or callback becomes a child
 * record with a placement and two events, start and finish, kept in one sorted list; intervals
 * only shift times or lengthen the duration. Tweens pass through AddTween and callbacks through
 * AddCallback, and both end in Place. The timeline lives in the record that TweenManager resolves
 * from _ref, so the handles returned for chaining all edit the same sequence.
 */
#include "platform/core/Sequence.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/core/Errors.h"
#include "platform/core/Tween.h"

namespace platform {

using tween_detail::kNoSlot;
using tween_detail::RecordKind;
using tween_detail::SequenceChild;
using tween_detail::SequenceEvent;
using tween_detail::TweenRecord;

namespace {

double RequireTime(const char* operation, const char* what, float value) {
    // The negated >= also rejects NaN, which fails every comparison; infinity passes it and needs
    // its own test.
    if (!(value >= 0.0f) || std::isinf(value)) {
        throw std::invalid_argument(fmt::format(
            "Sequence::{}: the {} must be a finite number >= 0, got {}", operation, what, value));
    }
    return value;
}

void InsertEvent(std::vector<SequenceEvent>& events, const SequenceEvent& event) {
    // upper_bound puts an event after those that compare equal, so ties keep the order of adding.
    events.insert(std::upper_bound(events.begin(), events.end(), event, tween_detail::EventBefore),
                  event);
}

}  // namespace

TweenRecord* Sequence::Editable(const char* operation) const {
    TweenRecord* seq = TweenManager::Resolve(_ref);
    if (seq == nullptr)
        return nullptr;
    if (seq->kind != RecordKind::Sequence) {
        throw InvalidOperationError(
            fmt::format("Sequence::{}: the handle is not a sequence", operation));
    }
    // Refusing nested sequences also prevents cycles: once A holds B, B can no longer be given A.
    if (seq->parent != kNoSlot) {
        throw InvalidOperationError(
            fmt::format("Sequence::{}: the sequence is nested in another one", operation));
    }
    // Any elapsed delay counts as started, even if no child has played yet.
    if (seq->started || seq->complete || seq->delayElapsed > 0.0) {
        throw InvalidOperationError(fmt::format(
            "Sequence::{}: the sequence has started; build it before it plays", operation));
    }
    return seq;
}

// Expects a child that its caller has already checked. A child with delay 0.5 and TotalSpan 2
// placed at 3 gets span 2.5, a start event at 3.5 and a finish at 5.5, and the duration becomes at
// least 5.5.
void Sequence::Place(TweenRecord& seq, std::uint32_t slot, double placement, bool isTween) const {
    TweenRecord& child = *_ref.manager->_records[slot];
    child.parent = seq.self;
    const double span = child.delay + child.TotalSpan();
    const auto index = static_cast<std::uint32_t>(seq.children.size());
    seq.children.push_back(SequenceChild{slot, placement, span});
    InsertEvent(seq.events, SequenceEvent{placement + child.delay, index, false});
    InsertEvent(seq.events, SequenceEvent{placement + span, index, true});
    seq.duration = std::max(seq.duration, placement + span);
    // Callbacks leave lastPlacement alone, so a Join after AppendCallback still lines up with the
    // last tween.
    if (isTween)
        seq.lastPlacement = placement;
}

void Sequence::AddTween(const char* operation, const TweenHandle& tween, double placement) const {
    TweenRecord* seq = Editable(operation);
    if (seq == nullptr)
        return;
    TweenRecord* child = TweenManager::Resolve(tween.Ref());
    // Children are stored as slot numbers, which mean something only within one manager's records.
    if (child == nullptr || tween.Ref().manager != _ref.manager) {
        throw std::invalid_argument(fmt::format(
            "Sequence::{}: the tween is not active in this sequence's manager", operation));
    }
    if (child == seq) {
        throw std::invalid_argument(
            fmt::format("Sequence::{}: a sequence cannot hold itself", operation));
    }
    if (child->parent != kNoSlot) {
        throw InvalidOperationError(
            fmt::format("Sequence::{}: the tween already belongs to a sequence", operation));
    }
    if (child->started || child->complete || child->delayElapsed > 0.0) {
        throw InvalidOperationError(
            fmt::format("Sequence::{}: the tween has started playing on its own", operation));
    }
    // The finish event and the duration both need a finite span.
    if (child->Endless()) {
        throw std::invalid_argument(fmt::format(
            "Sequence::{}: a tween with endless loops cannot be in a sequence", operation));
    }
    Place(*seq, child->self, placement, true);
}

Sequence Sequence::Append(const TweenHandle& tween) const {
    const TweenRecord* seq = TweenManager::Resolve(_ref);
    // The 0.0 is never used: for a dead sequence AddTween returns before placing anything.
    AddTween("Append", tween, seq != nullptr ? seq->duration : 0.0);
    return *this;
}

Sequence Sequence::Join(const TweenHandle& tween) const {
    const TweenRecord* seq = TweenManager::Resolve(_ref);
    AddTween("Join", tween, seq != nullptr ? seq->lastPlacement : 0.0);
    return *this;
}

Sequence Sequence::Insert(float time, const TweenHandle& tween) const {
    AddTween("Insert", tween, RequireTime("Insert", "time", time));
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    const double interval = RequireTime("AppendInterval", "interval", seconds);
    // No child or event is added, so a trailing interval still lengthens the sequence.
    if (TweenRecord* seq = Editable("AppendInterval"))
        seq->duration += interval;
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    const double interval = RequireTime("PrependInterval", "interval", seconds);
    if (TweenRecord* seq = Editable("PrependInterval")) {
        // Placements, events, lastPlacement and duration must move together; an equal shift keeps
        // the events sorted, and a later Join still meets its tween.
        for (SequenceChild& child : seq->children)
            child.placement += interval;
        for (SequenceEvent& event : seq->events)
            event.time += interval;
        seq->lastPlacement += interval;
        seq->duration += interval;
    }
    return *this;
}

void Sequence::AddCallback(const char* operation, double time, std::function<void()> fn) const {
    // Checked before the sequence is resolved, so an empty function throws even on a dead one.
    if (!fn)
        throw std::invalid_argument(fmt::format("Sequence::{}: the function is empty", operation));
    TweenRecord* seq = Editable(operation);
    if (seq == nullptr)
        return;
    // Allocated only once Editable has accepted the sequence, so a refused edit leaves no stray
    // record.
    const std::uint32_t slot = _ref.manager->Allocate(RecordKind::Call, false);
    _ref.manager->_records[slot]->callbacks[tween_detail::kCall] = std::move(fn);
    // Allocate may have grown the pool, but records never move.
    Place(*seq, slot, time, false);
}

Sequence Sequence::AppendCallback(std::function<void()> fn) const {
    const TweenRecord* seq = TweenManager::Resolve(_ref);
    AddCallback("AppendCallback", seq != nullptr ? seq->duration : 0.0, std::move(fn));
    return *this;
}

Sequence Sequence::InsertCallback(float time, std::function<void()> fn) const {
    AddCallback("InsertCallback", RequireTime("InsertCallback", "time", time), std::move(fn));
    return *this;
}

}  // namespace platform
