/*
 * Checks two picture games that react to the pointer: scratch cards, where rubbing away enough of
 * a cover cheers and brings the next card, and a colouring page, where a tap fills a region up to
 * its lines. Both fixtures build a small scene whose pixels are 0.1 world units wide and turn
 * pixel positions into pointer positions. The card tests follow the erased share from strokes to
 * reveal, cheer and timed change of card. Both groups also check that the originals, card
 * templates and page pictures, stay unchanged, because play happens on copies.
 */
#include "minigames/painting/scratch_cards.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_display.h"
#include "minigames/delete_sprite.h"
#include "minigames/painting/colouring_page.h"
#include "minigames_fixture.h"

namespace minigames {
namespace {

// Two cards at the origin, each a 20 x 20 cover (2 x 2 world units) over a picture.
class ScratchCardsTest : public test::MinigamesTest {
 protected:
  ScratchCardsTest() {
    loadBuilt("Cards", [](engine::Runtime& rt) {
      test::addMainCamera(rt);
      auto cover = test::addPicture(rt, "cover", 20, 20);
      auto cheer = std::make_shared<engine::AudioClip>();
      cheer->name = "cheer";
      cheer->length = 1;
      rt.assets().add(cheer);
      std::vector<engine::Ref<engine::SceneObject>> templates;
      for (const char* name : {"Card A", "Card B"}) {
        auto& card = rt.createObject(name);
        auto& c = rt.createObject("Cover", &card);
        // The 20 pixel cover ends up 2 units wide through this scale, and the box of 0.2 grows by
        // the same factor of 10, so the pressable area matches the picture.
        c.transform().setLocalScale({10, 10, 1});
        c.addComponent<engine::SpriteDisplay>().sprite = cover;
        c.addComponent<engine::BoxCollider>().size = {0.2f, 0.2f};
        c.addComponent<DeleteSprite>().erSize = 3;
        // Templates are hidden, so the card on show is a copy made from one and a new round can
        // start from an untouched original.
        card.setActive(false);
        templates.push_back(card);
      }
      auto& o = rt.createObject("Cards");
      auto& audio = o.addComponent<engine::AudioSource>();
      audio.playOnAwake = false;
      auto& made = o.addComponent<ScratchCards>();
      made.cards = templates;
      made.audio = audio;
      made.cheer = cheer;
      // One second passes between the reveal and the next card; the steps of 0.9 and 0.2 in the
      // first test lie on either side of it.
      made.nextAfter = 1;
    });
    cards = h->find("Cards")->getComponent<ScratchCards>();
  }
  // Rows of strokes across the cover, from the bottom up to row `upTo` (pixels).
  void scratchRows(int upTo) {
    // Strokes are 4 pixels apart. Up to row 10 they run at y = 1, 5 and 9, and up to row 20 also
    // at 13 and 17. Row 1 is at -1 + 1.5 * 0.1 = -0.85 in world space. Each one goes from the
    // centre of the first pixel to the centre of the last, x = -0.95 to 0.95, in a single move.
    for (int y = 1; y < upTo; y += 4) {
      const float row = -1 + (static_cast<float>(y) + 0.5f) * 0.1f;
      h.pressWorld({-0.95f, row, 0});
      h.frame();
      h.moveWorld({0.95f, row, 0});
      h.frame();
      h.releaseWorld({0.95f, row, 0});
      h.frame();
    }
  }
  int cheers() { return static_cast<int>(h->audio().playsOf("cheer").size()); }

  ScratchCards* cards = nullptr;
};

TEST_F(ScratchCardsTest, MostOfTheCoverClearedCheersAndTheNextCardFollows) {
  ASSERT_TRUE(cards->cover());
  // Kept because cover() refers to another object once the next card is up.
  DeleteSprite* first = cards->cover();

  // About half of the cover goes first, below the share of 0.7, to show that scratching alone does
  // not cheer.
  scratchRows(10);
  EXPECT_LT(first->erasedFraction(), 0.7f);
  EXPECT_EQ(cheers(), 0);
  // This starts again from the bottom. Rows already cleared add nothing to the share; the strokes
  // at 13 and 17 take it past 0.7.
  scratchRows(20);

  EXPECT_GE(first->erasedFraction(), 0.7f);
  EXPECT_TRUE(cards->revealed());
  EXPECT_EQ(cheers(), 1);
  // At the reveal the rest of the cover turns fully transparent, so the picture shows without
  // every pixel being scratched.
  EXPECT_FLOAT_EQ(first->getComponent<engine::SpriteDisplay>()->color.a, 0.f);
  h.step(0.9);
  EXPECT_EQ(cards->cardIndex(), 0);
  EXPECT_EQ(cheers(), 1) << "one cheer a card";

  // Together with the 0.9 before, 1.1 seconds have passed, which is more than nextAfter.
  h.step(0.2);

  EXPECT_EQ(cards->cardIndex(), 1);
  ASSERT_TRUE(cards->cover());
  EXPECT_EQ(cards->cover()->erasedPixels(), 0u);
  // The copy carries its template's name, which tells which card is on show.
  EXPECT_EQ(cards->cover()->object().parentObject()->name(), "Card B");
  EXPECT_FALSE(cards->revealed());
}

TEST_F(ScratchCardsTest, GoingRoundBringsAFreshCopyOfTheFirstCard) {
  // Scratching the first card matters: the same card shown again must have its full cover back.
  scratchRows(20);
  cards->NextCard();
  h.frame();

  cards->NextCard();
  h.frame();

  // With two cards, two calls lead from 0 to 1 and back to 0. An extra step from the timed change
  // after the reveal would end on 1.
  EXPECT_EQ(cards->cardIndex(), 0);
  EXPECT_EQ(cards->cover()->erasedPixels(), 0u);
  EXPECT_FALSE(cards->cards[0]->activeSelf()) << "the template stays hidden";
  EXPECT_NE(cards->cover(), cards->cards[0]->getComponentInChildren<DeleteSprite>()) << "a copy, not the template";
}

// A 40 x 30 page, 10 pixels a unit: a square outline from (10, 5) to (30, 25).
class ColouringPageTest : public test::MinigamesTest {
 protected:
  ColouringPageTest() {
    loadBuilt("Colouring", [](engine::Runtime& rt) {
      test::addMainCamera(rt);
      auto square = test::addPicture(rt, "square", 40, 30, {255, 255, 255, 255});
      // Black lines on white paper; the square encloses columns 11 to 29 and rows 6 to 24.
      for (int i = 10; i <= 30; ++i)
        square->texture->setPixel(i, 5, {0, 0, 0, 255}), square->texture->setPixel(i, 25, {0, 0, 0, 255});
      for (int j = 5; j <= 25; ++j)
        square->texture->setPixel(10, j, {0, 0, 0, 255}), square->texture->setPixel(30, j, {0, 0, 0, 255});
      // The second page gives the tests something to turn to, and its lack of lines does not
      // matter for them.
      auto blank = test::addPicture(rt, "blank", 40, 30, {255, 255, 255, 255});
      // At 10 pixels a unit the page is 4 x 3 units, which is what tapPixel assumes.
      blank->pixelsPerUnit = square->pixelsPerUnit = 10;
      auto& o = rt.createObject("Page");
      o.addComponent<engine::SpriteDisplay>();
      o.addComponent<engine::BoxCollider>();
      auto& made = o.addComponent<ColouringPage>();
      made.pages = {square, blank};
      made.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    });
    page = h->find("Page")->getComponent<ColouringPage>();
  }
  // Taps the centre of a page pixel. The lower left corner is (-2, -1.5), so pixel (20, 15) lies
  // at (0.05, 0.05).
  void tapPixel(int x, int y) {
    h.tapWorld({-2 + (static_cast<float>(x) + 0.5f) * 0.1f, -1.5f + (static_cast<float>(y) + 0.5f) * 0.1f, 0});
  }
  // Asks the page for its texture on each call, so the answer belongs to the page now on show.
  engine::Color32 pixel(int x, int y) { return page->page()->getPixel(x, y); }

  ColouringPage* page = nullptr;
};

TEST_F(ColouringPageTest, ATapFillsItsRegionUpToTheLines) {
  int filled = 0;
  page->onFilled.addListener([&] { ++filled; });
  page->SetColor(1);

  tapPixel(20, 15);

  EXPECT_EQ(pixel(20, 15), (engine::Color32{0, 0, 255, 255}));
  // (29, 24) is the far corner inside the outline, so the fill reached the whole region; (5, 15)
  // is outside the line at column 10 and stays white.
  EXPECT_EQ(pixel(29, 24), (engine::Color32{0, 0, 255, 255}));
  EXPECT_EQ(pixel(5, 15), (engine::Color32{255, 255, 255, 255}));
  EXPECT_EQ(filled, 1);
  // The fill must go to a copy of the picture, or the asset would keep the colour the next time
  // the page is opened.
  EXPECT_EQ(h->assets().texture("square")->getPixel(20, 15), (engine::Color32{255, 255, 255, 255}))
      << "the page asset stays clean";
}

TEST_F(ColouringPageTest, PagesGoRoundAndStartClean) {
  tapPixel(20, 15);

  page->NextPage();
  EXPECT_EQ(page->pageIndex(), 1);
  // The index goes 1, then 0 by wrapping forward, then 1 by wrapping backward, then 0. Both ends
  // of the list are crossed.
  page->NextPage();
  page->PreviousPage();
  page->PreviousPage();

  EXPECT_EQ(page->pageIndex(), 0);
  // The blue or red of an earlier visit must not come back with the page.
  EXPECT_EQ(pixel(20, 15), (engine::Color32{255, 255, 255, 255}));
}

}  // namespace
}  // namespace minigames
