// The runtime's off-screen rendering on the recording device: the pool of
// temporary targets, the cameras' render moments in camera order with the
// chain of image effects, replacement drawing by tag through a camera, the
// hidden-object flag, shader files, and the UI's rectangle mask.
#include <gtest/gtest.h>

#include <mutex>

#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/render/graphics.h"
#include "engine/ui/image.h"
#include "engine/render/recording_render_device.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/render/shader.h"
#include "engine/render/ui_draw_list.h"
#include "harness/harness.h"

namespace {

using engine::RenderImage;

// Writes what it was called with; an image taker copies its source on.
class Recorder : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<Recorder>&) {}
  // Points at the fixture's trace and must be set before the first frame, since the callbacks
  // write through it unchecked.
  std::vector<std::string>* trace = nullptr;
  std::string name;
  void onPreRender() override { trace->push_back(name + " pre"); }
};

// Inherits onPreRender, so an image taker also leaves a "pre" entry in the trace, ahead of its
// "image" entry.
class ImageTaker : public Recorder {
 public:
  static void reflect(engine::ClassBuilder<ImageTaker>&) {}
  bool fail = false;
  void onRenderImage(const RenderImage& source, RenderImage& destination) override {
    // Records the source size and the kind of destination, which shows where in the chain this
    // taker stands.
    trace->push_back(name + " image " + std::to_string(source.width()) + "x" + std::to_string(source.height()) +
                     (destination.isScreen() ? " to screen" : " to target"));
    // Thrown after the trace entry but before the blit, so a failing taker leaves its destination
    // unwritten.
    if (fail) throw std::runtime_error("no picture today");
    runtime().graphics().blit(&source, destination);
  }
};

class GraphicsTest : public testing::Test {
 protected:
  GraphicsTest() {
    static std::once_flag once;
    // The constructor runs for each test while the registry is global, so the types must be added
    // only once per process.
    std::call_once(once, [] {
      engine::Registry::global().add<Recorder>("Recorder");
      engine::Registry::global().add<ImageTaker>("ImageTaker");
    });
    h_->setRenderer(&renderer_);
  }
  engine::Camera& camera(const std::string& name, float depth) {
    auto& o = h_->createObject(name);
    auto& c = o.addComponent<engine::Camera>();
    c.depth = depth;
    return c;
  }
  template <class T>
  T& recorder(engine::Camera& c, const std::string& name) {
    // Components are called in the order they were added to the camera's object, so the order of
    // these calls in a test sets the order of the image chain.
    auto& r = c.object().addComponent<T>();
    r.trace = &trace_;
    r.name = name;
    return r;
  }
  engine::Graphics& graphics() { return h_->graphics(); }
  engine::RecordingRenderDevice& device() { return graphics().recording(); }

  harness::Harness h_;
  engine::RecordingRenderer renderer_;
  std::vector<std::string> trace_;
};

TEST_F(GraphicsTest, TheTemporaryPoolNeverMakesATargetOfSizeZeroAndReusesWhatWasGivenBack) {
  struct Case {
    int w, h, wantW, wantH;
  };
  // Each dimension is raised to at least 1 on its own: -5 by 3 becomes 1 by 3, and 640 by 0
  // becomes 640 by 1. Sizes that are already valid stay as asked.
  for (Case c : {Case{0, 0, 1, 1}, Case{-5, 3, 1, 3}, Case{640, 0, 640, 1}, Case{320, 180, 320, 180}}) {
    RenderImage* t = graphics().getTemporary(c.w, c.h);
    EXPECT_EQ(t->width(), c.wantW);
    EXPECT_EQ(t->height(), c.wantH);
    graphics().releaseTemporary(t);
  }
  RenderImage* a = graphics().getTemporary(320, 180, 16);
  graphics().releaseTemporary(a);

  // The target just given back is lent again. The next request has the same size and depth but
  // needs another target, because the first is out. The last asks for no depth bits and must not
  // receive a 16-bit one.
  RenderImage* again = graphics().getTemporary(320, 180, 16);
  RenderImage* other = graphics().getTemporary(320, 180, 16);
  RenderImage* noDepth = graphics().getTemporary(320, 180, 0);

  EXPECT_EQ(again, a);
  EXPECT_NE(other, a);
  EXPECT_EQ(noDepth->depthBits(), 0);
  // Counts the three targets still lent. Everything released earlier no longer counts.
  EXPECT_EQ(graphics().temporariesOut(), 3);
}

TEST_F(GraphicsTest, ATargetKeptPastTheFrameIsLoggedAndFreedAndALateReleaseFreesNothingElse) {
  RenderImage* kept = graphics().getTemporary(64, 64);
  // Read before the frame ends, because the target is freed then and the pointer must not be used
  // afterwards. The serial remains usable as a plain value.
  const auto serial = kept->serial();

  h_.frame();

  EXPECT_TRUE(h_.loggedContaining("render target was not released within the frame"));
  EXPECT_FALSE(graphics().lent(serial));
  RenderImage* fresh = graphics().getTemporary(64, 64);
  EXPECT_NE(fresh->serial(), serial);
  // A release by a serial that is no longer lent does nothing. The fresh target has the same size
  // but its own serial, so it stays lent.
  graphics().releaseTemporary(serial);
  EXPECT_TRUE(graphics().lent(fresh->serial()));
  graphics().releaseTemporary(fresh);
}

TEST_F(GraphicsTest, UnusedPooledTargetsAreFreedAfterAFewFrames) {
  // Given back at once, so the target waits in the pool without a borrower.
  graphics().releaseTemporary(graphics().getTemporary(64, 64));
  ASSERT_EQ(graphics().pooledTargets(), 1);

  h_.frames(4);

  EXPECT_EQ(graphics().pooledTargets(), 0);
  // Equal counts show that the device's targets were really destroyed, not just dropped from the
  // pool's list.
  EXPECT_EQ(device().targetsCreated, device().targetsDestroyed);
}

TEST_F(GraphicsTest, CamerasGetTheirMomentsInCameraOrderAndImageTakersChainTheirPictures) {
  auto& back = camera("Back", 0);
  auto& front = camera("Front", 5);
  // Half of the 1280 pixel width, which is why the image takers see 640 by 720.
  front.viewport = {0, 0, 0.5f, 1};
  recorder<Recorder>(front, "front");
  recorder<ImageTaker>(front, "first");
  recorder<ImageTaker>(front, "second");
  recorder<Recorder>(back, "back");
  h_.frame();
  // The first frame only gets everything running. The trace and the device's records are emptied
  // so that the checks see exactly one frame.
  trace_.clear();
  device().clear();

  h_.frame();

  // The lower depth comes first, and a camera's pre-render calls come before its image calls. The
  // first taker's output is the second one's input, so it goes to a temporary target, and only the
  // last taker writes to the screen.
  const std::vector<std::string> want{"back pre",
                                      "front pre",
                                      "first pre",
                                      "second pre",
                                      "first image 640x720 to target",
                                      "second image 640x720 to screen"};
  EXPECT_EQ(trace_, want);
  ASSERT_EQ(device().cameraDraws.size(), 2u);
  // Back has no image takers and draws directly. Front has to draw into a target first, so that
  // its takers have a source to read.
  EXPECT_TRUE(device().cameraDraws[0].toScreen);
  EXPECT_FALSE(device().cameraDraws[1].toScreen);
  // The chain's intermediate targets are all back in the pool by the end of the frame.
  EXPECT_EQ(graphics().temporariesOut(), 0);
}

TEST_F(GraphicsTest, AFailingImageTakerIsLoggedWithItsNameAndThePictureStillReachesTheScreen) {
  // Called before the first frame, because the taker already throws there.
  h_.expectFaults();
  auto& cam = camera("Main", 0);
  recorder<ImageTaker>(cam, "broken").fail = true;
  h_.frame();
  device().clear();

  h_.frame();

  EXPECT_TRUE(h_.loggedContaining("no picture today"));
  EXPECT_TRUE(h_.loggedContaining("ImageTaker"));
  // The taker threw before its own blit, so this single one comes from the runtime: a plain copy,
  // with no program, of the camera's picture to the screen.
  ASSERT_EQ(device().blits.size(), 1u);
  EXPECT_TRUE(device().blits[0].toScreen);
  EXPECT_EQ(device().blits[0].program, "");
  EXPECT_EQ(graphics().temporariesOut(), 0);
}

TEST_F(GraphicsTest, ACameraWithoutImageTakersDrawsStraightOnAndADisabledOneOnlyWhenAsked) {
  auto& cam = camera("Main", 0);
  auto& side = camera("Side", 1);
  // A disabled camera takes no part in the normal frame, but an explicit render call still draws
  // it.
  side.setEnabled(false);
  auto glow = std::make_shared<engine::Shader>("Glowing", "replacement");
  h_.frame();
  device().clear();
  // Taken after the frame, because a target still lent when a frame ends is freed.
  RenderImage* target = graphics().getTemporary(200, 100);
  side.targetTexture = target;

  // Explicit renders happen at once, so the device's records follow the order of these two calls
  // without another frame.
  side.renderWithShader(*glow, "RenderType");
  cam.render();

  ASSERT_EQ(device().cameraDraws.size(), 2u);
  EXPECT_EQ(device().cameraDraws[0].object, "Side");
  // The device identifies a target by its serial, not by its address.
  EXPECT_EQ(device().cameraDraws[0].target, target->serial());
  EXPECT_EQ(device().cameraDraws[0].replacement, "Glowing");
  EXPECT_EQ(device().cameraDraws[0].tag, "RenderType");
  EXPECT_TRUE(device().cameraDraws[1].toScreen);
  EXPECT_EQ(device().cameraDraws[1].width, 1280);
  graphics().releaseTemporary(target);
}

TEST_F(GraphicsTest, CopyFromTakesEveryCameraSettingAndThePlace) {
  auto& a = camera("A", 3);
  a.orthographicSize = 7;
  a.backgroundColor = {1, 0, 0, 1};
  a.cullingMask = 6;
  a.viewport = {0.5f, 0, 0.5f, 1};
  a.transform().setPosition({1, 2, -10});
  a.transform().setRotationZ(30);
  // Starts with a different depth from the source's 3, so a setting that was not copied would
  // show.
  auto& b = camera("B", 0);

  b.copyFrom(a);

  EXPECT_EQ(b.orthographicSize, 7);
  EXPECT_EQ(b.backgroundColor, a.backgroundColor);
  EXPECT_EQ(b.cullingMask, 6);
  EXPECT_EQ(b.viewport, a.viewport);
  EXPECT_EQ(b.depth, 3);
  // The place is copied through the transform as well, not only the camera's own fields.
  EXPECT_EQ(b.transform().position(), (engine::Vec3{1, 2, -10}));
  EXPECT_NEAR(b.transform().rotationZ(), 30, 1e-4);
}

TEST_F(GraphicsTest, GlobalTexturesLastTheFrame) {
  RenderImage* t = graphics().getTemporary(8, 8);
  graphics().setGlobalTexture("__RenderTex", t);
  EXPECT_EQ(graphics().globalTexture("__RenderTex"), t);
  // An unknown name gives null rather than an error.
  EXPECT_EQ(graphics().globalTexture("_Other"), nullptr);
  graphics().releaseTemporary(t);

  h_.frame();

  // The end of the frame clears the name, so no later lookup can return a target that went back to
  // the pool.
  EXPECT_EQ(graphics().globalTexture("__RenderTex"), nullptr);
}

// Hiding takes the object out of all three lookups: by name, first by tag and all by tag. It still
// exists, and clearing the flag makes the same object findable again.
TEST_F(GraphicsTest, HiddenObjectsStayOutOfFindAndTags) {
  auto& helper = h_->createObject("ShaderCamera");
  helper.setTag("MainCamera");
  helper.setHidden(true);

  EXPECT_EQ(h_->find("ShaderCamera"), nullptr);
  EXPECT_EQ(h_->findWithTag("MainCamera"), nullptr);
  EXPECT_TRUE(h_->findAllWithTag("MainCamera").empty());

  helper.setHidden(false);
  EXPECT_EQ(h_->find("ShaderCamera"), &helper);
}

TEST_F(GraphicsTest, ShaderFilesGiveTagsCounterpartsAndReadsAndBadOnesAreRefusedByName) {
  auto s = engine::Shader::parse(
      "Glow", R"({"program": "replacement", "tags": {"RenderType": "Opaque"},
                  "counterparts": {"Glow": {"color": [1, 0.5, 0, 1]}}, "reads": "__RenderTex"})");

  EXPECT_EQ(s->program(), "replacement");
  EXPECT_EQ(s->tag("RenderType"), "Opaque");
  // A missing tag reads as an empty string, while a missing counterpart below gives null, so
  // callers test the two differently.
  EXPECT_EQ(s->tag("Queue"), "");
  ASSERT_NE(s->counterpart("Glow"), nullptr);
  EXPECT_EQ(s->counterpart("Glow")->color, (engine::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(s->counterpart("Transparent"), nullptr);
  EXPECT_EQ(s->reads(), "__RenderTex");
  // In turn: not an object, no program, a program that is not a string, a tag that is not a
  // string, a colour with two numbers, and text that is not JSON. Even the last must arrive as a
  // SceneError naming the shader, not as the JSON library's own exception.
  for (const char* bad : {"[]", "{}", R"({"program": 3})", R"({"program": "x", "tags": {"RenderType": 1}})",
                          R"({"program": "x", "counterparts": {"Glow": {"color": [1, 1]}}})", "not json"}) {
    try {
      engine::Shader::parse("Broken", bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const engine::SceneError& e) {
      EXPECT_NE(std::string(e.what()).find("shader 'Broken'"), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(engine::Shader::defaultSprite().tag("RenderType"), "Transparent");
}

TEST_F(GraphicsTest, ARectMaskCutsTheGraphicsBelowItButNotItsOwn) {
  auto& canvasObject = h_->createObject("Canvas");
  canvasObject.addComponent<engine::RectTransform>();
  canvasObject.addComponent<engine::Canvas>();
  auto& frame = h_->createObject("Frame", &canvasObject);
  auto& frameRect = frame.addComponent<engine::RectTransform>();
  // Smaller than the 400 by 400 child, so the child sticks out on every side and has something to
  // be cut.
  frameRect.sizeDelta = {200, 100};
  frame.addComponent<engine::Image>();
  frame.addComponent<engine::RectMask>();
  auto& inner = h_->createObject("Inner", &frame);
  inner.addComponent<engine::RectTransform>().sizeDelta = {400, 400};
  inner.addComponent<engine::Image>();
  h_.frame();

  auto list = engine::collectUiDrawList(h_.runtime());

  ASSERT_EQ(list.size(), 2u);
  // The parent is listed before its child, so entry 0 is the frame's own image. It shares its
  // object with the mask and is not clipped by it.
  EXPECT_FALSE(list[0].clip.has_value());
  ASSERT_TRUE(list[1].clip.has_value());
  // The clip is the mask's rectangle on the screen, not its overlap with the child's.
  EXPECT_EQ(*list[1].clip, frameRect.screenRect());
}

}  // namespace
