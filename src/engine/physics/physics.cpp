#include "engine/physics/physics.h"

#include <algorithm>
#include <utility>

#include "engine/physics/collider.h"
#include "engine/core/frame_context.h"
#include "engine/input/input.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_display.h"

namespace engine {

// Plan: nothing walks every collider. A collider is registered at awake and
// watches its transform; a move (its own or an ancestor's), a shape edit or
// a flipped isTrigger puts it on pending_, and a step or query pushes only
// those, sorted back into the order they were added, so the world sees the
// same calls in the same order as a pass over every collider would make.

void Physics::add(Collider& c) {
  auto& l = c.listing();
  l.order = ++nextOrder_;
  l.registered = static_cast<std::uint32_t>(colliders_.size());
  colliders_.push_back(&c);
  queue(c);
}

void Physics::remove(Collider& c) {
  auto& l = c.listing();
  if (l.registered != Collider::kNowhere) {
    Collider* last = colliders_.back();
    colliders_[l.registered] = last;
    last->listing().registered = l.registered;
    colliders_.pop_back();
    l.registered = Collider::kNowhere;
  }
  if (l.pending != Collider::kNowhere) pending_[l.pending].collider = nullptr;
  l.pending = Collider::kNowhere;
}

void Physics::queue(Collider& c) {
  auto& l = c.listing();
  if (l.pending != Collider::kNowhere || l.registered == Collider::kNowhere) return;
  l.pending = static_cast<std::uint32_t>(pending_.size());
  pending_.push_back({l.order, &c});
}

void Physics::sceneEnding() {
  std::size_t going = 0;
  for (Collider* c : colliders_) {
    if (!c->body()) continue;
    if (c->alive()) return;
    ++going;
  }
  if (going == world_.size()) world_.retireAll();
}

void Physics::remove(RigidBody& b) {
  for (auto* list : {&fresh_, &moving_}) list->erase(std::remove(list->begin(), list->end(), &b), list->end());
}

void Physics::refresh(RigidBody& b) {
  remove(b);
  add(b);
}

void Physics::syncPending() {
  if (pending_.empty()) return;
  // Swapped out: a sync may queue again (for the next pass).
  pushing_.swap(pending_);
  for (const Pending& p : pushing_)
    if (p.collider) p.collider->listing().pending = Collider::kNowhere;
  std::erase_if(pushing_, [](const Pending& p) { return !p.collider; });
  auto byOrder = [](const Pending& a, const Pending& b) { return a.order < b.order; };
  if (!std::is_sorted(pushing_.begin(), pushing_.end(), byOrder)) std::sort(pushing_.begin(), pushing_.end(), byOrder);
  for (const Pending& p : pushing_)
    if (p.collider->alive()) p.collider->sync(world_);
  pushing_.clear();
}

// The object's components as they are when delivery begins (one added by a
// hook waits for the next event); `self` gets it even when not active.
template <class Hook>
void Physics::deliver(Collider& self, const char* where, bool toSelf, Hook&& hook) {
  SceneObject& o = self.object();
  const std::size_t count = o.components().size();
  for (std::size_t i = 0; i < count && i < o.components().size(); ++i) {
    Component* comp = o.components()[i].get();
    bool mine = toSelf && comp == static_cast<Component*>(&self);
    if (!mine && !comp->isActiveAndEnabled()) continue;
    frame_.faults.guard(comp, where, [&] { hook(*comp); });
  }
}

void Physics::step(float dt) {
  if (!fresh_.empty()) {
    for (RigidBody* body : std::exchange(fresh_, {})) {
      if (!body->alive()) continue;
      body->beforeStep();
      if (body->bodyType != BodyType::Static) moving_.push_back(body);
    }
  }
  for (RigidBody* body : moving_) body->beforeStep();
  syncPending();
  // Swapped out, so a handler that steps again cannot pull them from under us.
  std::vector<Enter> enters;
  std::vector<Contact> contacts;
  enters.swap(enters_);
  contacts.swap(contacts_);
  world_.step(
      dt, [&](void* a, void* b) { enters.push_back({static_cast<Collider*>(a), static_cast<Collider*>(b)}); },
      [&](void* a, void* b, const ContactInfo& info) {
        contacts.push_back({static_cast<Collider*>(a), static_cast<Collider*>(b), info});
      });
  for (RigidBody* body : moving_) body->afterStep();

  // Named members rather than structured bindings: clang before 16 cannot capture those.
  for (auto& enter : enters) {
    auto& a = enter.a;
    auto& b = enter.b;
    if (!a || !b) continue;
    deliver(*a.get(), "on trigger enter", true, [&](Component& c) { c.onTriggerEnter(*b.get()); });
    if (a && b) deliver(*b.get(), "on trigger enter", true, [&](Component& c) { c.onTriggerEnter(*a.get()); });
  }
  for (auto& contact : contacts) {
    auto& a = contact.a;
    auto& b = contact.b;
    const auto& info = contact.info;
    if (!a || !b) continue;
    Collision forA{b.get(), info.point, info.normal, info.impactSpeed};
    deliver(*a.get(), "on collision enter", true, [&](Component& c) { c.onCollisionEnter(forA); });
    if (!a || !b) continue;
    Collision forB{a.get(), info.point, info.normal * -1.f, info.impactSpeed};
    deliver(*b.get(), "on collision enter", true, [&](Component& c) { c.onCollisionEnter(forB); });
  }
  enters.clear();
  contacts.clear();
  enters_.swap(enters);
  contacts_.swap(contacts);
}

namespace {
int sortingOrder(Collider* c) {
  auto* s = c->object().getComponent<SpriteDisplay>();
  return s ? s->sortingOrder : 0;
}

// Topmost first: highest sorting order, then nearest the camera, then newest.
bool above(Collider* a, Collider* b) {
  int oa = sortingOrder(a), ob = sortingOrder(b);
  if (oa != ob) return oa > ob;
  float za = a->transform().position().z, zb = b->transform().position().z;
  if (za != zb) return za < zb;
  return a->object().serial() > b->object().serial();
}
}  // namespace

void Physics::collectHits(Vec2 world) {
  syncPending();
  world_.overlapPoint(world, users_);
  hits_.clear();
  for (void* u : users_) {
    auto* c = static_cast<Collider*>(u);
    if (c->alive() && c->isActiveAndEnabled()) hits_.push_back(c);
  }
}

std::vector<Collider*> Physics::overlapPointAll(Vec2 world) {
  collectHits(world);
  std::vector<Collider*> out(hits_.begin(), hits_.end());
  std::stable_sort(out.begin(), out.end(), above);
  return out;
}

// The first of the stable order is the first hit nothing lies above.
Collider* Physics::overlapPoint(Vec2 world) {
  syncPending();
  world_.overlapPoint(world, users_);
  Collider* top = nullptr;
  for (void* u : users_) {
    auto* c = static_cast<Collider*>(u);
    if (c->alive() && c->isActiveAndEnabled() && (!top || above(c, top))) top = c;
  }
  return top;
}

RaycastHit Physics::raycast(Vec2 origin, Vec2 direction, float distance) {
  if (distance <= 0) {
    Collider* c = overlapPoint(origin);
    return {c, origin};
  }
  syncPending();
  auto hit = world_.raycast(origin, direction, distance);
  if (!hit) return {};
  auto* c = static_cast<Collider*>(hit->user);
  if (!c->alive() || !c->isActiveAndEnabled()) return {};
  return {c, hit->point};
}

void Physics::callOnObject(Collider& col, void (Component::*hook)(), const char* where) {
  deliver(col, where, false, [&](Component& c) { (c.*hook)(); });
}

void Physics::releaseHeld() {
  Ref<Collider> c = pressed_;
  pressed_ = nullptr;
  if (c) callOnObject(*c.get(), &Component::onPointerRelease, "on release");
  auto extras = std::move(extraPressed_);
  extraPressed_.clear();
  for (auto& entry : extras)
    if (entry.second) callOnObject(*entry.second.get(), &Component::onPointerRelease, "on release");
}

void Physics::dispatchPointer(const Input& in, const std::function<Camera*()>& findCamera) {
  auto call = [&](Collider& col, void (Component::*hook)(), const char* where) { callOnObject(col, hook, where); };
  if (in.wentDown()) {
    pressed_ = nullptr;
    if (Camera* cam = findCamera()) {
      Vec3 w = cam->screenToWorld(in.position());
      if (Collider* c = overlapPoint(w.xy())) {
        pressed_ = c;
        call(*c, &Component::onPointerPress, "on press");
      }
    }
  }
  if (in.held() && !in.wentDown() && pressed_) call(*pressed_.get(), &Component::onPointerDrag, "on drag");
  if (in.wentUp() && pressed_) {
    Ref<Collider> c = pressed_;
    pressed_ = nullptr;
    call(*c.get(), &Component::onPointerRelease, "on release");
  }
  Camera* cam = in.extraDowns().empty() ? nullptr : findCamera();
  for (const ExtraTouch& t : in.extraDowns()) {
    Collider* c = cam ? overlapPoint(cam->screenToWorld(t.position).xy()) : nullptr;
    if (!c) continue;
    extraPressed_[t.id] = c;
    call(*c, &Component::onPointerPress, "on press");
  }
  for (int id : in.extraUps()) {
    auto it = extraPressed_.find(id);
    if (it == extraPressed_.end()) continue;
    Ref<Collider> c = it->second;
    extraPressed_.erase(it);
    if (c) call(*c.get(), &Component::onPointerRelease, "on release");
  }
}

}  // namespace engine
