/*
 * Gives outside code read access to process-wide game state by name. One table maps each
 * "Class.name" string to a function that reads the value at the moment of the call and wraps it as
 * JSON, so a lookup after a scene change sees the current state. Plain statics convert directly,
 * component references go through refValue, and display settings come from the platform services.
 * Reading a value and listing the names use the same table, so an entry added there appears in
 * both.
 */
#include "cli/class_statics.h"

#include <functional>
#include <map>

#include "app/scene_controller.h"
#include "minigames/finding/car_find_game.h"
#include "minigames/finding/find_kid_drag_manager.h"
#include "minigames/finding/tag_for_return.h"
#include "minigames/vehicles/mouse_down_up.h"
#include "platform/services.h"
#include "playhouse/numbers/numbers_man.h"
#include "playhouse/numbers/numbers_manager.h"
#include "playhouse/picture_puzzle/puzzle_manager.h"
#include "playhouse/room/move_objects_manager.h"
#include "playhouse/savehome_audio.h"
#include "playhouse/shapes/shapes_question_manager.h"
#include "playhouse/tidy_up/follow_particle.h"
#include "playhouse/tidy_up/trashindex_m_anager.h"
#include "playzone/carousels/animal_words.h"
#include "playzone/carousels/colors_cards_scrollview.h"
#include "playzone/carousels/phonetics_scrollview.h"
#include "playzone/carousels/shape_words.h"
#include "playzone/hub/menu_tween_manager.h"
#include "playzone/hub/sound_manager_play_zone.h"
#include "services/ads_managering.h"

namespace cli {

namespace {

using Json = nlohmann::json;

// Yields the path of the object that holds the component, or JSON null when tryGet finds no live
// component, so callers never receive a pointer.
template <class T>
Json refValue(const engine::Ref<T>& r) {
  T* c = r.tryGet();
  return c ? Json(c->object().path()) : Json();
}

// Any leaves the switch and shares the last return with values outside the enum. Without a default
// label, a compiler that warns about unhandled enumerators can point out a new orientation here.
const char* orientationName(platform::ScreenOrientation o) {
  switch (o) {
    case platform::ScreenOrientation::Portrait: return "portrait";
    case platform::ScreenOrientation::LandscapeLeft: return "landscape left";
    case platform::ScreenOrientation::LandscapeRight: return "landscape right";
    case platform::ScreenOrientation::Any: break;
  }
  return "any";
}

// The keys are plain strings, so renaming a C++ class or member does not change them, and changing
// a key breaks whoever looks it up. In the ShapesQuestionManager family the flag runs one ahead of
// the class: the unnumbered class has is1, ShapesQuestionManager1 has is2, and
// ShapesQuestionManager11 has is12.
const std::map<std::string, std::function<Json()>>& table() {
  using namespace playzone;
  using namespace playhouse;
  using namespace minigames;
  // Built on the first call and constant afterwards. It holds functions and not values, so keeping
  // it for the whole process does not freeze what they report. Keys must be unique, because a map
  // built from a list keeps just one of two equal keys.
  static const std::map<std::string, std::function<Json()>> t = {
      {"MenuTweenManager.isStarted", [] { return Json(MenuTweenManager::isStarted); }},
      {"MenuTweenManager.isStartedAlphabet", [] { return Json(MenuTweenManager::isStartedAlphabet); }},
      {"MenuTweenManager.isStartedShapes", [] { return Json(MenuTweenManager::isStartedShapes); }},
      {"MenuTweenManager.isStartedAnimal", [] { return Json(MenuTweenManager::isStartedAnimal); }},
      {"PhoneticsScrollview.position", [] { return Json(PhoneticsScrollview::position); }},
      {"ColorsCardsScrollview.position", [] { return Json(ColorsCardsScrollview::position); }},
      {"ShapeWords.position", [] { return Json(ShapeWords::position); }},
      {"AnimalWords.position", [] { return Json(AnimalWords::position); }},
      {"ShapesQuestionManager.is1", [] { return Json(ShapesQuestionManager::is1); }},
      {"ShapesQuestionManager1.is2", [] { return Json(ShapesQuestionManager1::is2); }},
      {"ShapesQuestionManager2.is3", [] { return Json(ShapesQuestionManager2::is3); }},
      {"ShapesQuestionManager3.is4", [] { return Json(ShapesQuestionManager3::is4); }},
      {"ShapesQuestionManager4.is5", [] { return Json(ShapesQuestionManager4::is5); }},
      {"ShapesQuestionManager5.is6", [] { return Json(ShapesQuestionManager5::is6); }},
      {"ShapesQuestionManager6.is7", [] { return Json(ShapesQuestionManager6::is7); }},
      {"ShapesQuestionManager7.is8", [] { return Json(ShapesQuestionManager7::is8); }},
      {"ShapesQuestionManager8.is9", [] { return Json(ShapesQuestionManager8::is9); }},
      {"ShapesQuestionManager9.is10", [] { return Json(ShapesQuestionManager9::is10); }},
      {"ShapesQuestionManager10.is11", [] { return Json(ShapesQuestionManager10::is11); }},
      {"ShapesQuestionManager11.is12", [] { return Json(ShapesQuestionManager11::is12); }},
      {"NumbersMan.ismoving", [] { return Json(NumbersMan::ismoving); }},
      {"NumbersManager.ismoving", [] { return Json(NumbersManager::ismoving); }},
      {"FindKidDragManager.ismoving", [] { return Json(minigames::FindKidDragManager::ismoving); }},
      {"MoveObjectsManager.hitsprite", [] { return Json(MoveObjectsManager::hitsprite); }},
      {"CarFindGame.isCarfind", [] { return Json(CarFindGame::isCarfind); }},
      {"TagForReturn.isCarfind", [] { return Json(TagForReturn::isCarfind); }},
      {"PuzzleManager.numbertoload", [] { return Json(PuzzleManager::numbertoload); }},
      {"TrashindexMAnager.trashindex", [] { return Json(TrashindexMAnager::trashindex); }},
      {"followParticle.iscorrect", [] { return Json(followParticle::iscorrect); }},
      {"mouseDownUp.isfor", [] { return Json(mouseDownUp::isfor); }},
      {"mouseDownUp.istrans", [] { return Json(mouseDownUp::istrans); }},
      {"AdsManagering.instance", [] { return refValue(services::AdsManagering::instance); }},
      {"SceneController.instance", [] { return refValue(app::SceneController::instance); }},
      {"SoundManagerPlayZone.instance", [] { return refValue(SoundManagerPlayZone::instance); }},
      {"SavehomeAudio.instance", [] { return refValue(SavehomeAudio::instance); }},
      // What the games asked of the screen (a desktop window only records it).
      {"Display.targetFrameRate", [] { return Json(platform::services().display.targetFrameRate()); }},
      {"Display.orientation", [] { return Json(orientationName(platform::services().display.orientation())); }},
  };
  return t;
}

}  // namespace

// An empty optional and a JSON null mean different things. "SceneController.instance" before any
// controller has woken gives null, while a misspelt name gives nullopt.
std::optional<Json> readClassStatic(const std::string& name) {
  auto it = table().find(name);
  if (it == table().end()) return std::nullopt;
  return it->second();
}

// Names come out in the map's byte order, not in the order written above: capitals sort before
// small letters, so "followParticle.iscorrect" follows "TrashindexMAnager.trashindex". None of the
// readers runs here.
std::vector<std::string> classStaticNames() {
  std::vector<std::string> out;
  for (auto& [n, f] : table()) out.push_back(n);
  return out;
}

}  // namespace cli
