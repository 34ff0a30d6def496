/*
 * Keeps the collision world in step with the scene's transforms and turns what it reports into
 * component hooks. Steps and queries first go through syncAll, which pushes changed colliders, so
 * answers match the current transforms. Contacts are collected while the world advances and
 * delivered afterwards, when hooks are free to change the scene. Pointer input uses the same point
 * query to pick a collider, which then receives the drags and the release.
 */
#include "engine/physics.h"

#include <algorithm>
#include <utility>

#include "engine/collider.h"
#include "engine/frame_context.h"
#include "engine/input.h"
#include "engine/rigid_body.h"
#include "engine/camera.h"
#include "engine/sprite_display.h"

namespace engine {

void Physics::remove(Collider& c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
}

void Physics::remove(RigidBody& b) {
  for (auto* list : {&fresh_, &moving_}) list->erase(std::remove(list->begin(), list->end(), &b), list->end());
}

// Back among the fresh bodies, it is read again and sorted by its current type at the next step.
// Removing it first keeps it from being listed twice.
void Physics::refresh(RigidBody& b) {
  remove(b);
  add(b);
}

// Skipped while no transform changed but the world's own writes: then every
// collider is already in step.
void Physics::syncAll() {
  if (!dirty_ && Transform::changes() == seenChanges_) {
    // isTrigger is a plain field a game may flip (a question's answer colliders);
    // that alone moves no transform, so it is looked for here.
    for (Collider* c : colliders_)
      if (c->alive() && c->triggerChanged()) c->sync(world_);
    return;
  }
  for (Collider* c : colliders_)
    if (c->alive()) c->sync(world_);
  dirty_ = false;
  seenChanges_ = Transform::changes();
}

// Takes the world's own write as seen only if nothing else had moved before it. With 40 seen and
// `before` 40, the count advances; with `before` 42, it stays at 40 and the next sync still pushes
// the other changes.
void Physics::adopted(std::uint64_t before) {
  if (seenChanges_ == before) seenChanges_ = Transform::changes();
}

void Physics::step(float dt) {
  // The queue is emptied up front, so a body added meanwhile waits for the next step instead of
  // growing the list being walked.
  for (RigidBody* body : std::exchange(fresh_, {})) {
    if (!body->alive()) continue;
    body->beforeStep();
    if (body->bodyType != BodyType::Static) moving_.push_back(body);
  }
  for (RigidBody* body : moving_) body->beforeStep();
  syncAll();
  // Held as Ref and tested again before each delivery, because an earlier hook may have destroyed
  // either collider.
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> enters;
  struct Contact {
    Ref<Collider> a, b;
    ContactInfo info;
  };
  std::vector<Contact> contacts;
  world_.step(
      dt, [&](void* a, void* b) { enters.emplace_back(static_cast<Collider*>(a), static_cast<Collider*>(b)); },
      [&](void* a, void* b, const ContactInfo& info) {
        contacts.push_back({static_cast<Collider*>(a), static_cast<Collider*>(b), info});
      });
  // Comes before the deliveries, so hooks see the poses this step produced.
  for (RigidBody* body : moving_) body->afterStep();

  // Other components must be active and enabled to be told; the touching collider itself is told
  // regardless.
  auto deliver = [&](Collider& self, const char* where, auto&& hook) {
    for (auto* comp : self.object().getComponents<Component>()) {
      if (!comp->isActiveAndEnabled() && comp != &self) continue;
      frame_.faults.guard(comp, where, [&] { hook(*comp); });
    }
  };
  for (auto& [a, b] : enters) {
    if (!a || !b) continue;
    deliver(*a.get(), "on trigger enter", [&](Component& c) { c.onTriggerEnter(*b.get()); });
    if (a && b) deliver(*b.get(), "on trigger enter", [&](Component& c) { c.onTriggerEnter(*a.get()); });
  }
  for (auto& [a, b, info] : contacts) {
    if (!a || !b) continue;
    Collision forA{b.get(), info.point, info.normal, info.impactSpeed};
    deliver(*a.get(), "on collision enter", [&](Component& c) { c.onCollisionEnter(forA); });
    if (!a || !b) continue;
    // Flipped so that it points away from the receiver here too: (0, 1) for the first becomes (0,
    // -1) for the second.
    Collision forB{a.get(), info.point, info.normal * -1.f, info.impactSpeed};
    deliver(*b.get(), "on collision enter", [&](Component& c) { c.onCollisionEnter(forB); });
  }
}

std::vector<Collider*> Physics::overlapPointAll(Vec2 world) {
  syncAll();
  std::vector<Collider*> out;
  for (void* u : world_.overlapPoint(world)) {
    auto* c = static_cast<Collider*>(u);
    if (c->alive() && c->isActiveAndEnabled()) out.push_back(c);
  }
  // An object without a sprite sorts as order 0, above negative orders.
  auto order = [](Collider* c) {
    auto* s = c->object().getComponent<SpriteDisplay>();
    return s ? s->sortingOrder : 0;
  };
  std::stable_sort(out.begin(), out.end(), [&](Collider* a, Collider* b) {
    if (order(a) != order(b)) return order(a) > order(b);
    float za = a->transform().position().z, zb = b->transform().position().z;
    if (za != zb) return za < zb;
    return a->object().serial() > b->object().serial();
  });
  return out;
}

Collider* Physics::overlapPoint(Vec2 world) {
  auto all = overlapPointAll(world);
  return all.empty() ? nullptr : all.front();
}

// With no distance to travel the point is the origin even on a miss, so test the collider.
RaycastHit Physics::raycast(Vec2 origin, Vec2 direction, float distance) {
  if (distance <= 0) {
    Collider* c = overlapPoint(origin);
    return {c, origin};
  }
  syncAll();
  auto hit = world_.raycast(origin, direction, distance);
  if (!hit) return {};
  auto* c = static_cast<Collider*>(hit->user);
  if (!c->alive() || !c->isActiveAndEnabled()) return {};
  return {c, hit->point};
}

void Physics::callOnObject(Collider& col, void (Component::*hook)(), const char* where) {
  for (auto* comp : col.object().getComponents<Component>())
    if (comp->isActiveAndEnabled()) frame_.faults.guard(comp, where, [&] { (comp->*hook)(); });
}

void Physics::releaseHeld() {
  Ref<Collider> c = pressed_;
  // Cleared before the hook runs, so a nested call cannot release the same press twice.
  pressed_ = nullptr;
  if (c) callOnObject(*c.get(), &Component::onPointerRelease, "on release");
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
  // The drag goes to the collider that was pressed, wherever the pointer is now, and starts the
  // frame after the press.
  if (in.held() && !in.wentDown() && pressed_) call(*pressed_.get(), &Component::onPointerDrag, "on drag");
  if (in.wentUp() && pressed_) {
    Ref<Collider> c = pressed_;
    pressed_ = nullptr;
    call(*c.get(), &Component::onPointerRelease, "on release");
  }
}

}  // namespace engine
