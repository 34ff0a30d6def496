// The counting game of the shipped play-house scene on the child's ladder:
// what each level shows and says, and a scripted child who moves up after
// rounds that went well and down after rounds that went badly.
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/render/sprite_display.h"
#include "engine/ui/button.h"
#include "harness/product_assets.h"
#include "levels/answers.h"
#include "levels/family_levels.h"
#include "playhouse/numbers/counting_round.h"
#include "playhouse_fixture.h"

namespace playhouse {
namespace {

const char* const kCountTargets[9] = {"Finding11", "Finding22", "Finding31", "Finding42", "Finding51",
                                      "Finding63", "Finding72", "Finding81", "Finding91"};

// What a grown-up was promised for each level: the nine counts, stage by stage.
const std::vector<std::vector<int>> kCounts{
    {1, 2, 3, 4, 5, 6, 7, 8, 9},
    {11, 12, 13, 14, 15, 16, 17, 18, 19},
    {4, 6, 8, 10, 12, 14, 16, 18, 20},
};

engine::Rect drawnRect(const engine::SceneObject& o) { return o.getComponent<engine::SpriteDisplay>()->worldBounds(); }
bool rectsOverlap(engine::Rect a, engine::Rect b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The size a picture is drawn at, from the asset manifest (the stand-ins
// are all 64 x 64): its own or its template's.
engine::Vec2 drawnSize(const std::string& name) {
  std::ifstream in(std::string(PLAYNEST_ASSETS) + "/sprites.json");
  const nlohmann::json manifest = nlohmann::json::parse(in);
  const nlohmann::json& entry = manifest.at("sprites").at(name);
  const nlohmann::json& size = entry.contains("size")
                                   ? entry["size"]
                                   : manifest.at("templates").at(entry.at("use").get<std::string>()).at("size");
  return {size.at(0).get<float>(), size.at(1).get<float>()};
}

class CountingLevelsTest : public test::PlayhouseTest {
 protected:
  explicit CountingLevelsTest(std::uint64_t seed = 1) : PlayhouseTest(seededProduct(seed)) {
    harness::addManifestStandIns(h.runtime());
    // The ducks, the ball and the cards at the size they are drawn, to see what fits.
    std::vector<std::string> drawn{"toy_duck", "toy_ball"};
    for (int n = 0; n <= 20; ++n) drawn.push_back("number_" + std::to_string(n));
    for (const auto& name : drawn) {
      const engine::Vec2 size = drawnSize(name);
      auto s = std::make_shared<engine::Sprite>();
      s->name = name;
      s->texture = std::make_shared<engine::Texture>(name, static_cast<int>(size.x), static_cast<int>(size.y));
      s->rect = {0, 0, size.x, size.y};
      h->assets().add(s);
    }
    h->scenes().add("MenuScene", [](engine::Runtime&) {});
  }
  static harness::HarnessConfig seededProduct(std::uint64_t seed) {
    harness::HarnessConfig c = harness::productAssets();
    c.seed = seed;
    return c;
  }

  const levels::Ladder& ladder() { return *levels::ladder("counting"); }
  int level() { return levels::LevelTrack(h->prefs(), ladder()).level(); }
  void open() {
    h.loadScene("PlayRoomHome");
    object("StartCanvas/Station3").getComponent<engine::Button>()->onClick.invoke();
    h.frame();
    h->audio().clearPlays();
  }
  std::string stage(int r) { return "Stage" + std::to_string(r + 1); }
  std::string rightCard(int r) { return stage(r) + "/Cards/" + kCountTargets[r]; }
  std::vector<engine::SceneObject*> cards(int r) { return object(stage(r) + "/Cards").children(); }
  std::vector<engine::SceneObject*> wrongCards(int r) {
    std::vector<engine::SceneObject*> out;
    for (auto* c : cards(r))
      if (c->name() == "Card") out.push_back(c);
    return out;
  }
  // The picture a card shows: its one child on screen.
  std::string shownNumber(engine::SceneObject& card) {
    std::string shown;
    for (auto* p : card.children())
      if (p->activeInHierarchy()) {
        EXPECT_TRUE(shown.empty()) << card.path() << " shows two pictures";
        shown = p->getComponent<engine::SpriteDisplay>()->sprite->name;
      }
    return shown;
  }
  std::vector<engine::SceneObject*> shownDucks(int r) {
    std::vector<engine::SceneObject*> out;
    for (auto* things : object(stage(r)).children())
      if (things->name().starts_with("Things") && things->activeInHierarchy())
        for (auto* duck : things->children()) out.push_back(duck);
    return out;
  }

  // Carries the ball over the cards and down onto `to`, so it touches
  // nothing on the way, and lets it go there.
  void carryBallTo(engine::Vec3 to) {
    const engine::Vec3 from = pos("Count Ball");
    const float over = -0.3f;  // above the cards, below the ducks
    h.pressWorld(from);
    h.frame();
    for (engine::Vec3 p : {engine::Vec3{from.x, over, 0}, engine::Vec3{to.x, over, 0}, to}) {
      h.moveWorld(p);
      h.frames(3);
    }
    h.releaseWorld(to);
    h.frame();
  }
  void letGoOnAWrongCard(int r, int which) {
    carryBallTo(wrongCards(r)[static_cast<std::size_t>(which)]->transform().position());
  }
  void letGoOnTheFloor() { carryBallTo({pos("Count Ball").x + 2.5f, -0.3f, 0}); }
  // The right card, then the time the stage takes to give way to the next.
  void letGoOnTheRightCard(int r) {
    carryBallTo(pos(rightCard(r)));
    h.step(3.5);
  }
  bool levelUpCheered() {
    for (const engine::AudioPlay& p : h->audio().playsOf(levels::kLevelUpClip))
      if (p.source == "Level Up Cheer") return true;
    return false;
  }
};

// At each level every stage shows its count of ducks, inside the room and
// clear of the cards and the ball, the right card with that number and two
// neighbours of it, and the number spoken is the one counted.
TEST_F(CountingLevelsTest, EachLevelShowsItsDucksAndCardsAndSpeaksTheirNumber) {
  for (int lv = 1; lv <= 3; ++lv) {
    SCOPED_TRACE("level " + std::to_string(lv));
    levels::LevelTrack(h->prefs(), ladder()).fix(lv);
    open();
    const engine::Rect view = h->mainCamera()->worldViewRect();
    for (int r = 0; r < 9; ++r) {
      SCOPED_TRACE(stage(r));
      const int count = kCounts[static_cast<std::size_t>(lv - 1)][static_cast<std::size_t>(r)];
      ASSERT_TRUE(object(stage(r)).activeInHierarchy());

      const auto ducks = shownDucks(r);
      EXPECT_EQ(static_cast<int>(ducks.size()), count);
      std::vector<engine::SceneObject*> below{object("Count Ball").children().front()};
      for (auto* card : cards(r))
        for (auto* picture : card->children())
          if (picture->activeInHierarchy()) below.push_back(picture);
      for (auto* duck : ducks) {
        const engine::Rect d = drawnRect(*duck);
        EXPECT_TRUE(view.contains({d.x, d.y}) && view.contains({d.x + d.width, d.y + d.height}))
            << duck->path() << " leaves the room";
        for (auto* c : below) EXPECT_FALSE(rectsOverlap(d, drawnRect(*c))) << duck->path() << " covers " << c->path();
      }
      EXPECT_EQ(shownNumber(object(rightCard(r))), "number_" + std::to_string(count));
      std::set<std::string> numbers{"number_" + std::to_string(count)};
      for (auto* wrong : wrongCards(r)) {
        const std::string n = shownNumber(*wrong);
        ASSERT_TRUE(n.starts_with("number_")) << n;
        const int shown = std::stoi(n.substr(7));
        EXPECT_LE(std::abs(shown - count), 2) << "a neighbour of " << count << ", not " << shown;
        EXPECT_TRUE(shown >= 1 && shown <= 20) << shown;
        EXPECT_TRUE(numbers.insert(n).second) << n << " twice";
      }

      h->audio().clearPlays();
      carryBallTo(pos(rightCard(r)));
      h.step(4.1);
      std::vector<std::string> spoken;
      for (const auto& clip : played())
        if (clip.starts_with("number_")) spoken.push_back(clip);
      EXPECT_EQ(spoken, std::vector<std::string>{"number_" + std::to_string(count)}) << "the count spoken";
    }
  }
}

// Numbers found with the ball's first letting go on a card fill the
// grown-ups' grid; a release on the floor is a new grip and costs nothing.
TEST_F(CountingLevelsTest, ANumberFoundAtTheFirstLettingGoOnACardIsKnown) {
  levels::LevelTrack(h->prefs(), ladder()).fix(2);
  open();

  letGoOnTheFloor();
  letGoOnTheRightCard(0);
  letGoOnTheRightCard(1);
  letGoOnAWrongCard(2, 1);
  letGoOnTheRightCard(2);
  letGoOnTheRightCard(3);

  EXPECT_TRUE(levels::numberKnown(h->prefs(), 11));
  EXPECT_TRUE(levels::numberKnown(h->prefs(), 12));
  EXPECT_FALSE(levels::numberKnown(h->prefs(), 13)) << "let go on a wrong card first";
  EXPECT_TRUE(levels::numberKnown(h->prefs(), 14));
  EXPECT_FALSE(levels::numberKnown(h->prefs(), 15)) << "not played yet";
  EXPECT_FALSE(levels::numberKnown(h->prefs(), 3)) << "the level 1 number of that stage";
}

// What a round counts for, by its releases on wrong cards.
TEST(CountingRound, GoodBadAndNothing) {
  struct Case {
    int astray;
    bool finished;
    std::optional<levels::Outcome> outcome;
  };
  const Case cases[] = {
      {0, true, levels::Outcome::Success},
      {2, true, levels::Outcome::Success},
      {3, true, levels::Outcome::Neither},
      {5, true, levels::Outcome::Neither},
      {6, true, levels::Outcome::Miss},
      {6, false, levels::Outcome::Miss},
      {5, false, std::nullopt},
      {0, false, std::nullopt},
  };
  for (const Case& c : cases) {
    CountingRound round;
    for (int k = 0; k < c.astray; ++k) round.letGoAstray();
    for (int s = 0; s < (c.finished ? 9 : 4); ++s) round.letGoRight(s);
    EXPECT_EQ(round.finished(), c.finished);
    EXPECT_EQ(round.outcome(), c.outcome) << c.astray << " astray, finished " << c.finished;
  }
}

// A child whose releases are drawn from a seeded random source: a round that
// goes well lets go on at most two wrong cards, one that goes badly on six
// or more, and is finished or left after the fifth stage.
enum class Round { Good, Bad, BadLeft };

class ScriptedChild : public CountingLevelsTest {
 protected:
  ScriptedChild() : CountingLevelsTest(7), random_(7) {}

  void playRound(Round round) {
    open();
    const int played = round == Round::BadLeft ? 5 : 9;
    std::vector<int> strays(9);
    for (int k = round == Round::Good ? pick(0, 2) : pick(6, 9); k > 0; --k)
      ++strays[static_cast<std::size_t>(pick(0, played - 1))];
    for (int r = 0; r < played; ++r) {
      for (int k = 0; k < strays[static_cast<std::size_t>(r)]; ++k) letGoOnAWrongCard(r, pick(0, 1));
      if (pick(0, 3) == 0) letGoOnTheFloor();
      letGoOnTheRightCard(r);
    }
  }
  // A short look: one wrong card and off to something else.
  void glance() {
    open();
    letGoOnAWrongCard(0, pick(0, 1));
  }
  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

  std::mt19937 random_;
};

TEST_F(ScriptedChild, MovesUpAfterTwoGoodRoundsWithACheerAndDownAfterThreeBadOnes) {
  ASSERT_EQ(level(), 1);
  playRound(Round::Good);
  EXPECT_EQ(level(), 1);
  EXPECT_FALSE(levelUpCheered());
  playRound(Round::Good);
  EXPECT_EQ(level(), 2);
  EXPECT_TRUE(levelUpCheered());
  EXPECT_EQ(shownDucks(8).size(), 9u) << "the round that moved the level stays as it began";

  open();
  EXPECT_EQ(shownDucks(0).size(), 11u) << "the next round begins at level 2";
  playRound(Round::Good);
  playRound(Round::Good);
  EXPECT_EQ(level(), 3);
  glance();
  playRound(Round::Good);
  EXPECT_EQ(level(), 3) << "the top level is the top";

  playRound(Round::Bad);
  glance();
  playRound(Round::BadLeft);
  EXPECT_EQ(level(), 3);
  playRound(Round::Bad);
  EXPECT_EQ(level(), 2) << "three bad rounds in a row; a glance between them counts for nothing";
  EXPECT_FALSE(levelUpCheered()) << "going down is quiet";
  open();
  EXPECT_EQ(shownDucks(0).size(), 11u);
}

}  // namespace
}  // namespace playhouse
