#pragma once
// Finger painting on a canvas of its own: a texture of `canvasWidth` x
// `canvasHeight` pixels shown by the object's SpriteDisplay, painted where
// the finger passes over the object's collider. Strokes follow the brush
// rule of the scratch eraser (brush_stroke.h), so they stay continuous
// however fast the finger moves.
//
// Tools: the brush in one of `colors` and `brushSizes` (radii in canvas
// pixels), the eraser (paints `paperColor` at the brush size) and stamps
// (a tap puts `stamps[i]`, `stampSize` pixels tall, centred on the point).
// Undo() takes back the last stroke, stamp or clear, up to `undoSteps`.
// Clearing asks first: AskClear() shows `clearDialog`, whose confirming
// control (a HoldButton, which a passing tap cannot set off) calls Clear().
// A press that begins over UI paints nothing.
// Save() writes the canvas as a PNG into the data folder's "paintings"
// (painting_store.h) and then fires `onSaved`; a failed save logs one line,
// fires `onSaveFailed` and keeps the earlier files.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/core/component.h"
#include "engine/physics/physics.h"
#include "engine/scene/reflect.h"
#include "engine/render/sprite_display.h"
#include "minigames/brush_stroke.h"

namespace minigames {

class PaintCanvas : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<PaintCanvas>& c) {
    c.field("canvasWidth", &PaintCanvas::canvasWidth)
        .field("canvasHeight", &PaintCanvas::canvasHeight)
        .field("pixelsPerUnit", &PaintCanvas::pixelsPerUnit)
        .field("paperColor", &PaintCanvas::paperColor)
        .field("colors", &PaintCanvas::colors)
        .field("brushSizes", &PaintCanvas::brushSizes)
        .field("stamps", &PaintCanvas::stamps)
        .field("stampSize", &PaintCanvas::stampSize)
        .field("undoSteps", &PaintCanvas::undoSteps)
        .field("keepPaintings", &PaintCanvas::keepPaintings)
        .field("onSaved", &PaintCanvas::onSaved)
        .field("onSaveFailed", &PaintCanvas::onSaveFailed)
        .field("clearDialog", &PaintCanvas::clearDialog)
        .op("SetColor", &PaintCanvas::SetColor)
        .op("SetBrush", &PaintCanvas::SetBrush)
        .op("UseEraser", &PaintCanvas::UseEraser)
        .op("UseStamp", &PaintCanvas::UseStamp)
        .op("Undo", &PaintCanvas::Undo)
        .op("AskClear", &PaintCanvas::AskClear)
        .op("CancelClear", &PaintCanvas::CancelClear)
        .op("Clear", &PaintCanvas::Clear)
        .op("Save", &PaintCanvas::Save)
        .check([](const PaintCanvas& self) { return self.configurationProblem(); });
  }

  int canvasWidth = 1024;
  int canvasHeight = 640;
  float pixelsPerUnit = 100;
  engine::Color paperColor{1, 1, 1, 1};
  std::vector<engine::Color> colors;
  std::vector<int> brushSizes;
  std::vector<std::shared_ptr<engine::Sprite>> stamps;
  int stampSize = 160;
  int undoSteps = 10;
  int keepPaintings = 30;
  engine::Callbacks onSaved;
  engine::Callbacks onSaveFailed;
  // Shown by AskClear(); its confirming control calls Clear().
  engine::Ref<engine::SceneObject> clearDialog;

  enum class Tool { Brush, Eraser, Stamp };

  void start() override;
  void update() override;

  // An index outside the list is refused without effect.
  void SetColor(int index);
  void SetBrush(int index);
  void UseEraser();
  void UseStamp(int index);
  void Undo();
  void AskClear();
  void CancelClear();
  // Paints the whole canvas with the paper colour (one undo step) and hides the dialog.
  void Clear();
  void Save();

  // What the scene configured that cannot work ("" when nothing).
  std::string configurationProblem() const;

  const std::shared_ptr<engine::Texture>& canvas() const { return canvas_; }
  Tool tool() const { return tool_; }
  int colorIndex() const { return color_; }
  int brushIndex() const { return brush_; }
  std::size_t undoDepth() const { return undo_.size(); }

 private:
  struct UndoStep {
    engine::PixelRect area;
    std::vector<engine::Color32> before;  // the area's pixels, row by row
  };

  void beginStroke();
  void strokeTo(PixelPoint p);
  void endStroke();
  void stampAt(PixelPoint p);
  std::optional<PixelPoint> pointerPixel();
  // Keeps the pixels of `area` as they were before the stroke.
  void pushUndo(engine::PixelRect area);
  engine::Color32 inkColor() const;
  int radius() const;

  std::shared_ptr<engine::Texture> canvas_;
  engine::Ref<engine::SpriteDisplay> display_;
  Tool tool_ = Tool::Brush;
  int color_ = 0, brush_ = 0, stamp_ = 0;
  bool stroking_ = false;
  bool pointerOnCanvas_ = false;  // Drawing of the eraser: the stroke has a last point
  PixelPoint last_;
  engine::PixelRect strokeArea_;
  std::vector<engine::Color32> beforeStroke_;
  std::vector<UndoStep> undo_;
};

}  // namespace minigames
