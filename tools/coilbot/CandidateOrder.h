#pragma once
// How the search judges the finger positions it tried for one time slice: which it drops and
// the order it descends into the rest. Each candidate's outcome is the game played from the
// start to the end of its slice's look-ahead.
#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "coilbot/BotGame.h"

namespace coilbot {

struct Candidate {
    int position = 0;  // index into FingerPlan::kPositions
    BotOutcome outcome;
};

// A play whose snake ends its look-ahead this far behind the furthest of its slice's plays
// was held back (pushed off a wall or a bigger snake) rather than steered.
constexpr float kHeldBack = 2.0f;

// A snake alive at both ends of a slice that got no further in it is stuck (kept behind a
// wall, pushed back each time it drives on): following it only plays out the time limit.
// `parent` is the outcome of the slice before (none for the first slice).
inline bool Stuck(const BotOutcome* parent, const BotOutcome& o) {
    return parent != nullptr && !parent->died && !o.died && o.z <= parent->z;
}

// Orders a slice's candidates, best first: those alive at the end of their look-ahead and not
// held back, by snake level, then by how far they got; then the held-back ones (a snake kept
// behind a wall keeps its level but goes nowhere: ranked by level it would come before the
// snake that drives on through a bad gate); then those the held finger would lose, the later
// loss first (a later slice may still steer them clear). `previous` is the position the
// finger comes from, so that among equals the finger moves least; the order is total, so the
// search is the same every run.
inline void RankCandidates(std::vector<Candidate>& candidates, int previous) {
    float furthest = -1e30f;
    for (const Candidate& c : candidates) {
        if (!c.outcome.died)
            furthest = std::max(furthest, c.outcome.z);
    }
    const auto key = [furthest, previous](const Candidate& c) {
        const bool alive = !c.outcome.died;
        const bool going = alive && c.outcome.z >= furthest - kHeldBack;
        return std::make_tuple(alive, going, alive ? c.outcome.snakeLevel : 0,
                               alive ? static_cast<double>(c.outcome.z) : c.outcome.seconds,
                               c.outcome.snakeLevel, -std::abs(c.position - previous), -c.position);
    };
    std::sort(candidates.begin(), candidates.end(),
              [&key](const Candidate& a, const Candidate& b) { return key(a) > key(b); });
}

}  // namespace coilbot
