#pragma once
// A behaviour attached to one scene object. The runtime calls the hooks at
// the moments of the frame order (runtime.h); every call runs inside the
// runtime's fault boundary.
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/component_pool.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/time/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Runtime;
class Collider;
struct Collision;
class Camera;
class ClassInfo;
class RenderImage;
struct Arg;

// What UI pointer events carry.
struct PointerEventData {
  Vec2 position;       // screen pixels, origin bottom left
  Vec2 pressPosition;  // where the press began
  Vec2 delta;          // movement since the previous event
  // The camera that shows the canvas of the pressed element; nullptr for an
  // overlay canvas, whose units are screen pixels. Valid during the call only.
  const Camera* pressEventCamera = nullptr;
};

class Component : public Lifetimed {
 public:
  Component();
  ~Component() override = default;

  // Components live apart, in creation order (component_pool.h).
  static void* operator new(std::size_t size) { return allocateComponent(size); }
  static void operator delete(void* block, std::size_t size) noexcept { freeComponent(block, size); }

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  Runtime& runtime() const;
  const ClassInfo* classInfo() const { return record().classInfo; }
  std::string className() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* getComponent() const;

  // Timed sequences owned by this component.
  RoutineId startRoutine(Routine r);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();
  bool routineRunning(RoutineId id) const;

  // Delayed calls of this component's reflected operations, by name.
  void invoke(const std::string& operation, double delay);
  void invokeRepeating(const std::string& operation, double firstDelay, double interval);
  void cancelInvoke();
  void cancelInvoke(const std::string& operation);
  bool isInvoking(const std::string& operation) const;

  // Calls a reflected operation by name (bindings, replay scripts).
  void callOperation(const std::string& operation, const Arg& arg);

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  // Pointer over this object's collider: press, release (of a press that
  // began here) and drag (each frame while that press is held).
  virtual void onPointerPress() {}
  virtual void onPointerRelease() {}
  virtual void onPointerDrag() {}
  virtual void onTriggerEnter(Collider& /*other*/) {}
  // Two solid colliders began to touch (at least one of them simulated).
  virtual void onCollisionEnter(const Collision& /*collision*/) {}
  // UI pointer events on the element's rectangle.
  virtual void onBeginDrag(const PointerEventData&) {}
  virtual void onDrag(const PointerEventData&) {}
  virtual void onEndDrag(const PointerEventData&) {}
  virtual void onPointerClick(const PointerEventData&) {}
  virtual void onPointerDown(const PointerEventData&) {}
  virtual void onPointerUp(const PointerEventData&) {}
  // Which UI events this component takes; UI events go to the first object
  // in the parent chain of the element under the pointer with a taker.
  enum UiHandler : unsigned { TakesDownUp = 1, TakesClick = 2, TakesDrag = 4 };
  virtual unsigned uiHandlers() const { return 0; }
  virtual void onApplicationPause(bool /*paused*/) {}
  // Camera render hooks, called on components of a camera's object, in
  // camera order (graphics.h). A class that overrides onRenderImage draws
  // `source` into `destination` itself.
  virtual void onPreRender() {}
  virtual void onRenderImage(const RenderImage& /*source*/, RenderImage& /*destination*/) {}

  // The per-frame callbacks a class overrides; the frame visits only those
  // (a class not known at compile time counts as overriding all).
  // HasRenderImage: the class takes its camera's image (onRenderImage); a
  // class not known at compile time does not, so its camera draws straight on.
  enum Callback : unsigned { HasUpdate = 1, HasFixedUpdate = 2, AllCallbacks = 3, HasRenderImage = 4 };

  // Internal bookkeeping of the runtime. It lives in a side table beside the
  // life table, not in the component: a frame's pass streams the components
  // themselves, and the smaller they are, the fewer lines it loads.
  struct State {
    std::uint64_t serial = 0;
    std::uint64_t startKey = 0;  // its place in the start queue; 0: not queued
    std::uint8_t callbacks = AllCallbacks;
    std::uint8_t listed = 0;  // the Callback lists it is in (started, enabled, active)
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // on-enable ran and on-disable has not
    bool parked = false;         // queued, but waiting for an enable
  };
  State& state() { return record().state; }

  // One side-table entry per life slot, in chunks that never move (a
  // reference to one stays good while hooks create components).
  struct Record {
    State state;
    const ClassInfo* classInfo = nullptr;
  };
  static constexpr unsigned kRecordChunkBits = 12;

 private:
  friend class SceneObject;
  Record& record() const {
    const std::uint32_t slot = lifeSlot();
    return recordChunks[slot >> kRecordChunkBits][slot & ((1u << kRecordChunkBits) - 1)];
  }
  void setClass(const ClassInfo* info) { record().classInfo = info; }
  static inline Record** recordChunks = nullptr;

  bool enabled_ = true;
  SceneObject* object_ = nullptr;
};

}  // namespace engine

#include "engine/core/scene_object.h"

namespace engine {

namespace detail {
// True when T's update (fixedUpdate) is the one Component declares. A
// callback T hides from view counts as overridden, which only costs a visit.
template <class T>
concept InheritsUpdate = requires { &T::update; } && std::is_same_v<decltype(&T::update), void (Component::*)()>;
template <class T>
concept InheritsFixedUpdate =
    requires { &T::fixedUpdate; } && std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>;
template <class T>
concept InheritsRenderImage =
    requires { &T::onRenderImage; } &&
    std::is_same_v<decltype(&T::onRenderImage), void (Component::*)(const RenderImage&, RenderImage&)>;
}  // namespace detail

// The Callback bits of class T.
template <class T>
constexpr unsigned callbacksOf() {
  return (detail::InheritsUpdate<T> ? 0u : Component::HasUpdate) |
         (detail::InheritsFixedUpdate<T> ? 0u : Component::HasFixedUpdate) |
         (detail::InheritsRenderImage<T> ? 0u : Component::HasRenderImage);
}

template <class T>
T* Component::getComponent() const {
  return object_->getComponent<T>();
}
}  // namespace engine
