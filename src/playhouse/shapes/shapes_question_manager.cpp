#include "playhouse/shapes/shapes_question_manager.h"

#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"
#include "engine/core/scene_object.h"
#include "playhouse/list_access.h"
#include "playhouse/savehome_audio.h"

namespace playhouse {

std::string ShapesQuestionManagerBase::listName(const char* list) const {
  return std::string(row_.className) + "." + list;
}

void ShapesQuestionManagerBase::start() {
  if (_particle) _particle->stop();
  animator = getComponent<engine::Animator>();
  // The shapes stand still until accepted.
  if (row_.disablesAllShapes) {
    // Entries may be empty, so each is tested. Only slot 10 takes the other branch and stills just
    // shapeAnimator[10].
    for (auto& a : shapeAnimator)
      if (a) a->setEnabled(false);
  } else if (auto* own = entryOrNull(shapeAnimator, row_.slot)) {
    own->setEnabled(false);
  }
}

void ShapesQuestionManagerBase::onTriggerEnter(engine::Collider& other) {
  engine::SceneObject& shape = other.object();
  // The whole name must match: "S1" does not accept "S10".
  if (shape.name() != row_.accepts) return;
  // Only the rotation is aligned here; the position is set when the shape is released.
  shape.transform().setRotationZ(transform().rotationZ());
  // Raised before the routine's first wait and held for its 1 + 1 + 2 seconds.
  flag_ = true;
  if (auto* sounds = houseSounds(row_.className)) sounds->KidsCheering();
  startRoutine(Destroyobjects());
}

engine::Routine ShapesQuestionManagerBase::Destroyobjects() {
  const int k = row_.slot;
  co_await engine::wait(1);
  Changeanimation("Questions");
  // Slot 0 speaks clip 9; slots 2 and 4 hold -1 and stay silent.
  if (row_.shapeSayIndex >= 0)
    if (auto* sounds = houseSounds(row_.className)) sounds->ShapeSay(row_.shapeSayIndex);
  co_await engine::wait(1);
  if (auto* shapeAnim = entryOrLog(shapeAnimator, k, listName("shapeAnimator"))) {
    // start() disabled this animator, so it is enabled before its state is played.
    shapeAnim->setEnabled(true);
    Changeshapeanimation("Shapes");
  }
  if (_particle) _particle->play();
  co_await engine::wait(2);
  if (_particle) _particle->stop();
  flag_ = false;
  if (auto* shape = entryOrLog(Shapes, k, listName("Shapes"))) shape->setActive(false);
  if (auto* outline = entryOrLog(QuestionSprites, k, listName("QuestionSprites"))) outline->setActive(false);
  // Slot 0 reveals entry 1. A missing entry in any of these lists skips just its own step.
  if (auto* next = entryOrLog(QuestionSprites, k + 1, listName("QuestionSprites"))) next->setActive(true);
}

// The guard keeps a state that already plays from restarting.
void ShapesQuestionManagerBase::Changeanimation(const std::string& newState) {
  if (newState == currentState) return;
  if (animator) animator->play(newState);
  // Recorded even when there is no animator to play it.
  currentState = newState;
}

void ShapesQuestionManagerBase::Changeshapeanimation(const std::string& newState) {
  if (newState == ShapecurrentState) return;
  if (auto* shapeAnim = entryOrNull(shapeAnimator, row_.slot)) shapeAnim->play(newState);
  ShapecurrentState = newState;
}

namespace {
// Each class's kSlot picks the name it is registered under, so it must index that class's own row.
template <class... Outline>
void registerEach(engine::Registry& r) {
  (r.add<Outline>(kOutlineSlots[Outline::kSlot].className), ...);
}
}  // namespace

void registerOutlines(engine::Registry& r) {
  registerEach<ShapesQuestionManager, ShapesQuestionManager1, ShapesQuestionManager2, ShapesQuestionManager3,
               ShapesQuestionManager4, ShapesQuestionManager5, ShapesQuestionManager6, ShapesQuestionManager7,
               ShapesQuestionManager8, ShapesQuestionManager9, ShapesQuestionManager10, ShapesQuestionManager11>(r);
}

}  // namespace playhouse
