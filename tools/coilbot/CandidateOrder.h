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

// A snake alive at both ends of a slice that got no further in it is stuck (kept behind a
// wall, pushed back each time it drives on). Ranked by level it would come first, since it
// keeps the level that the snake driving on through the bad gate beside the wall loses, and
// the search would follow it to the time limit: it is dropped instead.
// `parent` is the outcome of the slice before (none for the first slice).
inline bool Stuck(const BotOutcome* parent, const BotOutcome& o) {
    return parent != nullptr && !parent->died && !o.died && o.z <= parent->z;
}

// Orders a slice's candidates, best first: those alive at the end of their look-ahead by
// snake level, then by how far they got; then those the held finger would lose, the later loss
// first (a later slice may still steer them clear). `previous` is the position the finger comes
// from, so that among equals the finger moves least; the order is total, so the search is the
// same every run.
inline void RankCandidates(std::vector<Candidate>& candidates, int previous) {
    const auto key = [previous](const Candidate& c) {
        const bool alive = !c.outcome.died;
        return std::make_tuple(alive, alive ? c.outcome.snakeLevel : 0,
                               alive ? static_cast<double>(c.outcome.z) : c.outcome.seconds,
                               c.outcome.snakeLevel, -std::abs(c.position - previous), -c.position);
    };
    std::sort(candidates.begin(), candidates.end(),
              [&key](const Candidate& a, const Candidate& b) { return key(a) > key(b); });
}

}  // namespace coilbot
