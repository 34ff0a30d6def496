#pragma once
// The cartoon room's switchboard: picks the shown cartoon among the scene's
// players, shows the loading animation while a network cartoon starts and the
// no-connection panel when one is picked offline, follows the network every
// frame, lets a packaged cartoon that ended hand over to the next packaged
// one, and stops or restarts the players for the room's buttons.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/time/routine.h"
#include "engine/video/video_player.h"

namespace daily {

class VideoPlayerController : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<VideoPlayerController>& c) {
    using V = VideoPlayerController;
    c.field("videoplayer", &V::videoplayer)
        .field("LoadingPlayer", &V::LoadingPlayer)
        .field("MainLoadingScreen", &V::MainLoadingScreen)
        .field("noConnection", &V::noConnection)
        .op("ChangeVideo", &V::ChangeVideo)
        .op("PauseVideos", &V::PauseVideos)
        .op("HoldVideos", &V::HoldVideos)
        .op("ResumeVideos", static_cast<void (V::*)(int)>(&V::ResumeVideos))
        .op("ResumeVideos", static_cast<void (V::*)()>(&V::ResumeVideos))
        .op("Startvideos", &V::Startvideos);
  }

  std::vector<engine::Ref<engine::VideoPlayer>> videoplayer;
  engine::Ref<engine::VideoPlayer> LoadingPlayer;
  engine::Ref<engine::SceneObject> MainLoadingScreen;
  engine::Ref<engine::SceneObject> noConnection;

  void awake() override;
  void update() override;

  // Shows cartoon `value`: enables that player and disables the others; it
  // neither plays nor stops them (Startvideos started them all).
  void ChangeVideo(int value);
  // Stops (and so rewinds) every player that is playing.
  void PauseVideos();
  // Pauses every player that is playing: the shown cartoon keeps its frame
  // and its time, and ResumeVideos goes on from there.
  void HoldVideos();
  // Plays player `value`; an index outside the list does nothing.
  void ResumeVideos(int value);
  // Plays every player that is active and enabled, in list order.
  void ResumeVideos();
  // Stops every player, waits 1.5 s of game time, plays them all.
  engine::Routine Startvideos();

  bool playingOffline() const { return isPlaying; }
  bool connected() const { return isConnection; }
  bool videoFlag() const { return isvideo; }
  int lastPaused() const { return resume; }

 private:
  static bool networkReachable();
  void followNetwork();
  void handOver();
  void showFailedOpen();
  engine::VideoPlayer* player(std::size_t i) const { return videoplayer[i].tryGet(); }
  void stopLoading();

  bool isPlaying = false;
  bool isvideo = false;
  std::int32_t resume = 0;
  bool isConnection = false;
  // The shown player that is still opening, for how long, and one given up on.
  engine::Ref<engine::VideoPlayer> opening_;
  double openingFor_ = 0;
  engine::Ref<engine::VideoPlayer> givenUp_;
};

}  // namespace daily
