/*
 * Runs the four card carousels through one set of tests, with the differences between the classes
 * held in a table of expected values. The fixture builds a scene for one table row, moves the
 * scrollbar or calls next and previous, and then reads the bar, the plays, the buttons and the
 * current card's index. That index and the flag that lets a release speak are static, so the table
 * reaches them by pointer and tests set them after building the scene. The last tests add
 * colliders to the animal carousel and follow how a press on a picture affects the speech on
 * release.
 */
#include "playzone/carousels/card_carousel.h"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/ui/button.h"
#include "engine/physics/collider.h"
#include "engine/ui/image.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/scrollbar.h"
#include "playzone/carousels/animal_words.h"
#include "playzone/carousels/colors_cards_scrollview.h"
#include "playzone/carousels/phonetics_scrollview.h"
#include "playzone/carousels/shape_words.h"
#include "playzone/hub/events_manager.h"
#include "playzone/hub/menu_tween_manager.h"
#include "playzone_fixture.h"

namespace playzone::test {
namespace {

using M = MenuTweenManager;

struct Row {
  const char* cls;
  int cards;
  int multiplier;
  // Points at the menu's static flag for this carousel. A release speaks only while it equals
  // `active`.
  int* flag;
  int active;
  const char* speech;        // catalogue list the cards are spoken from
  const char* nextCoolDown;  // a button the cool-down on next turns off, or nullptr
  double nextCoolDownSeconds;
  const char* prevCoolDown;
  // Index of the card at which the next button disappears, or -1 for the two classes that are
  // given no such button.
  int hideNextAt;
  int* position;
};

// In each row the multiplier is one less than the card count, the index of the last card. The
// animal row cools down the shape buttons, as it has none of its own in the hub.
const Row kRows[] = {
    {"PhoneticsScrollview", 26, 25, &M::isStartedAlphabet, 2, "AlphabetPhonetic", "PhonNext", 3, nullptr, -1,
     &PhoneticsScrollview::position},
    {"ColorsCardsScrollview", 10, 9, &M::isStarted, 1, "ColorsSaying", "ColorNext", 1.5, "ColorNext", -1,
     &ColorsCardsScrollview::position},
    {"ShapeWords", 12, 11, &M::isStartedShapes, 2, "_shapeWordsSay", "ShapeNext", 1.5, nullptr, 11,
     &ShapeWords::position},
    {"AnimalWords", 32, 31, &M::isStartedAnimal, 9, "_animalSay", "ShapeNext", 1.5, nullptr, 31,
     &AnimalWords::position},
};

const Row& row(const std::string& cls) {
  for (const auto& r : kRows)
    if (cls == r.cls) return r;
  // An unknown name ends the test with that name as the message, so a misspelt or newly added
  // class cannot pass unnoticed.
  throw std::runtime_error(cls);
}

// The expectations of every class of the carousels' own table, in its order.
std::vector<std::reference_wrapper<const Row>> carousels() {
  // Follows the carousels' own table, so a class listed there without expectations here makes
  // `row` throw. The wrappers refer to entries of the static `kRows` and stay valid after the
  // return.
  std::vector<std::reference_wrapper<const Row>> out;
  for (const CarouselRow& source : carouselRows()) out.push_back(row(source.className));
  return out;
}

// A point on the screen where a press meets no collider, so only the drag and release logic
// reacts.
constexpr engine::Vec2 kEmptySpot{50, 50};

engine::Color colourOf(int i) {
  // Gives each index its own colour, so a wrong card shows up as a wrong tint: card 3 gets 0.3,
  // 0.7, 0.5.
  const float f = static_cast<float>(i) / 10.f;
  return {f, 1 - f, 0.5f, 1};
}

class CardCarouselTest : public PlayzoneTest {
 protected:
  // The card count is a separate argument because several tests need a row whose length differs
  // from the class's usual one.
  void build(const Row& r, int cards) {
    clip("General");
    load([this, &r, cards](engine::Runtime& rt) {
      catalogue(rt);
      mainCamera(rt);
      for (const char* b : {"PhonNext", "PhonPrev", "ShapeNext", "ShapePrev", "ColorNext", "ColorPrev"})
        add<engine::Button>(object(b));
      add<EventsManager>(object("Hub"), {{"AlphabetPhoneticsNextPre", {"PhonNext", "PhonPrev"}},
                                         {"ShapeWordsNextPre", {"ShapeNext", "ShapePrev"}},
                                         {"ColorsFlashCardsNextPre", {"ColorNext", "ColorPrev"}}});
      add<engine::Scrollbar>(object("Bar"));
      object("Prev");
      object("Next");
      add<engine::AudioSource>(object("General"), {{"clip", "General"}, {"loop", true}, {"playOnAwake", false}});
      auto& colorButton = object("ColorButton");
      add<engine::Image>(colorButton);
      add<engine::Button>(colorButton);
      add<engine::ParticleEffect>(object("Particle"), {{"playOnAwake", false}});
      auto& content = object("Content");
      for (int i = 0; i < cards; ++i) object("Card" + std::to_string(i), &content);

      Json fields{{"_events", "Hub"}, {"prevButton", "Prev"}, {"scrollbar", "Bar"}};
      std::string cls = r.cls;
      if (cls == "PhoneticsScrollview") fields["_generalSource"] = "General";
      if (cls == "ColorsCardsScrollview") {
        fields["_myButton"] = "ColorButton";
        fields["_particle"] = "Particle";
        fields["_colors"] = Json::array();
        for (int i = 0; i < 10; ++i) {
          auto c = colourOf(i);
          fields["_colors"].push_back({c.r, c.g, c.b, c.a});
        }
      }
      // Only these two classes are given the next button, matching the rows whose `hideNextAt` is
      // not -1.
      if (cls == "ShapeWords" || cls == "AnimalWords") fields["nextButton"] = "Next";
      if (cls == "AnimalWords") fields["cam"] = "Main Camera";
      carousel = static_cast<CardCarousel*>(&addByName(content, cls, fields));
    });
    // `bar` and `carousel` point into the scene just loaded, so both are set again at each build.
    bar = h->find("Bar")->getComponent<engine::Scrollbar>();
    h->audio().clearPlays();
  }

  // The finger holds the row at `value`, then lifts.
  void swipeTo(float value) {
    bar->setValue(value);
    // The frame while pressed lets the carousel take the bar's value as its reference. The frame
    // after the lift is where it speaks and makes its first step towards the nearest card, so the
    // bar may already have moved on return.
    h.pressScreen(kEmptySpot);
    h.frame();
    h.releaseScreen(kEmptySpot);
    h.frame();
  }

  bool enabled(const char* button) { return h->find(button)->getComponent<engine::Button>()->enabled(); }
  bool active(const char* name) { return h->find(name)->activeSelf(); }

  CardCarousel* carousel = nullptr;
  engine::Scrollbar* bar = nullptr;
};

TEST(CarouselTable, EveryCarouselClassHasExpectationsAndEveryExpectationAClass) {
  ASSERT_EQ(carouselRows().size(), std::size(kRows));
  // The equal sizes checked above and a successful lookup for each expected name together pair the
  // two tables one to one.
  for (const auto& r : kRows) EXPECT_STREQ(carouselRow(r.cls).className, r.cls);
  EXPECT_THROW(carouselRow("ShapeWordz"), std::logic_error);
}

TEST_F(CardCarouselTest, StartHidesThePreviousButton) {
  for (const Row& r : carousels()) {
    build(r, r.cards);

    EXPECT_FALSE(active("Prev")) << r.cls;
  }
}

TEST_F(CardCarouselTest, AfterReleaseTheRowCoversATenthOfItsWayToTheNearestCardEachFrame) {
  for (const Row& r : carousels()) {
    SCOPED_TRACE(r.cls);
    build(r, r.cards);
    // Cards lie evenly from 0 to 1, so the gap is one over the count less one: 0.04 for 26 cards.
    // The start is then 0.144, and the nearest card is number 4 at 0.16.
    const float d = 1.f / static_cast<float>(r.cards - 1);
    const float start = 3 * d + 0.6f * d;  // a little past the middle between cards 3 and 4

    bar->setValue(start);
    h.pressScreen(kEmptySpot);
    h.frame();
    float whileHeld = bar->value();
    h.releaseScreen(kEmptySpot);
    float expected = start;
    for (int f = 0; f < 5; ++f) {
      h.frame();
      // Repeats the carousel's own step frame by frame. With 26 cards the first frame goes from
      // 0.144 to 0.1456, a tenth of the remaining 0.016.
      expected = engine::lerp(expected, 4 * d, 0.1f);

      EXPECT_FLOAT_EQ(bar->value(), expected) << "frame " << f;
    }
    h.step(3);

    EXPECT_EQ(whileHeld, start);
    EXPECT_NEAR(bar->value(), 4 * d, 1e-5);
    // The reference stays where the finger left it while the bar glides, so the choice of nearest
    // card cannot shift on the way.
    EXPECT_EQ(carousel->scrollPos(), start) << "the snap leaves the reference alone";
  }
}

TEST_F(CardCarouselTest, RangesAreStrictSoAReferenceHalfWayBetweenCardsDoesNotSnap) {
  // Three cards stop at 0, 0.5 and 1, with the middles at 0.25 and 0.75. A reference exactly on a
  // middle belongs to neither neighbour and the bar stays put, while a ten-thousandth to either
  // side is enough to pick one.
  const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {0.2499f, 0.f}, {0.2501f, 0.5f}, {0.75f, 0.75f}};
  for (auto [reference, endsAt] : cases) {
    build(row("PhoneticsScrollview"), 3);

    swipeTo(reference);
    h.step(3);

    EXPECT_NEAR(bar->value(), endsAt, 1e-5) << "reference " << reference;
  }
}

TEST_F(CardCarouselTest, NoCardOrOneCardNeverSnapsAndNextDoesNothing) {
  // With one card the gap formula would divide by zero, and with none there is nothing to stop at;
  // in both cases the bar must keep its value exactly.
  for (int cards : {0, 1}) {
    build(row("ShapeWords"), cards);

    swipeTo(0.3f);
    h.step(1);
    carousel->next();

    EXPECT_EQ(bar->value(), 0.3f) << cards << " cards";
    EXPECT_EQ(ShapeWords::position, 0) << cards << " cards";
  }
}

struct SpeechCase {
  const char* cls;
  float reference;
  int card;
};

TEST_F(CardCarouselTest, ReleaseSpeaksTheRoundedCardOfTheFixedMultiplierTiesToEven) {
  // The card is the reference times the multiplier, rounded, with halves going to the even number.
  // At 0.5 phonetics gives 12.5 and speaks 12, shapes give 5.5 and speak 6. Rounding halves up
  // would say 13 for phonetics and 5 for colours, so those rows tell the two rules apart.
  const SpeechCase cases[] = {
      {"PhoneticsScrollview", 0.5f, 12},   {"PhoneticsScrollview", 0.13f, 3}, {"PhoneticsScrollview", 0.75f, 19},
      {"ColorsCardsScrollview", 0.5f, 4},  {"ColorsCardsScrollview", 0.13f, 1}, {"ColorsCardsScrollview", 0.75f, 7},
      {"ShapeWords", 0.5f, 6},             {"ShapeWords", 0.13f, 1},           {"ShapeWords", 0.75f, 8},
      {"AnimalWords", 0.5f, 16},           {"AnimalWords", 0.13f, 4},          {"AnimalWords", 0.75f, 23},
  };
  for (const auto& c : cases) {
    const Row& r = row(c.cls);
    build(r, r.cards);
    *r.flag = r.active;

    swipeTo(c.reference);

    std::string expected = r.speech + std::to_string(c.card);
    EXPECT_EQ(played(), std::vector<std::string>{expected}) << c.cls << " at " << c.reference;
    EXPECT_EQ(*r.position, c.card) << c.cls << " at " << c.reference;
  }
}

TEST_F(CardCarouselTest, ReleaseStaysSilentUnlessTheFlagHoldsItsActiveValue) {
  for (const Row& r : carousels()) {
    // Trying the values on both sides of the active one shows that the test is for equality, not
    // for a minimum.
    for (int value : {0, r.active - 1, r.active + 1}) {
      build(r, r.cards);
      *r.flag = value;

      swipeTo(0.5f);

      EXPECT_TRUE(played().empty()) << r.cls << " with flag " << value;
      EXPECT_EQ(*r.position, 0) << r.cls;
    }
  }
}

TEST_F(CardCarouselTest, PhoneticsSwipePastTheMiddleGlidesToCardFourAndSpeaksItAfterStoppingTheGeneralSource) {
  build(row("PhoneticsScrollview"), 26);
  M::isStartedAlphabet = 2;
  auto* general = h->find("General")->getComponent<engine::AudioSource>();
  // The looping source would not end by itself, so finding it stopped later shows that the
  // carousel did it. Its start also puts "General" first in the list of plays.
  general->play();

  // Both rules agree on card 4 here: 0.145 lies past the middle at 0.14, and 0.145 times 25 is
  // 3.625, which rounds to 4.
  swipeTo(0.145f);
  h.step(3);

  EXPECT_EQ(played(), (std::vector<std::string>{"General", "AlphabetPhonetic4"}));
  EXPECT_FALSE(general->isPlaying());
  EXPECT_NEAR(bar->value(), 4.f / 25, 1e-5);
}

TEST_F(CardCarouselTest, AlphabetPanelOneOpenSnapsButSpeaksNothing) {
  build(row("PhoneticsScrollview"), 26);
  // One below the active value: the snap does not depend on the flag, only the speech does.
  M::isStartedAlphabet = 1;

  swipeTo(0.145f);
  h.step(3);

  EXPECT_TRUE(played().empty());
  EXPECT_NEAR(bar->value(), 4.f / 25, 1e-5);
}

TEST_F(CardCarouselTest, MultiplierDoesNotFollowTheCardCount) {
  build(row("PhoneticsScrollview"), 13);
  M::isStartedAlphabet = 2;

  // If the multiplier came from the 13 cards, 0.5 times 12 would speak card 6; the fixed 25 speaks
  // 12.
  swipeTo(0.5f);

  EXPECT_EQ(lastPlayed(), "AlphabetPhonetic12");
}

TEST_F(CardCarouselTest, NextAndPreviousFollowEachClassRow) {
  for (const Row& r : carousels()) {
    SCOPED_TRACE(r.cls);
    build(r, r.cards);
    h.frame();
    bool colour = std::string(r.cls) == "ColorsCardsScrollview";
    auto* buttonImage = h->find("ColorButton")->getComponent<engine::Image>();

    carousel->next();
    // The results are copied as the test goes, because the later wait and `prev` change the
    // position, the buttons and the tint again.
    int afterNext = *r.position;
    bool prevShown = active("Prev");
    float reference = carousel->scrollPos();
    bool nextCoolDownOn = r.nextCoolDown && !enabled(r.nextCoolDown);
    engine::Color tint = buttonImage->materialColor;
    // Outlasts the longest cool-down of 3 seconds, so a button found off after `prev` was turned
    // off by `prev` itself.
    h.step(3.5);
    std::vector<std::string> nextSpoke = played();
    h->audio().clearPlays();
    carousel->prev();
    bool prevCoolDownOn = r.prevCoolDown && !enabled(r.prevCoolDown);

    EXPECT_EQ(afterNext, 1);
    EXPECT_TRUE(prevShown);
    EXPECT_EQ(reference, carousel->stops()[1]);
    EXPECT_EQ(nextCoolDownOn, r.nextCoolDown != nullptr);
    // The flag is not set in this test, yet next and previous name their card; the flag matters
    // only to a release.
    EXPECT_EQ(nextSpoke, std::vector<std::string>{r.speech + std::string("1")});
    EXPECT_EQ(*r.position, 0);
    EXPECT_FALSE(active("Prev"));
    EXPECT_EQ(carousel->scrollPos(), 0.f);
    EXPECT_EQ(played(), std::vector<std::string>{r.speech + std::string("0")});
    EXPECT_EQ(prevCoolDownOn, r.prevCoolDown != nullptr);
    if (colour) {
      EXPECT_EQ(tint, colourOf(1));
      EXPECT_EQ(buttonImage->materialColor, colourOf(0));
    } else {
      // The other classes are not given the colour button, so its tint must still be the default.
      EXPECT_EQ(buttonImage->materialColor, engine::Color());
    }
  }
}

TEST_F(CardCarouselTest, CoolDownOnNextLastsItsTime) {
  for (const Row& r : carousels()) {
    build(r, r.cards);
    h.frame();

    carousel->next();
    // Stops one frame of a sixtieth of a second before the end, where the button must still be
    // off; the single frame after it must turn it back on.
    h.step(r.nextCoolDownSeconds - 1.0 / 60);
    bool stillOff = !enabled(r.nextCoolDown);
    h.frame();

    EXPECT_TRUE(stillOff) << r.cls;
    EXPECT_TRUE(enabled(r.nextCoolDown)) << r.cls;
  }
}

TEST_F(CardCarouselTest, NextOnTheLastCardDoesNothingAndStartsNoCoolDown) {
  build(row("PhoneticsScrollview"), 26);
  // Moves straight to the last of the 26 cards through the static index, without 25 calls of next
  // and their voices and cool-downs.
  PhoneticsScrollview::position = 25;
  h.frame();

  carousel->next();

  EXPECT_EQ(PhoneticsScrollview::position, 25);
  EXPECT_TRUE(enabled("PhonNext"));
  EXPECT_TRUE(played().empty());
}

TEST_F(CardCarouselTest, PreviousOnTheFirstShapeCardShowsTheNextButtonAndNothingElse) {
  build(row("ShapeWords"), 12);
  // Hidden by hand, since on the first card nothing else would have hidden it; `prev` must bring
  // it back even though the card cannot change.
  h->find("Next")->setActive(false);

  carousel->prev();

  EXPECT_TRUE(active("Next"));
  EXPECT_EQ(ShapeWords::position, 0);
  EXPECT_TRUE(played().empty());
  EXPECT_FALSE(active("Prev"));
}

TEST_F(CardCarouselTest, NextButtonHidesExactlyAtTheTableIndexWhateverTheCardCount) {
  for (const char* cls : {"ShapeWords", "AnimalWords"}) {
    const Row& r = row(cls);
    // Nine more than the hiding index leaves further cards after it. Shapes get 20 cards and start
    // at 9: the button shows at 10, hides at 11 and returns on the way back to 10, so being the
    // last card is not what hides it.
    build(r, r.hideNextAt + 9);
    *r.position = r.hideNextAt - 2;
    h.frame();

    carousel->next();
    bool shownOneBefore = active("Next");
    carousel->next();
    bool shownAt = active("Next");
    carousel->prev();

    EXPECT_TRUE(shownOneBefore) << cls;
    EXPECT_FALSE(shownAt) << cls;
    EXPECT_EQ(*r.position, r.hideNextAt - 1) << cls;
    EXPECT_TRUE(active("Next")) << cls;
  }
}

TEST_F(CardCarouselTest, PositionIsKeptAcrossASceneReload) {
  build(row("ColorsCardsScrollview"), 10);
  h.frame();
  carousel->next();
  carousel->next();

  h.loadScene("Zone");

  // Only the static index is read after the reload, as `carousel` and `bar` were taken from the
  // scene before it.
  EXPECT_EQ(ColorsCardsScrollview::position, 2);
}

TEST_F(CardCarouselTest, ChangeColorBurstsInTheCurrentCardsColourAndReleaseDoesNotRecolour) {
  build(row("ColorsCardsScrollview"), 10);
  M::isStarted = 1;
  auto* particle = h->find("Particle")->getComponent<engine::ParticleEffect>();
  auto* image = h->find("ColorButton")->getComponent<engine::Image>();

  // A third of the multiplier 9 is card 3. The release moves the index there and leaves the
  // button's tint alone; `changeColor` then takes its colour from that index.
  swipeTo(1.f / 3);
  carousel->callOperation("changeColor", {});

  EXPECT_EQ(ColorsCardsScrollview::position, 3);
  EXPECT_EQ(particle->startColor, colourOf(3));
  EXPECT_TRUE(particle->isPlaying());
  EXPECT_EQ(image->materialColor, engine::Color());
}

class AnimalTapTest : public CardCarouselTest {
 protected:
  AnimalTapTest() {
    build(row("AnimalWords"), 32);
    // An animal picture at the screen centre, another collider to its right.
    auto& animal = object("Lion");
    animal.setTag("Animal");
    add<engine::BoxCollider>(animal, {{"size", {2, 2}}});
    auto& other = object("Frame");
    other.transform().setPosition({5, 0, 0});
    add<engine::BoxCollider>(other, {{"size", {2, 2}}});
    // A card other than the first, so the call expected in these tests proves that the current
    // index was used.
    AnimalWords::position = 6;
    h.frame();
    h->audio().clearPlays();
  }

  void tap(engine::Vec2 at) {
    h.pressScreen(at);
    h.frame();
    h.releaseScreen(at);
    h.frame();
  }

  // The cast holds because the constructor builds `AnimalWords` for each test of this fixture.
  bool hit() { return static_cast<AnimalWords*>(carousel)->lastPressHitAnimal(); }

  static constexpr engine::Vec2 kOnAnimal{640, 360};
  static constexpr engine::Vec2 kOnOther{1000, 360};
};

TEST_F(AnimalTapTest, PressOnAnAnimalPlaysTheCurrentCardsCallAndKeepsItsReleaseSilent) {
  // With the flag at its active value the release would normally speak, so its silence comes from
  // the press on the animal.
  M::isStartedAnimal = 9;

  tap(kOnAnimal);

  EXPECT_EQ(played(), std::vector<std::string>{"_animalSoundSay6"});
  EXPECT_TRUE(h.logged("Animal"));
  EXPECT_TRUE(hit());
}

TEST_F(AnimalTapTest, PressOnAnotherColliderClearsTheGateAndTheReleaseNamesTheCardOnce) {
  M::isStartedAnimal = 9;
  // Card 16 is the expected name, as 0.5 times 31 is 15.5 and rounds to the even 16.
  bar->setValue(0.5f);

  tap(kOnOther);
  bool gateAfterSpeech = hit();
  // The release before this one spoke and closed the gate again, and a press on nothing does not
  // open it. This second release is therefore silent, and the name is heard once.
  tap(kEmptySpot);

  EXPECT_EQ(played(), std::vector<std::string>{"_animalSay16"});
  EXPECT_TRUE(h.logged("Not Animal"));
  EXPECT_TRUE(gateAfterSpeech) << "the spoken release closes the gate";
}

TEST_F(AnimalTapTest, PressOnNothingLeavesTheGateAsItWas) {
  M::isStartedAnimal = 9;
  // Sets the gate first; the press on empty space that follows must neither clear it nor log
  // anything, so its release stays silent too.
  tap(kOnAnimal);
  h->audio().clearPlays();
  h.clearLogs();

  tap(kEmptySpot);

  EXPECT_TRUE(hit());
  EXPECT_TRUE(played().empty());
  EXPECT_TRUE(h.logs().empty());
}

TEST_F(AnimalTapTest, AnimalCallDoesNotLookAtTheAnimalFlag) {
  // One above the active value, which would silence a release; the animal's call must sound all
  // the same.
  M::isStartedAnimal = 10;

  tap(kOnAnimal);

  EXPECT_EQ(played(), std::vector<std::string>{"_animalSoundSay6"});
}

}  // namespace
}  // namespace playzone::test
