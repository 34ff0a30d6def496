// UI pointer events: what is touched, in which order events arrive, buttons,
// and scroll views driven by drags and by their scrollbars.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/ui_events.h"
#include "ui_fixture.h"

using namespace engine;
using uitest::str;

namespace {

// Writes "<label>.<event>" for each UI event it takes.
class Recorder : public Component {
 public:
  // Keeps a reference to the journal rather than its own list, so several recorders can write into
  // one journal and the tests can check the order of events between them.
  Recorder(std::vector<std::string>& journal, std::string label, unsigned takes)
      : journal_(journal), label_(std::move(label)), takes_(takes) {}
  // The mask decides which events reach this recorder: one that reports only TakesClick is passed
  // over for presses and drags, which then go to a taker further up the parent chain.
  unsigned uiHandlers() const override { return takes_; }
  void onPointerDown(const PointerEventData&) override { note("down"); }
  void onPointerUp(const PointerEventData&) override { note("up"); }
  void onPointerClick(const PointerEventData&) override { note("click"); }
  void onBeginDrag(const PointerEventData&) override { note("beginDrag"); }
  void onDrag(const PointerEventData& e) override {
    note("drag");
    // Overwritten on each drag event, so after a gesture it holds the delta of the last move
    // alone, not a sum.
    lastDelta = e.delta;
  }
  void onEndDrag(const PointerEventData&) override { note("endDrag"); }
  Vec2 lastDelta{};
  bool throwOnDown = false;

 private:
  // The entry is written before the throw, so a handler that fails still shows up in the journal.
  // Only "down" throws; the same recorder's later "up" and "click" go through normally.
  void note(const char* what) {
    journal_.push_back(label_ + "." + what);
    if (throwOnDown && std::string(what) == "down") throw std::runtime_error("broken handler");
  }
  std::vector<std::string>& journal_;
  std::string label_;
  unsigned takes_;
};

constexpr unsigned kAll = Component::TakesDownUp | Component::TakesClick | Component::TakesDrag;
// The middle of the 1280 x 720 screen, which is also where the fixture's canvas has its centre.
const Vec2 kCentre{640, 360};

class UiEventsTest : public ::testing::Test, public uitest::UiFixture {
 protected:
  // Hands the journal over and leaves an empty one behind, so a test can call it after each
  // gesture and see only the events of that gesture.
  std::vector<std::string> take() { return std::exchange(journal, {}); }
  std::vector<std::string> journal;
};

// A click needs both the press and the release on a live, uncovered button. Each case breaks one
// of these conditions, or shows that a change does not matter.
TEST_F(UiEventsTest, ButtonClicksRespectInteractableEnabledAndActive) {
  enum Gesture { Tap, PressOnReleaseOff, PressOffReleaseOn };
  struct Case {
    const char* name;
    std::function<void(Button&, Image&, UiFixture&)> prepare;
    Gesture gesture;
    int clicks;  // expected
  };
  const Case cases[] = {
      {"plain tap", [](Button&, Image&, UiFixture&) {}, Tap, 1},
      {"not interactable", [](Button& b, Image&, UiFixture&) { b.interactable = false; }, Tap, 0},
      {"button disabled", [](Button& b, Image&, UiFixture&) { b.setEnabled(false); }, Tap, 0},
      {"object inactive", [](Button& b, Image&, UiFixture&) { b.object().setActive(false); }, Tap, 0},
      {"canvas inactive", [](Button&, Image&, UiFixture& f) { f.canvasObject().setActive(false); }, Tap, 0},
      {"image disabled", [](Button&, Image& i, UiFixture&) { i.setEnabled(false); }, Tap, 0},
      {"image not a touch target", [](Button&, Image& i, UiFixture&) { i.raycastTarget = false; }, Tap, 0},
      {"covered by a later image", [](Button&, Image&, UiFixture& f) { f.imageAt("cover", kCentre, {50, 50}); }, Tap, 0},
      {"covered by a label that is no touch target",
       [](Button&, Image&, UiFixture& f) { f.imageAt("label", kCentre, {50, 50}).raycastTarget = false; }, Tap, 1},
      {"released off the button", [](Button&, Image&, UiFixture&) {}, PressOnReleaseOff, 0},
      {"pressed off the button", [](Button&, Image&, UiFixture&) {}, PressOffReleaseOn, 0},
  };
  for (const Case& c : cases) {
    // Each case gets its own harness and canvas, which hides the test's inherited ones. Otherwise
    // a disabled canvas or a covering image from one case would spoil the next.
    uitest::UiFixture f;
    Image& image = f.imageAt("button", kCentre, {200, 100});
    Button& button = image.object().addComponent<Button>();
    int clicks = 0;
    button.onClick.addListener([&] { ++clicks; });
    f.h.frame();
    // Runs after the button has lived through a frame and just before the press, so the change
    // must take effect on a button that is already in use, with no extra frame in between.
    c.prepare(button, image, f);

    // The button covers 540 to 740 across and 310 to 410 up, so (100, 100) is well outside it.
    Vec2 off{100, 100};
    f.h.pressScreen(c.gesture == PressOffReleaseOn ? off : kCentre);
    f.h.frame();
    f.h.releaseScreen(c.gesture == PressOnReleaseOff ? off : kCentre);
    f.h.frame();

    EXPECT_EQ(clicks, c.clicks) << c.name;
  }
}

// The tint is checked after a frame each time, because the button's state is shown on the image as
// frames run and not at the moment a field is set.
TEST_F(UiEventsTest, ButtonTintShowsPressedAndDisabledStates) {
  Image& image = imageAt("button", kCentre, {200, 100});
  Button& button = image.object().addComponent<Button>();
  h.frame();
  EXPECT_EQ(image.tint, button.normalColor);

  h.pressScreen(kCentre);
  h.frame();
  EXPECT_EQ(image.tint, button.pressedColor);
  h.releaseScreen(kCentre);
  h.frame();
  EXPECT_EQ(image.tint, button.normalColor);
  button.interactable = false;
  h.frame();
  EXPECT_EQ(image.tint, button.disabledColor);
  // The image keeps its default colours here, so the colour it is drawn with comes out as the tint
  // alone.
  EXPECT_EQ(image.drawColor(), button.disabledColor);
}

TEST_F(UiEventsTest, AButtonTurnedOffIsDrawnDimmedUntilItListensAgain) {
  Image& image = imageAt("button", kCentre, {200, 100});
  Button& button = image.object().addComponent<Button>();
  h.frame();

  button.setEnabled(false);
  h.frame();
  // Copied now, because drawColor() gives another answer once the button has been turned on again.
  const Color off = image.drawColor();
  button.setEnabled(true);
  h.frame();

  EXPECT_EQ(off, button.disabledColor);
  EXPECT_EQ(image.drawColor(), button.normalColor);
}

// Fixes the whole sequence: beginDrag comes before the first drag, up comes before endDrag, and a
// press that turned into a drag ends without a click.
TEST_F(UiEventsTest, DragEventsArriveInOrder) {
  imageAt("panel", kCentre, {400, 400}).object().addComponent<Recorder>(journal, "panel", kAll);
  h.frame();

  h.dragScreen(kCentre, kCentre + Vec2{100, 0}, 4);

  EXPECT_EQ(take(), (std::vector<std::string>{"panel.down", "panel.beginDrag", "panel.drag", "panel.drag", "panel.drag",
                                              "panel.drag", "panel.up", "panel.endDrag"}));
}

TEST_F(UiEventsTest, AMoveWithinTheThresholdIsStillAClick) {
  imageAt("panel", kCentre, {400, 400}).object().addComponent<Recorder>(journal, "panel", kAll);
  h.frame();

  // The offset (3, 4) has length 5, which is still within the threshold, so neither beginDrag nor
  // drag is sent and the release counts as a click.
  h.dragScreen(kCentre, kCentre + Vec2{3, 4}, 2);

  EXPECT_EQ(take(), (std::vector<std::string>{"panel.down", "panel.up", "panel.click"}));
}

// The item is a child of the list and takes presses but no drags, so the drag goes to the list.
// The item gets its "up" as soon as the drag begins, which ends its press early; the real release
// then brings it neither a second "up" nor a click.
TEST_F(UiEventsTest, DraggingFromAButtonMovesTheDragTakerAboveItAndCancelsTheClick) {
  Image& list = imageAt("list", kCentre, {600, 400});
  list.object().addComponent<Recorder>(journal, "list", Component::TakesDrag);
  Image& item = imageAt("item", kCentre, {100, 100}, &list.object());
  item.object().addComponent<Recorder>(journal, "item", Component::TakesDownUp | Component::TakesClick);
  h.frame();

  h.dragScreen(kCentre, kCentre + Vec2{-60, 0}, 3);

  EXPECT_EQ(take(), (std::vector<std::string>{"item.down", "list.beginDrag", "item.up", "list.drag", "list.drag",
                                              "list.drag", "list.endDrag"}));
}

// The taker is looked up separately for each kind of event, so one tap can concern two objects. A
// click is sent only if the object that took the press is also the one that would take the click.
TEST_F(UiEventsTest, EventsGoToTheNearestTakerUpTheParentChain) {
  Image& panel = imageAt("panel", kCentre, {400, 400});
  panel.object().addComponent<Recorder>(journal, "panel", kAll);
  Image& inner = imageAt("inner", kCentre, {100, 100}, &panel.object());
  auto& innerRecorder = inner.object().addComponent<Recorder>(journal, "inner", Component::TakesClick);
  h.frame();

  h.tapScreen(kCentre);
  EXPECT_EQ(take(), (std::vector<std::string>{"panel.down", "panel.up"}))
      << "the press went to the panel, the click taker under the pointer is the inner element: no click";

  // With the panel's recorder off nothing in the chain takes the press, so no other object owns it
  // and the inner element gets its click without a down or up before it.
  panel.object().getComponent<Recorder>()->setEnabled(false);
  h.tapScreen(kCentre);
  EXPECT_EQ(take(), (std::vector<std::string>{"inner.click"})) << "a disabled taker passes events on";
  innerRecorder.setEnabled(false);
  h.tapScreen(kCentre);
  EXPECT_EQ(take(), std::vector<std::string>{});
}

TEST_F(UiEventsTest, TheTopmostElementInDrawnOrderIsTouched) {
  // A second canvas with the same default sorting order as the fixture's, created after it. All
  // three images lie on the same spot, so only the drawing order decides which one is hit.
  auto& otherCanvasObject = h->createObject("Overlay");
  Canvas& overlay = otherCanvasObject.addComponent<Canvas>();
  Image& back = imageAt("back", kCentre, {200, 200});
  Image& front = imageAt("front", kCentre, {200, 200});
  Image& overlayImage = imageAt("overlay", kCentre, {200, 200}, &otherCanvasObject);
  h.frame();
  struct Step {
    const char* name;
    std::function<void()> change;
    Image* expected;
  };
  // The steps build on each other: the overlay stays at order -1 through the next two steps, so
  // these compare only back and front, until the last step raises it to 3.
  const Step steps[] = {
      {"same order: the later canvas", [] {}, &overlayImage},
      {"overlay sorted below", [&] { overlay.sortingOrder = -1; }, &front},
      {"front moved before back", [&] { front.transform().setSiblingIndex(0); }, &back},
      {"back disabled", [&] { back.setEnabled(false); }, &front},
      {"overlay sorted above again", [&] { overlay.sortingOrder = 3; }, &overlayImage},
  };
  for (const Step& s : steps) {
    s.change();
    // Asked right after the change with no frame in between, so raycast has to work from the
    // current order and enabled state, not from those of the last frame.
    Graphic* hit = h->ui().raycast(kCentre);
    EXPECT_EQ(hit, s.expected) << s.name << ": got " << (hit ? hit->object().name() : "nothing");
  }
}

TEST_F(UiEventsTest, PointerOverUiHoldsForAPressThatBeganOverAnElement) {
  imageAt("panel", kCentre, {100, 100});
  h.frame();

  // The panel covers 590 to 690 by 310 to 410, so this press begins over empty screen.
  h.pressScreen({10, 10});
  h.frame();
  EXPECT_FALSE(h->ui().pointerOverUi());
  // The first press must end here; otherwise the next one would not count as a new press that
  // begins over the panel.
  h.releaseScreen({10, 10});
  h.frame();
  h.pressScreen(kCentre);
  h.frame();
  EXPECT_TRUE(h->ui().pointerOverUi());
  h.moveScreen({10, 10});
  h.frame();
  EXPECT_TRUE(h->ui().pointerOverUi()) << "the press began over the panel";
  h.releaseScreen({10, 10});
  h.frame();
  EXPECT_FALSE(h->ui().pointerOverUi());
}

// Both recorders sit on one object and get each event in the order they were added. The first
// throws on "down", yet the second still gets that event and the first still gets its own "up" and
// "click".
TEST_F(UiEventsTest, AFaultInOneHandlerIsLoggedAndTheOthersStillRun) {
  h.expectFaults();
  Image& panel = imageAt("panel", kCentre, {100, 100});
  panel.object().addComponent<Recorder>(journal, "a", kAll).throwOnDown = true;
  panel.object().addComponent<Recorder>(journal, "b", kAll);
  h.frame();

  h.tapScreen(kCentre);

  EXPECT_EQ(take(), (std::vector<std::string>{"a.down", "b.down", "a.up", "b.up", "a.click", "b.click"}));
  EXPECT_TRUE(h.loggedContaining("broken handler"));
}

TEST_F(UiEventsTest, DragDeltasAreTheMovementSinceTheLastEvent) {
  auto& rec = imageAt("panel", kCentre, {400, 400}).object().addComponent<Recorder>(journal, "panel", kAll);
  h.frame();

  h.pressScreen(kCentre);
  h.frame();
  // A first move of 20 px starts the drag, so that the next move has an earlier drag event to be
  // measured from.
  h.moveScreen(kCentre + Vec2{20, 0});
  h.frame();
  h.moveScreen(kCentre + Vec2{27, 5});
  h.frame();

  // From (20, 0) to (27, 5) is (7, 5). A delta measured from the press would be (27, 5).
  EXPECT_EQ(rec.lastDelta, (Vec2{7, 5}));
}

// A 400 x 200 scroll view at the screen centre over 1200 x 200 content whose
// left edge starts at the view's left edge (content x = -200 in the view).
class ScrollViewTest : public UiEventsTest {
 protected:
  void SetUp() override {
    Image& view = imageAt("view", kCentre, {400, 200});
    scroll = &view.object().addComponent<ScrollRect>();
    // Anchors and pivot lie at the middle of the left edge, so the content's local x is the
    // position of its left edge, measured from the view's centre.
    content = &place("content", &view.object(), {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {1200, 200}, {0, 0}});
    content->object().addComponent<Image>();
    scroll->content = content;
    scroll->vertical = false;
    // Created without a parent or a rectangle of its own: these tests use the bar only for its
    // value and size, never by touching it.
    bar = &h->createObject("bar").addComponent<Scrollbar>();
    scroll->horizontalScrollbar = bar;
    h.frame();
  }
  // Runs from -200 with the content's start in view to -1000 at its end, as 1200 wide content in a
  // 400 wide view can travel 800.
  float x() const { return content->transform().localPosition().x; }
  // Press at the centre, then move in frames of `stepX` pixels.
  void dragBy(float stepX, int steps, float stepY = 0) {
    h.pressScreen(kCentre);
    h.frame();
    // Targets are counted from the centre, and i starts at 1 so that the first frame already
    // moves. The pointer is still down afterwards; a test that wants a release does it itself.
    for (int i = 1; i <= steps; ++i) {
      h.moveScreen(kCentre + Vec2{stepX * static_cast<float>(i), stepY * static_cast<float>(i)});
      h.frame();
    }
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Scrollbar* bar = nullptr;
};

TEST_F(ScrollViewTest, ContentFollowsTheFingerFromTheMomentTheDragBegins) {
  dragBy(-10, 10, 3);

  // The drag began at the first move (10 px); the nine moves after it count.
  EXPECT_NEAR(x(), -200 - 90, 1e-3);
  EXPECT_FLOAT_EQ(content->transform().localPosition().y, 0) << "vertical scrolling is off";
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 90.f / 800, 1e-5);
  EXPECT_NEAR(bar->value(), 90.f / 800, 1e-5) << "the scrollbar follows the content";
  // The handle's size is the share of the content that the view shows, here one third.
  EXPECT_NEAR(bar->size(), 400.f / 1200, 1e-5);
}

TEST_F(ScrollViewTest, ReleasedContentGlidesOnAndSlowsByTheDecelerationRate) {
  dragBy(-10, 10);
  h.releaseScreen(kCentre + Vec2{-100, 0});
  h.frame();
  // An assertion that stops the test, since without a glide the ratios below would mean nothing.
  ASSERT_LT(scroll->velocity().x, -100) << "the drag left the content with speed";

  std::vector<float> xs{x()};
  for (int i = 0; i < 30; ++i) {
    h.frame();
    xs.push_back(x());
  }

  // Speed is kept at the rate per second, so each frame's step shrinks by rate^(1/60).
  const float perFrame = std::pow(scroll->decelerationRate, 1.f / 60);
  // Starts at 2 because each round compares two steps and so needs three positions.
  for (std::size_t i = 2; i < xs.size(); ++i) {
    float before = xs[i - 1] - xs[i - 2], now = xs[i] - xs[i - 1];
    // Stops the test when the content stands still: this step is the divisor of the next round and
    // must not be zero.
    ASSERT_LT(now, 0) << "frame " << i;
    EXPECT_NEAR(now / before, perFrame, 1e-3) << "frame " << i;
  }
  h.step(5);
  // Compared with exactly zero: shrinking by a constant factor only comes near zero, so the view
  // has to cut off a slow glide itself.
  EXPECT_EQ(scroll->velocity(), (Vec2{})) << "the glide ends";
  float rest = x();
  h.frame();
  EXPECT_EQ(x(), rest);
  EXPECT_NEAR(bar->value(), scroll->horizontalNormalizedPosition(), 1e-5);
}

TEST_F(ScrollViewTest, APressCatchesTheGlidingContent) {
  dragBy(-10, 10);
  h.releaseScreen(kCentre + Vec2{-100, 0});
  h.frames(5);

  // The pointer does not move after this press, so it is the press alone that stops the content,
  // with no drag begun.
  h.pressScreen(kCentre);
  h.frame();
  float held = x();
  h.frames(3);

  EXPECT_EQ(x(), held);
  EXPECT_EQ(scroll->velocity(), (Vec2{}));
}

TEST_F(ScrollViewTest, ElasticContentStretchesPastTheEdgeAndComesBack) {
  // The finger moves 150 px, of which the first 15 begin the drag. Content that followed freely
  // would move 135, to -65; the elastic pull keeps it short of that.
  dragBy(15, 10);
  float stretched = x();
  EXPECT_GT(stretched, -200 + 5) << "pulled past the left edge";
  EXPECT_LT(stretched, -200 + 135) << "but less than the finger moved";

  h.releaseScreen(kCentre + Vec2{150, 0});
  float lowest = x();
  for (int i = 0; i < 60; ++i) {
    h.frame();
    // The way back runs towards smaller x, so the lowest x seen would show content that shot past
    // the edge and returned.
    lowest = std::min(lowest, x());
  }

  EXPECT_NEAR(x(), -200, 0.5f) << "back at the edge within a second";
  EXPECT_GT(lowest, -200 - 0.5f) << "without overshooting";
  EXPECT_NEAR(bar->value(), 0, 1e-3);
}

TEST_F(ScrollViewTest, ClampedContentNeverLeavesTheView) {
  scroll->movementType = MovementType::Clamped;

  dragBy(15, 10);
  EXPECT_FLOAT_EQ(x(), -200);
  h.releaseScreen(kCentre + Vec2{150, 0});
  h.frames(10);
  EXPECT_FLOAT_EQ(x(), -200);
}

TEST_F(ScrollViewTest, TheScrollbarMovesTheContentAndTheContentMovesTheScrollbar) {
  struct Case {
    float barValue;
    float contentX;  // expected
  };
  // The expected x is -200 - 800 * value, for example -200 - 400 = -600 at 0.5. Neighbouring
  // values differ, so each call is a real change of the bar.
  const Case cases[] = {{1, -1000}, {0.5f, -600}, {0.25f, -400}, {0, -200}};
  for (const Case& c : cases) {
    bar->setValue(c.barValue);
    // Checked without running a frame: setting the bar moves the content at once.
    EXPECT_NEAR(x(), c.contentX, 1e-3) << "bar value " << c.barValue;
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.barValue, 1e-5);
  }

  scroll->setHorizontalNormalizedPosition(0.75f);
  EXPECT_NEAR(x(), -800, 1e-3);
  EXPECT_NEAR(bar->value(), 0.75f, 1e-5);
}

TEST_F(ScrollViewTest, ABarWrittenEveryFrameGlidesTheContentToItsTarget) {
  // The way a snapping carousel drives its row: a fraction of the way each frame.
  for (int i = 0; i < 120; ++i) {
    // Each frame removes a tenth of the gap, so after 120 frames about 0.5 * 0.9^120 is left, far
    // below the tolerance. If the view wrote an old position back to the bar, the steps would not
    // add up.
    bar->setValue(bar->value() + 0.1f * (0.5f - bar->value()));
    h.frame();
  }

  EXPECT_NEAR(bar->value(), 0.5f, 1e-4);
  EXPECT_NEAR(x(), -600, 0.1f);
}

TEST_F(ScrollViewTest, ContentSmallerThanTheViewRestsWhereItsPivotPutsIt) {
  content->sizeDelta = {300, 200};
  content->anchorMin = content->anchorMax = content->pivot = {0.5f, 0.5f};
  // Set after the anchors and pivot, since the local position that (0, 0) stands for depends on
  // them.
  content->setAnchoredPosition({0, 0});

  h.frames(30);
  EXPECT_FLOAT_EQ(x(), 0) << "a short centred list stays centred";
  dragBy(10, 6);
  h.releaseScreen(kCentre + Vec2{60, 0});
  h.frames(60);
  EXPECT_NEAR(x(), 0, 0.5f) << "and comes back there after a pull";
}

TEST_F(ScrollViewTest, ContentOutsideTheViewIsNotTouched) {
  // Placed by screen point although its parent is the content. The view ends at x = 840, so the
  // card at 950 to 1050 starts out beyond its right edge.
  Image& card = imageAt("far card", {1000, 360}, {100, 100}, &content->object());
  h.frame();

  EXPECT_EQ(h->ui().raycast({1000, 360}), nullptr) << "outside the view at " << str(card.rectTransform()->screenRect());
  // Half of the 800 travel moves the content 400 to the left, which brings the card's centre from
  // 1000 to 600.
  bar->setValue(0.5f);
  EXPECT_EQ(h->ui().raycast({600, 360}), &card) << "scrolled into view";
}

}  // namespace
