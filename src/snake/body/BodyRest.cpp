#include "snake/body/BodyRest.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace game {

// Nodes are compared as words: every word of one must be a field, and three runs of four words
// must hold it.
static_assert(sizeof(SnakeNode) == 11 * sizeof(float),
              "SnakeNode has padding or a field that is not a float");

namespace {

using RestWords = std::uint32_t __attribute__((vector_size(16)));
// Where the third run of four words of a node starts: it ends at the node's last byte.
constexpr std::size_t LAST_RUN = sizeof(SnakeNode) - sizeof(RestWords);

RestWords LoadWords(const unsigned char* p) {
    RestWords w;
    std::memcpy(&w, p, sizeof(RestWords));
    return w;
}

bool AnyWordSet(const RestWords& d) {
    return (d[0] | d[1] | d[2] | d[3]) != 0;
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameSettings(const BodyRest::Settings& a, const BodyRest::Settings& b) {
    if (!SameBits(a.deltaTime, b.deltaTime) || !SameBits(a.scaleMultiplier, b.scaleMultiplier) ||
        !SameBits(a.linksDuration, b.linksDuration) ||
        !SameBits(a.thicknessDuration, b.thicknessDuration) || a.resolver != b.resolver ||
        a.effectCount != b.effectCount)
        return false;
    for (std::size_t i = 0; i < a.effectCount; ++i) {
        if (a.effects[i] != b.effects[i] || a.effectsActive[i] != b.effectsActive[i])
            return false;
    }
    return true;
}

}  // namespace

bool BodyRest::Matches(const SnakeNodeList& nodes, const Settings& settings, float length) const {
    if (!_recorded || nodes.size() != _nodes.size() || !SameBits(length, _length) ||
        !SameSettings(settings, _settings))
        return false;
    // Head first: a snake that moved differs there. A node is three runs of four words, read
    // straight from both sides (the last run overlaps the middle one), so nothing goes through
    // the stack: a copy into a local array stalls every load on the stores before it.
    const auto differs = [&](std::size_t i) {
        const auto* a = reinterpret_cast<const unsigned char*>(nodes[i].get());
        const auto* b = reinterpret_cast<const unsigned char*>(&_nodes[i]);
        RestWords d = LoadWords(a) ^ LoadWords(b);
        d |= LoadWords(a + 16) ^ LoadWords(b + 16);
        d |= LoadWords(a + LAST_RUN) ^ LoadWords(b + LAST_RUN);
        return d;
    };
    if (nodes.empty())
        return true;
    if (AnyWordSet(differs(0)))
        return false;
    // A body at rest matches to its tail: the rest are folded together and looked at once
    // every few nodes.
    constexpr std::size_t FOLD = 8;
    for (std::size_t start = 1; start < nodes.size(); start += FOLD) {
        const std::size_t end = std::min(nodes.size(), start + FOLD);
        RestWords d = differs(start);
        for (std::size_t i = start + 1; i < end; ++i)
            d |= differs(i);
        if (AnyWordSet(d))
            return false;
    }
    return true;
}

BodyRest::State BodyRest::Check(const SnakeNodeList& nodes, const Settings& settings,
                                float length) const {
    if (!Matches(nodes, settings, length))
        return State::Differs;
    return _settled ? State::Settled : State::Recorded;
}

void BodyRest::AfterRun(const SnakeNodeList& nodes, const Settings& settings, float length,
                        State before, const glm::vec3& headBefore) {
    const bool headStayed = _hasLastHead && SameBits(headBefore, _lastHead);
    _lastHead = headBefore;
    _hasLastHead = true;
    if (before != State::Differs) {
        // The run started from the record: settled when it changed nothing.
        _settled = Matches(nodes, settings, length);
        if (!_settled)
            Record(nodes, settings, length);
        return;
    }
    _settled = false;
    if (headStayed) {
        Record(nodes, settings, length);
    } else {
        _recorded = false;
    }
}

void BodyRest::Record(const SnakeNodeList& nodes, const Settings& settings, float length) {
    _nodes.clear();
    for (const auto& node : nodes)
        _nodes.push_back(*node);
    _settings = settings;
    _length = length;
    _recorded = true;
}

}  // namespace game
