#include "sdl/input_mapper.h"

#include <algorithm>

#include "screens/letterbox.h"

namespace sdl {

bool InputMapper::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events; the finger events below carry them.
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        pointer(e.type == SDL_MOUSEBUTTONDOWN ? screens::PointerPhase::Down : screens::PointerPhase::Up,
                fromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        pointer(screens::PointerPhase::Move, fromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      finger(e.tfinger, e.type);
      break;
    case SDL_WINDOWEVENT:
      window(e.window.event);
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      setBackground(true);
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      setBackground(false);
      break;
    default:
      break;
  }
  return true;
}

void InputMapper::releaseUnderModal() {
  if (gamePressed_ && overlays_.modal()) {
    rt_.input().pointerUp(last_);
    gamePressed_ = false;
  }
}

// Window coordinates (points) to output pixels to screen pixels of the letterbox.
std::pair<engine::Vec2, bool> InputMapper::fromWindow(float x, float y) const {
  int ww = 1, wh = 1, ow = 1, oh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  float px = x * static_cast<float>(ow) / static_cast<float>(std::max(1, ww));
  float py = y * static_cast<float>(oh) / static_cast<float>(std::max(1, wh));
  return fromOutput(px, py);
}

std::pair<engine::Vec2, bool> InputMapper::fromOutput(float px, float py) const {
  const screens::Letterbox& box = drawing_.letterbox();
  return {toScreen(box, px, py), inside(box, px, py)};
}

// SDL's renderer rewrites a finger's place, as it queues the event, to 0..1
// of the renderer's viewport (clamped to it), not of the window. Drawing
// leaves the viewport on the letterbox, so without this a finger lands off
// by the bars: at a phone's size a corner of the game cannot be touched.
// Nothing draws between the queueing and this, so the viewport now is the
// one SDL used.
std::pair<engine::Vec2, bool> InputMapper::fromFinger(const SDL_TouchFingerEvent& f) const {
  SDL_Rect vp{};
  SDL_RenderGetViewport(renderer_, &vp);
  if (vp.w <= 0 || vp.h <= 0) {
    vp.x = vp.y = 0;
    SDL_GetRendererOutputSize(renderer_, &vp.w, &vp.h);
  }
  return fromOutput(static_cast<float>(vp.x) + f.x * static_cast<float>(vp.w),
                    static_cast<float>(vp.y) + f.y * static_cast<float>(vp.h));
}

void InputMapper::pointer(screens::PointerPhase phase, std::pair<engine::Vec2, bool> at) {
  auto [p, in] = at;
  if (overlays_.pointer(phase, p, rt_.time().realTime)) return;
  switch (phase) {
    case screens::PointerPhase::Down:
      if (!in) return;
      gamePressed_ = true;
      rt_.input().pointerDown(p);
      break;
    case screens::PointerPhase::Move:
      rt_.input().pointerMove(p);
      break;
    case screens::PointerPhase::Up:
      if (!gamePressed_) return;
      gamePressed_ = false;
      rt_.input().pointerUp(p);
      break;
  }
  last_ = p;
}

void InputMapper::finger(const SDL_TouchFingerEvent& f, Uint32 type) {
  if (type == SDL_FINGERDOWN && !finger_ && !extraFingers_.count(f.fingerId)) finger_ = f.fingerId;
  if (!finger_ || *finger_ != f.fingerId) {
    extraFinger(f, type);
    return;
  }
  auto at = fromFinger(f);
  if (type == SDL_FINGERDOWN) pointer(screens::PointerPhase::Down, at);
  if (type == SDL_FINGERMOTION) pointer(screens::PointerPhase::Move, at);
  if (type == SDL_FINGERUP) {
    pointer(screens::PointerPhase::Up, at);
    finger_.reset();
  }
}

void InputMapper::extraFinger(const SDL_TouchFingerEvent& f, Uint32 type) {
  if (type == SDL_FINGERDOWN) {
    if (overlays_.modal() || background_) return;
    auto [p, in] = fromFinger(f);
    if (!in) return;
    extraFingers_[f.fingerId] = nextExtra_;
    rt_.input().extraDown(nextExtra_++, p);
  } else if (type == SDL_FINGERUP) {
    auto it = extraFingers_.find(f.fingerId);
    if (it == extraFingers_.end()) return;
    rt_.input().extraUp(it->second);
    extraFingers_.erase(it);
  }
}

void InputMapper::window(Uint8 event) {
  switch (event) {
    case SDL_WINDOWEVENT_MINIMIZED:
      minimized_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      minimized_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      unfocused_ = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      unfocused_ = false;
      break;
    default:
      return;
  }
  setBackground(minimized_ || unfocused_);
}

void InputMapper::setBackground(bool background) {
  if (background == background_) return;
  background_ = background;
  if (background && gamePressed_) {
    rt_.input().pointerUp(last_);
    gamePressed_ = false;
  }
  rt_.setPaused(background);
  if (mixer_) mixer_->setPaused(background);
}

}  // namespace sdl
