#pragma once
// The bot's search for a winning finger: a depth-first search over the finger position of each
// time slice, every candidate judged by playing the real game from the start with the finger
// held there for a short look-ahead. Candidates lost within their slice (or just after it, the
// fall begun) are dropped, and so are those that got no further in the slice (stuck behind a
// wall); the others are tried best first (alive at the end of the look-ahead, higher snake
// level, further along, the smaller slide); when every candidate of a slice dies the search
// goes back a slice and takes that slice's next one. The first play that wins ends the search.
#include "coilbot/BotGame.h"
#include "coilbot/FingerPlan.h"

#include <vector>

namespace coilbot {

struct SearchLimits {
    double lookahead = 2.0;   // game seconds a candidate is played past its slice
    double maxSeconds = 150;  // a run still going after this long is a loss
    // A loss this soon after a slice ends is that slice's doing (the snake is already falling).
    double doomed = 0.6;
    // The slice lengths tried in turn, each with its budget of plays: coarse slices find most
    // wins in few plays; a narrow passage needs the finer ones.
    struct Pass {
        double slice;
        long long plays;
    };
    std::vector<Pass> passes = {{0.5, 400}, {0.25, 1000}};
    // Frames of play for the whole search, whatever the passes: a bound on a heavy level's
    // time (a shipped level is won in a third of this).
    long long maxFrames = 2000000;
};

struct SearchResult {
    bool won = false;
    BotOutcome outcome;  // the winning play, or the furthest play when none won
    FingerPlan plan;     // what that play's finger did
};

// The held finger alone: pressed down the middle, never steering.
BotOutcome PlayBaseline(BotGame& game, const SearchLimits& limits);

SearchResult SearchWin(BotGame& game, const SearchLimits& limits);

}  // namespace coilbot
