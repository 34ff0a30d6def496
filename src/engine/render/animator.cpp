/*
 * Plays named states on an object: a state drives property tracks and calls events at set times,
 * and triggers or a state's end lead to another state. The codecs check and sort the scene data,
 * and playback relies on that order. Each update() takes at most one transition, advances the
 * clock, fires the events passed on the way, then writes the tracks. An event may enter another
 * state or destroy the animator, so enter() counts entries and the count is compared before the
 * clock is touched again.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/graphic.h"
#include "engine/core/log.h"
#include "engine/time/time.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_display.h"

namespace engine {

namespace {

// A looping state far shorter than a frame wraps at most this often per frame.
constexpr int kMaxWrapsPerFrame = 64;

// member() skips an absent optional key and leaves its default, so without this check a misspelled
// one would pass unnoticed.
void requireObject(const Json& j, const std::string& key, const char* what,
                   std::initializer_list<const char*> allowed) {
  if (!j.is_object()) fieldTypeError(key, what, j);
  for (auto& item : j.items()) {
    const std::string& k = item.key();
    if (std::find_if(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }) == allowed.end())
      throw SceneError("key '" + key + "." + k + "': unknown key of " + what);
  }
}

template <class V>
void member(const Json& j, const char* name, V& v, LoadContext& ctx, const std::string& key, bool required = false) {
  if (!j.contains(name)) {
    if (required) throw SceneError("key '" + key + "." + name + "': missing");
    return;
  }
  FieldCodec<V>::load(j[name], v, ctx, key + "." + name);
}

// The track's property decides how the value is read: a vector for position and scale, otherwise
// one number kept in x, with Active stored as 1 or 0.
Keyframe loadKey(const Json& j, TrackProperty property, LoadContext& ctx, const std::string& key) {
  requireObject(j, key, "a keyframe {time, value}", {"time", "value"});
  Keyframe k;
  member(j, "time", k.time, ctx, key, true);
  if (!j.contains("value")) throw SceneError("key '" + key + ".value': missing");
  const Json& v = j["value"];
  const std::string vkey = key + ".value";
  switch (property) {
    case TrackProperty::LocalPosition:
    case TrackProperty::LocalScale: FieldCodec<Vec3>::load(v, k.value, ctx, vkey); break;
    case TrackProperty::Alpha: FieldCodec<float>::load(v, k.value.x, ctx, vkey); break;
    case TrackProperty::Active: {
      bool on = false;
      FieldCodec<bool>::load(v, on, ctx, vkey);
      k.value.x = on ? 1.f : 0.f;
      break;
    }
  }
  return k;
}

void setAlpha(SceneObject& o, float alpha) {
  if (auto* d = o.getComponent<SpriteDisplay>()) {
    d->color.a = alpha;
  } else if (auto* g = o.getComponent<Graphic>()) {
    g->color.a = alpha;
  }
}

}  // namespace

// ---- scene data ----

void FieldCodec<AnimationEvent>::load(const Json& j, AnimationEvent& v, LoadContext& ctx, const std::string& key) {
  requireObject(j, key, "an animation event {time, target, component, op, arg}",
                {"time", "target", "component", "op", "arg"});
  member(j, "time", v.time, ctx, key, true);
  if (v.time < 0) throw SceneError("key '" + key + ".time': an event time cannot be negative");
  Json binding = j;
  binding.erase("time");
  v.call = loadBinding(binding, ctx, key);
}

// The Callbacks codec applies the clone map, so the one call travels in a list of its own and is
// taken out again.
AnimationEvent FieldCodec<AnimationEvent>::copy(const AnimationEvent& v, const CloneMap& m) {
  Callbacks one;
  one.bindings.push_back(v.call);
  return {v.time, FieldCodec<Callbacks>::copy(one, m).bindings.front()};
}

void FieldCodec<PropertyTrack>::load(const Json& j, PropertyTrack& v, LoadContext& ctx, const std::string& key) {
  requireObject(j, key, "a property track {property, path, keys}", {"property", "path", "keys"});
  member(j, "property", v.property, ctx, key, true);
  member(j, "path", v.path, ctx, key);
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
    throw SceneError("key '" + key + ".keys': a track needs a list of at least one keyframe");
  v.keys.clear();
  for (std::size_t i = 0; i < j["keys"].size(); ++i)
    v.keys.push_back(loadKey(j["keys"][i], v.property, ctx, key + ".keys[" + std::to_string(i) + "]"));
  // valueAt() searches by time and needs this order; the stable sort keeps keys of equal time as
  // written, so two of them can make a jump.
  std::stable_sort(v.keys.begin(), v.keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void FieldCodec<AnimatorState>::load(const Json& j, AnimatorState& v, LoadContext& ctx, const std::string& key) {
  requireObject(j, key, "an animator state", {"name", "length", "loop", "speed", "next", "events", "tracks"});
  member(j, "name", v.name, ctx, key, true);
  if (v.name.empty()) throw SceneError("key '" + key + ".name': a state needs a name");
  member(j, "length", v.length, ctx, key);
  if (v.length < 0) throw SceneError("key '" + key + ".length': a length cannot be negative");
  member(j, "loop", v.loop, ctx, key);
  member(j, "speed", v.speed, ctx, key);
  member(j, "next", v.next, ctx, key);
  member(j, "events", v.events, ctx, key);
  member(j, "tracks", v.tracks, ctx, key);
  // fireEvents() walks the list as it stands, so this order makes events due in the same frame
  // fire by time.
  std::stable_sort(v.events.begin(), v.events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

AnimatorState FieldCodec<AnimatorState>::copy(const AnimatorState& v, const CloneMap& m) {
  AnimatorState out = v;
  // The plain copy above bypasses the clone map, so the events are copied again through it.
  out.events = FieldCodec<std::vector<AnimationEvent>>::copy(v.events, m);
  return out;
}

void FieldCodec<AnimatorTransition>::load(const Json& j, AnimatorTransition& v, LoadContext& ctx,
                                          const std::string& key) {
  requireObject(j, key, "a transition {from, trigger, to}", {"from", "trigger", "to"});
  member(j, "from", v.from, ctx, key);
  member(j, "trigger", v.trigger, ctx, key, true);
  member(j, "to", v.to, ctx, key, true);
}

Vec3 PropertyTrack::valueAt(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Finds the first key later than time. With keys at 0 and 2 and values 0 and 10, time 0.5 is
  // 0.25 of the span and gives 2.5. Where two keys inside the track share a time, the later one
  // counts from that moment.
  auto after = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *after;
  const Keyframe& a = *(after - 1);
  if (property == TrackProperty::Active) return a.value;
  const float span = b.time - a.time;
  return span > 0 ? lerp(a.value, b.value, (time - a.time) / span) : b.value;
}

// ---- the component ----

void Animator::reflect(ClassBuilder<Animator>& c) {
  c.field("states", &Animator::states)
      .field("transitions", &Animator::transitions)
      .field("defaultState", &Animator::defaultState)
      .field("speed", &Animator::speed)
      .op("setTrigger", &Animator::setTrigger)
      .op("resetTrigger", &Animator::resetTrigger)
      .op("play", &Animator::play);
}

const AnimatorState* Animator::state() const {
  return current_ >= 0 && current_ < static_cast<int>(states.size()) ? &states[current_] : nullptr;
}

int Animator::findState(const std::string& name) const {
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

const std::string& Animator::currentState() const {
  static const std::string none;
  const AnimatorState* s = state();
  return s ? s->name : none;
}

float Animator::normalizedTime() const {
  const AnimatorState* s = state();
  if (!s) return 0;
  // Counts whole rounds of a looping state: 5 s in a state of length 2 give 2.5. A state without
  // length reads as finished.
  return s->length > 0 ? static_cast<float>(elapsed_ / s->length) : 1.f;
}

void Animator::awake() {
  // A state chosen by play() before this call is kept.
  if (states.empty() || current_ >= 0) return;
  int start = defaultState.empty() ? 0 : findState(defaultState);
  if (start < 0) {
    log("Animator " + object().path() + ": no state '" + defaultState + "'; starting in '" + states[0].name + "'");
    start = 0;
  }
  enter(start);
}

// The index must be valid, as it is used unchecked. eventsAfter_ at -1 lies below every loaded
// event time, so an event at 0 still fires. The entry count rises even when the same state is
// entered again, which comparing indexes would miss.
void Animator::enter(int index) {
  current_ = index;
  ++entries_;
  elapsed_ = 0;
  local_ = 0;
  eventsAfter_ = -1;
  stateHistory_.push_back(states[index].name);
}

void Animator::setTrigger(const std::string& name) {
  triggerHistory_.push_back(name);
  // Only a warning: the trigger is still set and waits until a transition takes it or
  // resetTrigger() drops it.
  if (std::none_of(transitions.begin(), transitions.end(), [&](auto& t) { return t.trigger == name; }))
    log("Animator " + object().path() + ": no transition takes the trigger '" + name + "'");
  if (!isTriggerSet(name)) triggers_.push_back(name);
}

void Animator::resetTrigger(const std::string& name) { std::erase(triggers_, name); }

bool Animator::isTriggerSet(const std::string& name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

void Animator::play(const std::string& stateName) {
  int index = findState(stateName);
  if (index < 0) {
    log("Animator " + object().path() + ": no state '" + stateName + "'");
    return;
  }
  enter(index);
}

// The first match in list order wins, and an empty from matches every state. Only a taken
// transition uses up its trigger; one to an unknown state is logged and the search goes on.
bool Animator::takeTransition() {
  const std::string& now = currentState();
  for (auto& t : transitions) {
    if (!t.from.empty() && t.from != now) continue;
    if (!isTriggerSet(t.trigger)) continue;
    int to = findState(t.to);
    if (to < 0) {
      log("Animator " + object().path() + ": transition on '" + t.trigger + "' to unknown state '" + t.to + "'");
      continue;
    }
    resetTrigger(t.trigger);
    enter(to);
    return true;
  }
  return false;
}

// Fires the events after from and up to to, with kTimeSlack added at the upper end. Returns false
// when a call destroyed the animator or entered a state, even the same one; the caller must then
// leave the clock alone, because enter() has already reset it.
bool Animator::fireEvents(double from, double to) {
  const std::uint64_t entry = entries_;
  const std::size_t count = state()->events.size();
  for (std::size_t i = 0; i < count; ++i) {
    const AnimationEvent& e = state()->events[i];
    if (e.time <= from || e.time > to + kTimeSlack) continue;
    // Copied: the call may change this animator's data.
    Binding call = e.call;
    call.invoke();
    if (!alive() || entries_ != entry || current_ < 0) return false;
  }
  return true;
}

void Animator::advance(double dt) {
  const AnimatorState& s = *state();
  const double length = s.length;
  double t = local_ + dt;
  // A zero length ends at once even with loop set, since wrapping by zero would get nowhere.
  // eventsAfter_ is still -1 on the first pass, which lets such a state fire its events at 0
  // before it rests.
  if (!s.loop || length <= 0) {
    // An ended state stays on its last frame; its events and ending ran once.
    if (eventsAfter_ >= 0 && local_ + kTimeSlack >= length) return;
    const bool ending = t + kTimeSlack >= length;
    // Time beyond the end is dropped, not handed on: the next state starts at 0.
    if (ending) t = length;
    elapsed_ += t - local_;
    local_ = t;
    if (!fireEvents(eventsAfter_, t)) return;
    eventsAfter_ = t;
    if (ending && !s.next.empty() && s.next != s.name) {
      // The tracks show their end before the next state takes over.
      applyTracks();
      int next = findState(s.next);
      if (next >= 0)
        enter(next);
      else
        log("Animator " + object().path() + ": state '" + s.name + "' ends in unknown state '" + s.next + "'");
    }
    return;
  }
  elapsed_ += dt;
  // With length 1, local_ 0.9 and dt 0.3, t is 1.2: events up to 1 fire, t becomes 0.2 and
  // eventsAfter_ -1, so events from 0 to 0.2 fire below in the new round.
  for (int wraps = 0; t + kTimeSlack >= length && wraps < kMaxWrapsPerFrame; ++wraps) {
    if (!fireEvents(eventsAfter_, length)) return;
    t = std::max(0.0, t - length);
    eventsAfter_ = -1;
  }
  // Matters when the wrap limit was hit: time left beyond one length is dropped, though elapsed_
  // has counted it.
  local_ = std::min(t, length);
  if (!fireEvents(eventsAfter_, local_)) return;
  eventsAfter_ = local_;
}

void Animator::applyTracks() {
  const AnimatorState* s = state();
  if (!s) return;
  const float t = static_cast<float>(local_);
  for (const PropertyTrack& track : s->tracks) {
    SceneObject* target = &object();
    if (!track.path.empty()) {
      Transform* found = transform().find(track.path);
      if (!found) continue;
      target = &found->object();
    }
    const Vec3 v = track.valueAt(t);
    switch (track.property) {
      case TrackProperty::LocalPosition: target->transform().setLocalPosition(v); break;
      case TrackProperty::LocalScale: target->transform().setLocalScale(v); break;
      case TrackProperty::Alpha: setAlpha(*target, v.x); break;
      case TrackProperty::Active:
        if (target->activeSelf() != (v.x != 0)) target->setActive(v.x != 0);
        break;
    }
  }
}

void Animator::update() {
  // States given after creation (code, copies) start here.
  if (current_ < 0) awake();
  if (!state()) return;
  // Comes before the advance, so a trigger set since the last update switches state now and the
  // new state's speed applies to this dt.
  takeTransition();
  const double dt = static_cast<double>(runtime().time().deltaTime) * speed * state()->speed;
  const std::uint64_t entry = entries_;
  // A negative speed holds the state still; it does not play backwards.
  advance(std::max(0.0, dt));
  if (!alive() || !state()) return;
  // An event or an ending that entered another state shows that state's start.
  if (entries_ != entry) local_ = 0;
  applyTracks();
}

}  // namespace engine
