#pragma once
// The outline of one slot of the shape-sorting board. When the slot's shape
// ("S" followed by slot + 1) enters the outline's trigger, children cheer and
// the sequence Destroyobjects runs: at 1 s the outline animates and the
// shape's name is spoken, at 2 s the shape animates with a particle burst, at
// 4 s shape and outline vanish and the next outline is shown.
//
// The twelve outline classes differ only by their row of kOutlineSlots; each
// is a thin subclass, below the base, that owns its public static flag and
// hands the base its row.
#include <array>
#include <string>
#include <vector>

#include "engine/render/animator.h"
#include "engine/core/component.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/reflect.h"

namespace engine {
class Registry;
}

namespace playhouse {

struct OutlineSlot {
  int slot;
  const char* className;
  const char* accepts;     // name of the shape object
  int shapeSayIndex;       // -1: the outline says no shape name
  bool disablesAllShapes;  // false: start disables only shapeAnimator[slot]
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

// The outline of slot 0; it accepts "S1".
class ShapesQuestionManager : public ShapesQuestionManagerBase {
 public:
  static constexpr int kSlot = 0;
  static void reflect(engine::ClassBuilder<ShapesQuestionManager>& c) { reflectOutline(c); }

  // True from the acceptance of "S1" until its Destroyobjects sequence ends.
  static inline bool is1 = false;

  ShapesQuestionManager() : ShapesQuestionManagerBase(kOutlineSlots[kSlot], is1) {}
};

// The outline of slot 1; it accepts "S2".
class ShapesQuestionManager1 : public ShapesQuestionManagerBase {
 public:
  static constexpr int kSlot = 1;
  static void reflect(engine::ClassBuilder<ShapesQuestionManager1>& c) { reflectOutline(c); }

  // True from the acceptance of "S2" until its Destroyobjects sequence ends.
  static inline bool is2 = false;

  ShapesQuestionManager1() : ShapesQuestionManagerBase(kOutlineSlots[kSlot], is2) {}
};

// The outline of slot 2; it accepts "S3".
class ShapesQuestionManager2 : public ShapesQuestionManagerBase {
 public:
  static constexpr int kSlot = 2;
  static void reflect(engine::ClassBuilder<ShapesQuestionManager2>& c) { reflectOutline(c); }

  // True from the acceptance of "S3" until its Destroyobjects sequence ends.
  static inline bool is3 = false;

  ShapesQuestionManager2() : ShapesQuestionManagerBase(kOutlineSlots[kSlot], is3) {}
};

// The outline of slot 3; it accepts "S4".
class ShapesQuestionManager3 : public ShapesQuestionManagerBase {
 public:
  static constexpr int kSlot = 3;
  static void reflect(engine::ClassBuilder<ShapesQuestionManager3>& c) { reflectOutline(c); }

  // True from the acceptance of "S4" until its Destroyobjects sequence ends.
  static inline bool is4 = false;

  ShapesQuestionManager3() : ShapesQuestionManagerBase(kOutlineSlots[kSlot], is4) {}
};

// The outline of slot 4; it accepts "S5".
class ShapesQuestionManager4 : public ShapesQuestionManagerBase {
 public:
  static constexpr int kSlot = 4;
  static void reflect(engine::ClassBuilder<ShapesQuestionManager4>& c) { reflectOutline(c); }

  // True from the acceptance of "S5" until its Destroyobjects sequence ends.
  static inline bool is5 = false;

  ShapesQuestionManager4() : ShapesQuestionManagerBase(kOutlineSlots[kSlot], is5) {}
};

// The outline of slot 5; it accepts "S6".
class ShapesQuestionManager5 : public ShapesQuestionManagerBase {
 public:
  static constexpr int kSlot = 5;
  static void reflect(engine::ClassBuilder<ShapesQuestionManager5>& c) { reflectOutline(c); }

  // True from the acceptance of "S6" until its Destroyobjects sequence ends.
  static inline bool is6 = false;

  ShapesQuestionManager5() : ShapesQuestionManagerBase(kOutlineSlots[kSlot], is6) {}
};

// The outline of slot 6; it accepts "S7".
class ShapesQuestionManager6 : public ShapesQuestionManagerBase {
 public:
  static constexpr int kSlot = 6;
  static void reflect(engine::ClassBuilder<ShapesQuestionManager6>& c) { reflectOutline(c); }

  // True from the acceptance of "S7" until its Destroyobjects sequence ends.
  static inline bool is7 = false;

  ShapesQuestionManager6() : ShapesQuestionManagerBase(kOutlineSlots[kSlot], is7) {}
};

// The outline of slot 7; it accepts "S8".
class ShapesQuestionManager7 : public ShapesQuestionManagerBase {
 public:
  static constexpr int kSlot = 7;
  static void reflect(engine::ClassBuilder<ShapesQuestionManager7>& c) { reflectOutline(c); }

  // True from the acceptance of "S8" until its Destroyobjects sequence ends.
  static inline bool is8 = false;

  ShapesQuestionManager7() : ShapesQuestionManagerBase(kOutlineSlots[kSlot], is8) {}
};

// The outline of slot 8; it accepts "S9".
class ShapesQuestionManager8 : public ShapesQuestionManagerBase {
 public:
  static constexpr int kSlot = 8;
  static void reflect(engine::ClassBuilder<ShapesQuestionManager8>& c) { reflectOutline(c); }

  // True from the acceptance of "S9" until its Destroyobjects sequence ends.
  static inline bool is9 = false;

  ShapesQuestionManager8() : ShapesQuestionManagerBase(kOutlineSlots[kSlot], is9) {}
};

// The outline of slot 9; it accepts "S10".
class ShapesQuestionManager9 : public ShapesQuestionManagerBase {
 public:
  static constexpr int kSlot = 9;
  static void reflect(engine::ClassBuilder<ShapesQuestionManager9>& c) { reflectOutline(c); }

  // True from the acceptance of "S10" until its Destroyobjects sequence ends.
  static inline bool is10 = false;

  ShapesQuestionManager9() : ShapesQuestionManagerBase(kOutlineSlots[kSlot], is10) {}
};

// The outline of slot 10; it accepts "S11".
class ShapesQuestionManager10 : public ShapesQuestionManagerBase {
 public:
  static constexpr int kSlot = 10;
  static void reflect(engine::ClassBuilder<ShapesQuestionManager10>& c) { reflectOutline(c); }

  // True from the acceptance of "S11" until its Destroyobjects sequence ends.
  static inline bool is11 = false;

  ShapesQuestionManager10() : ShapesQuestionManagerBase(kOutlineSlots[kSlot], is11) {}
};

// The outline of slot 11; it accepts "S12".
class ShapesQuestionManager11 : public ShapesQuestionManagerBase {
 public:
  static constexpr int kSlot = 11;
  static void reflect(engine::ClassBuilder<ShapesQuestionManager11>& c) { reflectOutline(c); }

  // True from the acceptance of "S12" until its Destroyobjects sequence ends.
  static inline bool is12 = false;

  ShapesQuestionManager11() : ShapesQuestionManagerBase(kOutlineSlots[kSlot], is12) {}
};

// Registers the twelve outline classes under the names of kOutlineSlots.
void registerOutlines(engine::Registry& r);

}  // namespace playhouse
