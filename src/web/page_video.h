#pragma once
// Cartoons through the browser's own video element: it decodes WebM (and
// streams a network address) with the device's decoders, in hardware where
// there is some, and plays the soundtrack itself. Each shown frame is drawn
// into a canvas of the player's picture size and copied into its texture,
// so the scene draws it where the player's picture is, as on the desktop.
// The element follows the player's time (a jump when it drifts), its run
// state and its volume. A network address is checked as every request is
// and needs the network; the server must allow the page to read the
// pictures (CORS), else the cartoon fails with one log line.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/video/video_player.h"

namespace web {

class PageVideoDecoder final : public engine::VideoDecoder {
 public:
  ~PageVideoDecoder() override;

  void open(engine::VideoPlayer& player) override;
  State poll(engine::VideoPlayer& player, engine::VideoInfo& info) override;
  void showFrame(engine::VideoPlayer& player, std::int64_t frame) override;
  void close(engine::VideoPlayer& player) override;
  Progress progress(engine::VideoPlayer& player) override;
  void setRunning(engine::VideoPlayer& player, bool running) override;

 private:
  struct Session {
    int id = 0;
    int width = 0, height = 0;
    double frameRate = 30;
    std::int64_t shown = -1;
    bool failed = false;
  };
  Session* find(const engine::VideoPlayer& player);

  std::map<const engine::VideoPlayer*, Session> sessions_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace web
