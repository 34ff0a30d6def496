#include "playzone/carousels/swipemenu.h"

#include "engine/ui/button.h"
#include "engine/ui/scrollbar.h"
#include "playzone_fixture.h"

namespace playzone::test {
namespace {

constexpr engine::Vec2 kSwipeEmptySpot{50, 50};

class SwipemenuTest : public PlayzoneTest {
 protected:
  // The page count is a parameter, while the five Active objects and three Image pictures stay the
  // same. Loading makes new objects, so menu and bar are set again on each call.
  void build(int pages) {
    load([this, pages](engine::Runtime&) {
      add<engine::Scrollbar>(object("Bar"));
      object("Prev");
      Json fields{{"scroollbar", "Bar"}, {"prevButton", "Prev"}, {"active", Json::array()}, {"_images", Json::array()}};
      for (int i = 0; i < 5; ++i) {
        object("Active" + std::to_string(i));
        fields["active"].push_back("Active" + std::to_string(i));
      }
      for (int i = 0; i < 3; ++i) {
        object("Image" + std::to_string(i));
        fields["_images"].push_back("Image" + std::to_string(i));
      }
      add<engine::Button>(object("NextButton"));
      add<engine::Button>(object("PrevButton"));
      fields["ButtonsNextPre"] = {"NextButton", "PrevButton"};
      auto& content = object("Content");
      for (int i = 0; i < pages; ++i) object("Page" + std::to_string(i), &content);
      menu = &add<Swipemenu>(content, fields);
    });
    bar = h->find("Bar")->getComponent<engine::Scrollbar>();
  }

  void goTo(int page) {
    for (int turns = 0; menu->currentPosition() < page; ++turns) {
      ASSERT_LT(turns, 100) << "Next never reaches page " << page;
      menu->next();
    }
  }
  // Every page object on, or the pattern of `bits` (bit i: object i on).
  void setObjects(unsigned activeBits, unsigned imageBits) {
    for (int i = 0; i < 5; ++i) h->find("Active" + std::to_string(i))->setActive(activeBits >> i & 1);
    for (int i = 0; i < 3; ++i) h->find("Image" + std::to_string(i))->setActive(imageBits >> i & 1);
  }
  unsigned activeBits() {
    unsigned b = 0;
    for (int i = 0; i < 5; ++i) b |= unsigned(h->find("Active" + std::to_string(i))->activeSelf()) << i;
    return b;
  }
  unsigned imageBits() {
    unsigned b = 0;
    for (int i = 0; i < 3; ++i) b |= unsigned(h->find("Image" + std::to_string(i))->activeSelf()) << i;
    return b;
  }
  void offline() { svc->all.network.setReachability(platform::Reachability::NotReachable); }
  bool enabled(const char* b) { return h->find(b)->getComponent<engine::Button>()->enabled(); }

  Swipemenu* menu = nullptr;
  engine::Scrollbar* bar = nullptr;
};

// One frame on one page: the state set by hand before it and the state expected after it.
struct PageCase {
  int page;
  unsigned fromActive, fromImages;  // before the frame
  unsigned active, images;          // after it
};

TEST_F(SwipemenuTest, PageObjectsFollowThePageOnline) {
  // Starting states are chosen to tell "turned off" from "left alone". On page 1, Active4 stays on
  // from 0b11110 and stays off from 0b01111, so pages 1 to 7 leave it as it was, while page 0
  // clears it. Image2 goes off on pages 1 to 7, but 0b110 becoming 0b010 on page 5 shows that the
  // other two pictures are kept.
  const PageCase cases[] = {
      // page 0 turns every page object off, the fifth too, and shows picture 2
      {0, 0b11111, 0b011, 0b00000, 0b111},
      {1, 0b11110, 0b111, 0b10001, 0b011},
      {1, 0b01111, 0b100, 0b00001, 0b000},
      {2, 0b11111, 0b111, 0b10000, 0b011},
      {3, 0b11111, 0b111, 0b10010, 0b011},
      {4, 0b01111, 0b111, 0b00100, 0b011},
      {5, 0b11111, 0b110, 0b10000, 0b010},
      {6, 0b01111, 0b111, 0b00000, 0b011},
      {7, 0b11111, 0b111, 0b10000, 0b011},
      // other pages leave everything as it is
      {8, 0b10101, 0b101, 0b10101, 0b101},
      {9, 0b01010, 0b010, 0b01010, 0b010},
  };
  for (const auto& c : cases) {
    build(10);
    goTo(c.page);
    setObjects(c.fromActive, c.fromImages);

    h.frame();

    EXPECT_EQ(activeBits(), c.active) << "page " << c.page;
    EXPECT_EQ(imageBits(), c.images) << "page " << c.page;
  }
}

TEST_F(SwipemenuTest, OfflineShowsTheStandInPicturesOfPagesZeroAndFive) {
  // Each picture starts in the state opposite to the one expected, so a frame that did nothing
  // would fail. Page 0 shows pictures 0 and 2, page 5 shows picture 1, and page 2 shows none.
  const PageCase cases[] = {
      {0, 0b00000, 0b010, 0b00000, 0b101},
      {5, 0b00000, 0b101, 0b00000, 0b010},
      {2, 0b00000, 0b111, 0b00000, 0b000},
  };
  for (const auto& c : cases) {
    build(10);
    offline();
    goTo(c.page);
    setObjects(c.fromActive, c.fromImages);

    h.frame();

    EXPECT_EQ(imageBits(), c.images) << "page " << c.page;
  }
}

TEST_F(SwipemenuTest, OnlinePageZeroShowsPictureTwoAndLeavesTheOthersAlone) {
  // Two starting states are needed: 0b000 must become 0b100 and 0b011 must become 0b111, so
  // pictures 0 and 1 are neither turned on nor off.
  for (unsigned from : {0b000u, 0b011u}) {
    build(6);
    setObjects(0, from);

    h.frame();

    EXPECT_EQ(imageBits(), from | 0b100) << "from " << from;
  }
}

TEST_F(SwipemenuTest, SnapCoversHalfTheWayEachFrame) {
  build(3);
  // Three pages stop at 0, 0.5 and 1, and 0.4 is nearest to 0.5. Halving the gap each frame gives
  // 0.45 and then 0.475.
  bar->setValue(0.4f);
  h.pressScreen(kSwipeEmptySpot);
  h.frame();
  h.releaseScreen(kSwipeEmptySpot);

  h.frame();
  float first = bar->value();
  h.frame();

  EXPECT_FLOAT_EQ(first, 0.45f);
  EXPECT_FLOAT_EQ(bar->value(), 0.475f);
}

TEST_F(SwipemenuTest, PageInViewSwellsAndTheOthersShrinkWithFlatDepth) {
  build(3);
  engine::Transform& page0 = h->find("Content/Page0")->transform();
  engine::Transform& page1 = h->find("Content/Page1")->transform();
  // Page 0 is in view and starts too small; page 1 is beside it and starts too large. The speeds
  // differ: 0.6 goes half the way to 1 and reaches 0.8, while 1 goes a tenth of the way to 0.8 and
  // reaches 0.98.
  page0.setLocalScale({0.6f, 0.6f, 1});
  page1.setLocalScale({1, 1, 1});

  h.frame();
  engine::Vec3 inView = page0.localScale();
  engine::Vec3 beside = page1.localScale();
  h.step(3);

  EXPECT_FLOAT_EQ(inView.x, 0.8f);
  EXPECT_FLOAT_EQ(inView.y, 0.8f);
  // The depth starts at 1 and is 0 after one frame, because scaling works on x and y and drops z.
  EXPECT_EQ(inView.z, 0.f);
  EXPECT_FLOAT_EQ(beside.x, 0.98f);
  EXPECT_EQ(beside.z, 0.f);
  EXPECT_NEAR(page0.localScale().x, 1.f, 1e-5);
  EXPECT_NEAR(page1.localScale().y, 0.8f, 1e-5);
}

TEST_F(SwipemenuTest, NextAndPreviousStepLogAndLockTheButtonsForHalfASecond) {
  build(4);
  h.frame();

  menu->next();
  bool lockedAtOnce = !enabled("NextButton") && !enabled("PrevButton");
  bool prevShown = h->find("Prev")->activeSelf();
  // Half a second is 30 frames, so the buttons are still off after 29 and on after one more.
  h.frames(29);
  bool lockedJustBefore = !enabled("NextButton");
  h.frame();
  bool unlocked = enabled("NextButton") && enabled("PrevButton");
  menu->prev();

  EXPECT_TRUE(lockedAtOnce);
  EXPECT_TRUE(prevShown);
  EXPECT_TRUE(lockedJustBefore);
  EXPECT_TRUE(unlocked);
  // The log texts are compared as the menu writes them, spelling included.
  EXPECT_TRUE(h.logged("Poisition1"));
  EXPECT_TRUE(h.logged("NegPoisition0"));
  EXPECT_EQ(menu->currentPosition(), 0);
  EXPECT_FALSE(h->find("Prev")->activeSelf());
  EXPECT_EQ(menu->scrollPos(), 0.f);
}

TEST_F(SwipemenuTest, NextOnTheLastPageStillLocksTheButtons) {
  build(2);
  h.frame();
  menu->next();
  // Longer than the half-second lock of the first next, so the buttons found off below were locked
  // by the second one.
  h.step(1);
  h.clearLogs();

  menu->next();

  EXPECT_EQ(menu->currentPosition(), 1);
  EXPECT_FALSE(enabled("NextButton"));
  EXPECT_FALSE(enabled("PrevButton"));
  // The step is what logs, so an empty log confirms that the lock came without a change of page.
  EXPECT_TRUE(h.logs().empty());
}

}  // namespace
}  // namespace playzone::test
