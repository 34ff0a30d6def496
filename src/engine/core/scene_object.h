#pragma once
// A scene object: name, tag, display layer, active flag, transform and
// components. The runtime owns every object; code holds raw pointers only
// for the duration of a call and Ref<> across frames.
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/component_cast.h"
#include "engine/core/component_pool.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace engine {

class Component;
class Runtime;
class SceneObject;
class ClassInfo;
// The per-frame callbacks class T overrides (component.h).
template <class T>
constexpr unsigned callbacksOf();

// Hears of every change of the transform it watches or of an ancestor's,
// when it happens (a collider keeping its body in place).
class TransformWatcher {
 public:
  virtual void transformChanged() = 0;

 protected:
  ~TransformWatcher() = default;

 private:
  friend class Transform;
  TransformWatcher* nextWatcher_ = nullptr;
};

// Position, rotation (Euler degrees; z turns in the 2D plane) and scale,
// local to the parent. World values are composed through the parent chain.
class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  // Transforms live apart from their objects, side by side (component_pool.h):
  // what moves many of them each frame (tweens) then writes packed memory.
  static void* operator new(std::size_t size) { return allocateTransform(size); }
  static void operator delete(void* block, std::size_t size) noexcept { freeTransform(block, size); }

  SceneObject& object() const { return owner_; }

  Vec3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p);
  Vec3 localScale() const { return localScale_; }
  void setLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vec3 e);

  Vec3 position() const;
  void setPosition(Vec3 p);
  float rotationZ() const;  // world rotation about z in degrees
  void setRotationZ(float degrees);
  Vec3 lossyScale() const;

  // World point of a local point, and back.
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;

  Transform* parent() const;
  // Re-parents; with keepWorld the world placement stays as it was.
  void setParent(Transform* parent, bool keepWorld = true);
  int childCount() const;
  Transform& child(int index) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  void setAsLastSibling();
  // Direct child by name, or a path of names separated by '/'.
  Transform* find(const std::string& path) const;

  // Increments whenever this transform or an ancestor changes, so caches
  // (colliders, rectangles) can tell when to refresh.
  unsigned version() const;
  // Counts the changes of every transform, so a cache over many can tell that none changed.
  static std::uint64_t changes() { return changes_; }
  // As setLocalPosition, for a pass that moves many transforms: the count
  // changes() reads grows in `held` instead, one add to one register rather
  // than a chain through memory, until addChanges(held) adds it in. Call that
  // before anything may read changes(); a watcher still hears of the move at
  // once, and only after the count held so far is added.
  void setLocalPosition(Vec3 p, std::uint64_t& held) {
    localPosition_ = p;
    ++ownVersion_;
    ++held;
    if (watchers_ || watchedBelow_) {
      addChanges(held);
      tellWatchers();
    }
  }
  static void addChanges(std::uint64_t& held) {
    changes_ += held;
    held = 0;
  }

  // A watcher is told of each change from then on, until it is removed.
  void addWatcher(TransformWatcher& w);
  void removeWatcher(TransformWatcher& w);

 private:
  friend class SceneObject;
  void touch() {
    ++ownVersion_;
    ++changes_;
    if (watchers_ || watchedBelow_) tellWatchers();
  }
  void tellWatchers();
  void markWatchedAbove();
  static inline std::uint64_t changes_ = 0;
  SceneObject& owner_;
  Vec3 localPosition_{};
  Vec3 localScale_{1, 1, 1};
  Vec3 localEuler_{};
  unsigned ownVersion_ = 0;
  TransformWatcher* watchers_ = nullptr;
  // A descendant has (or had) a watcher; never cleared, a stale mark costs a look.
  bool watchedBelow_ = false;
};

class SceneObject : public Lifetimed {
 public:
  SceneObject(Runtime& runtime, std::string name);
  ~SceneObject() override;

  Runtime& runtime() const { return runtime_; }
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) { layer_ = l; }

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Runs on-enable / on-disable of every component whose state changes,
  // children included.
  void setActive(bool active);

  bool survivesLoads() const { return survivesLoads_; }
  void setSurvivesLoads(bool s);  // marks the root of this object's hierarchy
  bool destroyed() const { return !alive(); }
  // A helper the runtime made for a component ("ShaderCamera"): never found
  // by name or tag, never traced or checked, never saved.
  bool hidden() const { return hidden_; }
  void setHidden(bool h) { hidden_ = h; }
  // Creation order across the runtime; the frame runs components by it.
  std::uint64_t serial() const { return serial_; }

  template <class T, class... A>
  T& addComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *c;
    markCallbacks(ref, callbacksOf<T>());
    attach(std::move(c), classOf(typeid(T)));
    return ref;
  }
  Component& addComponent(std::unique_ptr<Component> c, const ClassInfo* info);

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = componentCast<T>(c.get()); t && t->alive()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = componentCast<T>(c.get()); t && t->alive()) out.push_back(t);
    return out;
  }
  // Depth-first over this object and its descendants (inactive included).
  template <class T>
  T* getComponentInChildren() const;
  template <class T>
  std::vector<T*> getComponentsInChildren() const;
  template <class T>
  T* getComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  Component* componentByClass(const std::string& className) const;

  SceneObject* parentObject() const;
  // The children not destroyed, in sibling order. The list is kept in the
  // object and brought up to date by each call, so a walk over a steady tree
  // allocates nothing; it changes at the next call after the children
  // change, so copy it before changing them while walking it.
  const std::vector<SceneObject*>& children() const;
  // Children including those destroyed and not yet removed.
  std::vector<SceneObject*> allChildren() const;
  // Path of names from the root ("Canvas/Panel/Button").
  std::string path() const;

  // Tree surgery for removal at frame end: no activation change, no
  // transform change, no hooks. Leaves the parent's list of children.
  void detachFromParent();
  // Every child (destroyed ones too) loses its parent; returns them.
  std::vector<SceneObject*> releaseChildren();
  // Drops the components `gone` names; the caller has torn them down.
  template <class Pred>
  void removeComponents(Pred gone) {
    std::erase_if(components_, [&](const std::unique_ptr<Component>& c) { return gone(c.get()); });
  }

 private:
  friend class Transform;
  void attach(std::unique_ptr<Component> c, const ClassInfo* info);
  static void markCallbacks(Component& c, unsigned callbacks);
  static const ClassInfo* classOf(std::type_index type);
  void propagateActive(bool wasActive);
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable std::vector<SceneObject*> liveChildren_;  // what children() last returned

  Runtime& runtime_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // activeInHierarchy as of hierarchy epoch activeEpoch_ (see scene_object.cpp).
  mutable bool activeCached_ = true;
  mutable std::uint64_t activeEpoch_ = 0;
  bool survivesLoads_ = false;
  bool hidden_ = false;
  std::uint64_t serial_ = 0;
  std::unique_ptr<Transform> transform_ = std::make_unique<Transform>(*this);
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/component.h"

namespace engine {

template <class T>
T* SceneObject::getComponentInChildren() const {
  if (auto* t = getComponent<T>()) return t;
  for (auto* c : children_)
    if (auto* t = c->object().getComponentInChildren<T>()) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren() const {
  std::vector<T*> out = getComponents<T>();
  for (auto* c : children_) {
    auto more = c->object().getComponentsInChildren<T>();
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
  for (const SceneObject* o = this; o; o = o->parentObject())
    if (auto* t = o->getComponent<T>()) return t;
  return nullptr;
}

}  // namespace engine
