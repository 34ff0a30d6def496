/*
 * Enters the play-house component types into the engine's registry, each with a name string beside
 * its type.
 */
#include "playhouse/playhouse_components.h"

#include "engine/scene/reflect.h"
#include "playhouse/numbers/counting_stage.h"
#include "playhouse/numbers/numbers_man.h"
#include "playhouse/numbers/numbers_manager.h"
#include "playhouse/picture_puzzle/drag_boxes.h"
#include "playhouse/picture_puzzle/puzzle_manager.h"
#include "playhouse/room/move_objects_manager.h"
#include "playhouse/room/new_save.h"
#include "playhouse/savehome_audio.h"
#include "playhouse/shapes/shapes_manager.h"
#include "playhouse/shapes/shapes_question_manager.h"
#include "playhouse/sliding_puzzle/number_box.h"
#include "playhouse/sliding_puzzle/puzzle.h"
#include "playhouse/tidy_up/follow_particle.h"
#include "playhouse/tidy_up/follow_target.h"
#include "playhouse/tidy_up/moveelements.h"
#include "playhouse/tidy_up/trashindex_m_anager.h"

namespace playhouse {

// A new component of these games needs its header included above and a line here.
void registerPlayhouseComponents(engine::Registry& r) {
  // The string is independent of the C++ name, so renaming a class does not change what it is
  // registered as. Odd spellings and lower-case initials are part of the registered name.
  r.add<SavehomeAudio>("SavehomeAudio");
  r.add<Puzzle>("Puzzle");
  r.add<NumberBox>("NumberBox");
  r.add<ShapesManager>("ShapesManager");
  registerOutlines(r);
  r.add<NumbersMan>("NumbersMan");
  r.add<CountingStage>("CountingStage");
  // Not the same as NumbersMan above, which is the nine-stage counting game; this is the
  // drag-and-snap piece.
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
