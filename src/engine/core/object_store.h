#pragma once
// The object store: owns every scene object of a runtime in creation order,
// creates, copies, finds and destroys them, and removes the destroyed ones at
// the end of the frame (frame step 9), running their on disable and on
// destroy through the lifecycle first.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
class FaultBoundary;
class Lifecycle;
class RoutineScheduler;
class Runtime;
class SceneObject;
struct CloneMap;
struct Time;

class ObjectStore {
 public:
  ObjectStore(Runtime& runtime, Lifecycle& lifecycle, FaultBoundary& faults, RoutineScheduler& routines,
              const Time& time);
  ~ObjectStore();
  ObjectStore(const ObjectStore&) = delete;
  ObjectStore& operator=(const ObjectStore&) = delete;

  SceneObject& create(const std::string& name, SceneObject* parent = nullptr);
  // Copies a template object with its components, children and configured
  // fields; references inside the template point into the copy. The copy
  // wakes and enables once it is whole.
  SceneObject& instantiate(const SceneObject& original, Vec3 position, SceneObject* parent, bool keepWorld);

  // Marks the object and its descendants destroyed now (Refs read false) or
  // after `delay` seconds of game time; they are removed at frame step 9.
  void destroy(SceneObject& object, double delay = 0);
  void destroy(Component& component);
  // Marks every root object destroyed, survivors of scene loads kept when asked.
  void destroyRoots(bool keepSurvivors);
  // Frame step 9: due timed destroys are marked; what is dead now is torn
  // down (on disable, on destroy) and removed. What the teardown destroys
  // waits for the next call.
  void removeDestroyed();

  SceneObject* find(const std::string& nameOrPath) const;
  SceneObject* findWithTag(const std::string& tag) const;
  std::vector<SceneObject*> findAllWithTag(const std::string& tag) const;
  std::vector<SceneObject*> rootObjects() const;
  std::vector<SceneObject*> allObjects() const;
  // Calls f on every live object in creation order, as allObjects lists
  // them, without making the list; nothing may be created or destroyed
  // meanwhile. f may return true to stop.
  template <class F>
  void eachLiveObject(F&& f) const {
    for (const ObjectSlot& slot : objects_)
      if (SceneObject* o = slot.object.get(); o && !o->destroyed()) {
        if constexpr (std::is_same_v<decltype(f(*o)), bool>) {
          if (f(*o)) return;
        } else {
          f(*o);
        }
      }
  }

  // Calls f on every live component in creation order; those added by f
  // join from the next call on.
  template <class F>
  void eachLiveComponent(F&& f) {
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n && i < components_.size(); ++i)
      if (Component* c = components_[i].component; c && c->alive()) f(*c);
  }
  // Components not yet removed (destroyed ones until frame step 9).
  std::size_t componentCount() const { return components_.size() - componentHoles_; }
  // A new component takes its serial and its place in the creation order.
  void add(Component& c);
  std::uint64_t nextSerial() { return ++serial_; }

 private:
  void markDestroyed(SceneObject& o);
  void tearDownTree(SceneObject& o);
  void cloneInto(const SceneObject& src, SceneObject& dst, CloneMap& map, std::vector<SceneObject*>& created,
                 std::vector<std::pair<const Component*, Component*>>& comps);

  void removeComponent(Component& c);
  void removeObject(SceneObject& o);
  void squeeze();

  // Both lists are in creation order, which is serial order; one removed
  // leaves a hole (found by binary search on the serial), squeezed out once
  // holes are half the list, so a removal touches only what it removes.
  struct ObjectSlot {
    std::uint64_t serial;
    std::unique_ptr<SceneObject> object;
  };
  struct ComponentSlot {
    std::uint64_t serial;
    Component* component;
  };
  Runtime& runtime_;
  Lifecycle& lifecycle_;
  FaultBoundary& faults_;
  RoutineScheduler& routines_;
  const Time& time_;
  std::vector<ObjectSlot> objects_;
  std::vector<ComponentSlot> components_;
  std::size_t objectHoles_ = 0;
  std::size_t componentHoles_ = 0;
  // Destroyed since the last removal, as they were marked; the second pair
  // keeps its storage for the removal itself.
  std::vector<SceneObject*> doomedObjects_, removingObjects_;
  std::vector<Component*> doomedComponents_, removingComponents_;
  std::vector<SceneObject*> roots_;
  std::vector<std::pair<Ref<SceneObject>, double>> timedDestroys_;
  bool anyDestroyed_ = false;
  std::uint64_t serial_ = 0;
};

}  // namespace engine
