#pragma once
// A video player: a packaged clip or a network address, played in game time.
// Headless it follows the clip's length and frame rate (an address plays as
// a stream of unknown length at 30 frames a second until stopped); the
// desktop program installs a VideoDecoder that opens the source for real and
// draws the frames into `targetTexture`.
//
// A disabled player (or one on an inactive object) holds still: it keeps its
// place and its play state, and goes on when it is enabled again.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/storage/assets.h"
#include "engine/core/component.h"
#include "engine/scene/enum_field.h"
#include "engine/scene/reflect.h"

namespace engine {

enum class VideoSource { Clip, Url };

template <>
struct EnumNames<VideoSource> {
  static constexpr bool defined = true;
  static constexpr const char* typeName = "video source";
  static constexpr std::array<const char*, 2> names{"clip", "url"};
};

struct VideoInfo {
  double length = 0;  // seconds; 0 = unknown (a stream)
  double frameRate = 30;
  int width = 0;
  int height = 0;
};

class VideoPlayer;

// What the desktop program implements (with ffmpeg). Every call happens on the main loop.
class VideoDecoder {
 public:
  enum class State { Opening, Ready, Failed };
  virtual ~VideoDecoder() = default;
  // Begins opening the player's source; must not block.
  virtual void open(VideoPlayer& player) = 0;
  // Asked every frame while the player prepares; fills `info` once Ready.
  virtual State poll(VideoPlayer& player, VideoInfo& info) = 0;
  // The player now shows `frame` (from 0).
  virtual void showFrame(VideoPlayer& player, std::int64_t frame) = 0;
  virtual void close(VideoPlayer& player) = 0;

  // Where a started player's source stands. Buffering: a stream waits for
  // data it has not got yet; the player keeps playing and its time holds.
  // Ended: the source has no frame after the one shown. Failed: the source
  // broke off (a time-out, a damaged file); the player ends with one log line.
  enum class Progress { Running, Buffering, Ended, Failed };
  // Asked every frame while the player plays, before its time moves on.
  virtual Progress progress(VideoPlayer& /*player*/) { return Progress::Running; }
  // The sound path: the soundtrack sounds while `running` (playing, shown,
  // application in the foreground) and holds its place otherwise. Stop and
  // rewind reach it through close(); the volume is the player's `volume`.
  virtual void setRunning(VideoPlayer& /*player*/, bool /*running*/) {}
};

class VideoPlayer : public Component {
 public:
  static void reflect(ClassBuilder<VideoPlayer>& c);

  VideoSource source = VideoSource::Clip;
  std::shared_ptr<VideoClip> clip;
  std::string url;
  bool isLooping = false;
  bool playOnAwake = true;  // plays when first enabled
  float playbackSpeed = 1;
  float volume = 1;  // of the soundtrack, under the mixer's volume rules
  std::shared_ptr<Texture> targetTexture;

  // Starts or resumes; a player that reached its end starts again from 0.
  void play();
  // Holds the current place.
  void pause();
  // Back to the start of the video, showing nothing.
  void stop();
  // Playing: prepared and neither paused, stopped nor at its end.
  bool isPlaying() const { return playing_ && prepared_; }
  bool isPaused() const { return paused_; }
  bool isPrepared() const { return prepared_; }
  // The source could not be opened, or broke off, since the last play or stop.
  bool hasFailed() const { return failed_; }
  // Preparing: asked to play and still opening its source.
  bool isOpening() const { return preparing_; }

  // Seconds into the video.
  double time() const { return time_; }
  // Seconds of the video; 0 while unknown.
  double length() const;
  double frameRate() const { return info_.frameRate; }
  // Index of the frame shown, from 0; -1 before the first frame and after stop.
  std::int64_t frame() const { return frame_; }
  // Frames in the video; 0 while unknown.
  std::int64_t frameCount() const;

  // The decoder of the desktop program; none headless.
  static void setDecoder(VideoDecoder* decoder);
  static VideoDecoder* decoder();

  void onEnable() override;
  void onDisable() override;
  void update() override;
  void onDestroy() override;

 private:
  bool prepare();
  void showFrameAt(double t);
  // Tells the decoder whether the soundtrack should sound now.
  void syncSound();
  // Asks the decoder how the source goes on; false: time holds this frame.
  bool sourceGoesOn();
  void endHere();
  bool soundRunning_ = false;
  bool startedOnce_ = false;
  bool playing_ = false;
  bool paused_ = false;
  bool prepared_ = false;
  bool preparing_ = false;
  bool ended_ = false;
  bool failed_ = false;
  double time_ = 0;
  std::int64_t frame_ = -1;
  VideoInfo info_;
};

}  // namespace engine
