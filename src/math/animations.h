#pragma once
// The math area's menus: the main menu of topics, a menu per topic and an
// activity panel per activity, slid in and out with anchored-position
// tweens, their buttons unfolding and folding with horizontal-scale tweens.
// Each operation is bound to one button. Nothing is kept: which panel shows
// lives only in the panels' positions and the buttons' scales, so the
// operations may come in any order and overlapping tweens run side by side.
#include <cstddef>
#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "math/panel_moves.h"

namespace math {

class Animations : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<Animations>& c);

  Panel MainMenu;

  Panel PlusMenu, MinusMenu, MultiplyMenu, DividedMenu, AlgebraicMenu, KarakokMenu, GameMenu;

  Panel PlusPracticeScene, PlusQuizScene, PlusTestScene, PlusPlayScene, PlusMatchScene;
  Panel MinusPracticeScene, MinusQuizScene, MinusTestScene, MinusPlayScene, MinusMatchScene;
  Panel MultiplyLearnScene, MultiplyExamScene, MultiplyPracticeScene, MultiplyQuizScene, MultiplyTestScene,
      MultiplyPlayScene, MultiplyMatchScene;
  Panel DividedLearnScene, DividedExamScene, DividePracticeScene, DivideQuizScene, DivideTestScene, DividePlayScene,
      DividedMatchScene;
  Panel AlgebraicPracticeScene, AlgebraicQuizScene, AlgebraicTestScene, AlgebraicPlayScene, AlgebraicMatchScene;

  ButtonList MainMuneButtons, PlusMenuButtons, MinusMenuButtons, MultiplyMenuButtons, DividedMenuButtons,
      AlgebraicMenuButtons, KarakokMenuButtons, GameMenuButtons;

  engine::Ref<engine::SceneObject> HomeButton;

  void start() override;

  // The topic's open and close operations (OpenPlusMenu, ClosePlusMenu, ...).
  template <std::size_t Topic>
  void openTopic();
  template <std::size_t Topic>
  void closeTopic();
  // The activity panel's open and close operations (OpenPlusPractice, ...).
  template <std::size_t Activity>
  void openActivity();
  template <std::size_t Activity>
  void closeActivity();

  // Every button list whose length differs from what its unfold sequence expects.
  std::string listProblems() const;
};

}  // namespace math
