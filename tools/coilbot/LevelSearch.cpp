#include "coilbot/LevelSearch.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <vector>

namespace coilbot {

namespace {

struct Candidate {
    int position = 0;
    BotOutcome outcome;
};

// A play whose snake ends its look-ahead this far behind the furthest of its slice's plays
// was held back (pushed off a wall or a bigger snake) rather than steered.
constexpr float kHeldBack = 2.0f;

// Orders a slice's candidates, best first: those alive at the end of their look-ahead and not
// held back, by snake level, then by how far they got; then the held-back ones (a snake kept
// behind a wall keeps its level but goes nowhere: ranked by level it would be preferred to the
// snake that drives on through a bad gate, and the search would follow it to the time limit);
// then those the held finger would lose, the later loss first (a later slice may still steer
// them clear). `furthest` is the furthest z an alive candidate of the slice reached;
// `previous` the position the finger comes from, so that among equals the finger moves least.
bool Better(const Candidate& a, const Candidate& b, float furthest, int previous) {
    const auto key = [furthest, previous](const Candidate& c) {
        const bool alive = !c.outcome.died;
        const bool going = alive && c.outcome.z >= furthest - kHeldBack;
        return std::make_tuple(alive, going, alive ? c.outcome.snakeLevel : 0,
                               alive ? static_cast<double>(c.outcome.z) : c.outcome.seconds,
                               c.outcome.snakeLevel, -std::abs(c.position - previous), -c.position);
    };
    return key(a) > key(b);
}

struct Slice {
    std::vector<Candidate> candidates;  // surviving, best first
    std::size_t next = 0;               // the next candidate to descend into
};

int StartIndex() {
    for (int i = 0; i < FingerPlan::kPositionCount; ++i) {
        if (FingerPlan::kPositions[i] == FingerPlan::kStartX)
            return i;
    }
    return 0;
}

}  // namespace

BotOutcome PlayBaseline(BotGame& game, const SearchLimits& limits) {
    return game.Play(FingerPlan{}.Script("held finger"), limits.maxSeconds, limits.maxSeconds);
}

namespace {

// One depth-first search at one slice length; `best` keeps the furthest play across passes.
void SearchPass(BotGame& game, const SearchLimits& limits, const SearchLimits::Pass& pass,
                long long firstFrame, SearchResult& best) {
    FingerPlan plan;
    plan.slice = pass.slice;
    std::vector<Slice> stack;
    const long long firstPlay = game.Plays();
    auto keepFurthest = [&](const FingerPlan& p, const BotOutcome& o) {
        if (std::make_tuple(o.z, o.seconds) >
            std::make_tuple(best.outcome.z, best.outcome.seconds)) {
            best.outcome = o;
            best.plan = p;
        }
    };
    while (game.Plays() - firstPlay < pass.plays && game.Frames() - firstFrame < limits.maxFrames) {
        const std::size_t n = plan.slices.size();
        if (stack.size() == n) {
            // Judge every position of slice n.
            Slice slice;
            const double horizon = plan.SliceStart(n + 1) + limits.lookahead;
            // A run that goes on too long has no candidates: the search goes back.
            const BotOutcome* parent =
                n == 0 ? nullptr : &stack[n - 1].candidates[stack[n - 1].next - 1].outcome;
            if (horizon <= limits.maxSeconds + limits.lookahead) {
                for (int p = 0; p < FingerPlan::kPositionCount; ++p) {
                    FingerPlan trial = plan;
                    trial.slices.push_back(p);
                    const BotOutcome o =
                        game.Play(trial.Script("coilbot"), horizon, limits.maxSeconds);
                    if (o.won) {
                        best.won = true;
                        best.outcome = o;
                        best.plan = trial;
                        return;
                    }
                    keepFurthest(trial, o);
                    // A loss within the slice, or so soon after it that the fall has begun,
                    // is this slice's doing: no later choice saves it.
                    // A snake that got no further in a whole slice is stuck (behind a wall):
                    // following it only plays out the time limit.
                    const bool stuck = parent && !parent->died && !o.died && o.z <= parent->z;
                    if (stuck)
                        continue;
                    if (!o.died || o.seconds > plan.SliceStart(n + 1) + limits.doomed)
                        slice.candidates.push_back({p, o});
                }
            }
            const int previous = n == 0 ? StartIndex() : plan.slices.back();
            float furthest = -1e30f;
            for (const Candidate& c : slice.candidates) {
                if (!c.outcome.died)
                    furthest = std::max(furthest, c.outcome.z);
            }
            std::sort(slice.candidates.begin(), slice.candidates.end(),
                      [furthest, previous](const Candidate& a, const Candidate& b) {
                          return Better(a, b, furthest, previous);
                      });
            stack.push_back(std::move(slice));
        }
        Slice& top = stack.back();
        if (top.next < top.candidates.size()) {
            plan.slices.push_back(top.candidates[top.next++].position);
            continue;
        }
        // Every candidate of this slice died or was explored: go back one slice.
        stack.pop_back();
        if (plan.slices.empty())
            break;
        plan.slices.pop_back();
    }
}

}  // namespace

SearchResult SearchWin(BotGame& game, const SearchLimits& limits) {
    SearchResult best;
    const long long firstFrame = game.Frames();
    for (const SearchLimits::Pass& pass : limits.passes) {
        SearchPass(game, limits, pass, firstFrame, best);
        if (best.won)
            break;
    }
    return best;
}

}  // namespace coilbot
