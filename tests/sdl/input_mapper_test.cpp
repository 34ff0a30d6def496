/*
 * Feeds SDL events into an InputMapper that sits on a letterboxed window and checks what the game
 * then sees: the pointer, the extra touches, the pause and the return value of handle(). The
 * fixture's helpers build one event each and pass it straight to the mapper; one test sends
 * fingers through SDL's queue instead. What an event did to the game is read after frame() has
 * stepped the harness. Expected positions follow from the box: a window row y becomes 810 - y, and
 * columns stay as they are.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include <SDL.h>

#include "platform/services.h"
#include "sdl/input_mapper.h"
#include "sdl_fixture.h"

namespace {

// A window on SDL's dummy video driver, 1280 x 900: the 16:9 picture sits in
// a 1280 x 720 box from y = 90 to 810 (window pixels, top down).
class InputMapping : public testing::Test {
 protected:
  // The driver name is set before SDL starts video, since SDL reads it at that moment. drawing_
  // must exist before mapper_, which is built on it; the recording services are what the
  // advertisement test finds later.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("test", 0, 0, 1280, 900, 0);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    sdltest::installRecordingServices(h_.dataFolder());
    drawing_.emplace(renderer_, false);
    drawing_->setLetterbox(screens::fitLetterbox(1280, 900, 16.f / 9));
    mapper_.emplace(window_, renderer_, h_.runtime(), *drawing_, overlays_, nullptr);
  }
  // Reverse of SetUp: the mapper refers to the drawing, the drawing to the renderer, and the
  // renderer belongs to the window.
  void TearDown() override {
    mapper_.reset();
    drawing_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    mapper_->handle(e);
  }
  // x and y are fractions of the whole window, bars included: 0.5, 0.5 is window pixel (640, 450),
  // which is (640, 360) in the box.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    mapper_->handle(e);
  }
  void windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    mapper_->handle(e);
  }
  const engine::PointerState& frame() {
    h_.frame();
    return h_->input().pointer();
  }

  harness::Harness h_{sdltest::bundledConfig()};
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::optional<sdl::SdlRenderer> drawing_;
  screens::Overlays overlays_;
  std::optional<sdl::InputMapper> mapper_;
};

TEST_F(InputMapping, TheMouseBecomesThePointerInScreenPixelsFromTheBottomLeftOfTheBox) {
  mouse(SDL_MOUSEBUTTONDOWN, 100, 790);
  const auto& down = frame();
  EXPECT_TRUE(down.wentDown && down.held);
  EXPECT_EQ(down.position, (engine::Vec2{100, 20}));

  mouse(SDL_MOUSEMOTION, 300, 90);
  EXPECT_EQ(frame().position, (engine::Vec2{300, 720}));

  mouse(SDL_MOUSEBUTTONUP, 300, 400);
  const auto& up = frame();
  EXPECT_TRUE(up.wentUp);
  EXPECT_FALSE(up.held);
  EXPECT_EQ(up.position, (engine::Vec2{300, 410}));
}

TEST_F(InputMapping, APressOnTheBarsIsNoPress) {
  // Row 40 is in the upper bar, which ends at 90. The release there is dropped too, so no up
  // arrives without its down.
  mouse(SDL_MOUSEBUTTONDOWN, 640, 40);
  EXPECT_FALSE(frame().wentDown);
  mouse(SDL_MOUSEBUTTONUP, 640, 40);
  EXPECT_FALSE(frame().wentUp);
}

TEST_F(InputMapping, TheFirstFingerIsThePointerAndTouchMouseEventsAreIgnored) {
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  // SDL_TOUCH_MOUSEID marks a mouse event SDL made from a touch. Taking it as well would handle
  // the same touch twice.
  mouse(SDL_MOUSEBUTTONDOWN, 10, 100, SDL_TOUCH_MOUSEID);
  finger(SDL_FINGERDOWN, 8, 0.1f, 0.2f);
  const auto& down = frame();
  EXPECT_TRUE(down.wentDown);
  EXPECT_EQ(down.position, (engine::Vec2{640, 360}));

  finger(SDL_FINGERMOTION, 8, 0.9f, 0.9f);
  finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
  EXPECT_EQ(frame().position, (engine::Vec2{320, 360}));

  finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
  EXPECT_TRUE(frame().held) << "another finger lifting ends nothing";
  finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
  EXPECT_TRUE(frame().wentUp);
}

// SDL hands a finger to the program relative to the renderer's viewport,
// which the last frame left on the letterbox: a finger at the window's top
// right corner, sent through SDL's own queue, is the box's top right corner,
// as it would be for the mouse.
TEST_F(InputMapping, AFingerThroughSdlsQueueLandsWhereItTouchedWhateverTheViewport) {
  struct Case {
    bool viewportOnTheBox;
    float x, y;  // of the window, 0 to 1
    engine::Vec2 expected;
  };
  const Case cases[] = {
      {true, 1260.f / 1280, 100.f / 900, {1260, 710}},
      {true, 0.5f, 0.5f, {640, 360}},
      {true, 20.f / 1280, 800.f / 900, {20, 10}},
      {false, 1260.f / 1280, 100.f / 900, {1260, 710}},
  };
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_FingerID id = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << (c.viewportOnTheBox ? " on the box" : " on the window"));
    const screens::Letterbox box = screens::fitLetterbox(1280, 900, 16.f / 9);
    const SDL_Rect vp{box.x, box.y, box.width, box.height};
    SDL_RenderSetViewport(renderer_, c.viewportOnTheBox ? &vp : nullptr);
    auto send = [&](Uint32 type) {
      SDL_Event e{};
      e.type = type;
      e.tfinger.windowID = SDL_GetWindowID(window_);
      e.tfinger.fingerId = id;
      e.tfinger.x = c.x;
      e.tfinger.y = c.y;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
      SDL_Event got{};
      // Drains the queue and passes on just the type sent, so window events waiting there cannot
      // disturb the case.
      while (SDL_PollEvent(&got))
        if (got.type == type) mapper_->handle(got);
    };

    send(SDL_FINGERDOWN);
    // A copy, because frame() runs again for the release before the checks.
    const engine::PointerState down = frame();
    send(SDL_FINGERUP);
    frame();
    ++id;

    EXPECT_TRUE(down.wentDown);
    EXPECT_NEAR(down.position.x, c.expected.x, 1.5f);
    EXPECT_NEAR(down.position.y, c.expected.y, 1.5f);
  }
  SDL_RenderSetViewport(renderer_, nullptr);
}

TEST_F(InputMapping, OtherFingersAreExtraTouchesWhereTheyLandOnTheGame) {
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 8, 0.1f, 0.2f);
  // 0.05 of 900 is row 45, in the upper bar. Finger 8 lands on row 180, so its y is 810 - 180 =
  // 630.
  finger(SDL_FINGERDOWN, 9, 0.3f, 0.05f);
  frame();
  const std::vector<engine::ExtraTouch> downs = h_->input().extraDowns();

  finger(SDL_FINGERUP, 8, 0.1f, 0.2f);
  finger(SDL_FINGERUP, 9, 0.3f, 0.05f);
  frame();

  ASSERT_EQ(downs.size(), 1u) << "a finger on the bars touches nothing";
  EXPECT_EQ(downs[0].position, (engine::Vec2{128, 630}));
  EXPECT_EQ(h_->input().extraUps(), (std::vector<int>{downs[0].id}));
  EXPECT_TRUE(h_->input().pointer().held) << "the first finger still holds the pointer";
}

TEST_F(InputMapping, MinimisingOrLosingFocusPausesAndReturningResumes) {
  struct Step {
    Uint8 event;
    bool paused;
  };
  // The steps build on each other: RESTORED after a minimise and a lost focus leaves the game
  // paused, and the focus coming back is what resumes it.
  const Step steps[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, true},  {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_MINIMIZED, true},
      {SDL_WINDOWEVENT_FOCUS_LOST, true},  {SDL_WINDOWEVENT_RESTORED, true},      {SDL_WINDOWEVENT_FOCUS_GAINED, false},
  };
  for (const auto& s : steps) {
    windowEvent(s.event);
    frame();
    EXPECT_EQ(h_->paused(), s.paused) << "after window event " << int(s.event);
  }
}

TEST_F(InputMapping, GoingToTheBackgroundReleasesAHeldPress) {
  mouse(SDL_MOUSEBUTTONDOWN, 640, 450);
  frame();

  // No button-up event is sent; the release seen next comes from the focus loss alone.
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  const auto& p = frame();

  EXPECT_TRUE(p.wentUp);
  EXPECT_FALSE(p.held);
}

TEST_F(InputMapping, AFullScreenAdWaitsForAPressInProgressThenTakesTouches) {
  mouse(SDL_MOUSEBUTTONDOWN, 640, 450);
  frame();
  auto& ads = dynamic_cast<platform::SimulatedAdNetwork&>(*platform::services().ads);
  platform::AdId id = ads.create(platform::AdFormat::Interstitial, "unit", {}, platform::BannerPosition::Bottom);
  ads.load(id, {});
  ads.poll(0);
  ads.show(id);
  overlays_.update(1280, 720);

  // The ad is already shown while the button is down, so this call must leave the press alone. The
  // release then reaches the game, and after the second update() the ad is modal and the next
  // press is kept from the game.
  mapper_->releaseUnderModal();
  const bool stillHeld = frame().held;
  mouse(SDL_MOUSEBUTTONUP, 660, 450);
  const bool releasedInTheGame = frame().wentUp;
  overlays_.update(1280, 720);
  mouse(SDL_MOUSEBUTTONDOWN, 640, 450);

  EXPECT_TRUE(stillHeld) << "the drag goes on under a waiting ad";
  EXPECT_TRUE(releasedInTheGame);
  EXPECT_TRUE(overlays_.modal());
  EXPECT_FALSE(frame().wentDown) << "once up, the ad takes the touches";
}

TEST_F(InputMapping, QuitEndsTheProgram) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  // false tells the caller to stop; the key press below gives true.
  EXPECT_FALSE(mapper_->handle(e));
  e.type = SDL_KEYDOWN;
  EXPECT_TRUE(mapper_->handle(e));
}

}  // namespace
