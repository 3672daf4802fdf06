#pragma once
// Internal to the tween module: moves tween and sequence records along their timelines and
// fires their callbacks. It owns nothing; the manager owns the records and decides when they
// die. Every step that runs user code returns false when that code killed, restarted or
// completed the record it was stepping, and the caller must then leave the record alone.
// Exceptions from user code pass through; the manager catches them per top-level tween.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/TweenRecord.h"

namespace platform::tween_detail {

class TweenPlayer {
public:
    explicit TweenPlayer(std::vector<std::unique_ptr<TweenRecord>>& records) : _records(records) {}

    // Begins a play-through once the delay is over: captures the start and end values the
    // first time, fires OnStart and, for a call, its function.
    bool Begin(TweenRecord& r);
    // Plays forward to `elapsed` (delay excluded, loops included). With `finishHere` the
    // record completes at `elapsed` even with loops left (the end of a loop of an endless one).
    bool Advance(TweenRecord& r, double elapsed, bool finishHere);
    // Moves to `elapsed` without events, in either direction; OnUpdate only if asked.
    bool Seek(TweenRecord& r, double elapsed, bool fireUpdate);
    // Back to a fresh play-through: flags and clocks reset, captured values kept. Does not
    // touch the animated values (Seek to 0 first for that).
    void ResetPlayback(TweenRecord& r);

    // Runs one callback; false when it pulled the record away.
    bool Fire(TweenRecord& r, CallbackSlot slot);

private:
    TweenRecord& At(std::uint32_t slot) { return *_records[slot]; }

    bool AdvanceValue(TweenRecord& r, double elapsed, bool finishHere);
    bool AdvanceSequence(TweenRecord& r, double elapsed, bool finishHere);
    bool SeekValue(TweenRecord& r, double elapsed, bool fireUpdate);
    bool SeekSequence(TweenRecord& r, double elapsed, bool fireUpdate);

    // One forward loop of a sequence up to timeline position `local`: fires the events due and
    // brings the running children there.
    bool PlayForward(TweenRecord& seq, double local);
    // Brings running children to timeline position `local`; only nested sequences when
    // `sequencesOnly` (so that their own events keep time order with the parent's).
    bool CatchUp(TweenRecord& seq, double local, bool sequencesOnly);
    // Positions the children silently at timeline position `local`, sweeping from the last
    // position so that children sharing a property end in the right order.
    bool SeekChildren(TweenRecord& seq, double local, bool fireUpdate);
    // Prepares the next loop of a sequence after one finished.
    bool StartNextLoop(TweenRecord& seq);

    bool ApplyValue(TweenRecord& r, int loop, double normalized);
    void Capture(TweenRecord& r);

    std::vector<std::unique_ptr<TweenRecord>>& _records;
};

}  // namespace platform::tween_detail
