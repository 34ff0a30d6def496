#pragma once
// The window's pointer, touch and focus events as the runtime's pointer and
// pause state. The overlays see every pointer event first; the first finger
// down is the pointer until it lifts; every other finger is an extra touch
// of the runtime (a press where it lands on the game, a release when it
// lifts; none while an overlay covers the game); a press on the letterbox bars is no
// press; minimising or losing the focus is the background, which releases a
// held press and holds the sound.
#include <map>
#include <optional>
#include <utility>

#include <SDL.h>

#include "engine/core/runtime.h"
#include "sdl/audio_mixer.h"
#include "screens/overlays.h"
#include "sdl/sdl_renderer.h"

namespace sdl {

class InputMapper {
 public:
  InputMapper(SDL_Window* window, SDL_Renderer* renderer, engine::Runtime& runtime, const SdlRenderer& drawing,
              screens::Overlays& overlays, AudioMixer* mixer)
      : window_(window), renderer_(renderer), rt_(runtime), drawing_(drawing), overlays_(overlays), mixer_(mixer) {}

  // False when the program should end.
  bool handle(const SDL_Event& e);
  // Ends a press the game holds once a full-screen overlay is up, so nothing
  // stays pressed under it.
  void releaseUnderModal();
  bool minimized() const { return minimized_; }

 private:
  std::pair<engine::Vec2, bool> fromWindow(float x, float y) const;
  std::pair<engine::Vec2, bool> fromOutput(float outputX, float outputY) const;
  std::pair<engine::Vec2, bool> fromFinger(const SDL_TouchFingerEvent& f) const;
  void pointer(screens::PointerPhase phase, std::pair<engine::Vec2, bool> at);
  void finger(const SDL_TouchFingerEvent& f, Uint32 type);
  void extraFinger(const SDL_TouchFingerEvent& f, Uint32 type);
  void window(Uint8 event);
  void setBackground(bool background);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  engine::Runtime& rt_;
  const SdlRenderer& drawing_;
  screens::Overlays& overlays_;
  AudioMixer* mixer_;
  std::optional<SDL_FingerID> finger_;
  std::map<SDL_FingerID, int> extraFingers_;  // the runtime's id of each
  int nextExtra_ = 1;
  engine::Vec2 last_{};
  bool gamePressed_ = false;
  bool minimized_ = false;
  bool unfocused_ = false;
  bool background_ = false;
};

}  // namespace sdl
