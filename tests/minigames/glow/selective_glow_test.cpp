// The glow on a camera, on the recording render device: its start checks,
// what it makes once and frees on disable, the helper camera's settings, the
// sizes of its pictures, and what it hands the blur and the composite.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/recording_render_device.h"
#include "harness/harness.h"
#include "minigames_fixture.h"
#include "minigames/glow/selective_glow.h"

namespace minigames {
namespace {

using engine::Shader;

// The name and the program serve different checks: a camera draw records its replacement shader by
// name ("GlowReplace"), while blits are picked out by program ("fourTapDownsample").
std::shared_ptr<Shader> shader(const char* name, const char* program) {
  return std::make_shared<Shader>(name, program);
}

// Walks the runtime's full object list because the helper camera is hidden and `find` does not
// return it. A count also tells one helper from a second that was left behind.
int objectsNamed(engine::Runtime& rt, const std::string& name) {
  auto all = rt.allObjects();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [&](auto* o) { return o->name() == name; }));
}

// Gives the first object with exactly this name, or nullptr if there is none, so callers assert on
// the result before using it.
engine::SceneObject* objectNamed(engine::Runtime& rt, const std::string& name) {
  for (auto* o : rt.allObjects())
    if (o->name() == name) return o;
  return nullptr;
}

// Puts one main camera into the harness with distinctive settings, which the helper camera's draw
// is later compared with. The glow itself is not added here, so a test can first change the camera
// or choose its moment.
class SelectiveGlowTest : public test::MinigamesTest {
 protected:
  SelectiveGlowTest() {
    h->setRenderer(&renderer_);
    auto& o = h->createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition({3, -2, -10});
    camera_ = &o.addComponent<engine::Camera>();
    camera_->orthographicSize = 6;
    // Bits 0, 1 and 3 are set and bit 2 is clear, so a helper camera that drew every layer would
    // not match.
    camera_->cullingMask = 0b1011;
    camera_->depth = 2;
    camera_->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  }

  // The shaders are assigned after the component is added. That works because the start checks run
  // with the next frame and not inside `addComponent`; a test can still change fields until it
  // runs one.
  SelectiveGlow& addGlow(bool withShaders = true) {
    auto& g = camera_->object().addComponent<SelectiveGlow>();
    if (withShaders) {
      g.compositeShader = shader("GlowComposite", "glowComposite");
      g.renderGlowShader = shader("GlowReplace", "replacement");
      g.blurShader = shader("GlowBlur", "fourTapDownsample");
      // Declares the global texture this shader reads. The recorded blit then reports what was
      // bound there as `globalInput`, which is how the blur test finds the glow image although the
      // blit has no source of its own.
      g.blurShader->setReads("__RenderTex");
      g.fastBlurShader = shader("GlowFastBlur", "fastDownsample");
    }
    return g;
  }
  engine::RecordingRenderDevice& device() { return h->graphics().recording(); }
  // The blits of the last frame whose program is `program`.
  std::vector<engine::RecordedBlit> blits(const std::string& program) {
    // Collects copies in the order they were drawn, so the result stays usable after the device is
    // cleared for another frame.
    std::vector<engine::RecordedBlit> out;
    for (auto& b : device().blits)
      if (b.program == program) out.push_back(b);
    return out;
  }
  // Clears the records before the frame and not after it, so what a test reads afterwards belongs
  // to this one frame. Exact counts such as two camera draws depend on that.
  void frame() {
    device().clear();
    h.frame();
  }

  engine::RecordingRenderer renderer_;
  engine::Camera* camera_ = nullptr;
};

// The order is that of the start checks, and the position is the case number in the test below. A
// new or moved check has to change both this list and the conditions that build the cases.
const char* const kWarnings[] = {
    "SelectiveGlow needs a Camera on the object that carries the glow",
    "Composite Shader is not assigned",
    "Render Glow Shader is not assigned",
    "Blur Shader is not assigned",
    "Fast Blur Shader is not assigned",
    "Image Effects are not supported",
    "Blur shader can't run on the users graphics card",
};

TEST_F(SelectiveGlowTest, TheFirstFailingStartCheckWarnsAndDisablesAndTheLaterOnesAreSkipped) {
  // Case k breaks check k and every check after it; only warning k may appear.
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(kWarnings[k]);
    // A fresh harness per case keeps its log apart from the others; a warning from an earlier case
    // would otherwise break the checks for absent ones.
    harness::Harness own;
    engine::RecordingRenderer renderer;
    own->setRenderer(&renderer);
    auto& o = own->createObject("Glowing");
    // The thresholds rise with the order of the checks. For k = 3 the camera, the composite shader
    // and the glow shader are there and the blur shader is not, so the expected line is "Blur
    // Shader is not assigned", though the fast blur shader and image effects are missing too.
    if (k > 0) o.addComponent<engine::Camera>();
    auto& g = o.addComponent<SelectiveGlow>();
    if (k > 1) g.compositeShader = shader("C", "glowComposite");
    if (k > 2) g.renderGlowShader = shader("R", "replacement");
    if (k > 3) g.blurShader = shader("B", "fourTapDownsample");
    // Case 6 marks just the fast program as unsupported, so the fast blur has to be the chosen one
    // for the last warning to have a cause.
    g.UseFastBlur = true;
    if (k > 4) g.fastBlurShader = shader("F", "fastDownsample");
    own->graphics().recording().imageEffects = k > 5;
    // Set in each case but reached in the last alone, since in cases 0 to 5 an earlier check has
    // already stopped the start.
    own->graphics().recording().unsupported = {"fastDownsample"};

    own.frames(2);

    EXPECT_TRUE(own.logged(kWarnings[k]));
    // Runs from 0, so despite the variable's name it covers the warnings before k as well as those
    // after it.
    for (int later = 0; later < 7; ++later)
      if (later != k) {
        EXPECT_FALSE(own.logged(kWarnings[later])) << kWarnings[later];
      }
    EXPECT_FALSE(g.enabled());
    EXPECT_EQ(objectsNamed(own.runtime(), "ShaderCamera"), 0);
    EXPECT_EQ(own->graphics().temporariesOut(), 0);
  }
}

TEST_F(SelectiveGlowTest, WithEverythingInPlaceItStaysEnabledAndMakesTheBlurMaterialFromTheChosenShader) {
  struct Case {
    bool fast;
    const char* program;
  };
  // Both blur shaders are assigned in both cases. The material's program can therefore differ only
  // through `UseFastBlur`, not through which shader happens to be present.
  for (Case c : {Case{false, "fourTapDownsample"}, Case{true, "fastDownsample"}}) {
    SCOPED_TRACE(c.program);
    harness::Harness own;
    engine::RecordingRenderer renderer;
    own->setRenderer(&renderer);
    auto& o = own->createObject("Glowing");
    o.addComponent<engine::Camera>();
    auto& g = o.addComponent<SelectiveGlow>();
    g.compositeShader = shader("C", "glowComposite");
    g.renderGlowShader = shader("R", "replacement");
    g.blurShader = shader("B", "fourTapDownsample");
    g.fastBlurShader = shader("F", "fastDownsample");
    g.UseFastBlur = c.fast;

    own.frame();

    EXPECT_TRUE(g.enabled());
    ASSERT_TRUE(g.m_Material);
    EXPECT_EQ(g.m_Material->shader().program(), c.program);
    EXPECT_TRUE(g.m_Material->hidden);
    EXPECT_TRUE(g.m_Material->dontSave);
  }
}

TEST_F(SelectiveGlowTest, MaterialsAndTheHelperCameraAreMadeOnceAndTheGlowImageIsReleasedEveryFrame) {
  SelectiveGlow& g = addGlow();
  h.frame();
  ASSERT_TRUE(g.m_Material && g.m_CompositeMaterial);
  // Serials identify the instances. A material that was freed and made again would show a new
  // serial even if it landed at the same address.
  const auto blur = g.m_Material->serial(), composite = g.m_CompositeMaterial->serial();
  engine::SceneObject* helper = g.shaderCamera.tryGet();
  ASSERT_NE(helper, nullptr);

  for (int i = 0; i < 5; ++i) {
    frame();

    EXPECT_EQ(g.m_Material->serial(), blur);
    EXPECT_EQ(g.m_CompositeMaterial->serial(), composite);
    EXPECT_EQ(g.shaderCamera.tryGet(), helper);
    EXPECT_EQ(objectsNamed(h.runtime(), "ShaderCamera"), 1);
    // The glow image is held only from the pre-render moment to the composite, so between frames
    // the field must be null and no temporary may be out.
    EXPECT_EQ(g.renderTexture, nullptr);
    EXPECT_EQ(h->graphics().temporariesOut(), 0);
    EXPECT_FALSE(h.loggedContaining("not released"));
  }
  EXPECT_TRUE(g.m_CompositeMaterial->hidden && g.m_CompositeMaterial->dontSave);
  // The pool serves the same two targets (camera picture, glow image, blur buffer) each frame.
  EXPECT_LE(h->graphics().pooledTargets(), 3);
}

TEST_F(SelectiveGlowTest, TheHelperCameraIsHiddenAndTakesTheOwnCamerasSettingsWithAFullViewOnTransparentBlack) {
  // A partial viewport, so that a helper camera which merely copied it would fail the full-view
  // check below.
  camera_->viewport = {0.1f, 0.2f, 0.5f, 0.6f};
  SelectiveGlow& g = addGlow();

  frame();

  engine::SceneObject* helper = objectNamed(h.runtime(), "ShaderCamera");
  ASSERT_NE(helper, nullptr);
  EXPECT_TRUE(helper->hidden());
  EXPECT_EQ(h->find("ShaderCamera"), nullptr);
  auto* helperCamera = helper->getComponent<engine::Camera>();
  ASSERT_NE(helperCamera, nullptr);
  // The component stays disabled so that it does not take part in the normal camera pass. The glow
  // draws it explicitly, and the exact count of two draws below would catch an extra one.
  EXPECT_FALSE(helperCamera->enabled());
  EXPECT_EQ(helperCamera, g.shaderCameraPointer.tryGet());

  // The glow pass runs in the own camera's pre-render moment, so its draw is recorded before the
  // camera's own.
  ASSERT_EQ(device().cameraDraws.size(), 2u);
  const engine::RecordedCameraDraw& glow = device().cameraDraws[0];
  EXPECT_EQ(glow.object, "ShaderCamera");
  EXPECT_EQ(glow.replacement, "GlowReplace");
  EXPECT_EQ(glow.tag, "RenderType");
  EXPECT_FALSE(glow.toScreen);
  // Viewport and background must differ from the own camera, which has {0.1, 0.2, 0.5, 0.6} and
  // {0.2, 0.4, 0.6, 1}. Mask, size, depth and position must match it.
  EXPECT_EQ(glow.viewport, (engine::Rect{0, 0, 1, 1}));
  EXPECT_EQ(glow.background, (engine::Color{0, 0, 0, 0}));
  EXPECT_EQ(glow.cullingMask, 0b1011);
  EXPECT_FLOAT_EQ(glow.orthographicSize, 6);
  EXPECT_FLOAT_EQ(glow.depth, 2);
  EXPECT_EQ(glow.position, (engine::Vec3{3, -2, -10}));
  EXPECT_EQ(helperCamera->clearFlags, engine::CameraClearFlags::SolidColor);
  // The own camera then draws as usual, into the picture the composite reads.
  EXPECT_EQ(device().cameraDraws[1].object, "Main Camera");
  EXPECT_EQ(device().cameraDraws[1].replacement, "");
}

TEST_F(SelectiveGlowTest, TheGlowImageIsFullScreenWhateverTheViewportAndTheBufferIsItDividedBySampleDivision) {
  struct Case {
    const char* what;
    int screenW, screenH;
    engine::Rect viewport;
    float division;
    int glowW, glowH, bufferW, bufferH;
  };
  // The glow image keeps the screen's size while the buffer follows the viewport: the left half
  // gives 1280 * 0.5 / 4 = 160 by 720 / 4 = 180. Fractions are cut off, so 1280 / 3 = 426.67
  // becomes 426. Dividing by 5000 gives 0.256, which would be cut to 0 and is raised to 1.
  const Case cases[] = {
      {"full screen", 1280, 720, {0, 0, 1, 1}, 4, 1280, 720, 320, 180},
      {"left half", 1280, 720, {0, 0, 0.5f, 1}, 4, 1280, 720, 160, 180},
      {"not at the origin", 1280, 720, {0.25f, 0.25f, 0.5f, 0.5f}, 4, 1280, 720, 160, 90},
      {"1920 x 1080 by 4", 1920, 1080, {0, 0, 1, 1}, 4, 1920, 1080, 480, 270},
      {"by 3, truncated", 1280, 720, {0, 0, 1, 1}, 3, 1280, 720, 426, 240},
      {"larger than the screen: 1 x 1, never 0", 1280, 720, {0, 0, 1, 1}, 5000, 1280, 720, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h->setScreenSize(c.screenW, c.screenH);
    camera_->viewport = c.viewport;
    SelectiveGlow& g = addGlow();
    g.SampleDivision = c.division;

    // The first frame lets the new glow start; the second clears the records, so the sizes are
    // read from a frame in which the glow is already running.
    frame();
    frame();

    ASSERT_EQ(device().cameraDraws.size(), 2u);
    EXPECT_EQ(device().cameraDraws[0].width, c.glowW);
    EXPECT_EQ(device().cameraDraws[0].height, c.glowH);
    auto downsample = blits("fourTapDownsample");
    ASSERT_EQ(downsample.size(), 1u);
    EXPECT_EQ(downsample[0].sourceWidth, c.glowW);
    EXPECT_EQ(downsample[0].width, c.bufferW);
    EXPECT_EQ(downsample[0].height, c.bufferH);
    // Removes the glow and runs a frame before the next case adds its own. With two glows on one
    // camera, the counts of two camera draws and one downsample would no longer hold.
    h->destroy(g);
    h.frame();
  }
}

TEST_F(SelectiveGlowTest, TheBlurReadsTheGlowImageThroughTheGlobalTextureAndTheCompositeGetsItsNamedInputs) {
  SelectiveGlow& g = addGlow();
  g.Intensity = 2.5f;
  // The composite receives the mode as a float. Writing the numbers out here pins the mapping, so
  // a change in the enum that shifts them fails the test.
  const std::pair<debugModeType, float> modes[] = {
      {debugModeType::Normal, 0}, {debugModeType::Glow, 1}, {debugModeType::Mask, 2}};
  for (auto [mode, number] : modes) {
    g.debugMode = mode;

    frame();

    ASSERT_EQ(device().cameraDraws.size(), 2u);
    // This target's serial is the thread through the chain: the blur must read it as the global
    // texture and the composite must get it as `_BlurRamp`, next to the blurred buffer as
    // `_BlurTex`.
    const auto glowImage = device().cameraDraws[0].target;
    auto downsample = blits("fourTapDownsample");
    auto composite = blits("glowComposite");
    ASSERT_EQ(downsample.size(), 1u);
    ASSERT_EQ(composite.size(), 1u);
    EXPECT_EQ(downsample[0].source, 0u);
    EXPECT_EQ(downsample[0].globalInput, glowImage);
    // Four diagonal taps, one step from the centre. The vectors are compared in order, so
    // reordering the taps fails as well.
    EXPECT_EQ(downsample[0].taps, (std::vector<engine::Vec2>{{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}));
    EXPECT_EQ(composite[0].textures.at("_BlurTex"), downsample[0].destination);
    EXPECT_EQ(composite[0].textures.at("_BlurRamp"), glowImage);
    EXPECT_FLOAT_EQ(composite[0].floats.at("_Outter"), 2.5f);
    EXPECT_FLOAT_EQ(composite[0].floats.at("_Mode"), number);
    // The composite's main input is the picture of the own camera, which is the second draw of the
    // frame.
    EXPECT_EQ(composite[0].source, device().cameraDraws[1].target);
    EXPECT_TRUE(composite[0].toScreen);
  }
}

TEST_F(SelectiveGlowTest, WithoutAGlowImageTheCompositeSkipsItselfAndPassesThePictureOn) {
  SelectiveGlow& g = addGlow();
  // Starts the glow while its shaders are complete. Taking the shader away before this frame would
  // trip a start check and disable the component, and the composite would not be reached at all.
  h.frame();
  // The glow pass has no shader to draw with from now on: no glow image.
  g.renderGlowShader = nullptr;

  frame();

  EXPECT_TRUE(blits("glowComposite").empty());
  EXPECT_TRUE(blits("fourTapDownsample").empty());
  ASSERT_EQ(blits("").size(), 1u);
  EXPECT_TRUE(blits("")[0].toScreen);
  EXPECT_EQ(h->graphics().temporariesOut(), 0);
}

TEST_F(SelectiveGlowTest, ACompositeWithoutTheGlowPassOfItsFrameSamplesNothing) {
  SelectiveGlow& g = addGlow();
  // A normal frame first, so the start is done and the materials exist. The absent glow image is
  // then the one reason left for skipping the composite.
  h.frame();
  engine::Graphics& graphics = h->graphics();
  engine::RenderImage* source = graphics.getTemporary(1280, 720);
  engine::RenderImage screen = engine::RenderImage::screenArea({0, 0, 1280, 720});
  device().clear();

  // As if enabled between the two moments: the composite comes first.
  g.onRenderImage(*source, screen);

  EXPECT_TRUE(blits("glowComposite").empty());
  ASSERT_EQ(device().blits.size(), 1u);
  EXPECT_EQ(device().blits[0].source, source->serial());
  // The test took this temporary itself, so it hands it back itself.
  graphics.releaseTemporary(source);
}

TEST_F(SelectiveGlowTest, DisablingFreesEverythingAndEnablingAgainMakesNewOnes) {
  SelectiveGlow& g = addGlow();
  h.frame();
  const auto blur = g.m_Material->serial(), composite = g.m_CompositeMaterial->serial();
  engine::Ref<engine::SceneObject> oldHelper = g.shaderCamera;
  // The serial is read while the helper still lives. After the disable the reference turns empty,
  // and there would be nothing left to read it from.
  const auto oldSerial = oldHelper->serial();

  g.setEnabled(false);
  h.frame();

  EXPECT_FALSE(g.m_Material);
  EXPECT_FALSE(g.m_CompositeMaterial);
  EXPECT_FALSE(oldHelper);
  EXPECT_EQ(objectsNamed(h.runtime(), "ShaderCamera"), 0);
  EXPECT_EQ(g.renderTexture, nullptr);
  EXPECT_EQ(h->graphics().temporariesOut(), 0);

  g.setEnabled(true);
  frame();

  ASSERT_TRUE(g.m_Material && g.m_CompositeMaterial);
  EXPECT_NE(g.m_Material->serial(), blur);
  EXPECT_NE(g.m_CompositeMaterial->serial(), composite);
  ASSERT_TRUE(g.shaderCamera);
  EXPECT_NE(g.shaderCamera->serial(), oldSerial);
  EXPECT_EQ(objectsNamed(h.runtime(), "ShaderCamera"), 1);
  // The composite is drawn in the very first frame after enabling, so no frame is lost while the
  // materials and the helper camera are made again.
  EXPECT_EQ(blits("glowComposite").size(), 1u);
}

TEST_F(SelectiveGlowTest, DisablingBetweenTheTwoMomentsGivesTheGlowImageBack) {
  SelectiveGlow& g = addGlow();
  h.frame();
  // Called by hand to stop halfway: the glow image has been taken and no composite has come to
  // release it.
  g.onPreRender();
  ASSERT_NE(g.renderTexture, nullptr);

  // No frame runs after this, so the image has to go back in the disabling itself and not in a
  // later update.
  g.setEnabled(false);

  EXPECT_EQ(g.renderTexture, nullptr);
  EXPECT_EQ(h->graphics().temporariesOut(), 0);
}

TEST_F(SelectiveGlowTest, TheSceneCheckRefusesASampleDivisionThatLeavesNoBuffer) {
  SelectiveGlow& g = addGlow();
  // Zero and negative values give no usable size, and infinity would shrink the buffer to nothing.
  // NaN needs its own case because comparisons with it are false, so a plain "not above zero" test
  // would let it through.
  for (float bad : {0.f, -4.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    g.SampleDivision = bad;
    EXPECT_NE(g.configurationProblem(), "") << bad;
  }
  g.SampleDivision = 4;
  EXPECT_EQ(g.configurationProblem(), "");
}

TEST_F(SelectiveGlowTest, ASampleDivisionSetToZeroWhileRunningPassesThePictureOnUnchanged) {
  SelectiveGlow& g = addGlow();
  h.frame();
  // Set after the start, where the scene check no longer helps. The picture must still reach the
  // screen, and the glow image already taken this frame must still be released.
  g.SampleDivision = 0;

  frame();

  EXPECT_TRUE(blits("glowComposite").empty());
  EXPECT_EQ(blits("").size(), 1u);
  EXPECT_EQ(h->graphics().temporariesOut(), 0);
}

}  // namespace
}  // namespace minigames
