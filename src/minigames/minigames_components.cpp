#include "minigames/minigames_components.h"

#include "engine/reflect.h"
#include "minigames/air_ground_sea_manager.h"
#include "minigames/alphabet_sound_manager.h"
#include "minigames/balloon_popup.h"
#include "minigames/baloon_alphabet_click_manager.h"
#include "minigames/camera_move_touch.h"
#include "minigames/car_find_game.h"
#include "minigames/find_kid_drag_manager.h"
#include "minigames/idle_find_car.h"
#include "minigames/menu_dra.h"
#include "minigames/mouse_down_up.h"
#include "minigames/piano_manager.h"
#include "minigames/piano_music_manager.h"
#include "minigames/piano_sound_manaer.h"
#include "minigames/scale_management.h"
#include "minigames/scale_manager.h"
#include "minigames/solar_manager.h"
#include "minigames/sprite_scaler.h"
#include "minigames/tag_for_return.h"
#include "minigames/touch_letter_manager.h"

namespace minigames {

void registerMinigamesComponents(engine::Registry& r) {
  r.add<TouchLetterManager>("TouchLetterManager");
  r.add<BaloonAlphabetClickManager>("BaloonAlphabetClickManager");
  r.add<BalloonPopup>("BalloonPopup");
  r.add<AlphabetSoundManager>("AlphabetSoundManager");
  r.add<ScaleManager>("ScaleManager");
  r.add<CarFindGame>("CarFindGame");
  r.add<IdleFindCar>("IdleFindCar");
  r.add<TagForReturn>("TagForReturn");
  r.add<FindKidDragManager>("FindKidDragManager");
  r.add<AirGroundSeaManager>("AirGroundSeaManager");
  r.add<mouseDownUp>("mouseDownUp");
  r.add<PianoSoundManaer>("PianoSoundManaer");
  r.add<PianoManager>("PianoManager");
  r.add<PianoMusicManager>("PianoMusicManager");
  r.add<CameraMoveTouch>("CameraMoveTouch");
  r.add<MenuDra>("MenuDra");
  r.add<SpriteScaler>("SpriteScaler");
  r.add<ScaleManagement>("ScaleManagement");
  r.add<SolarManager>("SolarManager");
}

}  // namespace minigames
