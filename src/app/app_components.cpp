/*
 * Enters this folder's component classes in a registry that the caller owns, each under a text
 * name. Nothing is created here; the class is given as the template argument and its name as a
 * separate literal.
 */
#include "app/app_components.h"

#include "app/child_chooser.h"
#include "app/guide.h"
#include "app/idle_hand.h"
#include "app/loadin_scene.h"
#include "app/manu_manager.h"
#include "app/menu_elements_move.h"
#include "app/menu_manager_play_zone.h"
#include "app/outside_link_only.h"
#include "app/parental_gate.h"
#include "app/play_again.h"
#include "app/push_message_manager.h"
#include "app/reopen_station.h"
#include "app/scene_animatorevent.h"
#include "app/scene_controller.h"
#include "app/station_voice.h"
#include "app/target_framrate.h"
#include "app/update_scene_with_fire.h"
#include "engine/scene/reflect.h"

namespace app {

void registerAppComponents(engine::Registry& r) {
  r.add<ManuManager>("ManuManager");
  // The name is plain text that does not follow the class: after a rename in C++ it stays as it
  // was. Whatever asks for a class by name needs this exact spelling, lower-case first letter
  // included.
  r.add<targetFramrate>("targetFramrate");
  r.add<LoadinScene>("LoadinScene");
  r.add<MenuManagerPlayZone>("MenuManagerPlayZone");
  r.add<SceneAnimatorevent>("SceneAnimatorevent");
  r.add<PushMessageManager>("PushMessageManager");
  r.add<SceneController>("SceneController");
  // BlinkDisableAndGoMainMenu has no entry because it is a coroutine run on an owner component,
  // not a component itself.
  r.add<UpdateSceneWithFire>("UpdateSceneWithFire");
  r.add<MenuElementsMove>("MenuElementsMove");
  r.add<ParentalGate>("ParentalGate");
  r.add<Guide>("Guide");
  r.add<IdleHand>("IdleHand");
  r.add<PlayAgain>("PlayAgain");
  r.add<ReopenStation>("ReopenStation");
  r.add<StationVoice>("StationVoice");
  r.add<OutsideLinkOnly>("OutsideLinkOnly");
  r.add<ChildChooser>("ChildChooser");
}

}  // namespace app
