// The gallery scene file as the program loads it, answered from the sample
// content folder (no content host set), with stand-ins for the generated
// pictures and voices.
#include <fstream>
#include <regex>

#include "app/parental_gate.h"
#include "daily/daily_fortune_txt.h"
#include "daily/painting_gallery.h"
#include "daily/time_manager.h"
#include "daily_fixture.h"
#include "engine/audio/audio_system.h"
#include "engine/ui/button.h"
#include "harness/product_assets.h"

namespace daily {
namespace {

// Reads in binary, so line ends stay as they are in the file. A file that cannot be opened gives
// an empty string, which is why the caller checks for that before using the text.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Loads the real "Gallery" scene with the product's assets. Component types must be registered
// before a scene that names them is loaded, so the constructor does this and each test loads the
// scene itself, after preparing files or settings.
class GalleryTest : public ::testing::Test {
 protected:
  GalleryTest() : h(harness::productAssets()), svc(h) {
    registerDailyComponents(engine::Registry::global());
    engine::Registry::global().add<app::ParentalGate>("ParentalGate");
    harness::addManifestStandIns(h.runtime());
    h->scenes().add("MenuScene", [](engine::Runtime&) {});
  }

  // Writes painting0.png, painting1.png and so on, each one pixel wider than the one before, plus
  // a text file that must not be counted as a painting. Call it before loading the scene.
  void savePaintings(int count) {
    auto folder = h.dataFolder() / "paintings";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < count; ++i)
      std::ofstream(folder / ("painting" + std::to_string(i) + ".png"), std::ios::binary)
          << test::pngPicture(64 + i, 48);
    std::ofstream(folder / "notes.txt") << "not a painting";
  }

  // Throws with the path when the object is missing, so a renamed object in the scene file fails
  // the test by name instead of through a null pointer.
  engine::SceneObject& at(const std::string& path) {
    engine::SceneObject* o = h->find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  engine::Text& textAt(const std::string& path) { return *at(path).getComponent<engine::Text>(); }
  // Taps the middle of the object's rectangle on screen, so the press takes the same way as a
  // finger's and not a direct call to the button.
  void tap(const std::string& path) {
    engine::Rect r = at(path).getComponent<engine::RectTransform>()->screenRect();
    h.tapScreen({r.x + r.width / 2, r.y + r.height / 2});
  }
  // True when the clip was played at least once since the harness started recording, whether or
  // not it is still sounding.
  bool played(const std::string& clip) { return !h->audio().playsOf(clip).empty(); }

  std::string sample(const std::string& name) {
    return readFile(std::filesystem::path(PLAYNEST_ASSETS) / "content" / "1Game" / name);
  }

  // Must stay above the services, which are constructed from it.
  harness::Harness h;
  platform::test::HarnessServices svc;
};

TEST_F(GalleryTest, ShowsTheSampleContentWithoutAFault) {
  h.loadScene("Gallery");
  // Ten seconds leave the typed texts time to finish before they are compared.
  h.step(10);

  std::string fortune = sample("Test.txt");
  ASSERT_FALSE(fortune.empty());
  // Typing stops before the last character, so a file holding "abc" and a line end shows "abc".
  // The ASSERT above keeps size() - 1 from wrapping round on an empty file.
  EXPECT_EQ(textAt("Canvas/FortunePanel/Fortune").text, fortune.substr(0, fortune.size() - 1));
  for (const char* path : {"Canvas/DailyPicture/Picture", "Canvas/Quiz/Picture"}) {
    auto* raw = at(path).getComponent<engine::RawImage>();
    ASSERT_NE(raw->texture, nullptr) << path;
    EXPECT_EQ(raw->texture->width(), 480) << path;
    EXPECT_EQ(raw->texture->height(), 320) << path;
  }
  // Searching backwards from position 0 can match just at the start, which makes this a prefix
  // test; the date itself changes from day to day and is left open.
  EXPECT_EQ(textAt("Canvas/Date").text.rfind("Today is ", 0), 0u) << textAt("Canvas/Date").text;
  EXPECT_EQ(textAt("Canvas/Message").plainText(), "Grown-ups: more about playnest on our page.");
  EXPECT_EQ(textAt("Canvas/Title/Text").text, "My Gallery") << "the title ends in a space, which typing never shows";
  int stars = at("Canvas/FortunePanel/Fortune").getComponent<DailyFortuneTxt>()->stars();
  // The number of stars differs between runs, so the enabled star images are counted and compared
  // with what the component reports.
  int shown = 0;
  for (int i = 1; i <= 5; ++i)
    shown += at("Canvas/FortunePanel/Star" + std::to_string(i)).getComponent<engine::Image>()->enabled();
  EXPECT_EQ(shown, stars);
  EXPECT_TRUE(svc->http.requests().empty()) << "the sample folder answers without any download";
  // Lines with a known source, the star count and the time manager's steps, are set aside.
  // Comparing the rest with an empty list makes a failure print the lines themselves.
  std::vector<std::string> unexpected;
  for (const auto& line : h.logs()) {
    bool starCount = line == "3" || line == "4" || line == "5";
    bool timeLine =
        line.rfind("==> ", 0) == 0 || line.rfind("The date is : ", 0) == 0 || line.rfind("The time is : ", 0) == 0;
    if (!starCount && !timeLine) unexpected.push_back(line);
  }
  EXPECT_EQ(unexpected, std::vector<std::string>{});
}

// No paintings folder is made here, so this also covers a first start on which nothing has been
// saved yet.
TEST_F(GalleryTest, AnEmptyGallerySaysSoKindly) {
  h.loadScene("Gallery");
  h.frame();

  EXPECT_TRUE(at("Canvas/EmptyNote").activeInHierarchy());
  EXPECT_TRUE(played("gallery_empty"));
  EXPECT_FALSE(played("gallery_paintings"));
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(at("Canvas/Frame" + std::to_string(i) + "/Painting").activeSelf());
  EXPECT_FALSE(at("Canvas/Next").activeSelf());
}

TEST_F(GalleryTest, SavedPaintingsHangFourToAPage) {
  savePaintings(5);
  h.loadScene("Gallery");
  h.frame();
  auto* gallery = at("Gallery").getComponent<PaintingGallery>();

  // Five, although the folder holds six files: the text file is left out.
  EXPECT_EQ(gallery->paintings().size(), 5u);
  EXPECT_FALSE(at("Canvas/EmptyNote").activeInHierarchy());
  EXPECT_TRUE(played("gallery_paintings"));
  EXPECT_FALSE(played("gallery_empty"));
  for (int i = 1; i <= 4; ++i) {
    auto* raw = h->find("Canvas/Frame" + std::to_string(i) + "/Painting")->getComponent<engine::RawImage>();
    ASSERT_NE(raw->texture, nullptr) << i;
    EXPECT_TRUE(raw->object().activeSelf()) << i;
  }

  // Five paintings make two pages. The first tap shows the fifth painting alone in frame 1, and
  // the second wraps round to page 0.
  tap("Canvas/Next");

  EXPECT_EQ(gallery->page(), 1);
  EXPECT_TRUE(at("Canvas/Frame1/Painting").activeSelf());
  for (int i = 2; i <= 4; ++i) EXPECT_FALSE(at("Canvas/Frame" + std::to_string(i) + "/Painting").activeSelf()) << i;
  tap("Canvas/Next");
  EXPECT_EQ(gallery->page(), 0);
}

// Files in the data folder are anything anyone left there: a JPEG of many
// tiny scans under a painting's name, a picture whose chunk claims more
// than the file holds. Each is refused with one line; the others hang.
TEST_F(GalleryTest, AHostileFileUnderAPaintingsNameIsRefusedWithOneLine) {
  // Three files carry a painting's ending, but just a.png holds a sound picture. The second is a
  // JPEG of 190 scans, above the limit of 64 that the expected log line names; the third ends long
  // before its chunk does.
  auto folder = h.dataFolder() / "paintings";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "a.png", std::ios::binary) << test::pngPicture(40, 30);
  std::ofstream(folder / "b.png", std::ios::binary) << harness::jpegPicture(64, 64, {1, 2, 3, 255}, 190);
  std::ofstream(folder / "c.png", std::ios::binary)
      << std::string("\x89PNG\r\n\x1a\n", 8) + harness::pngHeaderChunk(1, 1) + harness::bigEndian32(0x022ddefe) + "bKGD" +
             std::string(11, 'x');
  // Cleared before the scene loads, since the refusals may be logged during the load as well as in
  // the frame after it.
  h.clearLogs();

  h.loadScene("Gallery");
  h.frame();

  // Counts active frames instead of naming one, so the test does not depend on which frame the
  // good painting hangs in.
  int shown = 0;
  for (int i = 1; i <= 4; ++i) shown += at("Canvas/Frame" + std::to_string(i) + "/Painting").activeSelf();
  EXPECT_EQ(shown, 1);
  int refused = 0;
  for (const std::string& line : h.logs()) refused += line.find("cannot be shown") != std::string::npos;
  EXPECT_EQ(refused, 2);
  EXPECT_TRUE(h.loggedContaining("painting 'b.png' cannot be shown (Picture 'b.png' cannot be decoded: more than 64 scans)"));
  EXPECT_TRUE(h.loggedContaining("painting 'c.png' cannot be shown"));
}

// A link planted as the paintings folder, or as a file in it, would show
// files from anywhere on the machine: neither is followed.
TEST_F(GalleryTest, ALinkedFolderOrFileIsNotShown) {
  const std::filesystem::path outside = harness::makeTempFolder("playnest-outside");
  std::ofstream(outside / "elsewhere.png", std::ios::binary) << test::pngPicture(8, 8);
  auto folder = h.dataFolder() / "paintings";
  // The link takes the place of the folder itself, so the folder must not have been created before
  // this.
  std::filesystem::create_symlink(outside, folder);
  h.clearLogs();

  h.loadScene("Gallery");
  h.frame();

  EXPECT_TRUE(at("Gallery").getComponent<PaintingGallery>()->paintings().empty());
  EXPECT_TRUE(h.loggedContaining("is a link, which is never followed"));

  // Calling remove on a link deletes the link and leaves its target alone, so elsewhere.png is
  // still there for the second half.
  std::filesystem::remove(folder);
  std::filesystem::create_directories(folder);
  // Now the folder is real and one file in it is a link. The ordinary file must still be listed,
  // which shows that a linked neighbour does not empty the gallery.
  std::ofstream(folder / "mine.png", std::ios::binary) << test::pngPicture(8, 8);
  std::filesystem::create_symlink(outside / "elsewhere.png", folder / "linked.png");
  h.loadScene("Gallery");
  h.frame();

  const auto& listed = at("Gallery").getComponent<PaintingGallery>()->paintings();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].filename(), "mine.png");
  std::filesystem::remove_all(outside);
}

TEST_F(GalleryTest, TheMessageLinkOpensOnlyAfterTheGrownUpsSum) {
  h.loadScene("Gallery");
  h.step(5);
  engine::Text& message = textAt("Canvas/Message");
  auto* rt = message.rectTransform();
  engine::Rect r = rt->screenRect();
  // "our page" is the last 8 of 42 glyphs; find one of its glyphs on screen.
  std::optional<engine::Vec2> onLink;
  // Walks along the middle of the text in steps of 2 px and stops at the first point that reports
  // a link, so the test needs no knowledge of the scene's layout or font size.
  for (float x = r.x; x < r.x + r.width && !onLink; x += 2)
    if (message.linkAt({x, r.y + r.height / 2})) onLink = engine::Vec2{x, r.y + r.height / 2};
  ASSERT_TRUE(onLink) << "no link drawn";

  h.tapScreen(*onLink);
  auto* gate = at("Links").getComponent<app::ParentalGate>();
  ASSERT_NE(gate, nullptr);
  EXPECT_TRUE(gate->open()) << "the link waits behind the gate";
  EXPECT_TRUE(at("Canvas/Gate").activeInHierarchy());
  EXPECT_TRUE(svc->links.opened().empty());
  std::smatch m;
  // Kept in a named string because the match results point into it; they would dangle if the text
  // were a temporary.
  const std::string question = at("Canvas/Gate/Card/Question").getComponent<engine::Text>()->text;
  ASSERT_TRUE(std::regex_search(question, m, std::regex(R"((\d+) \+ (\d+)\?)"))) << "no sum shown: " << question;
  // Types the sum digit by digit on the gate's own keys: for 12 + 9 it taps Key2 and then Key1,
  // before OK confirms.
  for (char d : std::to_string(std::stoi(m[1]) + std::stoi(m[2]))) tap("Canvas/Gate/Card/Key" + std::string(1, d));
  tap("Canvas/Gate/Card/OK");

  ASSERT_EQ(svc->links.opened().size(), 1u);
  EXPECT_EQ(svc->links.opened()[0], "https://playnest.example/apps");
  EXPECT_FALSE(at("Canvas/Gate").activeInHierarchy());
  EXPECT_FALSE(gate->open());
}

// With outside links off (kiosk mode) the message keeps its words but is not
// drawn as a link, and a tap there asks nothing.
TEST_F(GalleryTest, InKioskModeTheMessageIsNotDrawnAsALink) {
  // Set before the scene loads, so the message is built with links already off.
  platform::services().settings.outsideLinksOff = true;
  h.loadScene("Gallery");
  h.step(5);
  engine::Text& message = textAt("Canvas/Message");
  EXPECT_EQ(message.plainText(), "Grown-ups: more about playnest on our page.");
  EXPECT_EQ(message.text.find("<link"), std::string::npos) << message.text;
  engine::Rect r = message.rectTransform()->screenRect();
  for (float x = r.x; x < r.x + r.width; x += 2)
    EXPECT_FALSE(message.linkAt({x, r.y + r.height / 2})) << "a link at " << x;
  // The words that are a link elsewhere close the sentence, so the tap goes near the right end.
  h.tapScreen({r.x + r.width * 0.9f, r.y + r.height / 2});
  EXPECT_FALSE(at("Canvas/Gate").activeInHierarchy());
  // The flag sits in the shared services and is put back by hand. The checks above are EXPECTs,
  // which carry on after a failure, so a failed one does not skip this line.
  platform::services().settings.outsideLinksOff = false;
}

TEST_F(GalleryTest, EveryButtonIsAtLeastAsLargeAsTheHubsSmallest) {
  h.loadScene("Gallery");

  // Collects the buttons from the loaded scene, so a button added to the scene file later is
  // measured without a change here.
  for (auto* button : h->findComponents<engine::Button>()) {
    engine::Rect r = button->object().getComponent<engine::RectTransform>()->screenRect();
    EXPECT_GE(r.width, 76) << button->object().path();
    EXPECT_GE(r.height, 76) << button->object().path();
  }
}

}  // namespace
}  // namespace daily
