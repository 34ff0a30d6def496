/*
 * Erases a picture by writing transparent pixels into a texture copy that takes the original's
 * place on the display. start makes the copy and counts the pixels there are to erase; update
 * turns a held pointer into a raycast hit, and UpdateTexture maps that hit to a pixel and clears
 * the band from lastPos to it. Drawing says whether to join up with lastPos, so update sets it
 * after UpdateTexture has read it. The erased count grows as pixels are cleared, so progress needs
 * no rescan.
 */
#include "minigames/delete_sprite.h"

#include <cmath>
#include <string>

#include "engine/render/camera.h"
#include "engine/physics/collider.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace minigames {

namespace {

// A collider's world size from its scene fields, before it is in a world.
engine::Vec2 configuredWorldSize(const engine::Collider& c) {
  engine::Vec3 scale = c.transform().lossyScale();
  if (auto* box = dynamic_cast<const engine::BoxCollider*>(&c))
    return {std::fabs(box->size.x * scale.x), std::fabs(box->size.y * scale.y)};
  if (auto* circle = dynamic_cast<const engine::CircleCollider*>(&c)) {
    // A circle follows the larger axis scale: radius 0.5 under scale (2, -3) gives a diameter of
    // 3.
    float d = 2 * std::fabs(circle->radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
    return {d, d};
  }
  // Other collider types get a nonzero size, so the configuration check lets them pass.
  return {1, 1};
}

}  // namespace

std::string DeleteSprite::configurationProblem() const {
  if (erSize < 0) return "key 'erSize': the brush radius cannot be negative";
  auto* display = getComponent<engine::SpriteDisplay>();
  if (!display) return "needs a SpriteDisplay on its object";
  if (display->sprite) {
    const engine::Sprite& s = *display->sprite;
    if (!showsWholeTexture(s))
      return "the SpriteDisplay's sprite '" + s.name +
             "' is a part of its texture; the cover needs a sprite of a whole texture";
  }
  for (auto* collider : object().getComponents<engine::Collider>()) {
    engine::Vec2 size = configuredWorldSize(*collider);
    if (!(std::isfinite(size.x) && std::isfinite(size.y) && size.x > 0 && size.y > 0))
      return collider->className() + ": a collider of zero size cannot map the picture's pixels";
  }
  return "";
}

void DeleteSprite::refuse(const char* what) {
  // The same failure can recur every frame, so the first reason is logged and later ones, even
  // different ones, stay silent.
  if (refused_) return;
  refused_ = true;
  engine::log("DeleteSprite on '" + object().path() + "': " + what);
}

void DeleteSprite::start() {
  spriteRend = getComponent<engine::SpriteDisplay>();
  if (!makeCopy()) {
    refuse("no SpriteDisplay with a sprite of a texture; nothing will be erased");
    return;
  }
  showCopy();
}

bool DeleteSprite::makeCopy() {
  if (!spriteRend || !spriteRend->sprite || !spriteRend->sprite->texture) return false;
  const engine::Texture& source = *spriteRend->sprite->texture;
  m_Texture = std::make_shared<engine::Texture>(source.name() + " (scratch copy)", source.width(), source.height());
  m_Texture->filter = engine::TextureFilter::Bilinear;
  m_Texture->wrap = engine::TextureWrap::Clamp;
  m_Texture->pixels() = source.pixels();
  m_Texture->markChanged();
  // This is a view into the copy's own buffer: writes through it change the texture directly, and
  // replacing or resizing that buffer would leave it dangling.
  m_Colors = m_Texture->pixels();
  covered_ = 0;
  // A faint pixel of alpha 1 counts as much as an opaque one.
  for (const engine::Color32& c : m_Colors) covered_ += c.a != 0;
  erased_ = 0;
  return true;
}

void DeleteSprite::showCopy() {
  // The displayed sprite is replaced rather than edited, so other holders of the original see no
  // change. From the second call on, the rect is carried over from the sprite made by the call
  // before.
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = m_Texture->name();
  sprite->texture = m_Texture;
  sprite->rect = spriteRend->sprite->rect;
  sprite->pivot = {0.5f, 0.5f};
  sprite->pixelsPerUnit = 100.f;
  spriteRend->sprite = std::move(sprite);
}

void DeleteSprite::update() {
  engine::Input& in = runtime().input();
  // A new press never joins the previous stroke, even when its release and
  // this press fell between the same two frames.
  if (!in.held() || in.wentDown()) Drawing = false;
  if (!in.held()) return;
  engine::Camera* camera = runtime().mainCamera();
  if (!camera) return refuse("no main camera in the scene; nothing will be erased");
  engine::Vec3 world = camera->screenToWorld(in.position());
  hit = runtime().physics().raycast({world.x, world.y}, {0, 0}, 0);
  // Drawing stays as it was on a miss, so a finger that slides off and returns without lifting is
  // joined to its last hit pixel by a straight band.
  if (!hit) return;
  UpdateTexture();
  Drawing = true;
}

void DeleteSprite::UpdateTexture() {
  if (!m_Texture || !hit.collider || !spriteRend) return;
  if (erSize < 0) return refuse("erSize is negative; nothing will be erased");
  const int w = m_Texture->width(), h = m_Texture->height();
  std::optional<PixelPoint> p = pixelUnder(hit.point, hit.collider->bounds(), w, h);
  if (!p) return refuse("the collider under the pointer has no size; nothing is erased over it");
  // The first frame of a stroke starts at its own point, which makes the step a single disc.
  if (!Drawing) lastPos = *p;
  BrushStep step{lastPos, *p, erSize};
  engine::Color32* pixels = m_Colors.data();
  engine::PixelRect box = paintBrush(step, w, h, [&](int y, int x0, int x1) {
    engine::Color32* row = pixels + static_cast<std::ptrdiff_t>(y) * w;
    for (int x = x0; x < x1; ++x) {
      // Alpha is read before it is overwritten, so a pixel the brush passes twice is counted once.
      erased_ += row[x].a != 0;
      row[x] = zeroAlpha;
    }
  });
  lastPos = *p;
  m_Texture->markChanged(box);
  showCopy();
}

float DeleteSprite::erasedFraction() const {
  return covered_ == 0 ? 1.f : static_cast<float>(erased_) / static_cast<float>(covered_);
}

}  // namespace minigames
