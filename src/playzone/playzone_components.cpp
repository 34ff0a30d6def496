/*
 * Ties the Play Zone's component classes to text names in the engine's registry, in one flat list.
 * Shared bases such as PairGame and SayPulseBoard are not entered, only the classes built on them,
 * whose reflect functions pass on the inherited fields and operations.
 */
#include "playzone/playzone_components.h"

#include "engine/scene/reflect.h"
#include "playzone/boards/counting_manager.h"
#include "playzone/boards/scale_manager_numbers.h"
#include "playzone/boards/scale_manager_shape.h"
#include "playzone/boards/scalemanager_abc.h"
#include "playzone/carousels/animal_words.h"
#include "playzone/carousels/colors_cards_scrollview.h"
#include "playzone/carousels/phonetics_scrollview.h"
#include "playzone/carousels/shape_words.h"
#include "playzone/carousels/swipemenu.h"
#include "playzone/colours/color_learn.h"
#include "playzone/colours/color_match.h"
#include "playzone/hub/events_manager.h"
#include "playzone/hub/menu_tween_manager.h"
#include "playzone/hub/sound_manager_play_zone.h"
#include "playzone/motion/menu_animations.h"
#include "playzone/motion/random_animation.h"
#include "playzone/motion/random_swing_anim.h"
#include "playzone/motion/shake_camera.h"
#include "playzone/pairs/match_up.h"
#include "playzone/pairs/pair_colors.h"
#include "playzone/pairs/pair_shapes.h"

namespace playzone {

// Each name repeats its class's spelling, capitals included: countingManager and shakeCamera start
// in lower case. The compiler does not check the text against the type, so renaming a class leaves
// the string as it was.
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
  // The pair games also look up their table row by class name in their constructors, from a string
  // of their own.
  r.add<PairColors>("PairColors");
  r.add<PairShapes>("PairShapes");
  r.add<MatchUp>("MatchUp");
  r.add<MenuAnimations>("MenuAnimations");
  r.add<RandomAnimation>("RandomAnimation");
  r.add<RandomSwingAnim>("RandomSwingAnim");
  r.add<shakeCamera>("shakeCamera");
}

}  // namespace playzone
