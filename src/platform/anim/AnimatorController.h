#pragma once
// The data of an animator: parameters, states (each playing one clip) and the transitions
// between them. All of it is plain records, authored in data through Reflect.
#include <string>
#include <vector>

#include "platform/anim/AnimationClip.h"

namespace platform {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
// If: a bool is true or a trigger is set. IfNot: a bool is false. Greater / Less compare a
// float or int with the threshold; Equals / NotEqual compare an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

template <>
struct EnumNames<AnimatorParameterType> {
    static constexpr const char* names[] = {"Float", "Int", "Bool", "Trigger"};
};
template <>
struct EnumNames<AnimatorConditionMode> {
    static constexpr const char* names[] = {"If", "IfNot", "Greater", "Less", "Equals", "NotEqual"};
};

struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Trigger;
    float DefaultFloat = 0.0f;
    int DefaultInt = 0;
    bool DefaultBool = false;

    void Reflect(FieldVisitor& v) {
        v("Name", Name);
        v("Type", Type);
        v("DefaultFloat", DefaultFloat);
        v("DefaultInt", DefaultInt);
        v("DefaultBool", DefaultBool);
    }
};

struct AnimatorCondition {
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    std::string Parameter;
    float Threshold = 0.0f;
    // Animator::StringToHash(Parameter), taken by the animator the first time it tests the
    // condition (an animator's data does not change once it runs, as its parameters don't).
    mutable int ParameterHash = 0;
    mutable bool ParameterHashKnown = false;

    void Reflect(FieldVisitor& v) {
        v("Mode", Mode);
        v("Parameter", Parameter);
        v("Threshold", Threshold);
    }
};

struct AnimatorTransition {
    std::string Destination;
    // Index of the Destination state, or -1; found by the animator once (see
    // AnimatorCondition::ParameterHash). -2: not looked up yet.
    mutable int DestinationIndex = -2;
    // With an exit time the transition waits for the state's normalised time (1 = one
    // length of its clip) to reach ExitTime; below 1 on a looping clip, it can go each loop
    // as the playhead passes that fraction. The conditions must hold as well.
    bool HasExitTime = false;
    float ExitTime = 1.0f;
    // Seconds of cross-fade; 0 switches at once.
    float Duration = 0.0f;
    std::vector<AnimatorCondition> Conditions;

    void Reflect(FieldVisitor& v) {
        v("Destination", Destination);
        v("HasExitTime", HasExitTime);
        v("ExitTime", ExitTime);
        v("Duration", Duration);
        v("Conditions", Conditions);
    }
};

struct AnimatorState {
    std::string Name;
    AnimationClip Motion;
    float Speed = 1.0f;
    std::vector<AnimatorTransition> Transitions;

    void Reflect(FieldVisitor& v) {
        v("Name", Name);
        v("Motion", Motion);
        v("Speed", Speed);
        v("Transitions", Transitions);
    }
};

struct AnimatorController {
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorState> States;
    // The state entered first; the first state when empty.
    std::string DefaultState;
    // Checked before the current state's own transitions, from whatever state is playing.
    std::vector<AnimatorTransition> AnyStateTransitions;

    void Reflect(FieldVisitor& v) {
        v("Parameters", Parameters);
        v("States", States);
        v("DefaultState", DefaultState);
        v("AnyStateTransitions", AnyStateTransitions);
    }
};

}  // namespace platform
