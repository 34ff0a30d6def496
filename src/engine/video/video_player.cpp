/*
 * Runs a video's clock and play state, and tells the installed decoder what to show and when to
 * sound. play() may begin an opening that update() polls until it is ready; from then on update()
 * moves the time, handles looping or the end, and picks the frame. Without a decoder, preparing
 * finishes at once from the clip's own data. Sound changes while playing go through syncSound(),
 * while stop() and onDestroy() close the source.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

namespace {
// One decoder shared by the players and not owned here; null means headless.
VideoDecoder* installedDecoder = nullptr;
// Absorbs rounding, so a time a hair below a frame boundary or the clip's end counts as having
// reached it.
constexpr double kFrameSlack = 1e-6;
constexpr double kStreamFrameRate = 30;
}  // namespace

void VideoPlayer::setDecoder(VideoDecoder* decoder) { installedDecoder = decoder; }
VideoDecoder* VideoPlayer::decoder() { return installedDecoder; }

void VideoPlayer::reflect(ClassBuilder<VideoPlayer>& c) {
  c.field("source", &VideoPlayer::source)
      .field("clip", &VideoPlayer::clip)
      .field("url", &VideoPlayer::url)
      .field("isLooping", &VideoPlayer::isLooping)
      .field("playOnAwake", &VideoPlayer::playOnAwake)
      .field("playbackSpeed", &VideoPlayer::playbackSpeed)
      .field("volume", &VideoPlayer::volume)
      .field("targetTexture", &VideoPlayer::targetTexture)
      .op("play", &VideoPlayer::play)
      .op("pause", &VideoPlayer::pause)
      .op("stop", &VideoPlayer::stop);
}

double VideoPlayer::length() const { return prepared_ ? info_.length : 0; }

std::int64_t VideoPlayer::frameCount() const {
  if (!prepared_ || info_.length <= 0) return 0;
  // 2.5 seconds at 30 frames a second are 75 frames; a very short clip still has one.
  return std::max<std::int64_t>(1, std::llround(info_.length * info_.frameRate));
}

// True means the opening has begun, not that it is done: with a decoder, prepared_ stays false
// until update() sees Ready.
bool VideoPlayer::prepare() {
  if (source == VideoSource::Clip && !clip) {
    log("VideoPlayer " + object().path() + ": no clip to play");
    return false;
  }
  if (source == VideoSource::Url && url.empty()) {
    log("VideoPlayer " + object().path() + ": no address to play");
    return false;
  }
  if (installedDecoder) {
    preparing_ = true;
    installedDecoder->open(*this);
    return true;
  }
  info_ = VideoInfo{};
  if (source == VideoSource::Clip) {
    info_.length = std::max(0.f, clip->length);
    info_.frameRate = clip->frameRate > 0 ? clip->frameRate : kStreamFrameRate;
  } else {
    info_.frameRate = kStreamFrameRate;
  }
  prepared_ = true;
  return true;
}

// While the source is still opening this just records the wish to play; update() shows the first
// frame once the source is ready.
void VideoPlayer::play() {
  if (!prepared_ && !preparing_) {
    failed_ = false;
    if (!prepare()) return;
  }
  if (ended_) {
    ended_ = false;
    time_ = 0;
  }
  playing_ = true;
  paused_ = false;
  if (prepared_) showFrameAt(time_);
  syncSound();
}

void VideoPlayer::pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
  syncSound();
}

void VideoPlayer::stop() {
  playing_ = paused_ = ended_ = failed_ = false;
  time_ = 0;
  frame_ = -1;
  // Cleared without a setRunning() call, as close() below also reaches the sound. It must come
  // before prepared_ is reset, since that decides whether there is something to close.
  soundRunning_ = false;
  if (installedDecoder && (prepared_ || preparing_)) installedDecoder->close(*this);
  prepared_ = preparing_ = false;
}

// Tells the decoder about changes alone, so it can be called in each update.
void VideoPlayer::syncSound() {
  const bool running = isPlaying() && isActiveAndEnabled() && !runtime().paused();
  if (running == soundRunning_) return;
  soundRunning_ = running;
  if (installedDecoder) installedDecoder->setRunning(*this, running);
}

void VideoPlayer::endHere() {
  playing_ = false;
  ended_ = true;
  syncSound();
}

bool VideoPlayer::sourceGoesOn() {
  if (!installedDecoder) return true;
  switch (installedDecoder->progress(*this)) {
    case VideoDecoder::Progress::Running: return true;
    case VideoDecoder::Progress::Buffering: return false;
    case VideoDecoder::Progress::Ended:
      endHere();
      return false;
    case VideoDecoder::Progress::Failed:
      log("VideoPlayer " + object().path() + ": playback broke off");
      failed_ = true;
      endHere();
      return false;
  }
  return true;
}

// At 30 frames a second, 2.5 seconds computes frame 75, which a 75-frame clip clamps to 74, its
// last. A stream has count 0 and no upper clamp. An unchanged frame is not sent again.
void VideoPlayer::showFrameAt(double t) {
  std::int64_t f = static_cast<std::int64_t>(std::floor(t * info_.frameRate + kFrameSlack));
  if (const std::int64_t n = frameCount(); n > 0) f = std::min(f, n - 1);
  f = std::max<std::int64_t>(0, f);
  if (f == frame_) return;
  frame_ = f;
  if (installedDecoder) installedDecoder->showFrame(*this, f);
}

void VideoPlayer::onEnable() {
  // A player made in code gets its source after it is enabled; it starts on
  // the first enable that finds one.
  const bool hasSource = source == VideoSource::Clip ? clip != nullptr : !url.empty();
  if (startedOnce_ || !playOnAwake || !hasSource) {
    // A shared target may hold another player's picture by now.
    if (installedDecoder && prepared_ && frame_ >= 0) installedDecoder->showFrame(*this, frame_);
    syncSound();
    return;
  }
  // stop() does not reset this, so enabling the object again does not restart a stopped video.
  startedOnce_ = true;
  play();
}

void VideoPlayer::onDisable() {
  if (!soundRunning_) return;
  soundRunning_ = false;
  if (installedDecoder) installedDecoder->setRunning(*this, false);
}

void VideoPlayer::update() {
  if (preparing_) {
    VideoInfo info;
    // A decoder removed during the opening counts as a failure, so the player does not wait
    // forever.
    switch (installedDecoder ? installedDecoder->poll(*this, info) : VideoDecoder::State::Failed) {
      case VideoDecoder::State::Opening: return;
      case VideoDecoder::State::Failed:
        log("VideoPlayer " + object().path() + ": cannot open " + (source == VideoSource::Url ? url : clip ? clip->name : std::string("(no clip)")));
        preparing_ = playing_ = false;
        failed_ = true;
        // Both flags are false by now, so a later stop() or onDestroy() will not close the source
        // a second time.
        if (installedDecoder) installedDecoder->close(*this);
        return;
      case VideoDecoder::State::Ready:
        preparing_ = false;
        prepared_ = true;
        info_ = info;
        if (info_.frameRate <= 0) info_.frameRate = kStreamFrameRate;
        // Ready this frame: the first frame shows now, time runs from the next.
        if (playing_) showFrameAt(time_);
        syncSound();
        return;
    }
  }
  // Comes before the early return, so a pause of the whole runtime reaches the sound too.
  syncSound();
  if (!isPlaying() || !sourceGoesOn()) return;
  time_ += static_cast<double>(runtime().time().deltaTime) * playbackSpeed;
  const double len = info_.length;
  if (len > 0 && time_ + kFrameSlack >= len) {
    if (isLooping) {
      // Keeps the overshoot: 10.25 seconds into a 10-second clip goes on at 0.25.
      time_ = std::fmod(std::max(0.0, time_), len);
    } else {
      // Time rests on the full length, and the call below then shows the last frame.
      time_ = len;
      endHere();
    }
  }
  showFrameAt(time_);
}

void VideoPlayer::onDestroy() {
  if (installedDecoder && (prepared_ || preparing_)) installedDecoder->close(*this);
}

}  // namespace engine
