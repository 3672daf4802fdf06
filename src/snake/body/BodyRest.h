#pragma once
// The body of a snake at rest, as SnakeModel::Simulate last left it. Simulate is a function of
// the nodes' values and of a few settings (BodyRest::Settings); when a run handed back exactly
// the body it was given, another run on the same values with the same settings would do so
// again, bit for bit, and can be left out. An enemy waiting ahead of the player is such a body
// for most of a level.
//
// The record is taken only while the head stays put (a running snake is never copied), and
// every reuse compares the whole body with it: whoever changed a node since, by any path, is
// seen.
#include <array>
#include <cstddef>
#include <vector>

#include "snake/body/SnakeNode.h"

namespace game {

class IDistanceResolver;
class INodePositionEffect;

class BodyRest {
public:
    // The most position effects a body at rest is recorded with.
    static constexpr std::size_t MOST_EFFECTS = 4;

    // Everything besides the nodes that Simulate reads on a body with no pending growth, no
    // thickness effects and its base resolver.
    struct Settings {
        float deltaTime = 0.0f;
        float scaleMultiplier = 0.0f;
        float linksDuration = 0.0f;
        float thicknessDuration = 0.0f;
        const IDistanceResolver* resolver = nullptr;
        std::array<const INodePositionEffect*, MOST_EFFECTS> effects{};
        std::array<bool, MOST_EFFECTS> effectsActive{};
        std::size_t effectCount = 0;
    };

    void Reserve(std::size_t nodes) { _nodes.reserve(nodes); }
    void Forget() {
        _recorded = false;
        _settled = false;
    }

    enum class State {
        // Not the recorded body, or other settings.
        Differs,
        // The recorded body and settings: the run shows whether it is settled.
        Recorded,
        // Recorded, and the last run on it gave it back unchanged: a run would change nothing.
        Settled,
    };
    State Check(const SnakeNodeList& nodes, const Settings& settings, float length) const;
    // After a run that started from `before`, with the head at headBefore (a running snake is
    // never recorded).
    void AfterRun(const SnakeNodeList& nodes, const Settings& settings, float length, State before,
                  const glm::vec3& headBefore);

private:
    bool Matches(const SnakeNodeList& nodes, const Settings& settings, float length) const;
    void Record(const SnakeNodeList& nodes, const Settings& settings, float length);

    std::vector<SnakeNode> _nodes;
    Settings _settings;
    float _length = 0.0f;
    glm::vec3 _lastHead{0.0f};
    bool _hasLastHead = false;
    bool _recorded = false;
    bool _settled = false;
};

}  // namespace game
