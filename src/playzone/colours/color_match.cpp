/*
 * One index drives the game: it picks the picture to hit, the blob's colour and the word spoken
 * when a drag begins. start() brings in the first three pictures, dragging moves the blob, and the
 * end of a drag starts nextColor(), which measures the distance once. A hit advances the index,
 * changes the pictures and sends the blob home; a miss leaves the blob where it was dropped and
 * the index as it was.
 */
#include "playzone/colours/color_match.h"

#include <cstdio>

#include "engine/render/camera.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/runtime.h"
#include "engine/time/tweens.h"
#include "playzone/hub/sound_manager_play_zone.h"

namespace playzone {

namespace {

constexpr float kPictureSlide = 1.5f;
constexpr float kRightX = 630, kMiddleX = 15, kLeftX = -545, kGoneX = -2469;
constexpr float kFirstDelay = 0.1f, kSecondDelay = 0.5f, kThirdDelay = 0.9f;
// Compared with the distance between the two transforms' positions, so under a root canvas it
// counts screen pixels.
constexpr float kMatchDistance = 90.005f;
constexpr engine::Vec2 kHome{0, -1.7f};
// The blob sits up and to the right of the finger.
constexpr engine::Vec2 kFingerOffset{10, 30};
constexpr float kPointerDepth = 10;
constexpr int kSteps = 10;

engine::RectTransform& rectOf(engine::Image& image) {
  auto* rect = image.rectTransform();
  if (!rect) throw engine::MissingReference("ColorMatch: picture '" + image.object().path() + "' has no RectTransform");
  return *rect;
}

engine::Camera& mainCamera(engine::Runtime& rt) {
  auto* camera = rt.mainCamera();
  if (!camera) throw engine::MissingReference("ColorMatch: no camera tagged \"MainCamera\"");
  return *camera;
}

}  // namespace

std::string positionText(engine::Vec3 p) {
  char buf[96];
  // snprintf stops at 95 characters, so very large coordinates cut the text short instead of
  // overrunning the buffer.
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
  return buf;
}

void ColorMatch::start() {
  index = 0;
  if (!colors.empty()) _mainImage->color = engine::toColor(colors[0]);
  _startpos = kHome;
  engine::log("Main transform" + positionText(_mainImage->transform().position()));
  // The staggered delays bring the three in one after another: the last starts at 0.9 s and
  // settles at 2.4 s.
  slideIn(0, kRightX, kFirstDelay);
  slideIn(1, kMiddleX, kSecondDelay);
  slideIn(2, kLeftX, kThirdDelay);
}

void ColorMatch::slideIn(std::size_t picture, float x, float delay) {
  // A shorter picture list just skips the slides it has no picture for.
  if (picture >= _aboveImages.size()) return;
  engine::tweenAnchorPosX(rectOf(*_aboveImages[picture]), x, kPictureSlide).setDelay(delay);
}

// Under a root canvas the UI's world is the screen in pixels, not the
// camera's world, so a camera point reaches the blob through the screen.
void ColorMatch::placeBlob(engine::Vec3 cameraWorld) {
  engine::Vec3 at{cameraWorld.x, cameraWorld.y, 0};
  if (_mainImage->rootCanvas()) {
    engine::Vec2 screen = mainCamera(runtime()).worldToScreen(cameraWorld);
    at = {screen.x, screen.y, 0};
  }
  _mainImage->transform().setPosition(at);
}

void ColorMatch::onBeginDrag(const engine::PointerEventData&) {
  if (auto* catalogue = SoundManagerPlayZone::instance.tryGet()) catalogue->ColorsSay(index);
}

void ColorMatch::onDrag(const engine::PointerEventData& e) {
  engine::Vec2 screen = e.position + kFingerOffset;
  placeBlob(mainCamera(runtime()).screenToWorld(engine::Vec3{screen.x, screen.y, kPointerDepth}));
}

void ColorMatch::onEndDrag(const engine::PointerEventData&) { startRoutine(nextColor()); }

engine::Routine ColorMatch::nextColor() {
  if (index >= 0 && index < static_cast<int>(_aboveImages.size())) {
    engine::Image& target = *_aboveImages[static_cast<std::size_t>(index)];
    if (engine::distance(_mainImage->transform().position(), target.transform().position()) <= kMatchDistance) {
      engine::log("Hey");
      engine::tweenAnchorPosX(rectOf(target), kGoneX, kPictureSlide).setDelay(kFirstDelay);
      ++index;
      // The next three come in once the current three are matched: pictures 3, 4 and 5 at index 3,
      // then 6, 7 and 8 at index 6. Picture 9 comes alone, to the middle.
      if (index == 3 || index == 6) {
        slideIn(static_cast<std::size_t>(index), kRightX, kFirstDelay);
        slideIn(static_cast<std::size_t>(index) + 1, kMiddleX, kSecondDelay);
        slideIn(static_cast<std::size_t>(index) + 2, kLeftX, kThirdDelay);
      }
      if (index == 9) slideIn(9, kMiddleX, kSecondDelay);
      // Must stay ahead of the clamp below: the tenth match makes index 10, which hides the blob,
      // and the clamp then brings it back to 9.
      if (index == kSteps) _mainImage->setEnabled(false);
      if (index > kSteps - 1) index = kSteps - 1;
      if (index < static_cast<int>(colors.size())) _mainImage->color = engine::toColor(colors[static_cast<std::size_t>(index)]);
      placeBlob(engine::Vec3{_startpos.x, _startpos.y, 0});
    }
  }
  co_await engine::nextFrame();
}

}  // namespace playzone
