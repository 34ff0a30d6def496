#include "playhouse/playhouse_components.h"

#include "engine/reflect.h"
#include "playhouse/drag_boxes.h"
#include "playhouse/follow_particle.h"
#include "playhouse/follow_target.h"
#include "playhouse/move_objects_manager.h"
#include "playhouse/moveelements.h"
#include "playhouse/new_save.h"
#include "playhouse/number_box.h"
#include "playhouse/numbers_man.h"
#include "playhouse/numbers_manager.h"
#include "playhouse/puzzle.h"
#include "playhouse/puzzle_manager.h"
#include "playhouse/savehome_audio.h"
#include "playhouse/shapes_manager.h"
#include "playhouse/shapes_question_manager.h"
#include "playhouse/shapes_question_manager1.h"
#include "playhouse/shapes_question_manager10.h"
#include "playhouse/shapes_question_manager11.h"
#include "playhouse/shapes_question_manager2.h"
#include "playhouse/shapes_question_manager3.h"
#include "playhouse/shapes_question_manager4.h"
#include "playhouse/shapes_question_manager5.h"
#include "playhouse/shapes_question_manager6.h"
#include "playhouse/shapes_question_manager7.h"
#include "playhouse/shapes_question_manager8.h"
#include "playhouse/shapes_question_manager9.h"
#include "playhouse/trashindex_m_anager.h"

namespace playhouse {

void registerPlayhouseComponents(engine::Registry& r) {
  r.add<SavehomeAudio>("SavehomeAudio");
  r.add<Puzzle>("Puzzle");
  r.add<NumberBox>("NumberBox");
  r.add<ShapesManager>("ShapesManager");
  r.add<ShapesQuestionManager>("ShapesQuestionManager");
  r.add<ShapesQuestionManager1>("ShapesQuestionManager1");
  r.add<ShapesQuestionManager2>("ShapesQuestionManager2");
  r.add<ShapesQuestionManager3>("ShapesQuestionManager3");
  r.add<ShapesQuestionManager4>("ShapesQuestionManager4");
  r.add<ShapesQuestionManager5>("ShapesQuestionManager5");
  r.add<ShapesQuestionManager6>("ShapesQuestionManager6");
  r.add<ShapesQuestionManager7>("ShapesQuestionManager7");
  r.add<ShapesQuestionManager8>("ShapesQuestionManager8");
  r.add<ShapesQuestionManager9>("ShapesQuestionManager9");
  r.add<ShapesQuestionManager10>("ShapesQuestionManager10");
  r.add<ShapesQuestionManager11>("ShapesQuestionManager11");
  r.add<NumbersMan>("NumbersMan");
  r.add<NumbersManager>("NumbersManager");
  r.add<PuzzleManager>("PuzzleManager");
  r.add<DragBoxes>("DragBoxes");
  r.add<TrashindexMAnager>("TrashindexMAnager");
  r.add<moveelements>("moveelements");
  r.add<FollowTarget>("FollowTarget");
  r.add<followParticle>("followParticle");
  r.add<MoveObjectsManager>("MoveObjectsManager");
  r.add<NewSave>("NewSave");
}

}  // namespace playhouse
