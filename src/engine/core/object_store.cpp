/*
 * Keeps scene objects in slots ordered by serial and takes them from creation or copying to
 * removal. destroy only marks and records, so pointers to a destroyed object hold until
 * removeDestroyed. That call runs the teardown hooks first, then sweeps the routines, cuts the
 * links between parents and children, and frees the objects last. Hooks may create and destroy
 * during it, which is why it works on lists swapped out of the recording ones.
 */
#include "engine/core/object_store.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/fault_boundary.h"
#include "engine/core/lifecycle.h"
#include "engine/core/log.h"
#include "engine/scene/reflect.h"
#include "engine/time/routine_scheduler.h"
#include "engine/core/scene_object.h"
#include "engine/time/time.h"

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

// Defined here, where SceneObject is a complete type, as deleting through unique_ptr requires.
ObjectStore::~ObjectStore() = default;

void ObjectStore::add(Component& c) {
  // Numbered and appended in one step, which keeps components_ ascending for the binary search in
  // slotOf.
  c.state().serial = nextSerial();
  components_.push_back({c.state().serial, &c});
}

SceneObject& ObjectStore::create(const std::string& name, SceneObject* parent) {
  auto object = std::make_unique<SceneObject>(runtime_, name);
  // Refers to the heap object, so it stays valid when the pointer moves into the slot and when
  // objects_ grows.
  SceneObject& o = *object;
  objects_.push_back({o.serial(), std::move(object)});
  if (parent) o.transform().setParent(&parent->transform(), false);
  return o;
}

// Walks the template parents first, so `created` lists a parent before its children and the copies
// awake in that order. Field values are not copied here: map and comps are filled for instantiate
// to do it once the whole tree exists.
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
    // Without class info there is neither a create function nor a field list to copy by. Leaving
    // these out also means that each source in comps has a classInfo.
    if (!info) {
      log("Copy of '" + src.path() + "': a component of an unregistered class is left out");
      continue;
    }
    Component& copy = dst.addComponent(info->create(), info);
    copy.setEnabled(c->enabled());
    map.map[c.get()] = &copy;
    comps.emplace_back(c.get(), &copy);
  }
  for (SceneObject* child : src.children()) {
    SceneObject& cc = create(child->name(), &dst);
    cloneInto(*child, cc, map, created, comps);
  }
}

SceneObject& ObjectStore::instantiate(const SceneObject& original, Vec3 position, SceneObject* parent,
                                      bool keepWorld) {
  // Opened before the first create and, being the first local, closed last: the hooks of the copy
  // run as this function returns, unless an outer batch is open.
  BatchScope batch(lifecycle_);
  CloneMap map;
  std::vector<SceneObject*> created;
  std::vector<std::pair<const Component*, Component*>> comps;
  SceneObject& root = create(original.name());
  cloneInto(original, root, map, created, comps);
  // Plain names, not a structured binding: clang before 16 cannot capture one in a lambda.
  for (auto& pair : comps) {
    const Component* src = pair.first;
    Component* dst = pair.second;
    for (auto& f : src->classInfo()->fields) faults_.guard(dst, "copy field", [&] { f.copy(*src, *dst, map); });
  }
  root.transform().setLocalPosition(position);
  // Replaces the angles cloneInto gave the root: only z carries over. The children keep all three
  // of theirs.
  root.transform().setLocalEulerAngles({0, 0, original.transform().rotationZ()});
  if (parent) root.transform().setParent(&parent->transform(), keepWorld);
  batch.created(std::move(created));
  return root;
}

void ObjectStore::markDestroyed(SceneObject& o) {
  // Stops a second mark, so an object enters doomedObjects_ once even when it is destroyed by
  // itself and again with its parent.
  if (o.destroyed()) return;
  o.markDestroyed();
  doomedObjects_.push_back(&o);
  for (auto& c : o.components()) c->markDestroyed();
  routines_.ownersChanged();
  for (SceneObject* child : o.allChildren()) markDestroyed(*child);
  anyDestroyed_ = true;
}

void ObjectStore::destroy(SceneObject& object, double delay) {
  if (delay > 0) {
    // Held as a Ref: if the object is destroyed some other way before it is due, the entry reads
    // empty and is dropped. At time 10 a delay of 2 is due at 12; a delay of zero or less marks at
    // once.
    timedDestroys_.emplace_back(&object, time_.time + delay);
    return;
  }
  markDestroyed(object);
}

void ObjectStore::destroy(Component& component) {
  // A component already marked, alone or with its object, is not recorded again.
  if (component.alive()) doomedComponents_.push_back(&component);
  component.markDestroyed();
  routines_.ownersChanged();
  anyDestroyed_ = true;
}

void ObjectStore::destroyRoots(bool keepSurvivors) {
  for (auto& slot : objects_) {
    SceneObject* o = slot.object.get();
    if (o && !o->parentObject() && !(keepSurvivors && o->survivesLoads())) markDestroyed(*o);
  }
}

// A child that is not marked, such as one a hook has just added, is passed over here;
// removeDestroyed marks it afterwards.
void ObjectStore::tearDownTree(SceneObject& o) {
  // Children first: on-destroy runs from the leaves, like a teardown.
  for (SceneObject* child : o.allChildren())
    if (child->destroyed()) tearDownTree(*child);
  for (auto* c : componentPointers(o)) lifecycle_.tearDown(*c);
}

namespace {
// Holes keep their serial, so the search works across them; null when no slot has this serial.
template <class Slots>
auto* slotOf(Slots& slots, std::uint64_t serial) {
  auto it = std::lower_bound(slots.begin(), slots.end(), serial,
                             [](const auto& slot, std::uint64_t s) { return slot.serial < s; });
  return it != slots.end() && it->serial == serial ? &*it : nullptr;
}

bool bySerial(const SceneObject* a, const SceneObject* b) { return a->serial() < b->serial(); }
}  // namespace

void ObjectStore::removeComponent(Component& c) {
  lifecycle_.forget(c);
  if (auto* slot = slotOf(components_, c.state().serial); slot && slot->component == &c) {
    // The slot is emptied rather than erased, so the others keep their positions until squeeze.
    slot->component = nullptr;
    ++componentHoles_;
  }
}

void ObjectStore::removeObject(SceneObject& o) {
  // The components leave the lifecycle and their slots while the object still exists; after the
  // reset below `o` must not be used.
  for (auto& c : o.components()) removeComponent(*c);
  if (auto* slot = slotOf(objects_, o.serial()); slot && slot->object.get() == &o) {
    slot->object.reset();
    ++objectHoles_;
  }
}

// With 100 slots, 50 holes stay and the 51st clears them. Up to 16 holes are left alone however
// short the list is.
void ObjectStore::squeeze() {
  if (componentHoles_ > 16 && componentHoles_ * 2 > components_.size()) {
    std::erase_if(components_, [](const ComponentSlot& s) { return !s.component; });
    componentHoles_ = 0;
  }
  if (objectHoles_ > 16 && objectHoles_ * 2 > objects_.size()) {
    std::erase_if(objects_, [](const ObjectSlot& s) { return !s.object; });
    objectHoles_ = 0;
  }
}

void ObjectStore::removeDestroyed() {
  for (auto& [obj, due] : timedDestroys_)
    if (obj && time_.time + 1e-6 >= due) markDestroyed(*obj.get());
  std::erase_if(timedDestroys_, [](auto& e) { return !e.first; });
  if (!anyDestroyed_) return;
  // Cleared before the hooks run, so that a destroy made by one of them sets it again for the next
  // call.
  anyDestroyed_ = false;
  // What is dead now is torn down and removed now, in creation order. On
  // disable and on destroy may create or destroy objects; what they destroy
  // is recorded afresh and waits for the next frame.
  auto& doomed = removingObjects_;
  auto& lost = removingComponents_;  // destroyed on their own, their objects staying
  doomed.clear();
  lost.clear();
  doomed.swap(doomedObjects_);
  lost.swap(doomedComponents_);
  // Gives the creation order and lets isDoomed search by halves.
  std::sort(doomed.begin(), doomed.end(), bySerial);
  auto isDoomed = [&](const SceneObject* o) {
    auto it = std::lower_bound(doomed.begin(), doomed.end(), o, bySerial);
    return it != doomed.end() && *it == o;
  };
  // These are torn down and removed along with their object.
  std::erase_if(lost, [](const Component* c) { return c->object().destroyed(); });
  // Puts components of one object side by side for the removal loop below: (object 3, serial 9),
  // (2, 8), (3, 4) become (2, 8), (3, 4), (3, 9).
  std::sort(lost.begin(), lost.end(), [](Component* a, Component* b) {
    auto ka = std::pair(a->object().serial(), a->state().serial);
    auto kb = std::pair(b->object().serial(), b->state().serial);
    return ka < kb;
  });
  lost.erase(std::unique(lost.begin(), lost.end()), lost.end());
  // Only the tops of the destroyed trees; tearDownTree reaches the rest from there, leaves first.
  roots_.clear();
  for (SceneObject* o : doomed)
    if (!o->parentObject() || !o->parentObject()->destroyed()) roots_.push_back(o);
  for (Component* c : lost) lifecycle_.tearDown(*c);
  for (SceneObject* o : roots_) tearDownTree(*o);
  // After the last hook and before the components are removed.
  routines_.sweep();
  // Takes one object's components per round, the range from i to end. They leave the lifecycle and
  // their slots first, then the object drops them; the range is matched by address alone.
  for (std::size_t i = 0; i < lost.size();) {
    SceneObject& o = lost[i]->object();
    std::size_t end = i;
    while (end < lost.size() && &lost[end]->object() == &o) removeComponent(*lost[end++]);
    auto first = lost.begin() + static_cast<std::ptrdiff_t>(i), last = lost.begin() + static_cast<std::ptrdiff_t>(end);
    o.removeComponents([&](const Component* c) { return std::find(first, last, c) != last; });
    i = end;
  }
  for (SceneObject* o : doomed) {
    if (SceneObject* p = o->parentObject(); p && !isDoomed(p)) o->detachFromParent();
    // A child added during the callbacks goes with its parent, a frame later.
    for (SceneObject* child : o->releaseChildren())
      if (!isDoomed(child)) markDestroyed(*child);
  }
  // A loop of its own, because isDoomed reads serials through the pointers in doomed: nothing may
  // be freed until the loop above has finished.
  for (SceneObject* o : doomed) removeObject(*o);
  squeeze();
}

// The earliest created match wins, and inactive objects are found too. "Row/Cell/Icon" looks for a
// root named Row and asks its transform for "Cell/Icon"; if that fails, the next root named Row is
// tried.
SceneObject* ObjectStore::find(const std::string& nameOrPath) const {
  auto slash = nameOrPath.find('/');
  for (auto& slot : objects_) {
    const auto& o = slot.object;
    if (!o || o->destroyed() || o->hidden()) continue;
    if (slash == std::string::npos) {
      if (o->name() == nameOrPath) return o.get();
    } else if (!o->parentObject() && o->name() == nameOrPath.substr(0, slash)) {
      if (Transform* t = o->transform().find(nameOrPath.substr(slash + 1))) return &t->object();
    }
  }
  return nullptr;
}

// Unlike find, this passes over inactive objects.
SceneObject* ObjectStore::findWithTag(const std::string& tag) const {
  for (auto& [serial, o] : objects_)
    if (o && !o->destroyed() && !o->hidden() && o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<SceneObject*> ObjectStore::findAllWithTag(const std::string& tag) const {
  std::vector<SceneObject*> out;
  for (auto& [serial, o] : objects_)
    if (o && !o->destroyed() && !o->hidden() && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

// Hidden and inactive roots are included.
std::vector<SceneObject*> ObjectStore::rootObjects() const {
  std::vector<SceneObject*> out;
  for (auto& [serial, o] : objects_)
    if (o && !o->destroyed() && !o->parentObject()) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> ObjectStore::allObjects() const {
  std::vector<SceneObject*> out;
  // Enough for every object left, since those marked but not yet removed are counted as well.
  out.reserve(objects_.size() - objectHoles_);
  for (auto& [serial, o] : objects_)
    if (o && !o->destroyed()) out.push_back(o.get());
  return out;
}

}  // namespace engine
