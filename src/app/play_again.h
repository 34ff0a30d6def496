#pragma once
// The end of a game whose end is ours to choose: once the game is done, its
// object's AudioSource cheers, `praise` is said over it and the object shows
// itself as a big "again" button (its picture and its collider or UI
// button); a press on it loads the scene afresh, which restarts the game,
// and asks the scene's ReopenStation to open `station` again.
//
// Done means: `doneWhenShown` is active in the hierarchy, or else every one
// of `pieces` lies within `nearness` (world units, x and y) of its entry in
// `places`, each place active, with no finger on the screen.
#include <memory>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace app {

class PlayAgain : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<PlayAgain>& c) {
    c.field("doneWhenShown", &PlayAgain::doneWhenShown)
        .field("pieces", &PlayAgain::pieces)
        .field("places", &PlayAgain::places)
        .field("nearness", &PlayAgain::nearness)
        .field("praise", &PlayAgain::praise)
        .field("station", &PlayAgain::station)
        .op("Again", &PlayAgain::Again);
  }

  engine::Ref<engine::SceneObject> doneWhenShown;
  std::vector<engine::Ref<engine::SceneObject>> pieces;
  std::vector<engine::Ref<engine::SceneObject>> places;
  float nearness = 0.05f;
  std::shared_ptr<engine::AudioClip> praise;
  // The station of a strip scene this game sits at; 0: none.
  int station = 0;

  // The station the next load of the scene is to open; 0: none. Survives scene loads.
  static int pendingStation;
  // Reads pendingStation and clears it.
  static int takePendingStation();

  void start() override;
  void update() override;
  void onPointerPress() override;

  // Restarts the game; does nothing before it is done.
  void Again();
  bool done() const { return done_; }

 private:
  bool finished() const;
  void offer(bool on);
  bool done_ = false;
};

}  // namespace app
