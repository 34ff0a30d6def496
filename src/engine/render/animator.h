#pragma once
// An animation controller driven by scene data: named states, each with a
// length, optional looping, animation events and keyframed property tracks;
// transitions taken when a trigger is set, from one state or from any.
//
//   { "type": "Animator", "defaultState": "Idle", "speed": 1,
//     "states": [ { "name": "Idle", "length": 1, "loop": true },
//                 { "name": "Board", "length": 0.5, "next": "Idle",
//                   "events": [ { "time": 0.5, "target": "#board", "component": "SceneAnimatorevent",
//                                 "op": "SceneTransition" } ],
//                   "tracks": [ { "property": "localScale", "path": "Picture",
//                                 "keys": [ { "time": 0, "value": [0, 0, 1] },
//                                           { "time": 0.5, "value": [1, 1, 1] } ] } ] } ],
//     "transitions": [ { "from": "", "trigger": "Board", "to": "Board" } ] }
//
// Triggers are latches: setTrigger keeps the trigger set until a transition
// consumes it. A trigger that no transition from the current state takes
// stays set and is consumed later, when a state that takes it is reached
// (or cleared by resetTrigger). Each frame takes at most one transition,
// before the state's time advances.
//
// An event fires once each time the state's time passes its time (the
// window is exclusive at its start, inclusive at its end; an event at 0
// fires on the first frame of the state). An event is a binding: target
// object, component class, operation and at most one argument.
//
// Tracks write linearly interpolated values each frame while the animator is
// enabled: "localPosition" and "localScale" ([x, y, z]), "alpha" (a number,
// on the object's sprite display or UI graphic) and "active" (true or false,
// held from one key to the next). "path" names a descendant of the
// animator's object ("" or absent: the object itself).
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/enum_field.h"
#include "engine/scene/reflect.h"

namespace engine {

struct AnimationEvent {
  float time = 0;
  Binding call;
};

enum class TrackProperty { LocalPosition, LocalScale, Alpha, Active };

template <>
struct EnumNames<TrackProperty> {
  static constexpr bool defined = true;
  static constexpr const char* typeName = "track property";
  static constexpr std::array<const char*, 4> names{"localPosition", "localScale", "alpha", "active"};
};

struct Keyframe {
  float time = 0;
  Vec3 value{};  // alpha and active use x (active: non-zero is true)
};

struct PropertyTrack {
  std::string path;
  TrackProperty property = TrackProperty::LocalPosition;
  std::vector<Keyframe> keys;  // sorted by time
  Vec3 valueAt(float time) const;
};

struct AnimatorState {
  std::string name;
  float length = 1;   // seconds at speed 1
  bool loop = false;
  float speed = 1;
  std::string next;   // entered when a state that does not loop ends
  std::vector<AnimationEvent> events;
  std::vector<PropertyTrack> tracks;
};

struct AnimatorTransition {
  std::string from;  // "" = from any state
  std::string trigger;
  std::string to;
};

template <>
struct FieldCodec<AnimationEvent> {
  static const char* typeName() { return "animation event"; }
  static void load(const Json& j, AnimationEvent& v, LoadContext& ctx, const std::string& key);
  static AnimationEvent copy(const AnimationEvent& v, const CloneMap& m);
};

template <>
struct FieldCodec<PropertyTrack> : PlainCodec<PropertyTrack> {
  static const char* typeName() { return "property track"; }
  static void load(const Json& j, PropertyTrack& v, LoadContext& ctx, const std::string& key);
};

template <>
struct FieldCodec<AnimatorState> {
  static const char* typeName() { return "animator state"; }
  static void load(const Json& j, AnimatorState& v, LoadContext& ctx, const std::string& key);
  static AnimatorState copy(const AnimatorState& v, const CloneMap& m);
};

template <>
struct FieldCodec<AnimatorTransition> : PlainCodec<AnimatorTransition> {
  static const char* typeName() { return "animator transition"; }
  static void load(const Json& j, AnimatorTransition& v, LoadContext& ctx, const std::string& key);
};

class Animator : public Component {
 public:
  static void reflect(ClassBuilder<Animator>& c);

  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;  // "" = the first state
  float speed = 1;

  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  bool isTriggerSet(const std::string& name) const;
  // Enters the named state at its start at once; an unknown name is logged and ignored.
  void play(const std::string& stateName);

  // "" while there is no state.
  const std::string& currentState() const;
  // Seconds into the current state, and that time over its length (growing
  // past 1 on a looping state; 1 for a state of length 0).
  float stateTime() const { return static_cast<float>(elapsed_); }
  float normalizedTime() const;

  // What happened, for tests and traces: every setTrigger call and every
  // state entered, in order.
  const std::vector<std::string>& triggerHistory() const { return triggerHistory_; }
  const std::vector<std::string>& stateHistory() const { return stateHistory_; }

  void awake() override;
  void update() override;

 private:
  const AnimatorState* state() const;
  int findState(const std::string& name) const;
  void enter(int index);
  bool takeTransition();
  // Fires the events in (from, to]; false when an event changed the state.
  bool fireEvents(double from, double to);
  void advance(double dt);
  void applyTracks();

  std::vector<std::string> triggers_;
  int current_ = -1;
  std::uint64_t entries_ = 0;  // counts state entries, so events can tell a change
  double elapsed_ = 0;         // since the state was entered, unwrapped
  double local_ = 0;           // within the current pass
  double eventsAfter_ = -1;    // events at or before this time have fired this pass
  std::vector<std::string> triggerHistory_;
  std::vector<std::string> stateHistory_;
};

}  // namespace engine
