#pragma once
// The program in a page. The browser calls animationFrame() on each of its
// animation frames (emscripten's main loop): until the stored data is read
// in, it only waits; then it opens the session on the start scene and from
// there runs the desktop's pass (overlays, events, letterbox, one runtime
// frame as long as the time since the previous one) and writes the data
// folder back after each frame that wrote to it. A hidden tab is the
// application's pause: the game hears of it in a frame of its own at once
// (the browser stops animation frames in a hidden tab), and the data is
// written back; a shown tab resumes.
#include <memory>

#include <SDL.h>

#include "shell/options.h"

namespace web {

class WebProgram {
 public:
  explicit WebProgram(shell::ProgramOptions options);
  ~WebProgram();
  WebProgram(const WebProgram&) = delete;
  WebProgram& operator=(const WebProgram&) = delete;

  // False when SDL or the canvas could not start.
  bool ok() const { return renderer_ != nullptr; }
  void animationFrame();
  void setHidden(bool hidden);

 private:
  struct Running;
  void start();
  void fitScreen();

  shell::ProgramOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool audio_ = false;
  int waitedFrames_ = 0;
  bool firstFrameLogged_ = false;
  std::unique_ptr<Running> running_;
};

}  // namespace web
