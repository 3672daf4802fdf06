#pragma once
// Plays an AnimatorController on a node tree. Each Update (frame time × Speed × the state's
// speed) it advances the playheads, sends the events they passed to the
// IAnimationEventReceiver components of its node, completes a running cross-fade or starts
// the first transition whose conditions hold (any-state transitions first; triggers are
// consumed by the transition that uses them), then writes the pose.
//
// The pose covers every node and property any clip of the controller animates. A property
// the playing state does not animate returns to the value it had when the animator bound to
// its nodes (at Awake, or Rebind), so states never leave stray values behind. During a
// cross-fade the two states' poses are mixed linearly over the transition's duration.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

namespace platform {

class Animator : public ComponentT<Animator> {
public:
    static constexpr const char* kTypeName = "Animator";

    Animator() = default;
    // Copies the authored data only; the copy binds to its own nodes.
    Animator(const Animator& other)
        : ComponentT<Animator>(other), Controller(other.Controller), Speed(other.Speed) {}

    AnimatorController Controller;
    float Speed = 1.0f;

    // A parameter's id: the same for a name in every animator, so callers resolve it once.
    static int StringToHash(std::string_view name);

    void SetTrigger(int id);
    void ResetTrigger(int id);
    void SetBool(int id, bool value);
    void SetFloat(int id, float value);
    void SetInteger(int id, int value);
    bool GetBool(int id) const;
    float GetFloat(int id) const;
    int GetInteger(int id) const;
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    bool HasParameter(int id) const;

    // The state playing (the one faded from during a transition); empty before the first
    // update.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    bool IsInTransition() const { return _transitioning; }
    // The state being faded to, empty when not in a transition.
    const std::string& NextStateName() const;
    // Time in the current state in lengths of its clip (grows past 1 as it loops).
    float NormalizedTime() const;

    // Switches to a state at once, at a normalised time; throws KeyNotFoundError for an
    // unknown state.
    void Play(std::string_view state, float normalizedTime = 0.0f);
    // Finds the animated nodes again and takes their current values as the rest pose.
    void Rebind();
    // One step of deltaTime seconds (before Speed); Update calls it with the frame time.
    void Advance(float deltaTime);

    void Awake() override;
    void Update() override;
    void Reflect(FieldVisitor& v) override;

private:
    struct Param {
        int id;
        AnimatorParameterType type;
        float f;
        int i;
        bool b;
    };
    struct Playback {
        int state = -1;
        double time = 0.0;
        bool fresh = true;  // events at its start time are still due
    };
    struct Target {
        int node = -1;  // index into _bound, -1 when the path was not found
        int kind = 0;   // 0 position, 1 rotation, 2 scale
        int axis = 0;
    };
    struct Bound {
        Node* node = nullptr;
        glm::vec3 rest[3];
        // The last rotation written: the Euler pose it was made from and the rotation the node
        // took. While both still hold, writing the pose again would change nothing, and its
        // trigonometry is left out.
        glm::vec3 writtenEuler{0.0f};
        glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool written = false;
    };

    void EnsureParams() const;
    Param* FindParam(int id, const char* what);
    const Param* FindParam(int id) const;
    int StateIndex(std::string_view name) const;
    void Validate() const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    // The cached forms of a condition's parameter and a transition's destination.
    static int ConditionHash(const AnimatorCondition& c);
    int DestinationOf(const AnimatorTransition& t) const;
    bool ExitReached(const AnimatorTransition& t, double previousTime) const;
    const AnimatorTransition* FindTransition(double previousTime) const;
    void StartTransition(const AnimatorTransition& t);
    void FireEvents(const Playback& p, double from);
    void Sample(int state, double time, std::vector<glm::vec3>& pose) const;
    void ApplyPose();

    // Built from the controller at first use, so reads before Awake see the defaults.
    mutable std::vector<Param> _params;
    mutable bool _paramsReady = false;
    std::vector<Bound> _bound;
    std::vector<std::vector<Target>> _targets;  // per state, per channel
    bool _isBound = false;
    std::vector<glm::vec3> _poseA, _poseB;  // 3 per bound node: position, euler, scale
    Playback _current;
    Playback _next;
    bool _transitioning = false;
    float _transitionElapsed = 0.0f;
    float _transitionDuration = 0.0f;
};

}  // namespace platform
