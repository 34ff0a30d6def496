#include "minigames/minigames_components.h"

#include "engine/reflect.h"
#include "minigames/delete_sprite.h"
#include "minigames/painting/colouring_page.h"
#include "minigames/painting/hold_button.h"
#include "minigames/painting/paint_canvas.h"
#include "minigames/painting/painting_room.h"
#include "minigames/painting/scratch_cards.h"

namespace minigames {

void registerMinigamesComponents(engine::Registry& r) {
  r.add<DeleteSprite>("DeleteSprite");
  r.add<PaintCanvas>("PaintCanvas");
  r.add<ColouringPage>("ColouringPage");
  r.add<ScratchCards>("ScratchCards");
  r.add<PaintingRoom>("PaintingRoom");
  r.add<HoldButton>("HoldButton");
}

}  // namespace minigames
