#include "math/animations.h"

#include <array>
#include <utility>

#include "engine/scene_object.h"

namespace math {

namespace {

constexpr float kMainSlide = 0.25f;
constexpr float kMainBackDelay = 0.25f;
constexpr float kMenuSlide = 0.3f;
constexpr float kMenuInDelay = 0.25f;

enum class Home { HiddenWhileOpen, Unchanged };

struct Topic {
  const char* open;
  const char* close;
  Panel Animations::*menu;
  ButtonList Animations::*buttons;
  const char* buttonsField;
  const UnfoldSequence* onOpen;
  const UnfoldSequence* mainOnClose;
  // How the buttons come back when one of the topic's activities closes.
  const UnfoldSequence* onActivityClose;
  Home home;
  bool mainBackAtOnce;
};

using A = Animations;

constexpr std::array<Topic, 7> kTopics{{
    {"OpenPlusMenu", "ClosePlusMenu", &A::PlusMenu, &A::PlusMenuButtons, "PlusMenuButtons", &kA6At07, &kB6At07,
     &kA6At1, Home::HiddenWhileOpen, true},
    {"OpenMinusMenu", "CloseMinusMenu", &A::MinusMenu, &A::MinusMenuButtons, "MinusMenuButtons", &kA6At07, &kB6At07,
     &kA6At1, Home::HiddenWhileOpen, false},
    {"OpenMultiplyMenu", "CloseMultiplyMenu", &A::MultiplyMenu, &A::MultiplyMenuButtons, "MultiplyMenuButtons",
     &kA7Mixed, &kB6At07, &kA7Mixed, Home::HiddenWhileOpen, false},
    {"OpenDividedMenu", "CloseDividedMenu", &A::DividedMenu, &A::DividedMenuButtons, "DividedMenuButtons", &kA7Mixed,
     &kB6At07, &kA7Mixed, Home::HiddenWhileOpen, false},
    {"OpenAlgebraicMenu", "CloseAlgebraicMenu", &A::AlgebraicMenu, &A::AlgebraicMenuButtons, "AlgebraicMenuButtons",
     &kA6At1, &kB6At07, &kA6At1, Home::HiddenWhileOpen, false},
    {"OpenKarakokMenu", "CloseKarakokMenu", &A::KarakokMenu, &A::KarakokMenuButtons, "KarakokMenuButtons", &kA6At1,
     &kA6At1, &kA6At1, Home::Unchanged, false},
    {"OpenGameMEnu", "CloseGameMEnu", &A::GameMenu, &A::GameMenuButtons, "GameMenuButtons", &kA6At1, &kA6At1, &kA6At1,
     Home::Unchanged, false},
}};

enum TopicIndex : std::size_t { kPlus, kMinus, kMultiply, kDivided, kAlgebraic };

struct Activity {
  Panel Animations::*panel;
  const char* open;
  const char* close;
  std::size_t topic;
};

constexpr std::array<Activity, 29> kActivities{{
    {&A::PlusPracticeScene, "OpenPlusPractice", "ClosePlusPractice", kPlus},
    {&A::PlusQuizScene, "OpenPlusQuiz", "ClosePlusQuiz", kPlus},
    {&A::PlusTestScene, "OpenPlusTest", "ClosePlusTest", kPlus},
    {&A::PlusPlayScene, "OpenPlusPlay", "ClosePlusPlay", kPlus},
    {&A::PlusMatchScene, "OpenPlusMatch", "ClosePlusMatch", kPlus},
    {&A::MinusPracticeScene, "OpenMinusPractice", "CloseMinusPractice", kMinus},
    {&A::MinusQuizScene, "OpenMinusQuiz", "CloseMinusQuiz", kMinus},
    {&A::MinusTestScene, "OpenMinusTest", "CloseMinusTest", kMinus},
    {&A::MinusPlayScene, "OpenMinusPlay", "CloseMinusPlay", kMinus},
    {&A::MinusMatchScene, "OpenMinusMatch", "CloseMinusMatch", kMinus},
    {&A::MultiplyLearnScene, "OpenMultiplyLearn", "CloseMultiplylearn", kMultiply},
    {&A::MultiplyExamScene, "OpenMultiplyExam", "CloseMultiplyExam", kMultiply},
    {&A::MultiplyPracticeScene, "OpenMultiplyPractice", "CloseMultiplyPractice", kMultiply},
    {&A::MultiplyQuizScene, "OpenMultiplyQuiz", "CloseMultiplyQuiz", kMultiply},
    {&A::MultiplyTestScene, "OpenMultiplyTest", "CloseMultiplyTest", kMultiply},
    {&A::MultiplyPlayScene, "OpenMultiplyPlay", "CloseMultiplyPlay", kMultiply},
    {&A::MultiplyMatchScene, "OpenmultiplyMatch", "CloseMultiplyMatch", kMultiply},
    {&A::DividedLearnScene, "OpenDividedLearn", "CloseDividedlearn", kDivided},
    {&A::DividedExamScene, "OpenDividedExam", "CloseDividedExam", kDivided},
    {&A::DividePracticeScene, "OpenDividePractice", "CloseDividePractice", kDivided},
    {&A::DivideQuizScene, "OpenDivideQuiz", "CloseDivideQuiz", kDivided},
    {&A::DivideTestScene, "OpenDivideTest", "CloseDivideTest", kDivided},
    {&A::DividePlayScene, "OpenDividePlay", "CloseDividePlay", kDivided},
    {&A::DividedMatchScene, "OpenDividedMatch", "CloseDividedMatch", kDivided},
    {&A::AlgebraicPracticeScene, "OpeAlgebraicPractice", "CloseAlgebraicPractice", kAlgebraic},
    {&A::AlgebraicQuizScene, "OpenAlgebraicQuiz", "CloseAlgebraicQuiz", kAlgebraic},
    {&A::AlgebraicTestScene, "OpenAlgebraicTest", "CloseAlgebraicTest", kAlgebraic},
    {&A::AlgebraicPlayScene, "OpenAlgebraicPlay", "CloseAlgebraicPlay", kAlgebraic},
    {&A::AlgebraicMatchScene, "OpenAlgebraicMatch", "CloseAlgebraicMatch", kAlgebraic},
}};

// The main buttons unfold with a six-step sequence whichever topic closes.
constexpr std::size_t kMainButtons = 6;

const char* const kPanelFields[] = {
    "PlusPracticeScene",     "PlusQuizScene",          "PlusTestScene",      "PlusPlayScene",
    "PlusMatchScene",        "MinusPracticeScene",     "MinusQuizScene",     "MinusTestScene",
    "MinusPlayScene",        "MinusMatchScene",        "MultiplyLearnScene", "MultiplyExamScene",
    "MultiplyPracticeScene", "MultiplyQuizScene",      "MultiplyTestScene",  "MultiplyPlayScene",
    "MultiplyMatchScene",    "DividedLearnScene",      "DividedExamScene",   "DividePracticeScene",
    "DivideQuizScene",       "DivideTestScene",        "DividePlayScene",    "DividedMatchScene",
    "AlgebraicPracticeScene", "AlgebraicQuizScene",    "AlgebraicTestScene", "AlgebraicPlayScene",
    "AlgebraicMatchScene"};
const char* const kMenuFields[] = {"PlusMenu",      "MinusMenu",   "MultiplyMenu", "DividedMenu",
                                   "AlgebraicMenu", "KarakokMenu", "GameMenu"};

void setHome(const engine::Ref<engine::SceneObject>& home, bool shown) {
  if (engine::SceneObject* o = home.tryGet()) o->setActive(shown);
}

template <std::size_t... I>
void reflectOperations(engine::ClassBuilder<Animations>& c, std::index_sequence<I...>) {
  ((c.op(kTopics[I].open, &Animations::openTopic<I>), c.op(kTopics[I].close, &Animations::closeTopic<I>)), ...);
}
template <std::size_t... I>
void reflectActivities(engine::ClassBuilder<Animations>& c, std::index_sequence<I...>) {
  ((c.op(kActivities[I].open, &Animations::openActivity<I>),
    c.op(kActivities[I].close, &Animations::closeActivity<I>)),
   ...);
}

}  // namespace

void Animations::reflect(engine::ClassBuilder<Animations>& c) {
  c.field("MainMenu", &A::MainMenu);
  for (std::size_t t = 0; t < kTopics.size(); ++t) c.field(kMenuFields[t], kTopics[t].menu);
  for (std::size_t a = 0; a < kActivities.size(); ++a) c.field(kPanelFields[a], kActivities[a].panel);
  c.field("MainMuneButtons", &A::MainMuneButtons);
  for (const Topic& t : kTopics) c.field(t.buttonsField, t.buttons);
  c.field("HomeButton", &A::HomeButton);
  reflectOperations(c, std::make_index_sequence<kTopics.size()>{});
  reflectActivities(c, std::make_index_sequence<kActivities.size()>{});
  c.check([](const Animations& a) { return a.listProblems(); });
}

void Animations::start() {
  slide(MainMenu, kShown, kMainSlide);
  unfold(MainMuneButtons, kA6At07);
}

template <std::size_t I>
void Animations::openTopic() {
  const Topic& t = kTopics[I];
  slide(MainMenu, kMainAway, kMainSlide);
  fold(MainMuneButtons, kMainButtons);
  slide(this->*t.menu, kShown, kMenuSlide, kMenuInDelay);
  unfold(this->*t.buttons, *t.onOpen);
  if (t.home == Home::HiddenWhileOpen) setHome(HomeButton, false);
}

template <std::size_t I>
void Animations::closeTopic() {
  const Topic& t = kTopics[I];
  slide(MainMenu, kShown, kMainSlide, t.mainBackAtOnce ? 0 : kMainBackDelay);
  slide(this->*t.menu, kMenuAway, kMenuSlide);
  unfold(MainMuneButtons, *t.mainOnClose);
  fold(this->*t.buttons, t.onOpen->length);
  if (t.home == Home::HiddenWhileOpen) setHome(HomeButton, true);
}

template <std::size_t I>
void Animations::openActivity() {
  const Activity& a = kActivities[I];
  const Topic& t = kTopics[a.topic];
  openActivityPanel(this->*a.panel, this->*t.menu, this->*t.buttons, t.onOpen->length);
}

template <std::size_t I>
void Animations::closeActivity() {
  const Activity& a = kActivities[I];
  const Topic& t = kTopics[a.topic];
  closeActivityPanel(this->*a.panel, this->*t.menu, this->*t.buttons, *t.onActivityClose);
}

std::string Animations::listProblems() const {
  std::string out;
  auto add = [&out](std::string problem) {
    if (problem.empty()) return;
    if (!out.empty()) out += "; ";
    out += problem;
  };
  add(listLengthProblem("MainMuneButtons", MainMuneButtons, kMainButtons));
  for (const Topic& t : kTopics) add(listLengthProblem(t.buttonsField, this->*t.buttons, t.onOpen->length));
  return out;
}

}  // namespace math
