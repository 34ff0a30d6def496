#pragma once
// The Play Zone's sliding panels: the main menu slides in on start; each
// open and close slides one panel of a list, and a closed panel is parked
// out of view a second later. Process-wide flags record which alphabet,
// colour, shape and animal panel is open; the carousels speak only while
// their flag holds its active value.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/reflect.h"
#include "playzone/hub/events_manager.h"
#include "services/review_managers.h"

namespace playzone {

class MenuTweenManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<MenuTweenManager>& c) {
    using M = MenuTweenManager;
    c.field("_reviewManager", &M::_reviewManager)
        .field("_eventsmanager", &M::_eventsmanager)
        .field("MainMenu", &M::MainMenu)
        .field("Menus", &M::Menus)
        .field("BelowMenus", &M::BelowMenus)
        .field("NumbersMenu", &M::NumbersMenu)
        .field("ColorsMEnu", &M::ColorsMEnu)
        .field("ShapesMenu", &M::ShapesMenu)
        .field("AnimalsMenu", &M::AnimalsMenu)
        .field("_particleSystems", &M::_particleSystems)
        .op("OpenMenus", &M::OpenMenus)
        .op("CloseMenus", &M::CloseMenus)
        .op("OpenBelowMenus", &M::OpenBelowMenus)
        .op("CloseBelowMenus", &M::CloseBelowMenus)
        .op("OpenNumbersMenus", &M::OpenNumbersMenus)
        .op("CloseNumberMenus", &M::CloseNumberMenus)
        .op("OpenColorsMenus", &M::OpenColorsMenus)
        .op("CloseColorsMenus", &M::CloseColorsMenus)
        .op("OpenShapeMenu", &M::OpenShapeMenu)
        .op("CloseShapesMenu", &M::CloseShapesMenu)
        .op("OpenAnimalMenu", &M::OpenAnimalMenu)
        .op("CloseAnimalMenu", &M::CloseAnimalMenu);
  }

  // Which panel is open; kept across scene loads until the next open or close.
  static inline int isStarted = 0;
  static inline int isStartedAlphabet = 0;
  static inline int isStartedShapes = 0;
  static inline int isStartedAnimal = 0;

  engine::Ref<services::ReviewManagers> _reviewManager;
  engine::Ref<engine::RectTransform> MainMenu;
  std::vector<engine::Ref<engine::RectTransform>> Menus;
  std::vector<engine::Ref<engine::RectTransform>> BelowMenus;
  std::vector<engine::Ref<engine::RectTransform>> NumbersMenu;
  std::vector<engine::Ref<engine::RectTransform>> ColorsMEnu;
  std::vector<engine::Ref<engine::RectTransform>> ShapesMenu;
  std::vector<engine::Ref<engine::RectTransform>> AnimalsMenu;

  void start() override;

  // `value` indexes the operation's list; an index outside it changes nothing.
  void OpenMenus(int value);
  void CloseMenus(int value);
  void OpenBelowMenus(int value);
  void CloseBelowMenus(int value);
  void OpenNumbersMenus(int value);
  void CloseNumberMenus(int value);
  void OpenColorsMenus(int value);
  void CloseColorsMenus(int value);
  void OpenShapeMenu(int value);
  void CloseShapesMenu(int value);
  void OpenAnimalMenu(int value);
  void CloseAnimalMenu(int value);
  // Places burst `index` at (Place.x, Place.y, 0) and plays it.
  void PlayParticleSystems(engine::Vec2 Place, int index);

  // Park sequences: one second after a close the panel jumps to its park position.
  engine::Routine gotoPositions(int value);
  engine::Routine gotoBelowPositions(int value);
  engine::Routine gotoNumberPositions(int value);
  engine::Routine gotoColorsPositions(int value);
  engine::Routine gotoShapesPositions(int value);
  engine::Routine gotoAnimalPositions(int value);

 private:
  using PanelList = std::vector<engine::Ref<engine::RectTransform>>;
  // Starts the slide of list[value]; false (and nothing started) for an index outside the list.
  bool slide(const PanelList& list, int value, engine::Vec2 target, float delay);
  engine::Routine park(const PanelList& list, int value, engine::Vec3 at);

  engine::Ref<EventsManager> _eventsmanager;
  std::vector<engine::Ref<engine::ParticleEffect>> _particleSystems;
};

}  // namespace playzone
