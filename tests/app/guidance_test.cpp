// Every activity a child can open says what to do when it opens: one table
// over the shipped scene files, each row the way a child opens the activity
// (loading its scene, tapping its tiles, or panning the strip onto it) and the
// instruction clip that must then be heard.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "app/guide.h"
#include "cli_fixture.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/button.h"
#include "engine/render/camera.h"
#include "engine/core/runtime.h"
#include "harness/product_assets.h"

namespace {

using Json = nlohmann::json;

struct Opening {
  std::string scene;
  std::vector<std::string> taps;  // buttons pressed in order, by path
  std::string clip;
  float stripX = 0;  // when not 0: the mini-games strip comes to rest here instead
};

std::vector<Opening> openedWithTheirScene() {
  return {{"MenuScene", {}, "hub_welcome"},
          {"PlayZoneScene", {}, "guide_playzone"},   {"PlayRoomHome", {}, "guide_playhouse"},
          {"MiniGamesHome", {}, "mg_say_strip"},     {"SolarSystemHome", {}, "mg_say_solar"},
          {"PaintingHome", {}, "paint_menu"},        {"MathQuiz", {}, "math_intro_menu"},
          {"Gallery", {}, "gallery_empty"},          {"CartoonHome", {}, "say_cartoons"},
          {"AirHockeyHome", {}, "say_airhockey"},    {"FootballHome", {}, "say_football"},
          {"BasketBallHome", {}, "say_basketball"},  {"BowlingHome", {}, "say_bowling"},
          {"DartHome", {}, "say_darts"}};
}

std::vector<Opening> playZoneActivities() {
  const std::pair<const char*, std::vector<const char*>> groups[] = {
      {"Alphabet", {"guide_letters", "guide_abc_song", "guide_letter_sounds"}},
      {"Numbers", {"guide_numbers", "guide_counting", "guide_number_fun"}},
      {"Colours", {"guide_colour_learning", "guide_colour_cards", "guide_colour_drag", "guide_colour_pairs"}},
      {"Shapes", {"guide_shapes_board", "guide_shape_pairs", "guide_shape_words"}},
      {"Animals", {"guide_animals"}}};
  std::vector<Opening> out;
  for (const auto& [group, clips] : groups)
    for (std::size_t k = 0; k < clips.size(); ++k)
      out.push_back({"PlayZoneScene",
                     {std::string("Canvas/MainMenu/Open") + group,
                      std::string("Canvas/") + group + "Menu/Tile" + std::to_string(k)},
                     clips[k]});
  return out;
}

std::vector<Opening> playHouseStations() {
  const char* clips[] = {"guide_slide", "guide_shapes", "guide_count",  "guide_number", "guide_pictures",
                         "guide_tidy",  "guide_shelf",  "guide_room",   "guide_room",   "guide_garden",
                         "guide_farm",  "guide_colours", "guide_toybox"};
  std::vector<Opening> out;
  for (int n = 1; n <= 13; ++n)
    out.push_back({"PlayRoomHome", {"StartCanvas/Station" + std::to_string(n)}, clips[n - 1]});
  return out;
}

std::vector<Opening> miniGameStations() {
  const std::pair<float, const char*> stations[] = {{40.57f, "mg_say_alphabet"}, {60.95f, "mg_say_cars"},
                                                    {81.09f, "mg_say_kids"},     {101.01f, "mg_say_vehicles"},
                                                    {121.5f, "mg_say_piano"}};
  std::vector<Opening> out{{"MiniGamesHome", {}, "mg_say_balloons"}};
  for (auto [x, clip] : stations) out.push_back({"MiniGamesHome", {}, clip, x});
  return out;
}

std::vector<Opening> paintingActivities() {
  return {{"PaintingHome", {"Menu/Tile Paint"}, "paint_paint"},
          {"PaintingHome", {"Menu/Tile Colour"}, "paint_colour"},
          {"PaintingHome", {"Menu/Tile Scratch"}, "paint_scratch"}};
}

// The component of the object with that "#id" in the scene file.
const Json* componentOf(const Json& objects, const std::string& id, const std::string& type) {
  for (const Json& o : objects) {
    if (o.value("id", "") == id && o.contains("components"))
      for (const Json& c : o["components"])
        if (c["type"] == type) return &c;
    if (o.contains("children"))
      if (const Json* found = componentOf(o["children"], id, type)) return found;
  }
  return nullptr;
}

// Calls visit(path, binding) for every button binding of the scene file.
void eachBinding(const Json& objects, const std::string& parent,
                 const std::function<void(const std::string&, const Json&)>& visit) {
  for (const Json& o : objects) {
    const std::string path = (parent.empty() ? "" : parent + "/") + o["name"].get<std::string>();
    for (const Json& c : o.value("components", Json::array()))
      if (c["type"] == "Button")
        for (const Json& b : c["onClick"]) visit(path, b);
    eachBinding(o.value("children", Json::array()), path, visit);
  }
}

// Every math button that begins an activity, after the main-menu button that
// opens its topic, with the intro its activity says.
std::vector<Opening> mathActivities() {
  std::ifstream in(harness::productAssets().assetFolders.front() / "scenes" / "MathQuiz.json");
  const Json scene = Json::parse(in);
  std::map<std::string, std::string> topicOpener;  // topic menu path -> main-menu button
  eachBinding(scene["objects"], "", [&](const std::string& path, const Json& b) {
    const std::string op = b["op"];
    if (path.rfind("Canvas/MainMenu/", 0) == 0 && op.rfind("Open", 0) == 0)
      topicOpener["Canvas/" + op.substr(4, op.size() - 8) + "Menu"] = path;
  });
  std::vector<Opening> out;
  eachBinding(scene["objects"], "", [&](const std::string& path, const Json& b) {
    const std::string menu = path.substr(0, path.rfind('/'));
    if (b["op"] != "Begin" || !topicOpener.count(menu)) return;  // a "once more" inside an activity
    const Json* activity = componentOf(scene["objects"], b["target"].get<std::string>().substr(1), b["component"]);
    out.push_back({"MathQuiz", {topicOpener[menu], path}, activity ? activity->value("intro", "no intro") : "none"});
  });
  return out;
}

class Guidance : public testing::Test {
 protected:
  // The bundled assets as the program has them, the generated cartoons and voices included.
  Guidance() : h(clitest::bundledConfig()) { clitest::installRecordingServices(h.dataFolder()); }

  void open(const Opening& o) {
    h->audio().clearPlays();
    h.loadScene(o.scene);
    if (o.taps.empty() && o.stripX == 0) return;
    h.step(1);  // the scene has begun its welcome, which the first tap cuts short
    h->audio().clearPlays();
    for (const std::string& path : o.taps) {
      engine::SceneObject* button = h->find(path);
      ASSERT_TRUE(button && button->getComponent<engine::Button>()) << "no button " << path;
      button->getComponent<engine::Button>()->onClick.invoke();
      h.step(0.5);
    }
    if (o.stripX != 0) h->mainCamera()->transform().setPosition({o.stripX, -0.3084111f, -10});
  }

  // Waits for the clip at most `seconds`: a match scene whistles first and
  // speaks a second later, the strip's first game speaks after the welcome.
  bool heard(const std::string& clip, double seconds = 12) {
    for (double t = 0; t < seconds && h->audio().playsOf(clip).empty(); t += 0.25) h.step(0.25);
    return !h->audio().playsOf(clip).empty();
  }

  harness::Harness h;
};

TEST_F(Guidance, EveryActivitySaysWhatToDoWhenItOpens) {
  std::vector<Opening> table = openedWithTheirScene();
  for (auto* more : {&playZoneActivities, &playHouseStations, &miniGameStations, &paintingActivities, &mathActivities})
    for (Opening& o : (*more)()) table.push_back(std::move(o));
  ASSERT_GT(table.size(), 80u);

  for (const Opening& o : table) {
    std::string row = o.scene;
    for (const auto& t : o.taps) row += " > " + t;
    if (o.stripX != 0) row += " > strip at " + std::to_string(o.stripX);
    SCOPED_TRACE(row);

    open(o);

    EXPECT_TRUE(heard(o.clip)) << "expected " << o.clip;
  }
}

// An instruction cut short by the next one: a child who taps on at once hears
// only the newest, never two voices over each other.
TEST_F(Guidance, ANewInstructionCutsOffTheOneBeingSaid) {
  h.loadScene("PlayRoomHome");
  auto& guide = *h->findComponent<app::Guide>();

  guide.Say(3);
  h.frame();
  guide.Say(5);
  h.frame();

  EXPECT_EQ(h->audio().soundingCount(guide.clips[3]->name), 0);
  EXPECT_EQ(h->audio().soundingCount(guide.clips[5]->name), 1);
  EXPECT_EQ(guide.lastSaid(), 5);
}

// One picture, one meaning: the house leads to the hub and nowhere else; the
// arrow leads back to a menu and never to the hub.
TEST(OnePictureOneMeaning, TheHomePictureLeadsToTheHubAndTheBackArrowNeverDoes) {
  const std::filesystem::path scenes = harness::productAssets().assetFolders.front() / "scenes";
  int homes = 0, backs = 0;
  for (const auto& file : std::filesystem::directory_iterator(scenes)) {
    std::ifstream in(file.path());
    const Json scene = Json::parse(in);
    std::function<void(const Json&, const std::string&)> visit = [&](const Json& o, const std::string& parent) {
      const std::string path = parent + "/" + o["name"].get<std::string>();
      std::string picture;
      std::vector<std::pair<std::string, std::string>> ops;  // operation, argument
      for (const Json& c : o.value("components", Json::array())) {
        if (c.contains("sprite") && c["sprite"].is_string()) picture = c["sprite"];
        if (c["type"] == "Button")
          for (const Json& b : c["onClick"])
            ops.emplace_back(b["op"], b.contains("arg") && b["arg"].is_string() ? b["arg"].get<std::string>() : "");
      }
      for (const auto& [op, arg] : ops) {
        const bool toHub = arg == "MenuScene";
        const bool toMenu = op.rfind("Close", 0) == 0 || op == "ShowMenu" || op == "mainpage" ||
                            (!arg.empty() && arg != "MenuScene" && op == "mainmenu");
        if (picture == "button_home") {
          ++homes;
          EXPECT_FALSE(toMenu) << file.path().filename() << path << ": the house picture leads to a menu (" << op << ")";
        }
        if (picture == "button_back") {
          ++backs;
          EXPECT_FALSE(toHub) << file.path().filename() << path << ": the back arrow leads to the hub";
        }
      }
      for (const Json& k : o.value("children", Json::array())) visit(k, path);
    };
    for (const Json& o : scene["objects"]) visit(o, "");
  }
  EXPECT_GT(homes, 10);
  EXPECT_GT(backs, 10);
}

}  // namespace
