/*
 * Loads the play-house scene file into a harness and plays it as a child would, by pressing
 * station buttons and dragging objects, then checks camera positions, active flags, log lines and
 * played clips. The fixture's constructor leaves the start screen showing; a test calls
 * gotoStation before it touches a station's game. Most games answer a drop after a delay, so the
 * tests step simulated time before they check. Stations are numbered from 1, while kStationX
 * starts at index 0.
 */
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "harness/product_assets.h"
#include "playhouse/sliding_puzzle/puzzle.h"
#include "playhouse/tidy_up/follow_target.h"
#include "playhouse_fixture.h"

namespace playhouse {
namespace {

using Json = nlohmann::json;

using test::kStationX;

using harness::productAssets;

// The play-house scene file as the program loads it, with stand-ins for the
// generated pictures and sounds under the names of the asset manifests, so a
// name missing from a manifest refuses the scene.
class PlayRoomHomeTest : public test::PlayhouseTest {
 protected:
  PlayRoomHomeTest() : PlayhouseTest(productAssets()) {
    harness::addManifestStandIns(h.runtime());
    h->scenes().add("MenuScene", [](engine::Runtime&) {});
    h.loadScene("PlayRoomHome");
  }

  // Invokes the button's handlers directly, without hit testing, so it works wherever the button
  // is on the screen. The object must carry a Button. The frame afterwards lets the effects of the
  // press take hold before the caller checks them.
  void click(const std::string& path) {
    engine::SceneObject* o = h->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    o->getComponent<engine::Button>()->onClick.invoke();
    h.frame();
  }
  void gotoStation(int n) { click("StartCanvas/Station" + std::to_string(n)); }
  engine::Vec3 camera() { return h->mainCamera()->transform().position(); }
  bool active(const std::string& path) { return h->find(path)->activeInHierarchy(); }
  // Every log line that is not one the games write on purpose.
  std::vector<std::string> unexpectedLogs(const std::set<std::string>& expected) {
    std::vector<std::string> out;
    for (auto& l : h.logs())
      if (!expected.count(l)) out.push_back(l);
    return out;
  }
};

TEST_F(PlayRoomHomeTest, LoadsAndRunsWithoutAFault) {
  h.step(6);

  EXPECT_EQ(h.countLogged("instantiate"), 9);
  EXPECT_EQ(unexpectedLogs({"instantiate"}), std::vector<std::string>{});
  EXPECT_TRUE(SavehomeAudio::instance);
  EXPECT_EQ(camera(), (engine::Vec3{0.64f, -0.3f, -10}));
  EXPECT_TRUE(active("StartCanvas"));
  EXPECT_FALSE(active("StationCanvas/MainPageButton"));
}

TEST_F(PlayRoomHomeTest, EveryStationButtonShowsItsStationAndHomeComesBack) {
  for (int n = 1; n <= 13; ++n) {
    gotoStation(n);

    EXPECT_EQ(camera(), (engine::Vec3{kStationX[n - 1], -0.3f, -10})) << "station " << n;
    EXPECT_FALSE(active("StartCanvas")) << "station " << n;
    EXPECT_TRUE(active("StationCanvas/MainPageButton")) << "station " << n;
    // Stations 8 and 9 are the two rooms, which share the Save and Load buttons; elsewhere these
    // must stay hidden.
    EXPECT_EQ(active("StationCanvas/RoomButtons"), n == 8 || n == 9) << "station " << n;

    // Going home within each round proves the way back from that station and, after 8 and 9, that
    // the room buttons disappear again.
    click("StationCanvas/MainPageButton");
    EXPECT_EQ(camera(), (engine::Vec3{0.64f, -0.3f, -10})) << "station " << n;
    EXPECT_TRUE(active("StartCanvas")) << "station " << n;
    EXPECT_FALSE(active("StationCanvas/RoomButtons")) << "station " << n;
  }
}

// Complements click(), which skips hit testing: here a tap at the centre of the button's screen
// rectangle has to find the button by itself.
TEST_F(PlayRoomHomeTest, AStationButtonIsATouchTargetOnTheScreen) {
  auto* rect = h->find("StartCanvas/Station2")->getComponent<engine::RectTransform>();
  engine::Rect r = rect->screenRect();
  EXPECT_GE(r.width, 150.f);
  EXPECT_GE(r.height, 150.f);

  h.tapScreen({r.x + r.width / 2, r.y + r.height / 2});

  EXPECT_EQ(camera(), (engine::Vec3{kStationX[1], -0.3f, -10}));
}

TEST_F(PlayRoomHomeTest, TheSlidingPuzzleIsBuiltOnItsStation) {
  gotoStation(1);
  h.step(0.4);

  Puzzle& board = *h->findComponent<Puzzle>();
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      engine::Vec3 w = board.box(x, y)->transform().position();
      // The boxes are 2.6 units apart and the middle column is on the station's centre line: for
      // station 1 at 21.2 the columns are at 18.6, 21.2 and 23.8, and the rows at -3.1, -0.5 and
      // 2.1.
      EXPECT_NEAR(w.x, kStationX[0] - 2.6f + 2.6f * static_cast<float>(x), 1e-3f);
      EXPECT_NEAR(w.y, -3.1f + 2.6f * static_cast<float>(y), 1e-3f);
    }
}

TEST_F(PlayRoomHomeTest, TheFirstShapeIsAcceptedAndNamed) {
  gotoStation(2);
  // Forgets sounds played on the way to the station, so the counts below belong to this one drag.
  h->audio().clearPlays();

  h.dragWorld(pos("S1"), pos("Q1"));
  h.step(4.1);

  EXPECT_EQ(playsOf("fx_cheer"), 1);
  EXPECT_EQ(playsOf("shape_hexagon"), 1);
  EXPECT_FALSE(active("S1"));
  EXPECT_FALSE(active("Q1"));
  EXPECT_TRUE(active("Q2"));
  EXPECT_EQ(unexpectedLogs({"instantiate"}), std::vector<std::string>{});
}

TEST_F(PlayRoomHomeTest, TheFirstCountingStageLeadsToTheSecond) {
  gotoStation(3);
  // Taken before the drag, because the ball has to return to this point once it has been counted.
  engine::Vec3 home = pos("Count Ball");

  h.dragWorld(home, pos("Stage1/Cards/Finding11"));
  h.step(3.2);

  EXPECT_TRUE(h.logged("i0"));
  EXPECT_TRUE(test::near(pos("Count Ball"), home)) << test::show(pos("Count Ball"));
  // Station 3's camera rests at x 61.7, so an x of zero or less puts the finished stage more than
  // 61 units away from it.
  EXPECT_FALSE(object("Stage1").transform().position().x > 0) << "sent off screen";
  EXPECT_TRUE(active("Stage2"));
  // The spoken number is checked a second after the stage change, 4.2 s after the drop.
  h.step(1);
  EXPECT_EQ(playsOf("number_1"), 1) << "spoken by the Play Zone catalogue";
}

TEST_F(PlayRoomHomeTest, TheNumberSnapsIntoItsPlace) {
  gotoStation(4);
  engine::Vec3 place = pos("Number Frame/Number Place");

  h.dragWorld(pos("Number Frame/Number Five"), place);

  EXPECT_TRUE(h.logged("i: 1"));
  EXPECT_TRUE(test::near(pos("Number Frame/Number Five"), place, 1e-3f)) << test::show(pos("Number Frame/Number Five"));
}

TEST_F(PlayRoomHomeTest, TheFirstPictureLeadsToTheSecond) {
  gotoStation(5);

  for (int k = 0; k < 2; ++k) {
    std::string piece = "puzzle_house_" + std::to_string(k);
    engine::SceneObject* loose = nullptr;
    engine::SceneObject* slot = nullptr;
    // A loose piece and its slot have the same name, so a lookup by name cannot tell them apart;
    // the tag "boxes" marks the slot. For k = 0 both are called puzzle_house_0.
    for (auto* c : object("Picture 1").children())
      if (c->name() == piece) (c->compareTag("boxes") ? slot : loose) = c;
    ASSERT_TRUE(loose && slot) << piece;
    h.dragWorld(loose->transform().position(), slot->transform().position());
  }
  h.step(2.1);

  EXPECT_TRUE(h.logged("ReachedTwo"));
  EXPECT_FALSE(active("Picture 1"));
  EXPECT_TRUE(active("Picture 2"));
}

TEST_F(PlayRoomHomeTest, TidyingUpShowsTheNextItem) {
  gotoStation(6);

  h.dragWorld(pos("trash_bottle"), pos("Bin"));
  h.step(1.3);

  EXPECT_TRUE(h.logged("NumvertoLoad0"));
  EXPECT_FALSE(active("trash_bottle"));
  EXPECT_TRUE(active("trash_can"));
}

TEST_F(PlayRoomHomeTest, EverySnappingStationTakesItsFirstThing) {
  // The title gives the object names: "Farm" leads to the item "Farm 1" and its target "Farm Spot
  // 1".
  const std::pair<int, const char*> cases[] = {{7, "Toy Shelf"}, {10, "Garden"}, {11, "Farm"}, {12, "Colours"}};
  for (auto [station, title] : cases) {
    gotoStation(station);
    std::string item = std::string(title) + " 1", spot = std::string(title) + " Spot 1";

    h.dragWorld(pos(item), pos(spot));

    EXPECT_TRUE(object(item).getComponent<FollowTarget>()->reachedTarget) << title;
    EXPECT_TRUE(test::near(pos(item), pos(spot))) << title << ": " << test::show(pos(item));
    click("StationCanvas/MainPageButton");
  }
}

TEST_F(PlayRoomHomeTest, TheRoomsAreSavedAndLoadedWithTheirButtons) {
  gotoStation(8);
  engine::Vec3 before = pos("Living Room Sofa");
  h.dragWorld(before, before + engine::Vec3{1.5f, 1, 0});
  engine::Vec3 moved = pos("Living Room Sofa");
  // Without a real move the check after Load would pass even if nothing had been saved.
  ASSERT_FALSE(test::near(moved, before));

  click("StationCanvas/RoomButtons/Save");
  // Moves the sofa away from the saved place, so that Load has something to put back.
  h.dragWorld(moved, moved + engine::Vec3{-2, -1, 0});
  click("StationCanvas/RoomButtons/Load");

  EXPECT_TRUE(test::near(pos("Living Room Sofa"), moved)) << test::show(pos("Living Room Sofa"));
  std::ifstream in(h.dataFolder() / "save.txt");
  // With exceptions switched off, a missing or broken file gives a discarded value, which the
  // is_object check below turns into a plain test failure.
  Json saved = Json::parse(in, nullptr, false);
  ASSERT_TRUE(saved.is_object());
  // Only station 8 was visited, yet the file also holds the objects of the other room.
  EXPECT_EQ(saved["positions"].size(), 13u) << "both rooms are saved together";
  EXPECT_EQ(unexpectedLogs({"instantiate"}), std::vector<std::string>{});
}

}  // namespace
}  // namespace playhouse
