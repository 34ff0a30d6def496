/*
 * Owns the scene's objects and keeps lists of their components, creating, copying, finding and
 * removing them. Destroying is done in two stages: the destroy calls only set flags or note a due
 * time, and removeDestroyed later runs the teardown hooks, takes the dead out of the lists and
 * frees them. Pointers held during a frame therefore stay usable until that pass. Copying first
 * builds the whole tree inside a lifecycle batch and then fills in the fields, so hooks meet a
 * finished copy. The lookups walk the objects in creation order and skip those already flagged.
 */
#include "engine/object_store.h"

#include <algorithm>
#include <unordered_set>

#include "engine/component.h"
#include "engine/fault_boundary.h"
#include "engine/lifecycle.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/routine_scheduler.h"
#include "engine/scene_object.h"
#include "engine/time.h"

namespace engine {

namespace {
// A copy of the object's component list: callbacks may add components.
std::vector<Component*> componentPointers(const SceneObject& o) {
  std::vector<Component*> out;
  out.reserve(o.components().size());
  for (auto& c : o.components()) out.push_back(c.get());
  return out;
}
}  // namespace

ObjectStore::ObjectStore(Runtime& runtime, Lifecycle& lifecycle, FaultBoundary& faults, RoutineScheduler& routines,
                         const Time& time)
    : runtime_(runtime), lifecycle_(lifecycle), faults_(faults), routines_(routines), time_(time) {}

ObjectStore::~ObjectStore() = default;

// Components that declare neither update callback enter just the general list, so the per-frame
// lists hold nothing that would be called in vain. Whatever is pushed here must leave again in
// removeDestroyed before the component is freed.
void ObjectStore::add(Component& c) {
  c.state().serial = nextSerial();
  components_.push_back(&c);
  if (c.state().callbacks & Component::HasUpdate) updaters_.push_back(&c);
  if (c.state().callbacks & Component::HasFixedUpdate) fixedUpdaters_.push_back(&c);
}

// The object is held through a unique_ptr, so the returned reference stays good when the vector
// grows; it ends when removeDestroyed erases the object.
SceneObject& ObjectStore::create(const std::string& name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(runtime_, name));
  SceneObject& o = *objects_.back();
  if (parent) o.transform().setParent(&parent->transform(), false);
  return o;
}

// Builds the tree and records every pair of original and copy, but copies no reflected fields:
// those may refer to parts of the tree that do not exist yet. Recursion adds a parent to `created`
// before its children, which is the order they wake in.
void ObjectStore::cloneInto(const SceneObject& src, SceneObject& dst, CloneMap& map, std::vector<SceneObject*>& created,
                            std::vector<std::pair<const Component*, Component*>>& comps) {
  map.map[&src] = &dst;
  created.push_back(&dst);
  dst.setTag(src.tag());
  dst.setLayer(src.layer());
  // Inside the copy's batch: no hooks run yet.
  dst.setActive(src.activeSelf());
  dst.transform().setLocalPosition(src.transform().localPosition());
  dst.transform().setLocalEulerAngles(src.transform().localEulerAngles());
  dst.transform().setLocalScale(src.transform().localScale());
  for (auto& c : src.components()) {
    if (!c->alive()) continue;
    const ClassInfo* info = c->classInfo();
    if (!info) {
      log("Copy of '" + src.path() + "': a component of an unregistered class is left out");
      continue;
    }
    Component& copy = dst.addComponent(info->create(), info);
    copy.setEnabled(c->enabled());
    map.map[c.get()] = &copy;
    // Reached just for components with class info, so the field pass in instantiate can use
    // classInfo() without a test.
    comps.emplace_back(c.get(), &copy);
  }
  for (SceneObject* child : src.children()) {
    SceneObject& cc = create(child->name(), &dst);
    cloneInto(*child, cc, map, created, comps);
  }
}

SceneObject& ObjectStore::instantiate(const SceneObject& original, Vec3 position, SceneObject* parent,
                                      bool keepWorld) {
  // Declared before the other locals so that it closes last: the copies wake after the fields,
  // position and parent are set, yet before the caller gets the reference.
  BatchScope batch(lifecycle_);
  CloneMap map;
  std::vector<SceneObject*> created;
  std::vector<std::pair<const Component*, Component*>> comps;
  SceneObject& root = create(original.name());
  cloneInto(original, root, map, created, comps);
  // Needs the complete map, since a field of the first component may refer to an object cloned
  // last. Each field has its own guard, so a fault in one does not stop the rest.
  for (auto& [src, dst] : comps)
    for (auto& f : src->classInfo()->fields) faults_.guard(dst, "copy field", [&] { f.copy(*src, *dst, map); });
  root.transform().setLocalPosition(position);
  // The root keeps its original's turn about z alone: angles of (30, 0, 45) from cloneInto become
  // (0, 0, 45) when nothing above the original is turned. Children keep all three angles.
  root.transform().setLocalEulerAngles({0, 0, original.transform().rotationZ()});
  if (parent) root.transform().setParent(&parent->transform(), keepWorld);
  batch.created(std::move(created));
  return root;
}

// Flags the object, its components and everything below it, running no hooks and freeing nothing.
// The early return makes a second destroy of the same object harmless.
void ObjectStore::markDestroyed(SceneObject& o) {
  if (o.destroyed()) return;
  o.markDestroyed();
  for (auto& c : o.components()) c->markDestroyed();
  routines_.ownersChanged();
  for (SceneObject* child : o.allChildren()) markDestroyed(*child);
  anyDestroyed_ = true;
}

// A delay of zero or less flags the object at once. Otherwise just the due time is kept: a delay
// of 2.5 at time 10 falls due at 12.5, and the object lives on as usual until then.
void ObjectStore::destroy(SceneObject& object, double delay) {
  if (delay > 0) {
    timedDestroys_.emplace_back(&object, time_.time + delay);
    return;
  }
  markDestroyed(object);
}

void ObjectStore::destroy(Component& component) {
  component.markDestroyed();
  routines_.ownersChanged();
  anyDestroyed_ = true;
}

// The survival flag is asked of roots alone; a child goes or stays with its root.
void ObjectStore::destroyRoots(bool keepSurvivors) {
  for (auto& o : objects_)
    if (!o->parentObject() && !(keepSurvivors && o->survivesLoads())) markDestroyed(*o);
}

void ObjectStore::tearDownTree(SceneObject& o) {
  // Children first: on-destroy runs from the leaves, like a teardown.
  for (SceneObject* child : o.allChildren())
    if (child->destroyed()) tearDownTree(*child);
  for (auto* c : componentPointers(o)) lifecycle_.tearDown(*c);
}

namespace {
// A set of pointers as a sorted vector: the doomed are few, the living many,
// and a lookup must not allocate.
template <class T>
class PointerSet {
 public:
  // Fill with add, then call seal once before the first has: the binary search needs sorted items.
  void add(T* p) { items_.push_back(p); }
  void seal() { std::sort(items_.begin(), items_.end()); }
  bool has(const T* p) const { return std::binary_search(items_.begin(), items_.end(), p); }
  bool empty() const { return items_.empty(); }
  const std::vector<const T*>& items() const { return items_; }

 private:
  std::vector<const T*> items_;
};
}  // namespace

void ObjectStore::removeDestroyed() {
  // The small tolerance absorbs rounding in the summed frame times: something due at 2.0 already
  // goes at 1.9999995.
  for (auto& [obj, due] : timedDestroys_)
    if (obj && time_.time + 1e-6 >= due) markDestroyed(*obj.get());
  std::erase_if(timedDestroys_, [](auto& e) { return !e.first; });
  if (!anyDestroyed_) return;
  // Cleared before any hook runs, so that a destroy made inside one sets it again and the next
  // pass picks it up.
  anyDestroyed_ = false;
  // What is dead now is torn down and removed now. On-disable and on-destroy
  // may create or destroy objects; what they destroy waits for the next frame.
  PointerSet<SceneObject> doomed;
  // Hooks can grow the object list and flag more objects, so the dead are fixed in these lists
  // first and no hook runs while objects_ is being walked.
  PointerSet<Component> doomedComponents;
  std::vector<SceneObject*> roots;
  std::vector<SceneObject*> losing;  // living objects with a destroyed component
  for (auto& o : objects_) {
    if (o->destroyed()) {
      doomed.add(o.get());
      // Only the top of each doomed tree is a root here; tearDownTree reaches the ones below, so
      // each is torn down once.
      if (!o->parentObject() || !o->parentObject()->destroyed()) roots.push_back(o.get());
    }
    bool any = false;
    for (auto& c : o->components())
      if (!c->alive()) {
        doomedComponents.add(c.get());
        any = true;
      }
    if (any && !o->destroyed()) losing.push_back(o.get());
  }
  doomed.seal();
  doomedComponents.seal();
  // Components destroyed on their own, their objects staying.
  for (SceneObject* o : losing)
    for (auto* c : componentPointers(*o))
      if (doomedComponents.has(c)) lifecycle_.tearDown(*c);
  for (SceneObject* o : roots) tearDownTree(*o);
  routines_.sweep();
  auto gone = [&](const Component* c) { return doomedComponents.has(c); };
  // The lists hold plain pointers, so they must let go before removeComponents and the final erase
  // free the components.
  if (!doomedComponents.empty()) {
    std::erase_if(components_, gone);
    std::erase_if(updaters_, gone);
    std::erase_if(fixedUpdaters_, gone);
    lifecycle_.forget({doomedComponents.items().begin(), doomedComponents.items().end()});
  }
  for (SceneObject* o : losing) o->removeComponents(gone);
  if (doomed.empty()) return;
  // Cuts the links between the doomed and the living before the erase, or a living parent or child
  // would keep a pointer to a freed object.
  for (auto& o : objects_) {
    if (!doomed.has(o.get())) continue;
    if (SceneObject* p = o->parentObject(); p && !doomed.has(p)) o->detachFromParent();
    // A child added during the callbacks goes with its parent, a frame later.
    for (SceneObject* child : o->releaseChildren())
      if (!doomed.has(child)) markDestroyed(*child);
  }
  std::erase_if(objects_, [&](auto& o) { return doomed.has(o.get()); });
}

SceneObject* ObjectStore::find(const std::string& nameOrPath) const {
  auto slash = nameOrPath.find('/');
  for (auto& o : objects_) {
    if (o->destroyed() || o->hidden()) continue;
    if (slash == std::string::npos) {
      if (o->name() == nameOrPath) return o.get();
    } else if (!o->parentObject() && o->name() == nameOrPath.substr(0, slash)) {
      // For "A/B/C" the root must be named "A" and "B/C" is looked up below it. A root without
      // that path does not end the search, so a later root of the same name still gets its turn.
      if (Transform* t = o->transform().find(nameOrPath.substr(slash + 1))) return &t->object();
    }
  }
  return nullptr;
}

// Unlike find, this passes over objects that are inactive in the hierarchy.
SceneObject* ObjectStore::findWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (!o->destroyed() && !o->hidden() && o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<SceneObject*> ObjectStore::findAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed() && !o->hidden() && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

// Hidden and inactive roots are included, unlike in the lookups above.
std::vector<SceneObject*> ObjectStore::rootObjects() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->destroyed() && !o->parentObject()) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> ObjectStore::allObjects() const {
  std::vector<SceneObject*> out;
  out.reserve(objects_.size());
  for (auto& o : objects_)
    if (!o->destroyed()) out.push_back(o.get());
  return out;
}

}  // namespace engine
