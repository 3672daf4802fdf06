// The bot's judgement of one slice's finger positions: the order it tries them in, and a snake
// kept behind a wall (beside a bad gate it would rather not take) given up once it stops
// getting anywhere.
#include <gtest/gtest.h>

#include <vector>

#include "coilbot/CandidateOrder.h"

namespace {

using coilbot::BotOutcome;
using coilbot::Candidate;

// Sets position, level and distance only; died and seconds keep their defaults.
Candidate Alive(int position, int level, float z) {
    Candidate c;
    c.position = position;
    c.outcome.snakeLevel = level;
    c.outcome.z = z;
    return c;
}

// z is fixed at 0, so two losses of the same level differ only in position and seconds.
Candidate Lost(int position, int level, double seconds) {
    Candidate c = Alive(position, level, 0.0f);
    c.outcome.died = true;
    c.outcome.seconds = seconds;
    return c;
}

// Takes the candidates by value because RankCandidates reorders the vector in place, which leaves
// the case's own slice as written.
std::vector<int> Order(std::vector<Candidate> candidates, int previous) {
    coilbot::RankCandidates(candidates, previous);
    std::vector<int> positions;
    for (const Candidate& c : candidates)
        positions.push_back(c.position);
    return positions;
}

TEST(CandidateOrder, TheHigherLevelGoesFirstThenTheFurtherThenTheSmallerSlideThenTheLaterLoss) {
    struct Case {
        const char* what;
        std::vector<Candidate> slice;
        int previous;
        std::vector<int> order;
    };
    // The slide is the distance from previous: with previous 4, positions 4, 3 and 0 slide 0, 1
    // and 4, so they rank that way though listed as 0, 4, 3. In the last case a live level 1 still
    // goes ahead of both lost level 9s.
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
    // Against the parent's z of 140, 139 is a step back and 145.5 is 5.5 further on.
    EXPECT_TRUE(coilbot::Stuck(&parent, pushedBack));
    EXPECT_FALSE(coilbot::Stuck(&parent, driving));
    // At z 120 this one lies even further back than pushedBack, so it is died that makes the
    // answer false.
    EXPECT_FALSE(coilbot::Stuck(&parent, lost)) << "a loss is judged by its time, not its place";
    EXPECT_FALSE(coilbot::Stuck(nullptr, pushedBack)) << "the first slice has nothing to compare";
}

}  // namespace
