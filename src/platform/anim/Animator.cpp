/*
 * Plays a state machine of animation clips onto a node and its descendants. Advance does the work
 * of a frame: it moves the playheads, fires the events they pass, looks for a transition when none
 * is running, and writes the pose. Parameters set from outside feed the transition conditions, and
 * a transition that is taken uses up its triggers. Rebind must have recorded the animated nodes
 * and their rest values before a pose is written, which Awake or the first Advance sees to.
 */
#include "platform/anim/Animator.h"

#include <fmt/format.h>
#include <cmath>
#include <cstring>

#include "platform/anim/IAnimationEventReceiver.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/core/MathHelper.h"
#include "platform/core/Node.h"
#include "platform/core/Time.h"

namespace platform {

namespace {
const std::string kEmpty;

// Compares bytes rather than values, so 0.0 and -0.0 count as different while a NaN matches an
// identical NaN.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// Mixes in each byte by xor and then multiplies, in unsigned arithmetic so that overflow wraps.
// The same name gives the same id every time, so a caller can hash once and keep the result.
int Animator::StringToHash(std::string_view name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// --- parameters ---

void Animator::EnsureParams() const {
    // Built on first use, so parameters can be set before Awake; later calls return here and keep
    // the current values instead of restoring the defaults.
    if (_paramsReady)
        return;
    _params.clear();
    for (const AnimatorParameter& p : Controller.Parameters) {
        // Only a Bool can start out true; a Trigger starts unset whatever default its data gives.
        _params.push_back(Param{StringToHash(p.Name), p.Type, p.DefaultFloat, p.DefaultInt,
                                p.Type == AnimatorParameterType::Bool && p.DefaultBool});
    }
    _paramsReady = true;
}

// The lookup for code that writes: an unknown id logs a warning naming the operation and returns
// null, which makes the setter do nothing.
Animator::Param* Animator::FindParam(int id, const char* what) {
    EnsureParams();
    for (Param& p : _params) {
        if (p.id == id)
            return &p;
    }
    Log::Warning("{}: animator has no parameter with id {} ({})", node() ? GetNode().Path() : "?",
                 id, what);
    return nullptr;
}

// The silent lookup: for the getters and the conditions a missing parameter is an ordinary answer,
// read as false or zero.
const Animator::Param* Animator::FindParam(int id) const {
    EnsureParams();
    for (const Param& p : _params) {
        if (p.id == id)
            return &p;
    }
    return nullptr;
}

bool Animator::HasParameter(int id) const {
    return FindParam(id) != nullptr;
}

// A trigger lives in the same flag as a bool and stays set until ResetTrigger or a transition that
// names it clears it.
void Animator::SetTrigger(int id) {
    if (Param* p = FindParam(id, "SetTrigger"))
        p->b = true;
}
void Animator::ResetTrigger(int id) {
    if (Param* p = FindParam(id, "ResetTrigger"))
        p->b = false;
}
void Animator::SetBool(int id, bool value) {
    if (Param* p = FindParam(id, "SetBool"))
        p->b = value;
}
void Animator::SetFloat(int id, float value) {
    if (Param* p = FindParam(id, "SetFloat"))
        p->f = value;
}
void Animator::SetInteger(int id, int value) {
    if (Param* p = FindParam(id, "SetInteger"))
        p->i = value;
}
bool Animator::GetBool(int id) const {
    const Param* p = FindParam(id);
    return p && p->b;
}
float Animator::GetFloat(int id) const {
    const Param* p = FindParam(id);
    return p ? p->f : 0.0f;
}
int Animator::GetInteger(int id) const {
    const Param* p = FindParam(id);
    return p ? p->i : 0;
}

// --- states ---

int Animator::StateIndex(std::string_view name) const {
    for (std::size_t i = 0; i < Controller.States.size(); ++i) {
        if (Controller.States[i].Name == name)
            return static_cast<int>(i);
    }
    return -1;
}

const std::string& Animator::CurrentStateName() const {
    return _current.state >= 0 ? Controller.States[static_cast<std::size_t>(_current.state)].Name
                               : kEmpty;
}

const std::string& Animator::NextStateName() const {
    return _transitioning ? Controller.States[static_cast<std::size_t>(_next.state)].Name : kEmpty;
}

float Animator::NormalizedTime() const {
    if (_current.state < 0)
        return 0.0f;
    float length = Controller.States[static_cast<std::size_t>(_current.state)].Motion.Length;
    // Not wrapped for loops: a 2 second clip at time 5 gives 2.5, that is, halfway through its
    // third pass.
    return length > 0.0f ? static_cast<float>(_current.time / length) : 0.0f;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    int index = StateIndex(state);
    if (index < 0) {
        throw KeyNotFoundError(fmt::format("{}: animator has no state \"{}\"",
                                           node() ? GetNode().Path() : "?", state));
    }
    float length = Controller.States[static_cast<std::size_t>(index)].Motion.Length;
    // Half of a 4 second clip starts at 2.0 seconds. The playback is marked fresh so that an event
    // exactly at its start still fires, and any running transition is dropped.
    _current = Playback{index, static_cast<double>(normalizedTime) * length, true};
    _transitioning = false;
}

// Throws DataError at the first name that matches no state, with the path of the field that holds
// it. An empty default state is valid, as Advance then starts at state 0.
void Animator::Validate() const {
    auto check = [&](const AnimatorTransition& t, const std::string& field) {
        if (StateIndex(t.Destination) < 0) {
            throw DataError(fmt::format("{}: Animator field {}: no state named \"{}\"",
                                        GetNode().Path(), field, t.Destination));
        }
    };
    for (std::size_t s = 0; s < Controller.States.size(); ++s) {
        const auto& transitions = Controller.States[s].Transitions;
        for (std::size_t t = 0; t < transitions.size(); ++t) {
            check(transitions[t],
                  fmt::format("Controller.States[{}].Transitions[{}].Destination", s, t));
        }
    }
    for (std::size_t t = 0; t < Controller.AnyStateTransitions.size(); ++t) {
        check(Controller.AnyStateTransitions[t],
              fmt::format("Controller.AnyStateTransitions[{}].Destination", t));
    }
    if (!Controller.DefaultState.empty() && StateIndex(Controller.DefaultState) < 0) {
        throw DataError(
            fmt::format("{}: Animator field Controller.DefaultState: no state named \"{}\"",
                        GetNode().Path(), Controller.DefaultState));
    }
}

// --- binding ---

void Animator::Rebind() {
    _bound.clear();
    _targets.clear();
    Node& root = GetNode();
    for (const AnimatorState& state : Controller.States) {
        // One list per state and one entry per channel, in the controller's order, because Sample
        // pairs channels and targets by index.
        std::vector<Target>& targets = _targets.emplace_back();
        for (const AnimationChannel& channel : state.Motion.Channels) {
            Target t;
            Node* n = channel.Path.empty() ? &root : root.Find(channel.Path);
            if (!n) {
                Log::Warning("{}: animation {} animates {}, which is not there", root.Path(),
                             state.Motion.Name, channel.Path);
                // An entry is added even for a missing node, so the channels after it keep their
                // index.
                targets.push_back(t);
                continue;
            }
            // A node moved by several channels or states is bound once, so they share one rest
            // pose and one place in the pose buffers.
            int index = -1;
            for (std::size_t i = 0; i < _bound.size(); ++i) {
                if (_bound[i].node == n)
                    index = static_cast<int>(i);
            }
            if (index < 0) {
                index = static_cast<int>(_bound.size());
                Bound& b = _bound.emplace_back();
                b.node = n;
                b.rest[0] = n->LocalPosition();
                b.rest[1] = n->LocalEulerAngles();
                b.rest[2] = n->LocalScale();
            }
            // The enum lists its properties in threes, x, y, z: RotationY is 4, giving kind 1 and
            // axis 1. Its order must match that of the rest array above.
            int p = static_cast<int>(channel.Property);
            t.node = index;
            t.kind = p / 3;
            t.axis = p % 3;
            targets.push_back(t);
        }
    }
    // Three vectors for each bound node: position, Euler angles and scale.
    _poseA.assign(_bound.size() * 3, glm::vec3(0.0f));
    _poseB.assign(_bound.size() * 3, glm::vec3(0.0f));
    _isBound = true;
}

void Animator::Awake() {
    // Validation comes first, so bad data throws before any node is bound.
    Validate();
    EnsureParams();
    Rebind();
}

// --- transitions ---

int Animator::ConditionHash(const AnimatorCondition& c) {
    // Hashed once and kept in the condition, since conditions are tested again on later steps.
    if (!c.ParameterHashKnown) {
        c.ParameterHash = StringToHash(c.Parameter);
        c.ParameterHashKnown = true;
    }
    return c.ParameterHash;
}

int Animator::DestinationOf(const AnimatorTransition& t) const {
    // -2 marks a destination not looked up yet, while -1 is a finished search that found nothing
    // and is not repeated.
    if (t.DestinationIndex == -2)
        t.DestinationIndex = StateIndex(t.Destination);
    return t.DestinationIndex;
}

// Every condition must hold, and one on an unknown parameter fails the transition. With no
// conditions at all it passes, leaving the decision to the exit time.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.Conditions) {
        const Param* p = FindParam(ConditionHash(c));
        if (!p)
            return false;
        float value = p->type == AnimatorParameterType::Int ? static_cast<float>(p->i) : p->f;
        bool ok = false;
        switch (c.Mode) {
            case AnimatorConditionMode::If:
                ok = p->b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !p->b;
                break;
            case AnimatorConditionMode::Greater:
                ok = value > c.Threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = value < c.Threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is rounded to the nearest integer, so 2.6 is compared as 3.
                ok = p->i == static_cast<int>(std::lround(c.Threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                ok = p->i != static_cast<int>(std::lround(c.Threshold));
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

bool Animator::ExitReached(const AnimatorTransition& t, double previousTime) const {
    if (!t.HasExitTime)
        return true;
    const AnimationClip& clip = Controller.States[static_cast<std::size_t>(_current.state)].Motion;
    if (clip.Length <= 0.0f)
        return true;
    double from = previousTime / clip.Length;
    double to = _current.time / clip.Length;
    if (clip.Loop && t.ExitTime < 1.0f) {
        // The last time the playhead stood at ExitTime within a loop, and whether it got
        // there during this step.
        double crossing = std::floor(to - t.ExitTime) + t.ExitTime;
        // With ExitTime 0.75, a step from 1.6 to 1.8 loops finds floor(1.05) + 0.75 = 1.75 and
        // passes; the next step, from 1.8 to 1.9, finds 1.75 again and fails. A negative crossing
        // means the first loop has not got there yet.
        return crossing >= 0.0 && crossing <= to && crossing > from;
    }
    // Here the exit stays open once reached, so a condition that comes true later can still take
    // it.
    return to >= t.ExitTime;
}

// The first match wins: any-state transitions go before the state's own, each list in data order,
// so the order in the data sets the priority.
const AnimatorTransition* Animator::FindTransition(double previousTime) const {
    for (const AnimatorTransition& t : Controller.AnyStateTransitions) {
        // Without this, a condition that stays true would restart the current state again and
        // again.
        if (DestinationOf(t) == _current.state)
            continue;
        if (ConditionsHold(t) && ExitReached(t, previousTime))
            return &t;
    }
    for (const AnimatorTransition& t :
         Controller.States[static_cast<std::size_t>(_current.state)].Transitions) {
        if (ConditionsHold(t) && ExitReached(t, previousTime))
            return &t;
    }
    return nullptr;
}

void Animator::StartTransition(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.Conditions) {
        Param* p = FindParam(ConditionHash(c), "transition");
        // Only triggers are used up; a bool keeps its value until it is set again.
        if (p && p->type == AnimatorParameterType::Trigger)
            p->b = false;
    }
    int dest = DestinationOf(t);
    if (dest < 0)
        return;
    // Without a duration the switch is immediate; otherwise both states play on until Advance
    // makes _next the current one.
    if (t.Duration <= 0.0f) {
        _current = Playback{dest, 0.0, true};
        _transitioning = false;
    } else {
        _next = Playback{dest, 0.0, true};
        _transitioning = true;
        _transitionElapsed = 0.0f;
        _transitionDuration = t.Duration;
    }
}

// --- playback ---

void Animator::FireEvents(const Playback& p, double from) {
    const AnimationClip& clip = Controller.States[static_cast<std::size_t>(p.state)].Motion;
    if (clip.Events.empty())
        return;
    Node& node = GetNode();
    // Events normally count only after `from`; a fresh playback also includes `from` itself, or an
    // event at time 0 would be missed on the first pass.
    clip.ForEachEventBetween(from, p.time, p.fresh, [&](const AnimationEvent& e) {
        for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
            Component* c = node.ComponentAt(i);
            if (!c->IsActiveAndEnabled())
                continue;
            auto* receiver = dynamic_cast<IAnimationEventReceiver*>(c);
            if (!receiver)
                continue;
            // A receiver that throws is logged, and the remaining receivers still get the event.
            try {
                receiver->OnAnimationEvent(e.Function);
            } catch (const std::exception& ex) {
                Log::Error("exception in {}.OnAnimationEvent({}) on {}: {}", c->TypeName(),
                           e.Function, node.Path(), ex.what());
            }
        }
    });
}

void Animator::Advance(float deltaTime) {
    if (!node())
        return;
    EnsureParams();
    if (!_isBound)
        Rebind();
    if (Controller.States.empty())
        return;
    if (_current.state < 0) {
        int start = Controller.DefaultState.empty() ? 0 : StateIndex(Controller.DefaultState);
        _current = Playback{start < 0 ? 0 : start, 0.0, true};
    }
    const double step = static_cast<double>(deltaTime) * Speed;

    double from = _current.time;
    _current.time += step * Controller.States[static_cast<std::size_t>(_current.state)].Speed;
    // An event receiver may call Play and replace _current, so the index is remembered to notice
    // the change.
    int playing = _current.state;
    FireEvents(_current, from);
    // A state started by an event stays fresh, so events at its start fire on the next step. The
    // transition search below is skipped too, as `from` belongs to the state that was left.
    if (_current.state == playing)
        _current.fresh = false;

    // No transition is searched for while one runs, so conditions cannot interrupt it.
    if (_transitioning) {
        double nextFrom = _next.time;
        _next.time += step * Controller.States[static_cast<std::size_t>(_next.state)].Speed;
        FireEvents(_next, nextFrom);
        _next.fresh = false;
        // The blend follows the animator's Speed but not the speed of either state.
        _transitionElapsed += static_cast<float>(step);
        if (_transitionElapsed >= _transitionDuration) {
            // The playback is taken over with the time it has already run, so the motion goes on
            // without a jump.
            _current = _next;
            _transitioning = false;
        }
    } else if (_current.state == playing) {
        if (const AnimatorTransition* t = FindTransition(from))
            StartTransition(*t);
    }
    ApplyPose();
}

void Animator::Sample(int state, double time, std::vector<glm::vec3>& pose) const {
    // Starts from the rest pose, since the buffer is reused: anything this state does not animate
    // would otherwise keep an old value.
    for (std::size_t i = 0; i < _bound.size(); ++i) {
        for (int k = 0; k < 3; ++k)
            pose[i * 3 + static_cast<std::size_t>(k)] = _bound[i].rest[k];
    }
    const AnimatorState& s = Controller.States[static_cast<std::size_t>(state)];
    const float local = s.Motion.LocalTime(time);
    const auto& targets = _targets[static_cast<std::size_t>(state)];
    for (std::size_t c = 0; c < s.Motion.Channels.size() && c < targets.size(); ++c) {
        const Target& t = targets[c];
        if (t.node < 0)
            continue;
        pose[static_cast<std::size_t>(t.node) * 3 + static_cast<std::size_t>(t.kind)][t.axis] =
            s.Motion.Channels[c].Evaluate(local);
    }
}

void Animator::ApplyPose() {
    if (_bound.empty())
        return;
    Sample(_current.state, _current.time, _poseA);
    if (_transitioning) {
        Sample(_next.state, _next.time, _poseB);
        float w = _transitionDuration > 0.0f ? _transitionElapsed / _transitionDuration : 1.0f;
        // Blends each component in a straight line, Euler angles included: 0.1 seconds into a 0.4
        // second transition the weight is 0.25, and a value going from 10 to 30 stands at 15.
        for (std::size_t i = 0; i < _poseA.size(); ++i)
            _poseA[i] += (_poseB[i] - _poseA[i]) * w;
    }
    for (std::size_t i = 0; i < _bound.size(); ++i) {
        Bound& b = _bound[i];
        Node* n = b.node;
        n->SetLocalPosition(_poseA[i * 3]);
        const glm::vec3& euler = _poseA[i * 3 + 1];
        // Rotation is written only if the pose changed or the node no longer holds what was last
        // written. This spares the Euler conversion on still nodes, yet a rotation set by other
        // code is still replaced.
        if (!b.written || !SameBits(euler, b.writtenEuler) ||
            !SameBits(n->LocalRotation(), b.writtenRotation)) {
            n->SetLocalRotation(EulerDegrees(euler));
            b.writtenEuler = euler;
            // Read back from the node, so the next comparison is with what the node really holds.
            b.writtenRotation = n->LocalRotation();
            b.written = true;
        }
        n->SetLocalScale(_poseA[i * 3 + 2]);
    }
}

void Animator::Update() {
    Advance(Time::DeltaTime());
}

void Animator::Reflect(FieldVisitor& v) {
    v("Controller", Controller);
    v("Speed", Speed);
}

}  // namespace platform
