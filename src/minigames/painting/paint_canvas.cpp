/*
 * Paints on a texture of its own with brush, eraser and stamps, and keeps the old pixels of each
 * change for undo. start() builds the canvas and fits the box collider to it. Each frame update()
 * turns the pointer into a canvas pixel and either places a stamp or takes the stroke through
 * beginStroke, strokeTo and endStroke. Strokes, stamps and Clear give pushUndo the rectangle they
 * touch, and Undo copies the latest one back. Undo, AskClear and Clear end a running stroke first,
 * so it becomes a step of its own.
 */
#include "minigames/painting/paint_canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/camera.h"
#include "engine/physics/collider.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/ui_events.h"
#include "minigames/painting/painting_store.h"

namespace minigames {

namespace {

// At this limit a canvas has about 16.8 million pixels, and beginStroke copies them all for each
// stroke.
constexpr int kMaxCanvasSide = 4096;

// Copies `area` of a width-wide picture row by row into a packed buffer, or back.
void copyArea(const engine::Color32* from, int fromStride, engine::Color32* to, int toStride, engine::PixelRect area,
              bool intoPacked) {
  // Only the picture side is offset by the area; the packed side starts at 0. For area {10, 20, 3,
  // 2} in a picture 100 wide, row 1 begins at picture index 2110 and packed index 3.
  for (int row = 0; row < area.height; ++row) {
    const int y = area.y + row;
    if (intoPacked)
      std::copy_n(from + static_cast<std::ptrdiff_t>(y) * fromStride + area.x, area.width,
                  to + static_cast<std::ptrdiff_t>(row) * toStride);
    else
      std::copy_n(from + static_cast<std::ptrdiff_t>(row) * fromStride, area.width,
                  to + static_cast<std::ptrdiff_t>(y) * toStride + area.x);
  }
}

// Adding 127 rounds the division to the nearest value: 0 over 200 at alpha 100 gives 31127 / 255 =
// 122, where plain truncation gives 121. Alpha 0 leaves the colour below as it was.
engine::Color32 over(engine::Color32 src, engine::Color32 dst) {
  const int a = src.a, keep = 255 - a;
  auto mix = [&](int s, int d) { return static_cast<std::uint8_t>((s * a + d * keep + 127) / 255); };
  return {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b),
          static_cast<std::uint8_t>(std::min(255, a + dst.a * keep / 255))};
}

}  // namespace

std::string PaintCanvas::configurationProblem() const {
  if (!(canvasWidth >= 1 && canvasWidth <= kMaxCanvasSide)) return "key 'canvasWidth': from 1 to 4096 pixels";
  if (!(canvasHeight >= 1 && canvasHeight <= kMaxCanvasSide)) return "key 'canvasHeight': from 1 to 4096 pixels";
  if (!(std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0)) return "key 'pixelsPerUnit': must be above 0";
  if (colors.empty()) return "key 'colors': needs at least one colour";
  if (brushSizes.empty()) return "key 'brushSizes': needs at least one size";
  for (int size : brushSizes)
    if (size < 1 || size > 512) return "key 'brushSizes': each from 1 to 512 pixels";
  if (!(stampSize >= 1 && stampSize <= kMaxCanvasSide)) return "key 'stampSize': from 1 to 4096 pixels";
  if (!(undoSteps >= 0 && undoSteps <= 100)) return "key 'undoSteps': from 0 to 100";
  if (!(keepPaintings >= 1)) return "key 'keepPaintings': at least 1";
  if (!getComponent<engine::SpriteDisplay>()) return "needs a SpriteDisplay on its object";
  if (!getComponent<engine::Collider>()) return "needs a collider on its object";
  return "";
}

void PaintCanvas::start() {
  display_ = getComponent<engine::SpriteDisplay>();
  if (!display_) {
    engine::log("PaintCanvas on '" + object().path() + "': no SpriteDisplay; nothing can be painted");
    // canvas_ stays null from here on, which is why update, Undo, Clear and Save test it.
    setEnabled(false);
    return;
  }
  // Clamped again, so the texture gets a valid size even if the configured one was out of range.
  const int w = std::clamp(canvasWidth, 1, kMaxCanvasSide), h = std::clamp(canvasHeight, 1, kMaxCanvasSide);
  canvas_ = std::make_shared<engine::Texture>("painting canvas", w, h);
  std::fill(canvas_->pixels().begin(), canvas_->pixels().end(), engine::toColor32(paperColor));
  canvas_->markChanged();
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = canvas_->name();
  sprite->texture = canvas_;
  sprite->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  display_->sprite = sprite;
  // The collider is the picture's own size, so its box maps onto the pixels.
  if (auto* box = getComponent<engine::BoxCollider>()) {
    box->size = sprite->worldSize();
    box->offset = {};
    box->shapeChanged();
  }
}

void PaintCanvas::update() {
  if (!canvas_) return;
  engine::Input& in = runtime().input();
  // A release and a new press within one frame can leave held() true throughout; wentDown() then
  // keeps the two strokes from being joined.
  if ((!in.held() || in.wentDown()) && stroking_) endStroke();
  if (!in.held()) return;
  std::optional<PixelPoint> p = pointerPixel();
  if (tool_ == Tool::Stamp) {
    if (in.wentDown() && p) stampAt(*p);
    return;
  }
  // Off the canvas a stroke waits; coming back joins it with a straight band.
  if (!p) return;
  if (!stroking_) {
    beginStroke();
    // The first segment runs from the pixel to itself, so a mere tap leaves a dot.
    last_ = *p;
  }
  strokeTo(*p);
}

std::optional<PixelPoint> PaintCanvas::pointerPixel() {
  engine::Camera* camera = runtime().mainCamera();
  if (!camera || runtime().ui().pointerOverUi()) return std::nullopt;
  engine::Vec3 world = camera->screenToWorld(runtime().input().position());
  engine::RaycastHit hit = runtime().physics().raycast({world.x, world.y}, {0, 0}, 0);
  if (!hit || &hit.collider->object() != &object()) return std::nullopt;
  return pixelUnder(hit.point, hit.collider->bounds(), canvas_->width(), canvas_->height());
}

// The eraser is a brush in the paper colour, with the paper's own alpha. Brush colours are made
// opaque because strokeTo overwrites pixels instead of blending them.
engine::Color32 PaintCanvas::inkColor() const {
  if (tool_ == Tool::Eraser || colors.empty())
    return engine::toColor32(tool_ == Tool::Eraser ? paperColor : engine::Color{0, 0, 0, 1});
  engine::Color32 c = engine::toColor32(colors[static_cast<std::size_t>(color_)]);
  c.a = 255;
  return c;
}

int PaintCanvas::radius() const {
  return brushSizes.empty() ? 8 : std::clamp(brushSizes[static_cast<std::size_t>(brush_)], 1, 512);
}

void PaintCanvas::beginStroke() {
  stroking_ = true;
  strokeArea_ = {};
  // The area of a stroke is unknown until it ends, so the whole picture is kept and pushUndo cuts
  // out the part needed.
  beforeStroke_ = canvas_->pixels();
}

void PaintCanvas::strokeTo(PixelPoint p) {
  const int w = canvas_->width();
  const engine::Color32 ink = inkColor();
  engine::Color32* pixels = canvas_->pixels().data();
  // The run excludes x1. The lambda does no clipping, so it relies on runs inside the width and
  // height passed here.
  engine::PixelRect box = paintBrush(BrushStep{last_, p, radius()}, w, canvas_->height(), [&](int y, int x0, int x1) {
    std::fill(pixels + static_cast<std::ptrdiff_t>(y) * w + x0, pixels + static_cast<std::ptrdiff_t>(y) * w + x1, ink);
  });
  last_ = p;
  strokeArea_ = engine::unite(strokeArea_, box);
  canvas_->markChanged(box);
}

void PaintCanvas::endStroke() {
  stroking_ = false;
  // This must come before beforeStroke_ is emptied, or pushUndo would save the pixels already
  // painted over.
  if (!strokeArea_.empty()) pushUndo(strokeArea_);
  beforeStroke_ = {};
}

void PaintCanvas::pushUndo(engine::PixelRect area) {
  if (undoSteps <= 0) return;
  // A stroke is pushed after it was painted, so its old pixels come from beforeStroke_. Stamps and
  // Clear push before they paint and read the canvas itself.
  const std::vector<engine::Color32>& source = beforeStroke_.empty() ? canvas_->pixels() : beforeStroke_;
  UndoStep step{area, std::vector<engine::Color32>(static_cast<std::size_t>(area.width) * area.height)};
  copyArea(source.data(), canvas_->width(), step.before.data(), area.width, area, true);
  undo_.push_back(std::move(step));
  if (undo_.size() > static_cast<std::size_t>(undoSteps)) undo_.erase(undo_.begin());
}

void PaintCanvas::stampAt(PixelPoint p) {
  if (stamps.empty() || !stamps[static_cast<std::size_t>(stamp_)] || !stamps[static_cast<std::size_t>(stamp_)]->texture)
    return;
  const engine::Sprite& s = *stamps[static_cast<std::size_t>(stamp_)];
  if (s.rect.width < 1 || s.rect.height < 1) return;
  // stampSize sets the height and the width follows in proportion. A 200 x 100 sprite at stampSize
  // 50 has scale 0.5 and becomes 100 wide; placed at (30, 40) it starts at (-20, 15), and the
  // columns left of 0 are cut off.
  const double scale = stampSize / static_cast<double>(s.rect.height);
  const int sw = std::max(1, static_cast<int>(std::lround(s.rect.width * scale))), sh = std::max(1, stampSize);
  const engine::PixelRect wanted{p.x - sw / 2, p.y - sh / 2, sw, sh};
  const int w = canvas_->width(), h = canvas_->height();
  const int x0 = std::max(0, wanted.x), y0 = std::max(0, wanted.y);
  const int x1 = std::min(w, wanted.x + sw), y1 = std::min(h, wanted.y + sh);
  if (x1 <= x0 || y1 <= y0) return;
  const engine::PixelRect area{x0, y0, x1 - x0, y1 - y0};
  pushUndo(area);
  std::vector<engine::Color32>& pixels = canvas_->pixels();
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      // The 0.5 samples from the middle of the canvas pixel. In the example above, canvas column 0
      // reads sprite column (0 + 20 + 0.5) / 0.5 = 41.
      int sx = static_cast<int>(s.rect.x + (x - wanted.x + 0.5) / scale);
      int sy = static_cast<int>(s.rect.y + (y - wanted.y + 0.5) / scale);
      engine::Color32& dst = pixels[static_cast<std::size_t>(y) * w + x];
      dst = over(s.texture->getPixel(sx, sy), dst);
    }
  canvas_->markChanged(area);
}

void PaintCanvas::SetColor(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= colors.size()) return;
  color_ = index;
  // Choosing a colour leaves the eraser or stamp, while choosing a brush size leaves only the
  // stamp, so the eraser can change size.
  tool_ = Tool::Brush;
}

void PaintCanvas::SetBrush(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= brushSizes.size()) return;
  brush_ = index;
  if (tool_ == Tool::Stamp) tool_ = Tool::Brush;
}

void PaintCanvas::UseEraser() { tool_ = Tool::Eraser; }

void PaintCanvas::UseStamp(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= stamps.size()) return;
  stamp_ = index;
  tool_ = Tool::Stamp;
}

void PaintCanvas::Undo() {
  if (!canvas_) return;
  // The unfinished stroke becomes the newest step, so it is the one taken back.
  if (stroking_) endStroke();
  if (undo_.empty()) return;
  UndoStep step = std::move(undo_.back());
  undo_.pop_back();
  copyArea(step.before.data(), step.area.width, canvas_->pixels().data(), canvas_->width(), step.area, false);
  canvas_->markChanged(step.area);
}

void PaintCanvas::AskClear() {
  if (stroking_) endStroke();
  if (engine::SceneObject* dialog = clearDialog.tryGet()) dialog->setActive(true);
}

void PaintCanvas::CancelClear() {
  if (engine::SceneObject* dialog = clearDialog.tryGet()) dialog->setActive(false);
}

void PaintCanvas::Clear() {
  CancelClear();
  if (!canvas_) return;
  if (stroking_) endStroke();
  // Saved in full before the fill, so a clear can be undone like a stroke.
  pushUndo({0, 0, canvas_->width(), canvas_->height()});
  std::fill(canvas_->pixels().begin(), canvas_->pixels().end(), engine::toColor32(paperColor));
  canvas_->markChanged();
}

void PaintCanvas::Save() {
  if (!canvas_) return;
  if (savePainting(runtime(), *canvas_, keepPaintings, className() + " on '" + object().path() + "'")) onSaved.invoke();
  else onSaveFailed.invoke();
}

}  // namespace minigames
