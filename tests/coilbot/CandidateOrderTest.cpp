// The bot's judgement of one slice's finger positions: a snake kept behind a wall is neither
// preferred for the level it keeps nor followed once it stops getting anywhere.
#include <gtest/gtest.h>

#include <vector>

#include "coilbot/CandidateOrder.h"

namespace {

using coilbot::BotOutcome;
using coilbot::Candidate;

Candidate Alive(int position, int level, float z) {
    Candidate c;
    c.position = position;
    c.outcome.snakeLevel = level;
    c.outcome.z = z;
    return c;
}

Candidate Lost(int position, int level, double seconds) {
    Candidate c = Alive(position, level, 0.0f);
    c.outcome.died = true;
    c.outcome.seconds = seconds;
    return c;
}

std::vector<int> Order(std::vector<Candidate> candidates, int previous) {
    coilbot::RankCandidates(candidates, previous);
    std::vector<int> positions;
    for (const Candidate& c : candidates)
        positions.push_back(c.position);
    return positions;
}

TEST(CandidateOrder, TheSnakeThatDrivesOnThroughABadGateComesBeforeOneHeldBehindAWall) {
    // Positions 0 and 1 keep level 12 behind the wall beside a ÷2 gate, 3 and 4 took the gate.
    const std::vector<Candidate> slice = {Alive(0, 12, 140.0f), Alive(1, 12, 141.5f),
                                          Alive(3, 6, 150.0f), Alive(4, 6, 149.0f),
                                          Lost(2, 12, 13.0)};
    EXPECT_EQ(Order(slice, 0), (std::vector<int>{3, 4, 1, 0, 2}));
}

TEST(CandidateOrder,
     AmongTheSnakesDrivingOnTheHigherLevelGoesFirstThenTheFurtherThenTheSmallerSlide) {
    struct Case {
        const char* what;
        std::vector<Candidate> slice;
        int previous;
        std::vector<int> order;
    };
    const std::vector<Case> cases = {
        {"level over a little distance", {Alive(0, 5, 100.0f), Alive(1, 9, 98.5f)}, 0, {1, 0}},
        {"distance among equals", {Alive(0, 5, 99.0f), Alive(1, 5, 100.0f)}, 0, {1, 0}},
        {"the smaller slide",
         {Alive(0, 5, 100.0f), Alive(4, 5, 100.0f), Alive(3, 5, 100.0f)},
         4,
         {4, 3, 0}},
        {"alive before lost, the later loss first",
         {Lost(0, 9, 20.0), Alive(2, 1, 90.0f), Lost(1, 9, 21.0)},
         2,
         {2, 1, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Order(c.slice, c.previous), c.order) << c.what;
}

TEST(CandidateOrder, ASnakeThatGetsNoFurtherInASliceIsStuck) {
    BotOutcome parent;
    parent.z = 140.0f;
    BotOutcome pushedBack;
    pushedBack.z = 139.0f;
    BotOutcome driving;
    driving.z = 145.5f;
    BotOutcome lost;
    lost.z = 120.0f;
    lost.died = true;
    EXPECT_TRUE(coilbot::Stuck(&parent, pushedBack));
    EXPECT_FALSE(coilbot::Stuck(&parent, driving));
    EXPECT_FALSE(coilbot::Stuck(&parent, lost)) << "a loss is judged by its time, not its place";
    EXPECT_FALSE(coilbot::Stuck(nullptr, pushedBack)) << "the first slice has nothing to compare";
}

}  // namespace
