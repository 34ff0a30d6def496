/*
 * Implements the object tree: transforms hold the geometry and child order, while the parent and
 * child links live in the owning SceneObject. World values are computed on demand by walking up
 * the parents, so moving a parent needs no update of its descendants' data. Watchers are told of
 * changes by a walk downwards that enters only marked branches. Active state is cached per object
 * against one global epoch, so every change of a flag or parent must call hierarchyChanged before
 * the state is read again.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"

namespace engine {

namespace {
// Bumped by every change of an active flag or a parent; a cached
// activeInHierarchy older than it is walked again.
std::atomic<std::uint64_t> hierarchyEpoch{1};
// Relaxed order is enough because the number is only compared for equality and publishes no other
// data.
void hierarchyChanged() { hierarchyEpoch.fetch_add(1, std::memory_order_relaxed); }

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Turns about the z axis, x towards y: (1, 0) by 90 degrees gives (0, 1). z passes through
// unchanged.
Vec3 rotateZ(Vec3 v, float degrees) {
  float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

// ---- Transform ----

void Transform::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  touch();
}
void Transform::setLocalScale(Vec3 s) {
  localScale_ = s;
  touch();
}
void Transform::setLocalEulerAngles(Vec3 e) {
  localEuler_ = e;
  touch();
}

Transform* Transform::parent() const { return owner_.parent_; }

// Scale, then rotate, then move, then the same in each parent. Point (1, 0) with scale 2, rotation
// 90 and position (5, 0) becomes (2, 0), (0, 2) and finally (5, 2).
Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 scaled{local.x * localScale_.x, local.y * localScale_.y, local.z * localScale_.z};
  Vec3 p = rotateZ(scaled, localEuler_.z) + localPosition_;
  return parent() ? parent()->transformPoint(p) : p;
}

// Undoes transformPoint in reverse, outermost parent first: (5, 2) becomes (0, 2), (2, 0) and then
// (1, 0) in the example there. An axis scaled to zero cannot be undone and yields 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 p = parent() ? parent()->inverseTransformPoint(world) : world;
  Vec3 d = rotateZ(p - localPosition_, -localEuler_.z);
  auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
  return {div(d.x, localScale_.x), div(d.y, localScale_.y), div(d.z, localScale_.z)};
}

Vec3 Transform::position() const { return parent() ? parent()->transformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(Vec3 p) { setLocalPosition(parent() ? parent()->inverseTransformPoint(p) : p); }

float Transform::rotationZ() const { return localEuler_.z + (parent() ? parent()->rotationZ() : 0.f); }

// Rotations add up along the chain, so the parents' share is taken off: 90 degrees under a parent
// at 30 stores 60.
void Transform::setRotationZ(float degrees) {
  Vec3 e = localEuler_;
  e.z = degrees - (parent() ? parent()->rotationZ() : 0.f);
  setLocalEulerAngles(e);
}

// A plain product per axis; rotation between the levels is not taken into account.
Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  if (auto* p = parent()) {
    Vec3 ps = p->lossyScale();
    s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
  }
  return s;
}

// The list runs through the watchers themselves, so a watcher can be on one transform's list at a
// time and must be removed before it is freed.
void Transform::addWatcher(TransformWatcher& w) {
  w.nextWatcher_ = watchers_;
  watchers_ = &w;
  markWatchedAbove();
}

void Transform::removeWatcher(TransformWatcher& w) {
  // Walks the links rather than the nodes, so removing the first watcher needs no special case.
  // The marks on ancestors stay set, which costs at most a needless visit.
  for (TransformWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_)
    if (*at == &w) {
      *at = w.nextWatcher_;
      w.nextWatcher_ = nullptr;
      return;
    }
}

// An ancestor marked already has its own ancestors marked.
void Transform::markWatchedAbove() {
  for (Transform* p = parent(); p && !p->watchedBelow_; p = p->parent()) p->watchedBelow_ = true;
}

void Transform::tellWatchers() {
  for (TransformWatcher* w = watchers_; w;) {
    // Read before the call, because a watcher may remove itself and clear its link.
    TransformWatcher* next = w->nextWatcher_;
    w->transformChanged();
    w = next;
  }
  if (watchedBelow_)
    for (Transform* c : owner_.children_)
      if (c->watchers_ || c->watchedBelow_) c->tellWatchers();
}

// Summed up the chain, so a step in any ancestor's count shows here without being pushed down: own
// 3, parent 5 and grandparent 2 give 10.
unsigned Transform::version() const { return ownVersion_ + (parent() ? parent()->version() : 0u); }

void Transform::setParent(Transform* newParent, bool keepWorld) {
  if (newParent == parent()) return;
  // Starts at newParent itself, so parenting to oneself is refused too, and throws before anything
  // has changed.
  for (Transform* p = newParent; p; p = p->parent())
    if (p == this) throw std::invalid_argument("a transform cannot become its own descendant");
  // The active state and world values must be read while the old parent is still linked.
  bool wasActive = owner_.activeInHierarchy();
  Vec3 world = position();
  float worldRot = rotationZ();
  Vec3 worldScale = lossyScale();
  if (auto* old = parent()) {
    auto& ch = old->owner_.children_;
    ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
  }
  owner_.parent_ = newParent;
  hierarchyChanged();
  if (newParent) newParent->owner_.children_.push_back(this);
  // The new ancestors may never have been marked, and without the mark their changes would not
  // reach the watchers here.
  if (watchers_ || watchedBelow_) markWatchedAbove();
  if (keepWorld) {
    setPosition(world);
    setRotationZ(worldRot);
    Vec3 ps = newParent ? newParent->lossyScale() : Vec3{1, 1, 1};
    // Under a parent scaled to zero the world scale is kept as the local one; otherwise a world
    // scale of 6 under a parent of 2 stores 3.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  touch();
  // Comes last, so whoever hears of the activation finds the new parent and placement in force.
  owner_.propagateActive(wasActive);
}

int Transform::childCount() const { return static_cast<int>(owner_.children_.size()); }

Transform& Transform::child(int index) const {
  if (index < 0 || index >= childCount())
    throw std::out_of_range("child index " + std::to_string(index) + " outside 0.." + std::to_string(childCount() - 1) +
                            " of '" + owner_.name() + "'");
  return *owner_.children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
  if (!parent()) return 0;
  auto& ch = parent()->owner_.children_;
  return static_cast<int>(std::find(ch.begin(), ch.end(), this) - ch.begin());
}

void Transform::setSiblingIndex(int index) {
  if (!parent()) return;
  auto& ch = parent()->owner_.children_;
  ch.erase(std::remove(ch.begin(), ch.end(), this), ch.end());
  // Clamped after the removal, so the list's size is the last place: among three siblings, index 5
  // becomes 2.
  index = std::clamp(index, 0, static_cast<int>(ch.size()));
  ch.insert(ch.begin() + index, this);
}

// Relies on the clamp in setSiblingIndex to bring the large index down to the end.
void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }

// Matches the path one name at a time. When several siblings share a name, each is searched in
// turn until the rest of the path is found below one.
Transform* Transform::find(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : owner_.children_) {
    if (c->owner_.name() != head || c->owner_.destroyed()) continue;
    if (slash == std::string::npos) return c;
    if (Transform* t = c->find(path.substr(slash + 1))) return t;
  }
  return nullptr;
}

// ---- SceneObject ----

SceneObject::SceneObject(Runtime& runtime, std::string name)
    : runtime_(runtime), name_(std::move(name)), serial_(runtime.objects().nextSerial()) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
  std::uint64_t now = hierarchyEpoch.load(std::memory_order_relaxed);
  if (activeEpoch_ == now) return activeCached_;
  bool active = true;
  for (const SceneObject* o = this; o; o = o->parentObject())
    if (!o->activeSelf_) {
      active = false;
      break;
    }
  activeCached_ = active;
  activeEpoch_ = now;
  return active;
}

void SceneObject::setActive(bool active) {
  if (active == activeSelf_) return;
  // Taken before the flag flips; under an inactive parent both readings are false and nothing is
  // reported.
  bool was = activeInHierarchy();
  activeSelf_ = active;
  hierarchyChanged();
  propagateActive(was);
}

void SceneObject::propagateActive(bool wasActive) {
  if (wasActive != activeInHierarchy()) runtime_.lifecycle().activationChanged(*this);
}

// The flag is kept on the root, so a call on any descendant decides for the whole tree.
void SceneObject::setSurvivesLoads(bool s) {
  SceneObject* root = this;
  while (root->parentObject()) root = root->parentObject();
  root->survivesLoads_ = s;
}

SceneObject* SceneObject::parentObject() const { return parent_ ? &parent_->object() : nullptr; }

const std::vector<SceneObject*>& SceneObject::children() const {
  // Checked against the children as they are rather than invalidated by
  // every change (reparenting, sibling order, a destroy anywhere below): one
  // pass over what the caller is about to visit anyway.
  std::size_t kept = 0;
  bool same = true;
  for (Transform* t : children_) {
    SceneObject* o = &t->object();
    if (o->destroyed()) continue;
    if (kept == liveChildren_.size() || liveChildren_[kept] != o) {
      same = false;
      break;
    }
    ++kept;
  }
  // The caller gets a reference to the cached list, which a later call may rewrite; copy it, or
  // use allChildren, before changing the tree in a loop.
  if (same && kept == liveChildren_.size()) return liveChildren_;
  liveChildren_.clear();
  for (Transform* t : children_)
    if (!t->object().destroyed()) liveChildren_.push_back(&t->object());
  return liveChildren_;
}

// Includes destroyed children that have not been removed yet, unlike children().
std::vector<SceneObject*> SceneObject::allChildren() const {
  std::vector<SceneObject*> out;
  out.reserve(children_.size());
  for (Transform* t : children_) out.push_back(&t->object());
  return out;
}

// Only unlinks: neither watchers nor the lifecycle are told from here.
void SceneObject::detachFromParent() {
  if (!parent_) return;
  auto& ch = parent_->owner_.children_;
  ch.erase(std::remove(ch.begin(), ch.end(), transform_.get()), ch.end());
  parent_ = nullptr;
  hierarchyChanged();
}

std::vector<SceneObject*> SceneObject::releaseChildren() {
  // Copied first, since the list is cleared below and the caller still needs the children.
  std::vector<SceneObject*> out = allChildren();
  for (SceneObject* child : out) child->parent_ = nullptr;
  hierarchyChanged();
  children_.clear();
  return out;
}

std::string SceneObject::path() const {
  return parentObject() ? parentObject()->path() + "/" + name_ : name_;
}

const ClassInfo* SceneObject::classOf(std::type_index type) { return Registry::global().find(type); }

void SceneObject::markCallbacks(Component& c, unsigned callbacks) { c.state().callbacks = static_cast<std::uint8_t>(callbacks); }

// The owner, class and labels are set before the store and the lifecycle learn of the component.
// The reference stays valid after the move, as only the pointer's ownership changes hands.
void SceneObject::attach(std::unique_ptr<Component> c, const ClassInfo* info) {
  c->object_ = this;
  c->setClass(info);
  if (info) info->labelReferences(*c);
  Component& ref = *c;
  components_.push_back(std::move(c));
  runtime_.objects().add(ref);
  runtime_.lifecycle().attached(ref);
}

Component& SceneObject::addComponent(std::unique_ptr<Component> c, const ClassInfo* info) {
  Component& ref = *c;
  attach(std::move(c), info);
  return ref;
}

// Compares the exact class name, so a derived class does not match its base's name, and components
// without class info are passed over.
Component* SceneObject::componentByClass(const std::string& className) const {
  for (auto& c : components_)
    if (c->alive() && c->classInfo() && c->classInfo()->name == className) return c.get();
  return nullptr;
}

}  // namespace engine
