#pragma once
// The desktop program's video decoder: ffmpeg's libraries behind the
// runtime's VideoDecoder. Each opened player gets a decode thread of its own
// that demuxes, decodes and converts a few frames ahead into a small queue;
// the main loop takes the frame the player's time asks for and copies it into
// the player's target texture. The soundtrack is resampled to the sound
// card's format and mixed after SDL2_mixer's channels, scaled by the
// player's volume; it follows the picture (kept within 40 ms of the player's
// time by dropping or holding samples).
//
// A stall is told from an end by the source, never by the clock: Buffering
// while the queue holds no frame for the player's time and the demuxer has
// not reached the end of its input; Ended once the demuxer has returned end of
// file and the last decoded frame has been shown; Failed when reading or
// decoding broke off (a time-out of the network reader, a damaged file).
//
// close() (stop, rewind, a destroyed player) stops and joins the player's
// thread before it returns; the destructor does so for every player left.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/video/video_player.h"
#include "platform/http.h"

namespace shell {

// Reads a network source; the desktop program streams over its HTTP client.
// read() blocks the decode thread (never the main loop) until bytes come,
// the end (0) or a failure (-1); cancel() makes a blocked read return -1.
class StreamReader {
 public:
  virtual ~StreamReader() = default;
  virtual int read(std::uint8_t* buffer, int size) = 0;
  virtual void cancel() = 0;
};
using StreamOpener = std::function<std::unique_ptr<StreamReader>(const std::string& address)>;

// Network cartoons over the program's HTTP client (platform::HttpStream): its
// address, redirect, size and time-out rules, and nothing opened while the
// installed services' network is not reachable (asked at each open).
StreamOpener httpStreamOpener(platform::HttpLimits limits = {});

// Copies a decoded picture (RGBA, `width` x `height`, rows bottom up as the
// decoder writes them) into a texture of that size and marks it changed; a
// texture of another size is left as it is.
void uploadFrame(const std::uint8_t* rgba, int width, int height, engine::Texture& texture);

class FfmpegDecoder final : public engine::VideoDecoder {
 public:
  // `opener` reads network addresses; none: addresses fail to open.
  explicit FfmpegDecoder(StreamOpener opener = {});
  ~FfmpegDecoder() override;
  FfmpegDecoder(const FfmpegDecoder&) = delete;
  FfmpegDecoder& operator=(const FfmpegDecoder&) = delete;

  void open(engine::VideoPlayer& player) override;
  State poll(engine::VideoPlayer& player, engine::VideoInfo& info) override;
  void showFrame(engine::VideoPlayer& player, std::int64_t frame) override;
  void close(engine::VideoPlayer& player) override;
  Progress progress(engine::VideoPlayer& player) override;
  void setRunning(engine::VideoPlayer& player, bool running) override;

  // Mixes every running soundtrack into `stream` (the sound card's format:
  // signed 16-bit interleaved at `rate` with `channels`). Called by the
  // SDL2_mixer post-mix hook on the audio thread; public for tests.
  void mixInto(std::int16_t* stream, int samples, int rate, int channels);
  // Installs mixInto as SDL2_mixer's post-mix hook (the mixer must be open).
  void attachToMixer();

  // Seconds of soundtrack mixed for the player so far, from its start (tests, drift).
  double soundSeconds(const engine::VideoPlayer& player) const;
  // Waiting mode for pictures made off-line (screenshots): opening and
  // buffering wait for the decode thread instead of holding the player, so
  // a frame at a given time is the same on every run. Never in the window.
  void setWaitForFrames(bool on) { waitForFrames_ = on; }

  // Decode threads running now.
  std::size_t threads() const;

  struct Session;

 private:
  Session* find(const engine::VideoPlayer& player) const;
  StreamOpener opener_;
  mutable std::mutex sessionsMutex_;  // the map; the audio thread reads it
  std::map<const engine::VideoPlayer*, std::unique_ptr<Session>> sessions_;
  bool attached_ = false;
  bool waitForFrames_ = false;
  int rate_ = 44100;
  int channels_ = 2;
};

}  // namespace shell
