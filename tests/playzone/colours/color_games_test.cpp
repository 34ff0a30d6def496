#include "playzone/colours/color_learn.h"
#include "playzone/colours/color_match.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "playzone_fixture.h"

namespace playzone::test {
namespace {

// The first and third channels move in opposite directions, so each index has its own colour:
// swatch(4) is (0.5, 0.25, 0.5, 1).
engine::Color swatch(int i) {
  const float f = static_cast<float>(i) / 8.f;
  return {f, 0.25f, 1 - f, 1};
}

class ColorLearnTest : public PlayzoneTest {
 protected:
  ColorLearnTest() {
    // The sprites are registered before the scene is loaded, because the component below refers to
    // them by name.
    for (int i = 0; i < 5; ++i) {
      auto s = std::make_shared<engine::Sprite>();
      s->name = "Picture" + std::to_string(i);
      h->assets().add(s);
    }
    load([this](engine::Runtime& rt) {
      catalogue(rt);
      add<engine::Image>(object("Middle"));
      add<engine::Image>(object("Swatch"));
      Json captions = Json::array(), colours = Json::array();
      for (int i = 0; i < 5; ++i) {
        // The scene shows captions 2 and 3; start turns caption 0 on and leaves the rest.
        add<engine::Text>(object("Caption" + std::to_string(i))).setEnabled(i == 2 || i == 3);
        captions.push_back("Caption" + std::to_string(i));
        auto c = swatch(i);
        colours.push_back({c.r, c.g, c.b, c.a});
      }
      // The first two keys differ in more than case: one takes the sprite list, the other the
      // Image that shows a sprite, and its name has a non-ASCII letter that must be kept.
      learn = &add<ColorLearn>(object("Learn"), {{"_middleIMG", names("Picture", 5)},
                                                 {"_middleİmage", "Middle"},
                                                 {"im1", "Swatch"},
                                                 {"materialColors", colours},
                                                 {"colortxt", captions}});
    });
    // Start shows colour 0, so the list is emptied to leave the sounds of the test's own calls.
    h->audio().clearPlays();
  }

  std::string picture() { return h->find("Middle")->getComponent<engine::Image>()->sprite->name; }
  engine::Color swatchColour() { return h->find("Swatch")->getComponent<engine::Image>()->materialColor; }
  std::vector<bool> captions() {
    std::vector<bool> out;
    for (int i = 0; i < 5; ++i) out.push_back(h->find("Caption" + std::to_string(i))->getComponent<engine::Text>()->enabled());
    return out;
  }

  ColorLearn* learn = nullptr;
};

TEST_F(ColorLearnTest, StartShowsColourZeroAndLeavesTheOtherCaptionsAsTheSceneHasThem) {
  EXPECT_EQ(picture(), "Picture0");
  EXPECT_EQ(swatchColour(), swatch(0));
  EXPECT_EQ(captions(), (std::vector<bool>{true, false, true, true, false}));
}

TEST_F(ColorLearnTest, ColourButtonSetsPictureSwatchAndTheOneCaptionAndSpeaksTheColour) {
  learn->callOperation("ChangeColor", 4);

  EXPECT_EQ(picture(), "Picture4");
  EXPECT_EQ(swatchColour(), swatch(4));
  // Captions 2 and 3 were on from the scene, so this also shows that a colour change turns off
  // captions it had not turned on itself.
  EXPECT_EQ(captions(), (std::vector<bool>{false, false, false, false, true}));
  EXPECT_EQ(played(), std::vector<std::string>{"ColorsSaying4"});
}

TEST_F(ColorLearnTest, ColourOutsideTheListsChangesNothing) {
  // The lists hold five entries, so 5 is the first index past the end and -1 the first below the
  // start.
  learn->ChangeColor(5);
  learn->ChangeColor(-1);

  EXPECT_EQ(picture(), "Picture0");
  EXPECT_TRUE(played().empty());
  EXPECT_EQ(captions(), (std::vector<bool>{true, false, true, true, false}));
}

// The slides move pictures along x; this height is the same for all ten.
constexpr float kPictureY = 120;

// Ten pictures wait to the right of the view, and the blob is both the dragged image and the
// object that carries the game.
class ColorMatchTest : public PlayzoneTest {
 protected:
  ColorMatchTest() {
    load([this](engine::Runtime& rt) {
      catalogue(rt);
      mainCamera(rt);
      auto& ui = canvas(rt).object();
      Json pictures = Json::array(), colours = Json::array();
      for (int i = 0; i < 10; ++i) {
        auto& rect = h->createObject("Picture" + std::to_string(i), &ui).addComponent<engine::RectTransform>();
        // An anchored x of 2000 is outside the view, so a picture that still has it has not been
        // called in yet.
        rect.setAnchoredPosition({2000, kPictureY});
        // The pictures take no pointer hits, so a press reaches the blob even where a picture
        // overlaps it.
        add<engine::Image>(rect.object(), {{"raycastTarget", false}});
        pictures.push_back("Canvas/Picture" + std::to_string(i));
        // Channels are whole numbers from 0 to 255 here; the largest index gives 180 and 75, so
        // nothing overflows a byte. The colour helper below must follow the same formula.
        colours.push_back({i * 20, 255 - i * 20, 7, 255});
      }
      auto& blob = h->createObject("Blob", &ui);
      blob.addComponent<engine::RectTransform>().setAnchoredPosition({0, -200});
      add<engine::Image>(blob);
      match = &add<ColorMatch>(blob, {{"colors", colours}, {"_mainImage", "Canvas/Blob"}, {"_aboveImages", pictures}});
    });
    blobImage = h->find("Canvas/Blob")->getComponent<engine::Image>();
    h->audio().clearPlays();
  }

  engine::Image& picture(int i) { return *h->find("Canvas/Picture" + std::to_string(i))->getComponent<engine::Image>(); }
  float pictureX(int i) { return picture(i).rectTransform()->anchoredPosition().x; }
  engine::Vec3 blobAt() { return blobImage->transform().position(); }
  // Usable as a finger position because the canvas places its objects in screen pixels.
  engine::Vec2 blobScreen() { return blobAt().xy(); }
  // Drags the blob so that it lands on `world` (the blob sits 10 right and 30 above the finger).
  void dragBlobTo(engine::Vec2 world) {
    h.dragScreen(blobScreen(), world - engine::Vec2{10, 30}, 10);
    h.frame();
  }
  // A match without the finger: the blob put on the picture and dropped.
  void dropOn(int i) {
    // onEndDrag is called without a begin, so the colour is not spoken and no finger offset
    // applies.
    blobImage->transform().setPosition(picture(i).transform().position());
    match->onEndDrag({});
  }
  engine::Color32 colour(int i) { return {static_cast<std::uint8_t>(i * 20), static_cast<std::uint8_t>(255 - i * 20), 7, 255}; }

  ColorMatch* match = nullptr;
  engine::Image* blobImage = nullptr;
};

TEST_F(ColorMatchTest, StartSlidesTheFirstThreePicturesInAndLogsTheBlob) {
  // The first picture arrives after 0.1 + 1.5 = 1.6 seconds. This stops one frame earlier, and the
  // next step runs on to 2.4 seconds, by which time the other two have arrived as well.
  h.step(0.1 + 1.5 - 1.0 / 60);
  float firstJustBefore = pictureX(0);
  h.step(0.8 + 1.0 / 60);

  EXPECT_NE(firstJustBefore, 630.f);
  // Exact comparison works because a finished slide ends on its target value.
  EXPECT_EQ(pictureX(0), 630.f);
  EXPECT_EQ(pictureX(1), 15.f);
  EXPECT_EQ(pictureX(2), -545.f);
  EXPECT_EQ(pictureX(3), 2000.f);
  EXPECT_EQ(match->step(), 0);
  EXPECT_EQ(toColor32(blobImage->color), colour(0));
  EXPECT_EQ(match->homePosition(), engine::Vec2(0, -1.7f));
  // The blob's anchored (0, -200) counts from the canvas centre (640, 360), which gives (640, 160)
  // in pixels. The home position is a separate camera-space point.
  EXPECT_TRUE(h.loggedContaining("Main transform(640.00, 160.00, 0.00)"));
}

TEST_F(ColorMatchTest, DraggingOntoTheMatchingPictureMatchesAndSendsTheBlobHome) {
  h.step(3);
  engine::Vec2 target = picture(0).transform().position().xy();

  dragBlobTo(target);
  // Long enough for the matched picture to slide out to -2469 and the blob to come to rest.
  h.step(1.7);

  EXPECT_EQ(played().front(), "ColorsSaying0") << "the begin of the drag names the colour";
  EXPECT_TRUE(h.logged("Hey"));
  EXPECT_EQ(match->step(), 1);
  EXPECT_EQ(pictureX(0), -2469.f);
  EXPECT_EQ(toColor32(blobImage->color), colour(1));
  // Home is the camera point (0, -1.7) as the canvas shows it.
  EXPECT_NEAR(blobAt().x, 640, 1e-3);
  EXPECT_NEAR(blobAt().y, 360 - 1.7f * 72, 1e-3);
}

TEST_F(ColorMatchTest, FarDropLeavesTheBlobWhereItWasAndTheNextDragNamesTheSameColour) {
  h.step(3);

  // Picture 0 stands at (640 + 630, 360 + 120) = (1270, 480), so both drops are hundreds of pixels
  // away from it.
  dragBlobTo({300, 300});
  engine::Vec3 dropped = blobAt();
  dragBlobTo({400, 250});

  EXPECT_NEAR(dropped.x, 300, 1e-3);
  EXPECT_NEAR(dropped.y, 300, 1e-3);
  EXPECT_EQ(match->step(), 0);
  EXPECT_FALSE(h.logged("Hey"));
  // The colour is named at the begin of each drag, and it stays the same because the step has not
  // moved.
  EXPECT_EQ(played(), (std::vector<std::string>{"ColorsSaying0", "ColorsSaying0"}));
}

TEST_F(ColorMatchTest, MatchDistanceIsAtMost90Point005) {
  // 90.004 and 90.02 lie on either side of the limit of 90.005, and 90 itself still matches.
  const std::pair<float, bool> cases[] = {{0, true}, {90, true}, {90.004f, true}, {90.02f, false}, {200, false}};
  h.step(3);
  engine::Vec3 target = picture(0).transform().position();
  for (auto [offset, matches] : cases) {
    // A match moves the game on, so each offset needs a fresh scene. The old pointers die with the
    // old scene and are looked up again; target stays usable because the pictures slide to the
    // same places.
    h.loadScene("Zone");
    match = h->find("Canvas/Blob")->getComponent<ColorMatch>();
    blobImage = h->find("Canvas/Blob")->getComponent<engine::Image>();
    h.step(3);

    blobImage->transform().setPosition(target + engine::Vec3{0, offset, 0});
    match->onEndDrag({});

    EXPECT_EQ(match->step(), matches ? 1 : 0) << "offset " << offset;
  }
}

TEST_F(ColorMatchTest, TenMatchesBringPicturesInByThreesThenTheLastAloneAndHideTheBlob) {
  h.step(3);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE("match " + std::to_string(i + 1));
    // Read before the drop, since the drop is what calls the next group in. The tenth picture has
    // no successor, and its 0 is not checked.
    float nextBefore = i + 1 < 10 ? pictureX(i + 1) : 0;

    dropOn(i);
    h.step(2.5);

    // The step stops at 9, the last index, so the tenth match leaves both the step and the blob's
    // colour unchanged and hides the blob instead.
    EXPECT_EQ(match->step(), std::min(i + 1, 9));
    EXPECT_EQ(pictureX(i), -2469.f);
    // Pictures come in as 0 to 2, 3 to 5 and 6 to 8, so a new group starts after matches 3 and 6.
    // Picture 9 is left over and takes the middle place at 15.
    if (i + 1 == 3 || i + 1 == 6) {
      EXPECT_EQ(nextBefore, 2000.f);
      EXPECT_EQ(pictureX(i + 1), 630.f);
      EXPECT_EQ(pictureX(i + 2), 15.f);
      EXPECT_EQ(pictureX(i + 3), -545.f);
    }
    if (i + 1 == 9) {
      EXPECT_EQ(nextBefore, 2000.f);
      EXPECT_EQ(pictureX(9), 15.f);
    }
    EXPECT_EQ(blobImage->enabled(), i < 9);
    EXPECT_EQ(toColor32(blobImage->color), colour(std::min(i + 1, 9)));
  }
  EXPECT_EQ(h.countLogged("Hey"), 10);
}

TEST(ColorMatchCameraTest, WithoutACanvasTheBlobFollowsTheCameraPointAndGoesHomeToIt) {
  // This test does not use the fixture, so it registers the component types itself before creating
  // a scene.
  registerOnce();
  harness::Harness h;
  auto& camera = h->createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition({0, 0, -10});
  camera.addComponent<engine::Camera>().orthographicSize = 5;
  auto& target = h->createObject("Target");
  target.addComponent<engine::RectTransform>();
  auto& targetImage = target.addComponent<engine::Image>();
  auto& blob = h->createObject("Blob");
  blob.addComponent<engine::RectTransform>();
  auto& blobImage = blob.addComponent<engine::Image>();
  auto& game = blob.addComponent<ColorMatch>();
  // Two colours for one picture, so the blob has a colour to take after the single match.
  game.colors = {{1, 2, 3, 255}, {4, 5, 6, 255}};
  game._mainImage = &blobImage;
  game._aboveImages = {&targetImage};
  // Lets the components start before the drag handlers are called by hand.
  h.frame();

  // A finger at (630, 330) puts the blob at the screen centre, camera depth 10 dropped.
  game.onDrag({{630, 330}, {}, {}});
  engine::Vec3 followed = blob.transform().position();
  game.onEndDrag({});

  EXPECT_EQ(followed, engine::Vec3(0, 0, 0)) << str(followed);
  EXPECT_EQ(game.step(), 1);
  // Checked without running another frame, so the return home happens inside onEndDrag.
  EXPECT_EQ(blob.transform().position(), engine::Vec3(0, -1.7f, 0)) << str(blob.transform().position());
}

}  // namespace
}  // namespace playzone::test
