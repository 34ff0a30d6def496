#pragma once
// The outline of one slot of the shape-sorting board. When the slot's shape
// ("S" followed by slot + 1) enters the outline's trigger, children cheer and
// the sequence Destroyobjects runs: at 1 s the outline animates and the
// shape's name is spoken, at 2 s the shape animates with a particle burst, at
// 4 s shape and outline vanish and the next outline is shown.
//
// The twelve outline classes differ only by their row of kOutlineSlots; each
// is a thin subclass that owns its public static flag and hands the base its row.
#include <array>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/particle_effect.h"
#include "engine/reflect.h"

namespace playhouse {

struct OutlineSlot {
  int slot;
  const char* className;
  const char* accepts;      // name of the shape object
  int shapeSayIndex;        // -1: the outline says no shape name
  bool disablesAllShapes;   // false: start disables only shapeAnimator[slot]
};

inline constexpr std::array<OutlineSlot, 12> kOutlineSlots{{
    {0, "ShapesQuestionManager", "S1", 9, true},
    {1, "ShapesQuestionManager1", "S2", 11, true},
    {2, "ShapesQuestionManager2", "S3", -1, true},
    {3, "ShapesQuestionManager3", "S4", 0, true},
    {4, "ShapesQuestionManager4", "S5", -1, true},
    {5, "ShapesQuestionManager5", "S6", 6, true},
    {6, "ShapesQuestionManager6", "S7", 8, true},
    {7, "ShapesQuestionManager7", "S8", 1, true},
    {8, "ShapesQuestionManager8", "S9", 2, true},
    {9, "ShapesQuestionManager9", "S10", 3, true},
    {10, "ShapesQuestionManager10", "S11", 7, false},
    {11, "ShapesQuestionManager11", "S12", 10, true},
}};

class ShapesQuestionManagerBase : public engine::Component {
 public:
  // The shapes' controllers; entry slot belongs to this slot's shape.
  std::vector<engine::Ref<engine::Animator>> shapeAnimator;
  // The outlines in order (thirteen: the last outline shows entry 12 after it).
  std::vector<engine::Ref<engine::SceneObject>> QuestionSprites;
  // The shapes in order.
  std::vector<engine::Ref<engine::SceneObject>> Shapes;
  engine::Ref<engine::ParticleEffect> _particle;

  const OutlineSlot& row() const { return row_; }
  bool flag() const { return flag_; }

  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

 protected:
  ShapesQuestionManagerBase(const OutlineSlot& row, bool& flag) : row_(row), flag_(flag) {}

  template <class T>
  static void reflectOutline(engine::ClassBuilder<T>& c) {
    c.field("shapeAnimator", &ShapesQuestionManagerBase::shapeAnimator)
        .field("QuestionSprites", &ShapesQuestionManagerBase::QuestionSprites)
        .field("Shapes", &ShapesQuestionManagerBase::Shapes)
        .field("_particle", &ShapesQuestionManagerBase::_particle);
  }

 private:
  engine::Routine Destroyobjects();
  void Changeanimation(const std::string& newState);
  void Changeshapeanimation(const std::string& newState);
  std::string listName(const char* list) const;

  const OutlineSlot& row_;
  bool& flag_;
  engine::Ref<engine::Animator> animator;
  std::string currentState;
  std::string ShapecurrentState;
};

}  // namespace playhouse
