/*
 * Watches each frame for the end of a game and, the first time it is met, turns on the object's
 * picture, collider and button and plays the cheer. A press then leaves the station in a static,
 * which outlives the scene, and reloads the active scene, where a new instance hides the button
 * again. The done_ latch joins the two halves: update() sets it once, and a press before that does
 * nothing.
 */
#include "app/play_again.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/physics/collider.h"
#include "engine/ui/graphic.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_display.h"

namespace app {

int PlayAgain::pendingStation = 0;

int PlayAgain::takePendingStation() {
  const int s = pendingStation;
  pendingStation = 0;
  return s;
}

void PlayAgain::start() { offer(false); }

void PlayAgain::offer(bool on) {
  // Each part is optional, so one object may carry a UI button and another a sprite with a
  // collider.
  if (auto* g = getComponent<engine::Graphic>()) g->setEnabled(on);
  if (auto* s = getComponent<engine::SpriteDisplay>()) s->setEnabled(on);
  if (auto* c = getComponent<engine::Collider>()) c->setEnabled(on);
  if (auto* b = getComponent<engine::Button>()) b->setEnabled(on);
}

bool PlayAgain::finished() const {
  if (doneWhenShown) return doneWhenShown->activeInHierarchy();
  // Empty or unequal lists never finish, so k can index both lists below.
  if (pieces.empty() || pieces.size() != places.size()) return false;
  // A piece still held may only be passing over its place.
  if (runtime().input().held()) return false;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    engine::SceneObject* piece = pieces[k].tryGet();
    engine::SceneObject* place = places[k].tryGet();
    if (!piece || !place || !place->activeInHierarchy()) return false;
    const engine::Vec3 a = piece->transform().position(), b = place->transform().position();
    // Depth is ignored. With nearness 0.05, offsets of 0.03 and 0.03 give about 0.042 and pass;
    // 0.04 and 0.04 give about 0.057 and fail.
    if (std::hypot(a.x - b.x, a.y - b.y) > nearness) return false;
  }
  return true;
}

void PlayAgain::update() {
  if (done_ || !finished()) return;
  done_ = true;
  offer(true);
  if (auto* cheer = getComponent<engine::AudioSource>()) {
    cheer->play();
    if (praise) cheer->playOneShot(praise);
  }
}

void PlayAgain::onPointerPress() { Again(); }

void PlayAgain::Again() {
  if (!done_) return;
  pendingStation = station;
  runtime().loadScene(runtime().activeSceneName());
}

}  // namespace app
