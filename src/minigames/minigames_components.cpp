/*
 * Registers the component types of the mini-games with the engine's registry, each under a string
 * that equals its C++ type name. The function keeps no state, and no call uses the result of
 * another. A new component needs its header included above and an add line below.
 */
#include "minigames/minigames_components.h"

#include "engine/scene/reflect.h"
#include "minigames/audio_manager.h"
#include "minigames/clip_if_finished.h"
#include "minigames/count_down.h"
#include "minigames/camera/camera_move_touch.h"
#include "minigames/camera/menu_dra.h"
#include "minigames/camera/scale_management.h"
#include "minigames/camera/sprite_scaler.h"
#include "minigames/finding/car_find_game.h"
#include "minigames/glow/notes_ui_outline.h"
#include "minigames/glow/selective_glow.h"
#include "minigames/glow/ui_outline.h"
#include "minigames/finding/find_kid_drag_manager.h"
#include "minigames/finding/idle_find_car.h"
#include "minigames/finding/tag_for_return.h"
#include "minigames/letters/alphabet_sound_manager.h"
#include "minigames/letters/balloon_popup.h"
#include "minigames/letters/baloon_alphabet_click_manager.h"
#include "minigames/letters/scale_manager.h"
#include "minigames/letters/touch_letter_manager.h"
#include "minigames/piano/piano_manager.h"
#include "minigames/piano/piano_music_manager.h"
#include "minigames/piano/piano_sound_manaer.h"
#include "minigames/solar/solar_manager.h"
#include "minigames/vehicles/air_ground_sea_manager.h"
#include "minigames/vehicles/mouse_down_up.h"
#include "minigames/delete_sprite.h"
#include "minigames/painting/choice_marker.h"
#include "minigames/painting/saved_sign.h"
#include "minigames/painting/colouring_page.h"
#include "minigames/painting/hold_button.h"
#include "minigames/painting/paint_canvas.h"
#include "minigames/painting/painting_room.h"
#include "minigames/painting/scratch_cards.h"

namespace minigames {

// The strings repeat the type names letter for letter, but the compiler does not compare the two:
// a type renamed in code keeps its old string until that is edited here as well.
void registerMinigamesComponents(engine::Registry& r) {
  r.add<AudioManager>("AudioManager");
  r.add<SelectiveGlow>("SelectiveGlow");
  r.add<UIOutline>("UIOutline");
  r.add<NotesUIOutline>("NotesUIOutline");
  r.add<ClipIfFinished>("ClipIfFinished");
  r.add<CountDown>("CountDown");
  r.add<TouchLetterManager>("TouchLetterManager");
  r.add<BaloonAlphabetClickManager>("BaloonAlphabetClickManager");
  r.add<BalloonPopup>("BalloonPopup");
  r.add<AlphabetSoundManager>("AlphabetSoundManager");
  // ScaleManager, from the letters folder, and ScaleManagement, added further down, are separate
  // types with nearly the same name. Swapping their strings would still compile.
  r.add<ScaleManager>("ScaleManager");
  r.add<CarFindGame>("CarFindGame");
  r.add<IdleFindCar>("IdleFindCar");
  r.add<TagForReturn>("TagForReturn");
  r.add<FindKidDragManager>("FindKidDragManager");
  r.add<AirGroundSeaManager>("AirGroundSeaManager");
  // Type and string both begin with a small letter here, unlike the other entries.
  r.add<mouseDownUp>("mouseDownUp");
  // The type and its header share this spelling, so correcting the string alone would break the
  // match between type and name.
  r.add<PianoSoundManaer>("PianoSoundManaer");
  r.add<PianoManager>("PianoManager");
  r.add<PianoMusicManager>("PianoMusicManager");
  r.add<CameraMoveTouch>("CameraMoveTouch");
  r.add<MenuDra>("MenuDra");
  r.add<SpriteScaler>("SpriteScaler");
  r.add<ScaleManagement>("ScaleManagement");
  r.add<SolarManager>("SolarManager");
  r.add<DeleteSprite>("DeleteSprite");
  r.add<PaintCanvas>("PaintCanvas");
  r.add<ColouringPage>("ColouringPage");
  r.add<ScratchCards>("ScratchCards");
  r.add<PaintingRoom>("PaintingRoom");
  r.add<HoldButton>("HoldButton");
  r.add<ChoiceMarker>("ChoiceMarker");
  r.add<SavedSign>("SavedSign");
}

}  // namespace minigames
