#include "daily/video_player_controller.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "platform/services.h"

namespace daily {

namespace {
// Entries that are network cartoons in the room: picking one with network shows the loading animation.
constexpr std::array kLoadingEntries{2, 3, 4, 6, 7, 9, 10, 11};
// Entries whose cartoon cannot play offline: picking one without network shows the no-connection panel.
constexpr std::array kOfflineEntries{2, 3, 4};
constexpr int kTargetFrameRate = 60;
constexpr double kStartDelay = 1.5;
// A network cartoon that has not opened in this many seconds is taken as
// unreachable: the child sees the no-connection panel instead of a spinner.
constexpr double kOpenPatience = 8;

template <std::size_t N>
bool among(const std::array<int, N>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

void setShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (auto* p = o.tryGet()) p->setActive(shown);
}
}  // namespace

bool VideoPlayerController::networkReachable() { return platform::services().network.reachable(); }

void VideoPlayerController::awake() {
  isvideo = false;
  platform::services().display.setTargetFrameRate(kTargetFrameRate);
  isConnection = networkReachable();
  if (isConnection) engine::log("connectionPositiveAwake");
  startRoutine(Startvideos());
}

engine::Routine VideoPlayerController::Startvideos() {
  for (std::size_t i = 0; i < videoplayer.size(); ++i)
    if (auto* p = player(i)) p->stop();
  co_await engine::wait(kStartDelay);
  // The list and its references are looked up afresh after the wait, since the scene may have
  // changed during it.
  for (std::size_t i = 0; i < videoplayer.size(); ++i)
    if (auto* p = player(i)) p->play();
}

void VideoPlayerController::ChangeVideo(int value) {
  // The panel and the flags are set inside the loop, so with an empty list a pick changes nothing.
  // A value outside the list disables every player.
  for (std::size_t i = 0; i < videoplayer.size(); ++i) {
    if (auto* p = player(i)) p->setEnabled(static_cast<int>(i) == value);
    setShown(noConnection, false);
    if (isConnection && among(kLoadingEntries, value)) {
      if (auto* loading = LoadingPlayer.tryGet()) {
        loading->setEnabled(true);
        loading->play();
      }
      engine::log("log");
    }
    if (!isConnection && among(kOfflineEntries, value)) {
      isPlaying = true;
      engine::log("isplayintrue");
    } else {
      isPlaying = false;
      engine::log("isplayinfalse");
    }
  }
  engine::log(std::to_string(value));
}

void VideoPlayerController::stopLoading() {
  if (auto* loading = LoadingPlayer.tryGet()) {
    loading->setEnabled(false);
    loading->stop();
  }
}

void VideoPlayerController::update() {
  if (isPlaying) {
    engine::log("noconnectUpdate");
    setShown(noConnection, true);
    stopLoading();
  }
  followNetwork();
  handOver();
  showFailedOpen();
}

// The network may be up and a cartoon's address still out of reach (no
// route, a server that is gone): a shown player that failed to open, or
// that has been opening for too long, shows the no-connection panel.
void VideoPlayerController::showFailedOpen() {
  engine::VideoPlayer* shown = nullptr;
  for (std::size_t k = 0; k < videoplayer.size(); ++k)
    if (auto* p = player(k); p && p->isActiveAndEnabled()) shown = p;
  if (shown && shown->isOpening()) {
    openingFor_ = shown == opening_.tryGet() ? openingFor_ + runtime().time().deltaTime : 0;
    opening_ = shown;
    if (openingFor_ >= kOpenPatience) {
      engine::log("VideoPlayerController: " + shown->url + " did not open in time");
      shown->stop();
      givenUp_ = shown;
    }
  } else {
    opening_ = {};
    openingFor_ = 0;
  }
  if (!shown || (!shown->hasFailed() && shown != givenUp_.tryGet())) return;
  setShown(noConnection, true);
  stopLoading();
}

void VideoPlayerController::followNetwork() {
  if (networkReachable()) {
    isConnection = true;
    setShown(noConnection, false);
  } else {
    isConnection = false;
  }
}

// A disabled player holds its play state without being seen, so only the
// shown cartoon counts as playing for the loading animation; the hand-over
// looks at the play state itself, which a stalled stream keeps.
void VideoPlayerController::handOver() {
  for (std::size_t k = 0; k < videoplayer.size(); ++k) {
    auto* p = player(k);
    if (!p) continue;
    if (p->isPlaying() && p->isActiveAndEnabled()) stopLoading();
    // A held cartoon has not ended: it waits for play.
    if (p->frame() < 1 || p->isPlaying() || p->isPaused() || k + 1 >= videoplayer.size()) continue;
    auto* next = player(k + 1);
    if (!next || next->source != engine::VideoSource::Clip) continue;
    engine::log("Hello");
    next->setEnabled(true);
    p->setEnabled(false);
    p->stop();
    setShown(noConnection, false);
  }
}

void VideoPlayerController::PauseVideos() {
  for (std::size_t k = 0; k < videoplayer.size(); ++k) {
    resume = static_cast<std::int32_t>(k);
    if (auto* p = player(k); p && p->isPlaying()) p->stop();
  }
}

void VideoPlayerController::HoldVideos() {
  for (std::size_t k = 0; k < videoplayer.size(); ++k)
    if (auto* p = player(k); p && p->isPlaying()) p->pause();
}

void VideoPlayerController::ResumeVideos(int value) {
  isvideo = false;
  if (value < 0 || static_cast<std::size_t>(value) >= videoplayer.size()) return;
  if (auto* p = player(static_cast<std::size_t>(value))) p->play();
}

void VideoPlayerController::ResumeVideos() {
  isvideo = false;
  for (std::size_t i = 0; i < videoplayer.size(); ++i)
    if (auto* p = player(i); p && p->isActiveAndEnabled()) p->play();
}

}  // namespace daily
