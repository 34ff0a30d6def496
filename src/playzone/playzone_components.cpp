#include "playzone/playzone_components.h"

#include "engine/reflect.h"
#include "playzone/animal_words.h"
#include "playzone/color_learn.h"
#include "playzone/color_match.h"
#include "playzone/colors_cards_scrollview.h"
#include "playzone/counting_manager.h"
#include "playzone/events_manager.h"
#include "playzone/match_up.h"
#include "playzone/menu_animations.h"
#include "playzone/menu_tween_manager.h"
#include "playzone/pair_colors.h"
#include "playzone/pair_shapes.h"
#include "playzone/phonetics_scrollview.h"
#include "playzone/random_animation.h"
#include "playzone/random_swing_anim.h"
#include "playzone/scale_manager_numbers.h"
#include "playzone/scale_manager_shape.h"
#include "playzone/scalemanager_abc.h"
#include "playzone/shake_camera.h"
#include "playzone/shape_words.h"
#include "playzone/sound_manager_play_zone.h"
#include "playzone/swipemenu.h"

namespace playzone {

void registerPlayzoneComponents(engine::Registry& r) {
  r.add<MenuTweenManager>("MenuTweenManager");
  r.add<EventsManager>("EventsManager");
  r.add<SoundManagerPlayZone>("SoundManagerPlayZone");
  r.add<PhoneticsScrollview>("PhoneticsScrollview");
  r.add<ColorsCardsScrollview>("ColorsCardsScrollview");
  r.add<ShapeWords>("ShapeWords");
  r.add<AnimalWords>("AnimalWords");
  r.add<Swipemenu>("Swipemenu");
  r.add<ScalemanagerABC>("ScalemanagerABC");
  r.add<ScaleManagerNumbers>("ScaleManagerNumbers");
  r.add<ScaleManagerShape>("ScaleManagerShape");
  r.add<countingManager>("countingManager");
  r.add<ColorLearn>("ColorLearn");
  r.add<ColorMatch>("ColorMatch");
  r.add<PairColors>("PairColors");
  r.add<PairShapes>("PairShapes");
  r.add<MatchUp>("MatchUp");
  r.add<MenuAnimations>("MenuAnimations");
  r.add<RandomAnimation>("RandomAnimation");
  r.add<RandomSwingAnim>("RandomSwingAnim");
  r.add<shakeCamera>("shakeCamera");
}

}  // namespace playzone
