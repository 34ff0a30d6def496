/*
 * Drives the painting room through its buttons and through drags on the screen, then checks
 * panels, sounds, board pixels and saved files. Every test starts with the scene freshly loaded by
 * the fixture, and most click a menu tile first, because the boards sit in panels that the tiles
 * open. Pixel checks compare whole copies of the canvas taken before and after an action. One test
 * reads the scene files as JSON instead, to compare the sizes of controls.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/audio/audio_system.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/sprite_display.h"
#include "harness/product_assets.h"
#include "minigames/delete_sprite.h"
#include "minigames/painting/paint_canvas.h"
#include "minigames/painting/painting_room.h"
#include "minigames/painting/scratch_cards.h"
#include "minigames_fixture.h"

namespace minigames {
namespace {

using Json = nlohmann::json;

// The painting room's scene file as the program loads it, with stand-ins for
// the generated pictures and sounds under the names of the asset manifests.
class PaintingHomeTest : public test::MinigamesTest {
 protected:
  PaintingHomeTest() : MinigamesTest(harness::productAssets()) {
    harness::addManifestStandIns(h.runtime());
    h->scenes().add("MenuScene", [](engine::Runtime&) {});
    h.loadScene("PaintingHome");
  }
  // Calls the handler directly and then runs one frame, so callers can check the result at once.
  // An unknown path throws with its name.
  void click(const std::string& path) {
    engine::SceneObject* o = h->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    o->getComponent<engine::Button>()->onClick.invoke();
    h.frame();
  }
  bool active(const std::string& path) { return h->find(path)->activeInHierarchy(); }
  bool played(const std::string& clip) { return !h->audio().playsOf(clip).empty(); }
  // Looks the board up on each call, so the reference belongs to the scene loaded now; do not keep
  // it across a reload.
  PaintCanvas& board() { return *h->find("Painting/Board")->getComponent<PaintCanvas>(); }
};

TEST_F(PaintingHomeTest, OpensOnTheMenuSayingWhatToDo) {
  h.step(1);

  EXPECT_EQ(h.logs(), std::vector<std::string>{});
  EXPECT_TRUE(active("Menu"));
  EXPECT_FALSE(active("Painting"));
  EXPECT_TRUE(played("paint_menu"));
}

TEST_F(PaintingHomeTest, EachActivityOpensSaysWhatToDoAndComesBack) {
  struct Case {
    const char* tile;
    const char* panel;
    const char* voice;
    const char* back;
  };
  for (Case c :
       {Case{"Menu/Tile Paint", "Painting", "paint_paint", "Painting/Paint Tools/Paint Back"},
        Case{"Menu/Tile Colour", "Colouring", "paint_colour", "Colouring/Colour Tools/Colour Back"},
        Case{"Menu/Tile Scratch", "Scratch Cards", "paint_scratch", "Scratch Cards/Scratch Tools/Scratch Back"}}) {
    SCOPED_TRACE(c.panel);
    // Forgets the sounds of the previous round, so the voice found below must come from this tile.
    h->audio().clearPlays();

    click(c.tile);

    EXPECT_TRUE(active(c.panel));
    EXPECT_FALSE(active("Menu"));
    EXPECT_TRUE(played(c.voice));
    click(c.back);
    EXPECT_TRUE(active("Menu"));
    EXPECT_FALSE(active(c.panel));
  }
  EXPECT_EQ(h.logs(), std::vector<std::string>{});
}

TEST_F(PaintingHomeTest, TouchTargetsAreAsLargeAsTheHubs) {
  // The smallest button of the hub, and every control here, from the scene files.
  auto smallest = [](const std::string& file, const std::function<void(const std::string&, Json)>& each) {
    std::ifstream in(std::string(PLAYNEST_ASSETS) + "/scenes/" + file);
    Json scene = Json::parse(in);
    std::function<void(const Json&)> walk = [&](const Json& o) {
      // Stays null when the object has no sizeDelta, so callbacks have to test for an array before
      // they index it.
      Json size;
      bool control = false;
      for (auto& c : o.value("components", Json::array())) {
        if (c["type"] == "RectTransform" && c.contains("sizeDelta")) size = c["sizeDelta"];
        if (c["type"] == "Button" || c["type"] == "HoldButton") control = true;
      }
      if (control) each(o["name"], size);
      for (auto& child : o.value("children", Json::array())) walk(child);
    };
    for (auto& o : scene["objects"]) walk(o);
  };
  float hubWidth = 1e9f, hubHeight = 1e9f;
  // Width and height are minimised separately and may come from different buttons: 200x90 and
  // 120x150 would give 120 and 90.
  smallest("MenuScene.json", [&](const std::string&, Json size) {
    if (size.is_array())
      hubWidth = std::min(hubWidth, size[0].get<float>()), hubHeight = std::min(hubHeight, size[1].get<float>());
  });
  // Fails if no hub button had a size; otherwise the huge starting values would serve as the
  // limits.
  ASSERT_LT(hubWidth, 1e9f);
  int controls = 0;

  smallest("PaintingHome.json", [&](const std::string& name, Json size) {
    ++controls;
    // Inside a lambda this assertion leaves only the callback, so the walk goes on and reports
    // further controls too.
    ASSERT_TRUE(size.is_array()) << name;
    EXPECT_GE(size[0].get<float>(), hubWidth) << name;
    EXPECT_GE(size[1].get<float>(), hubHeight) << name;
  });

  // Guards against passing because the walk found few controls or none.
  EXPECT_GT(controls, 30);
}

TEST_F(PaintingHomeTest, DraggingOverTheBoardPaintsAndAHeldBinClearsIt) {
  click("Menu/Tile Paint");
  // A copy, not a reference, so later strokes do not change it.
  const auto blank = board().canvas()->pixels();

  h.dragScreen({400, 400}, {900, 450}, 5);
  ASSERT_NE(board().canvas()->pixels(), blank);
  click("Painting/Paint Tools/Clear");
  EXPECT_TRUE(active("Painting/Paint Dialog/Clear Dialog"));
  EXPECT_TRUE(played("paint_clear_ask"));

  h.tapScreen({800, 300});  // a passing tap on the bin
  EXPECT_NE(board().canvas()->pixels(), blank);
  h.dragScreen({400, 400}, {900, 300}, 3);  // under the dialog nothing paints
  // The state just before the clear, which the undo at the end has to bring back.
  const auto painted = board().canvas()->pixels();
  h.pressScreen({800, 300});
  // The press is held for 1.6 seconds of game time before the release; the short tap above must
  // not clear, this one must.
  h.step(1.6);
  h.releaseScreen({800, 300});
  h.frame();

  EXPECT_EQ(board().canvas()->pixels(), blank);
  EXPECT_FALSE(active("Painting/Paint Dialog/Clear Dialog"));
  // Clearing counts as an undo step of its own: a single Undo returns the whole painting, not just
  // the last stroke.
  board().Undo();
  EXPECT_EQ(board().canvas()->pixels(), painted);
}

// A child sees which colour and which tool are in hand: a ring sits on the
// chosen swatch and on the chosen brush, eraser or stamp.
TEST_F(PaintingHomeTest, ARingShowsTheChosenColourAndTool) {
  click("Menu/Tile Paint");
  h.step(0.5);
  // Ring and button are compared by anchored position, which is relative to their anchors, so the
  // two have to be laid out alike in the scene for equal values to mean the same place.
  auto ringAt = [&](const std::string& ring) {
    return h->find(ring)->getComponent<engine::RectTransform>()->anchoredPosition();
  };
  auto at = [&](const std::string& button) {
    return h->find(button)->getComponent<engine::RectTransform>()->anchoredPosition();
  };
  const std::string tools = "Painting/Paint Tools/";
  EXPECT_TRUE(active(tools + "Colour Mark"));
  EXPECT_EQ(ringAt(tools + "Colour Mark"), at(tools + "Colour Red")) << "the first colour at the start";
  EXPECT_EQ(ringAt(tools + "Tool Mark"), at(tools + "Brush Small"));
  struct Choice {
    const char* button;
    const char* ring;
  };
  // Each choice names the ring that should move. Black is the last colour picked and the tools
  // after it must leave the colour alone, hence the index checked at the end.
  for (Choice c : {Choice{"Colour Green", "Colour Mark"}, Choice{"Colour Black", "Colour Mark"},
                   Choice{"Brush Large", "Tool Mark"}, Choice{"Eraser", "Tool Mark"}, Choice{"Stamp 3", "Tool Mark"}}) {
    click(tools + c.button);
    EXPECT_EQ(ringAt(tools + c.ring), at(tools + c.button)) << c.button;
  }
  EXPECT_EQ(board().colorIndex(), 8);
}

// A save is seen: a little picture pops up and flies to Home, the way to the gallery.
TEST_F(PaintingHomeTest, ASaveShowsAPictureFlyingToTheWayToTheGallery) {
  click("Menu/Tile Paint");
  h.step(0.5);
  const std::string picture = "Painting/Paint Tools/Saved Sign/Saved Picture";
  EXPECT_FALSE(active(picture));
  h.dragWorld({-1, 0, 0}, {1, 1, 0}, 6);
  click("Painting/Paint Tools/Save");
  // The sign is sampled at about 0.3, 1.2 and 2.2 seconds after the save: shown, on its way, and
  // gone. Changing the animation's timing means changing these steps too.
  h.step(0.3);
  ASSERT_TRUE(played("paint_saved") || played("fx_paint_saved"));
  EXPECT_TRUE(active(picture));
  const engine::Vec2 shown = h->find(picture)->getComponent<engine::RectTransform>()->anchoredPosition();
  h.step(0.9);
  const engine::Vec2 flying = h->find(picture)->getComponent<engine::RectTransform>()->anchoredPosition();
  EXPECT_LT(flying.x, shown.x) << "towards Home, top left";
  // Anchored y grows upwards, so a larger value is higher on the screen.
  EXPECT_GT(flying.y, shown.y);
  h.step(1.0);
  EXPECT_FALSE(active(picture)) << "gone once it arrived";
}

TEST_F(PaintingHomeTest, UndoTakesBackTheLastTenStrokesAndNoMore) {
  click("Menu/Tile Paint");
  // Entry 0 is the empty board and entry n the board after stroke n, which makes 13 entries for 12
  // strokes.
  std::vector<std::vector<engine::Color32>> after;  // the board after each stroke
  after.push_back(board().canvas()->pixels());
  for (int k = 0; k < 12; ++k) {
    // Each stroke starts 35 pixels from the last, running from y 180 to 565, so that every one
    // reaches fresh canvas and changes the pixels.
    const float y = 180.f + 35.f * static_cast<float>(k);
    h.dragScreen({420, y}, {880, y + 20}, 3);
    after.push_back(board().canvas()->pixels());
    ASSERT_NE(after[k + 1], after[k]) << "stroke " << k + 1 << " paints";
  }

  for (int undone = 1; undone <= 10; ++undone) {
    click("Painting/Paint Tools/Undo");
    // One undo has to match entry 11 and ten undos entry 2.
    ASSERT_EQ(board().canvas()->pixels(), after[12 - undone]) << undone << " strokes undone";
  }
  // The eleventh undo has nothing left to take back and must leave the board at entry 2.
  click("Painting/Paint Tools/Undo");

  EXPECT_EQ(board().canvas()->pixels(), after[2]) << "the two oldest strokes stay";
  EXPECT_EQ(h.logs(), std::vector<std::string>{});
}

TEST_F(PaintingHomeTest, BothSaveButtonsKeepTheThirtyNewestPaintings) {
  struct Case {
    const char* tile;
    const char* save;
  };
  for (Case c : {Case{"Menu/Tile Paint", "Painting/Paint Tools/Save"},
                 Case{"Menu/Tile Colour", "Colouring/Colour Tools/Save"}}) {
    SCOPED_TRACE(c.save);
    // Emptying the folder and reloading the scene lets the second button's saves be numbered from
    // 1 again.
    std::filesystem::remove_all(h.dataFolder() / "paintings");
    h.loadScene("PaintingHome");
    click(c.tile);

    // One save more than is kept: files 1 to 31 are written and number 1 has to go, leaving 2 to
    // 31.
    for (int k = 0; k < 31; ++k) click(c.save);

    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(h.dataFolder() / "paintings"))
      names.push_back(e.path().filename().string());
    // Directory order is unspecified. The numbers are padded with zeros, so sorting by text also
    // sorts by age.
    std::sort(names.begin(), names.end());
    // Stops here on a wrong count, since front and back may not be called on an empty list.
    ASSERT_EQ(names.size(), 30u);
    EXPECT_EQ(names.front(), "painting-000002.png") << "the first one made room";
    EXPECT_EQ(names.back(), "painting-000031.png");
  }
}

TEST_F(PaintingHomeTest, ScratchingTheCardErasesItsCover) {
  // The stand-in pictures are transparent; the first card's cover gets paint.
  for (auto& p : h->assets().sprite("paint_cover_1")->texture->pixels()) p = {150, 150, 160, 255};
  click("Menu/Tile Scratch");
  auto* cards = h->find("Scratch Cards/Cards")->getComponent<ScratchCards>();
  // Checked first because the cover is dereferenced after the drag.
  ASSERT_TRUE(cards->cover());

  h.dragScreen({500, 300}, {800, 450}, 6);

  EXPECT_GT(cards->cover()->erasedPixels(), 0u);
  EXPECT_EQ(h.logs(), std::vector<std::string>{});
}

}  // namespace
}  // namespace minigames
