#include "coilbot/LevelSearch.h"

#include <vector>

#include "coilbot/CandidateOrder.h"

namespace coilbot {

namespace {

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
            const BotOutcome* parent =
                n == 0 ? nullptr : &stack[n - 1].candidates[stack[n - 1].next - 1].outcome;
            // A run that goes on too long has no candidates: the search goes back.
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
                    if (Stuck(parent, o))
                        continue;
                    // A loss within the slice, or so soon after it that the fall has begun,
                    // is this slice's doing: no later choice saves it.
                    if (!o.died || o.seconds > plan.SliceStart(n + 1) + limits.doomed)
                        slice.candidates.push_back({p, o});
                }
            }
            const int previous = n == 0 ? StartIndex() : plan.slices.back();
            RankCandidates(slice.candidates, previous);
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
