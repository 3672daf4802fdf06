#include "snake/body/BodyRest.h"

#include <cstdint>
#include <cstring>

namespace game {

// Nodes are compared as words: every word of one must be a field, and three runs of four words
// must hold it.
static_assert(sizeof(SnakeNode) == 11 * sizeof(float),
              "SnakeNode has padding or a field that is not a float");

namespace {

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
    // Head first: a snake that moved differs there. A node is three runs of four words.
    using Words = std::uint32_t __attribute__((vector_size(16)));
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Words a[3] = {};
        Words b[3] = {};
        std::memcpy(a, nodes[i].get(), sizeof(SnakeNode));
        std::memcpy(b, &_nodes[i], sizeof(SnakeNode));
        const Words d = (a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]);
        if ((d[0] | d[1] | d[2] | d[3]) != 0)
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
