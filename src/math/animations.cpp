/*
 * Drives the math menus from two tables, one row per topic and one per activity. The open and
 * close templates take a row number at compile time, and reflect() registers an instance of each
 * under the row's names, so a new menu or activity is mainly a new row and its fields. Opening a
 * topic swaps the main menu for the topic's; an activity's panel then works against that topic's
 * menu and buttons. The row's sequences decide how buttons unfold, and their lengths how many
 * steps a fold takes.
 */
#include "math/animations.h"

#include <array>
#include <utility>

#include "engine/core/scene_object.h"

namespace math {

namespace {

constexpr float kMainSlide = 0.25f;
constexpr float kMainBackDelay = 0.25f;
constexpr float kMenuSlide = 0.3f;
// As long as kMainSlide, so a topic's menu starts to move just as the main menu has finished
// leaving. A change to one usually calls for the same change to the other.
constexpr float kMenuInDelay = 0.25f;

// Says whether opening a topic hides the home button and closing it shows the button again, or
// both leave it alone.
enum class Home { HiddenWhileOpen, Unchanged };

// One topic's row. The member pointers name fields of Animations, so one constant table serves any
// instance, and the strings are the names under which reflect() registers those fields and
// operations.
struct Topic {
  const char* menuField;
  const char* open;
  const char* close;
  Panel Animations::*menu;
  ButtonList Animations::*buttons;
  const char* buttonsField;
  // Besides unfolding the buttons on opening, this sequence's length is used to fold them again,
  // for the topic's activities as well, and to check the list in listProblems().
  const UnfoldSequence* onOpen;
  const UnfoldSequence* mainOnClose;
  // How the buttons come back when one of the topic's activities closes.
  const UnfoldSequence* onActivityClose;
  Home home;
  // Only addition brings the main menu back without waiting for its menu to leave.
  bool mainBackAtOnce;
};

using A = Animations;

// Row order matters: the row number is the template argument of openTopic and closeTopic, and the
// first five rows must stay in the order of TopicIndex. Operation names are registered letter for
// letter as written here, so whatever binds to them by name must use the same spelling.
constexpr std::array<Topic, 7> kTopics{{
    {"PlusMenu", "OpenPlusMenu", "ClosePlusMenu", &A::PlusMenu, &A::PlusMenuButtons, "PlusMenuButtons", &kA6At07,
     &kB6At07, &kA6At1, Home::HiddenWhileOpen, true},
    {"MinusMenu", "OpenMinusMenu", "CloseMinusMenu", &A::MinusMenu, &A::MinusMenuButtons, "MinusMenuButtons", &kA6At07,
     &kB6At07, &kA6At1, Home::HiddenWhileOpen, false},
    {"MultiplyMenu", "OpenMultiplyMenu", "CloseMultiplyMenu", &A::MultiplyMenu, &A::MultiplyMenuButtons,
     "MultiplyMenuButtons", &kA7Mixed, &kB6At07, &kA7Mixed, Home::HiddenWhileOpen, false},
    {"DividedMenu", "OpenDividedMenu", "CloseDividedMenu", &A::DividedMenu, &A::DividedMenuButtons,
     "DividedMenuButtons", &kA7Mixed, &kB6At07, &kA7Mixed, Home::HiddenWhileOpen, false},
    {"AlgebraicMenu", "OpenAlgebraicMenu", "CloseAlgebraicMenu", &A::AlgebraicMenu, &A::AlgebraicMenuButtons,
     "AlgebraicMenuButtons", &kA6At1, &kB6At07, &kA6At1, Home::HiddenWhileOpen, false},
    {"KarakokMenu", "OpenKarakokMenu", "CloseKarakokMenu", &A::KarakokMenu, &A::KarakokMenuButtons,
     "KarakokMenuButtons", &kA6At1, &kA6At1, &kA6At1, Home::Unchanged, false},
    {"GameMenu", "OpenGameMEnu", "CloseGameMEnu", &A::GameMenu, &A::GameMenuButtons, "GameMenuButtons", &kA6At1,
     &kA6At1, &kA6At1, Home::Unchanged, false},
}};

// Positions in kTopics, used by the activity rows. The last two topics have no activities and so
// need no name here.
enum TopicIndex : std::size_t { kPlus, kMinus, kMultiply, kDivided, kAlgebraic };

// One activity's row; topic is the position in kTopics of the menu it is opened from and returns
// to.
struct Activity {
  const char* field;
  Panel Animations::*panel;
  const char* open;
  const char* close;
  std::size_t topic;
};

// The size has to match the rows: one row too many does not compile, while a size too large would
// leave rows with null names and null member pointers that reflect() would still register.
constexpr std::array<Activity, 29> kActivities{{
    {"PlusPracticeScene", &A::PlusPracticeScene, "OpenPlusPractice", "ClosePlusPractice", kPlus},
    {"PlusQuizScene", &A::PlusQuizScene, "OpenPlusQuiz", "ClosePlusQuiz", kPlus},
    {"PlusTestScene", &A::PlusTestScene, "OpenPlusTest", "ClosePlusTest", kPlus},
    {"PlusPlayScene", &A::PlusPlayScene, "OpenPlusPlay", "ClosePlusPlay", kPlus},
    {"PlusMatchScene", &A::PlusMatchScene, "OpenPlusMatch", "ClosePlusMatch", kPlus},
    {"MinusPracticeScene", &A::MinusPracticeScene, "OpenMinusPractice", "CloseMinusPractice", kMinus},
    {"MinusQuizScene", &A::MinusQuizScene, "OpenMinusQuiz", "CloseMinusQuiz", kMinus},
    {"MinusTestScene", &A::MinusTestScene, "OpenMinusTest", "CloseMinusTest", kMinus},
    {"MinusPlayScene", &A::MinusPlayScene, "OpenMinusPlay", "CloseMinusPlay", kMinus},
    {"MinusMatchScene", &A::MinusMatchScene, "OpenMinusMatch", "CloseMinusMatch", kMinus},
    {"MultiplyLearnScene", &A::MultiplyLearnScene, "OpenMultiplyLearn", "CloseMultiplylearn", kMultiply},
    {"MultiplyExamScene", &A::MultiplyExamScene, "OpenMultiplyExam", "CloseMultiplyExam", kMultiply},
    {"MultiplyPracticeScene", &A::MultiplyPracticeScene, "OpenMultiplyPractice", "CloseMultiplyPractice", kMultiply},
    {"MultiplyQuizScene", &A::MultiplyQuizScene, "OpenMultiplyQuiz", "CloseMultiplyQuiz", kMultiply},
    {"MultiplyTestScene", &A::MultiplyTestScene, "OpenMultiplyTest", "CloseMultiplyTest", kMultiply},
    {"MultiplyPlayScene", &A::MultiplyPlayScene, "OpenMultiplyPlay", "CloseMultiplyPlay", kMultiply},
    {"MultiplyMatchScene", &A::MultiplyMatchScene, "OpenmultiplyMatch", "CloseMultiplyMatch", kMultiply},
    {"DividedLearnScene", &A::DividedLearnScene, "OpenDividedLearn", "CloseDividedlearn", kDivided},
    {"DividedExamScene", &A::DividedExamScene, "OpenDividedExam", "CloseDividedExam", kDivided},
    {"DividePracticeScene", &A::DividePracticeScene, "OpenDividePractice", "CloseDividePractice", kDivided},
    {"DivideQuizScene", &A::DivideQuizScene, "OpenDivideQuiz", "CloseDivideQuiz", kDivided},
    {"DivideTestScene", &A::DivideTestScene, "OpenDivideTest", "CloseDivideTest", kDivided},
    {"DividePlayScene", &A::DividePlayScene, "OpenDividePlay", "CloseDividePlay", kDivided},
    {"DividedMatchScene", &A::DividedMatchScene, "OpenDividedMatch", "CloseDividedMatch", kDivided},
    {"AlgebraicPracticeScene", &A::AlgebraicPracticeScene, "OpeAlgebraicPractice", "CloseAlgebraicPractice",
     kAlgebraic},
    {"AlgebraicQuizScene", &A::AlgebraicQuizScene, "OpenAlgebraicQuiz", "CloseAlgebraicQuiz", kAlgebraic},
    {"AlgebraicTestScene", &A::AlgebraicTestScene, "OpenAlgebraicTest", "CloseAlgebraicTest", kAlgebraic},
    {"AlgebraicPlayScene", &A::AlgebraicPlayScene, "OpenAlgebraicPlay", "CloseAlgebraicPlay", kAlgebraic},
    {"AlgebraicMatchScene", &A::AlgebraicMatchScene, "OpenAlgebraicMatch", "CloseAlgebraicMatch", kAlgebraic},
}};

// The main buttons unfold with a six-step sequence whichever topic closes.
constexpr std::size_t kMainButtons = 6;

// An unset or vanished home button is skipped, so a scene without one works the same.
void setHome(const engine::Ref<engine::SceneObject>& home, bool shown) {
  if (engine::SceneObject* o = home.tryGet()) o->setActive(shown);
}

template <std::size_t... I>
void reflectOperations(engine::ClassBuilder<Animations>& c, std::index_sequence<I...>) {
  ((c.op(kTopics[I].open, &Animations::openTopic<I>), c.op(kTopics[I].close, &Animations::closeTopic<I>)), ...);
}
template <std::size_t... I>
void reflectActivities(engine::ClassBuilder<Animations>& c, std::index_sequence<I...>) {
  ((c.op(kActivities[I].open, &Animations::openActivity<I>), c.op(kActivities[I].close, &Animations::closeActivity<I>)),
   ...);
}

}  // namespace

void Animations::reflect(engine::ClassBuilder<Animations>& c) {
  c.field("MainMenu", &A::MainMenu);
  for (const Topic& t : kTopics) c.field(t.menuField, t.menu);
  for (const Activity& a : kActivities) c.field(a.field, a.panel);
  c.field("MainMuneButtons", &A::MainMuneButtons);
  for (const Topic& t : kTopics) c.field(t.buttonsField, t.buttons);
  c.field("HomeButton", &A::HomeButton);
  reflectOperations(c, std::make_index_sequence<kTopics.size()>{});
  reflectActivities(c, std::make_index_sequence<kActivities.size()>{});
  // Hands the list check to the class description, so a wrongly filled button list can be reported
  // as text.
  c.check([](const Animations& a) { return a.listProblems(); });
}

void Animations::start() {
  slide(MainMenu, kShown, kMainSlide);
  unfold(MainMuneButtons, kA6At07);
}

// The template bodies stand in this file, so they can be instantiated only here; the registration
// above does that for each table row.
template <std::size_t I>
void Animations::openTopic() {
  const Topic& t = kTopics[I];
  slide(MainMenu, kMainAway, kMainSlide);
  fold(MainMuneButtons, kMainButtons);
  // The delay lets the main menu clear first: it leaves from 0 to 0.25, and the topic's menu comes
  // in from 0.25 to 0.55.
  slide(this->*t.menu, kShown, kMenuSlide, kMenuInDelay);
  unfold(this->*t.buttons, *t.onOpen);
  if (t.home == Home::HiddenWhileOpen) setHome(HomeButton, false);
}

template <std::size_t I>
void Animations::closeTopic() {
  const Topic& t = kTopics[I];
  // Usually the main menu starts back at 0.25 and is in place at 0.5, overlapping the end of the
  // topic menu's 0.3 slide. For addition it starts at 0 and arrives at 0.25.
  slide(MainMenu, kShown, kMainSlide, t.mainBackAtOnce ? 0 : kMainBackDelay);
  slide(this->*t.menu, kMenuAway, kMenuSlide);
  unfold(MainMuneButtons, *t.mainOnClose);
  // Folds by the length of the opening sequence, so the same number of steps is used both ways.
  fold(this->*t.buttons, t.onOpen->length);
  if (t.home == Home::HiddenWhileOpen) setHome(HomeButton, true);
}

template <std::size_t I>
void Animations::openActivity() {
  const Activity& a = kActivities[I];
  const Topic& t = kTopics[a.topic];
  // The topic's row supplies the menu and buttons to move aside. HomeButton is not passed on, so
  // it stays as openTopic() left it.
  openActivityPanel(this->*a.panel, this->*t.menu, this->*t.buttons, t.onOpen->length);
}

template <std::size_t I>
void Animations::closeActivity() {
  const Activity& a = kActivities[I];
  const Topic& t = kTopics[a.topic];
  // The buttons may return with another sequence than on opening: for addition kA6At1 here, but
  // kA6At07 when the menu itself opens.
  closeActivityPanel(this->*a.panel, this->*t.menu, this->*t.buttons, *t.onActivityClose);
}

// Gathers the problems into one text, parted by "; ". An empty result means every list has the
// expected length.
std::string Animations::listProblems() const {
  std::string out;
  auto add = [&out](std::string problem) {
    if (problem.empty()) return;
    if (!out.empty()) out += "; ";
    out += problem;
  };
  add(listLengthProblem("MainMuneButtons", MainMuneButtons, kMainButtons));
  // Lengths are compared with onOpen alone, so a row's onActivityClose should have the same number
  // of steps for this check to cover it too.
  for (const Topic& t : kTopics) add(listLengthProblem(t.buttonsField, this->*t.buttons, t.onOpen->length));
  return out;
}

}  // namespace math
