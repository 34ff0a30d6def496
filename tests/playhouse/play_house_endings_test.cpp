// The play-house games that end as we choose: played to their end in the
// shipped scene, each cheers and offers its big "again" button; a press on it
// starts the game afresh at its station. The stations whose end is fixed (the
// sliding puzzle) and the rooms (nothing to finish) have none.
#include <cmath>
#include <functional>

#include "app/guide.h"
#include "app/idle_hand.h"
#include "app/play_again.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/button.h"
#include "engine/render/sprite_display.h"
#include "harness/product_assets.h"
#include "playhouse_fixture.h"

namespace playhouse {
namespace {

using test::kStationX;

// Public: the table's rows play the games through it.
class PlayHouseEndings : public test::PlayhouseTest {
 public:
  using PlayhouseTest::h;
  using PlayhouseTest::object;
  using PlayhouseTest::pos;

  // Runs on the product's assets and the real play-house scene, not on one built in code. The
  // assets and the empty MenuScene are registered before the scene is loaded.
  PlayHouseEndings() : PlayhouseTest(harness::productAssets()) {
    harness::addManifestStandIns(h.runtime());
    h->scenes().add("MenuScene", [](engine::Runtime&) {});
    h.loadScene("PlayRoomHome");
  }

  // Invokes the button's handler directly, so opening a station does not depend on where the
  // button is drawn. The frame afterwards lets the change take effect.
  void gotoStation(int n) {
    object("StartCanvas/Station" + std::to_string(n)).getComponent<engine::Button>()->onClick.invoke();
    h.frame();
  }
  // Asks for the state in the hierarchy: an object that is switched on inside a hidden parent
  // counts as not active.
  bool active(const std::string& path) { return object(path).activeInHierarchy(); }
  engine::Vec3 camera() { return h->mainCamera()->transform().position(); }
  app::PlayAgain& ending(int station) {
    return *object("Again " + std::to_string(station)).getComponent<app::PlayAgain>();
  }
  // Matches the source as well as the clip, so the same sound played by another object does not
  // count.
  bool playedBy(const std::string& source, const std::string& clip) {
    for (const engine::AudioPlay& p : h->audio().playsOf(clip))
      if (p.source == source) return true;
    return false;
  }
  // Both positions are read at the moment of the call, so a piece that has moved is picked up
  // where it lies now.
  void drag(const std::string& from, const std::string& to) { h.dragWorld(pos(from), pos(to)); }
  // The child of `parent` with that name that is (or is not) a slot.
  engine::SceneObject& pieceOf(const std::string& parent, const std::string& name, bool slot) {
    // Piece and slot carry the same name under one parent, so the tag decides between them. Throws
    // when there is no match, which stops the test at the wrong name.
    for (auto* c : object(parent).children())
      if (c->name() == name && c->compareTag("boxes") == slot) return *c;
    throw std::runtime_error("no " + name + " in " + parent);
  }
};

// One row per game. atItsBeginning is asked after the restart, so it has to be a condition that
// the finished game does not meet; otherwise it would prove nothing.
struct Ending {
  int station;
  std::function<void(PlayHouseEndings&)> play;           // to the end, as a child would
  std::function<bool(PlayHouseEndings&)> atItsBeginning;  // the game as it first opens
};

const char* const kTargets[9] = {"Finding11", "Finding22", "Finding31", "Finding42", "Finding51",
                                 "Finding63", "Finding72", "Finding81", "Finding91"};

void snapAll(PlayHouseEndings& t, const std::string& title, int things) {
  // Things and spots are numbered from 1: with title "Farm" and 6 things, the last drag takes
  // "Farm 6" to "Farm Spot 6".
  for (int i = 1; i <= things; ++i) t.drag(title + " " + std::to_string(i), title + " Spot " + std::to_string(i));
}

std::vector<Ending> endings() {
  return {
      {2,
       [](PlayHouseEndings& t) {
         // Shapes go one at a time with 4.2 s between them, about 50 s of scene time for all
         // twelve.
         for (int k = 1; k <= 12; ++k) {
           t.drag("S" + std::to_string(k), "Q" + std::to_string(k));
           t.h.step(4.2);
         }
       },
       [](PlayHouseEndings& t) { return t.active("Q1") && t.active("S12") && !t.active("Shapes Done"); }},
      {3,
       [](PlayHouseEndings& t) {
         for (int r = 0; r < 9; ++r) {
           // Stage objects count from 1 but kTargets from 0: r = 3 gives "Stage4/Cards/Finding42".
           t.drag("Count Ball", "Stage" + std::to_string(r + 1) + "/Cards/" + kTargets[r]);
           // The ball can only touch a card whose stage is shown, so the wait gives the next stage
           // time to appear.
           t.h.step(3.5);
         }
       },
       [](PlayHouseEndings& t) { return t.active("Stage1") && !t.active("Stage9"); }},
      {4, [](PlayHouseEndings& t) { t.drag("Number Frame/Number Five", "Number Frame/Number Place"); },
       [](PlayHouseEndings& t) {
         // Begun afresh means the piece is more than 0.5 away from its place, since a finished
         // game leaves it there.
         return !test::near(t.pos("Number Frame/Number Five"), t.pos("Number Frame/Number Place"), 0.5f);
       }},
      {5,
       [](PlayHouseEndings& t) {
         // The fourth picture has nine pieces in this scene. Pictures are numbered from 1 and
         // their pieces from 0, so p = 2, k = 3 drags "puzzle_rocket_3" in "Picture 3".
         const std::pair<const char*, int> puzzles[] = {{"house", 2}, {"boat", 3}, {"rocket", 4}, {"farm", 9}};
         for (int p = 0; p < 4; ++p) {
           const std::string parent = "Picture " + std::to_string(p + 1);
           for (int k = 0; k < puzzles[p].second; ++k) {
             const std::string name = std::string("puzzle_") + puzzles[p].first + "_" + std::to_string(k);
             // The plain drag helper takes names, and here one name fits both ends, so the two
             // objects are looked up by tag instead.
             t.h.dragWorld(t.pieceOf(parent, name, false).transform().position(),
                           t.pieceOf(parent, name, true).transform().position());
           }
           t.h.step(2.2);
         }
       },
       [](PlayHouseEndings& t) { return t.active("Picture 1") && !t.active("Picture 4"); }},
      {6,
       [](PlayHouseEndings& t) {
         for (const char* trash : {"trash_bottle", "trash_can", "trash_paper", "trash_peel", "trash_apple"}) {
           t.drag(trash, "Bin");
           t.h.step(2.5);
         }
       },
       [](PlayHouseEndings& t) { return t.active("trash_bottle") && !t.active("Tidy Done"); }},
      {7, [](PlayHouseEndings& t) { snapAll(t, "Toy Shelf", 6); },
       [](PlayHouseEndings& t) { return !test::near(t.pos("Toy Shelf 1"), t.pos("Toy Shelf Spot 1"), 0.5f); }},
      {10, [](PlayHouseEndings& t) { snapAll(t, "Garden", 5); },
       [](PlayHouseEndings& t) { return !test::near(t.pos("Garden 1"), t.pos("Garden Spot 1"), 0.5f); }},
      {11, [](PlayHouseEndings& t) { snapAll(t, "Farm", 6); },
       [](PlayHouseEndings& t) { return !test::near(t.pos("Farm 1"), t.pos("Farm Spot 1"), 0.5f); }},
      {12, [](PlayHouseEndings& t) { snapAll(t, "Colours", 6); },
       [](PlayHouseEndings& t) { return !test::near(t.pos("Colours 1"), t.pos("Colours Spot 1"), 0.5f); }},
      {13,
       [](PlayHouseEndings& t) {
         // All six toys go to the same box, so there are no numbered spots as in snapAll.
         for (const char* toy : {"Corner Ball", "Corner Teddy", "Corner Car", "Corner Blocks", "Corner Duck",
                                 "Corner Drum"})
           t.drag(toy, "Toy Box");
       },
       [](PlayHouseEndings& t) { return !test::near(t.pos("Corner Ball"), t.pos("Toy Box"), 1.8f); }},
  };
}

TEST_F(PlayHouseEndings, EachGamePlayedToItsEndCheersAndAgainStartsItAfresh) {
  for (const Ending& e : endings()) {
    SCOPED_TRACE("station " + std::to_string(e.station));
    // Each row starts from a newly loaded scene, so progress in one game cannot leak into the
    // next.
    h.loadScene("PlayRoomHome");
    gotoStation(e.station);
    const std::string again = "Again " + std::to_string(e.station);
    ASSERT_FALSE(ending(e.station).done());
    EXPECT_FALSE(object(again).getComponent<engine::SpriteDisplay>()->enabled()) << "no button before the end";

    e.play(*this);
    // One more frame lets the ending notice that the last piece has been let go.
    h.frame();

    ASSERT_TRUE(ending(e.station).done());
    EXPECT_TRUE(object(again).getComponent<engine::SpriteDisplay>()->enabled());
    EXPECT_TRUE(playedBy(again, "fx_cheer"));
    EXPECT_TRUE(playedBy(again, "guide_well_done"));

    h.tapWorld(pos(again));
    // The press loads the scene again, so frames must pass before the new scene can be examined.
    h.frames(2);

    EXPECT_EQ(h.sceneLoads().back(), "PlayRoomHome");
    // kStationX counts from 0 and stations from 1: station 6 is at kStationX[5].
    EXPECT_EQ(camera(), (engine::Vec3{kStationX[e.station - 1], -0.3f, -10})) << "back at its station";
    // The start canvas stays hidden, so the child lands in the game and not in the station menu.
    EXPECT_FALSE(active("StartCanvas"));
    EXPECT_FALSE(ending(e.station).done());
    EXPECT_FALSE(object(again).getComponent<engine::SpriteDisplay>()->enabled());
    EXPECT_TRUE(e.atItsBeginning(*this));
    // Looked up again after the restart, because the guide of the previous load went with its
    // scene.
    auto* guide = h->findComponent<app::Guide>();
    // The clips are indexed by the station number itself, without the - 1 used for the camera.
    // Exactly one may be sounding, so a doubled instruction fails too.
    EXPECT_EQ(h->audio().soundingCount(guide->clips[static_cast<std::size_t>(e.station)]->name), 1)
        << "the station says what to do again";
    EXPECT_EQ(h->audio().soundingCount("guide_playhouse"), 0) << "no welcome over it";
  }
}

TEST_F(PlayHouseEndings, AGameNotYetDoneOffersNoAgainAndIgnoresAPressThere) {
  gotoStation(6);
  drag("trash_bottle", "Bin");
  h.step(2.5);
  // Remembered after the station is open, so any later growth can only come from the press or the
  // call below.
  const std::size_t loads = h.sceneLoads().size();

  h.tapWorld(pos("Again 6"));
  h.frames(2);
  // Calls the handler directly as well: the refusal must lie in Again itself and not just in the
  // button being hidden.
  ending(6).Again();
  h.frames(2);

  EXPECT_FALSE(ending(6).done());
  EXPECT_EQ(h.sceneLoads().size(), loads);
  EXPECT_TRUE(active("trash_can")) << "the game goes on where it was";
}

TEST_F(PlayHouseEndings, AgainWaitsWhileTheLastPieceIsStillHeldOverItsPlace) {
  gotoStation(4);
  // Both positions are read before the press, since the piece leaves its start as soon as it is
  // dragged.
  const engine::Vec3 piece = pos("Number Frame/Number Five"), place = pos("Number Frame/Number Place");

  // As dragWorld does: both ends on the screen as the camera stands now.
  const engine::Vec2 from = h.toScreen(piece), to = h.toScreen(place);

  h.pressScreen(from);
  h.frame();
  // Ten equal steps with a frame each, so the piece travels as under a real finger: k = 5 puts the
  // pointer halfway.
  for (int k = 1; k <= 10; ++k) {
    h.moveScreen(from + (to - from) * (static_cast<float>(k) / 10.f));
    h.frame();
  }
  // Half a minute of patience is not needed, but several frames are: an ending that ignored the
  // finger would show itself while the piece is held still.
  h.frames(30);
  const engine::Vec3 held = pos("Number Frame/Number Five");
  // Makes sure that only the release is missing. Without this check, "not done" could simply mean
  // that the piece never arrived.
  ASSERT_LE(std::hypot(held.x - place.x, held.y - place.y), 0.05f) << "held right over its place";

  EXPECT_FALSE(ending(4).done()) << "no again while the finger still holds the piece";
  EXPECT_FALSE(object("Again 4").getComponent<engine::SpriteDisplay>()->enabled());
  h.releaseScreen(to);
  h.frames(2);
  EXPECT_TRUE(ending(4).done());
}

// The hand hint: nothing for a while, then a hand that glides from the piece
// to its place; the first touch hides it. Only the open station's hand shows.
TEST_F(PlayHouseEndings, TheHandHintAppearsAfterAWhileWithoutATouchAndHidesOnTheFirstPress) {
  gotoStation(4);
  auto& hand = *object("Number Hand").getComponent<app::IdleHand>();
  auto hands = h->findComponents<app::IdleHand>();
  // Counts over the hands of all stations, adding each showing() as 0 or 1, so a second visible
  // hand would give 2.
  auto showing = [&] {
    int n = 0;
    for (auto* k : hands) n += k->showing();
    return n;
  };

  // Stops half a second short of the hand's own limit; the next step of 0.6 s goes 0.1 s past it.
  // Taking the limit from the component keeps the test valid when it is tuned.
  h.step(hand.idleSeconds - 0.5);
  const bool early = hand.showing();
  h.step(0.6);
  const bool late = hand.showing();
  const bool drawn = object("Number Hand").getComponent<engine::SpriteDisplay>()->enabled();
  const engine::Vec3 first = pos("Number Hand");
  h.step(0.5);
  const engine::Vec3 later = pos("Number Hand");
  const int shown = showing();

  h.pressScreen({640, 600});
  h.frame();
  const bool pressed = hand.showing();
  const bool drawnWhilePressed = object("Number Hand").getComponent<engine::SpriteDisplay>()->enabled();
  h.releaseScreen({640, 600});
  // Measured from the release. Had the wait not started again, the time already spent idle would
  // bring the hand back by now.
  h.step(hand.idleSeconds - 0.5);
  const bool waitingAgain = hand.showing();

  EXPECT_FALSE(early);
  EXPECT_TRUE(late);
  EXPECT_TRUE(drawn);
  EXPECT_FALSE(test::near(first, later, 0.05f)) << "it glides: " << test::show(first) << " " << test::show(later);
  EXPECT_GT(later.x, first.x) << "towards the place, right of the piece";
  EXPECT_EQ(shown, 1) << "the hands of the other stations are off screen and stay hidden";
  EXPECT_FALSE(pressed);
  EXPECT_FALSE(drawnWhilePressed);
  EXPECT_FALSE(waitingAgain) << "the wait starts anew after the touch";
}

TEST_F(PlayHouseEndings, AFinishedGameHasNothingLeftToHintAt) {
  gotoStation(4);
  drag("Number Frame/Number Five", "Number Frame/Number Place");

  // This wait has to stay longer than the hand's idleSeconds, or its absence would say nothing
  // about the finished game.
  h.step(8);

  EXPECT_TRUE(ending(4).done());
  EXPECT_FALSE(object("Number Hand").getComponent<app::IdleHand>()->showing());
}

}  // namespace
}  // namespace playhouse
