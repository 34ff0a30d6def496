// The painting room on SDL's software renderer: a stroke reaches the screen
// through an upload of only its changed rectangle, a scratched cover shows
// what lies beneath, and a saved painting reads back as the same pixels.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_display.h"
#include "minigames/delete_sprite.h"
#include "minigames/painting/paint_canvas.h"
#include "minigames/painting/painting_room.h"
#include "minigames/painting/painting_store.h"
#include "minigames/painting/scratch_cards.h"
#include "engine/storage/picture_files.h"
#include "sdl_fixture.h"

namespace {

using engine::Color32;

constexpr Color32 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

TEST(PaintingScreen, OnlyTheChangedRectangleIsUploaded) {
  harness::Harness h(sdltest::bundledConfig());
  sdltest::SoftwareScreen screen;
  auto& cam = h->createObject("Main Camera");
  cam.setTag("MainCamera");
  cam.transform().setPosition({0, 0, -10});
  cam.addComponent<engine::Camera>().orthographicSize = 360;  // one world unit per pixel
  auto texture = std::make_shared<engine::Texture>("live", 64, 64);
  for (auto& p : texture->pixels()) p = kRed;
  texture->filter = engine::TextureFilter::Point;
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = "live";
  sprite->texture = texture;
  sprite->rect = {0, 0, 64, 64};
  sprite->pixelsPerUnit = 0.25f;  // 256 pixels on screen, 4 a texel
  h->createObject("Picture").addComponent<engine::SpriteDisplay>().sprite = sprite;
  screen.draw(h.runtime());
  // Texel (x, y) is at screen (640 - 128 + 4x + 2, 360 - 128 + 4y + 2).
  auto texel = [&](int x, int y) { return screen.pixel(514 + 4 * x, 234 + 4 * y); };
  ASSERT_EQ(texel(10, 50), kRed);

  for (int y = 48; y < 56; ++y)
    for (int x = 8; x < 16; ++x) texture->pixels()[y * 64 + x] = kBlue;
  texture->pixels()[5 * 64 + 40] = kGreen;  // changed in memory, not marked
  texture->markChanged(engine::PixelRect{8, 48, 8, 8});
  screen.draw(h.runtime());

  EXPECT_EQ(sdltest::describe(texel(10, 50)), sdltest::describe(kBlue)) << "the marked rectangle, upright";
  EXPECT_EQ(sdltest::describe(texel(8, 55)), sdltest::describe(kBlue));
  EXPECT_EQ(sdltest::describe(texel(16, 50)), sdltest::describe(kRed));
  EXPECT_EQ(sdltest::describe(texel(40, 5)), sdltest::describe(kRed)) << "outside the rectangle: not uploaded";

  texture->markChanged();
  screen.draw(h.runtime());
  EXPECT_EQ(sdltest::describe(texel(40, 5)), sdltest::describe(kGreen));
}

class PaintingRoomScreen : public testing::Test {
 protected:
  PaintingRoomScreen() {
    sdltest::prepareRegistry();
    h->assets().setImageDecoder(engine::decodeImageFile);
    h.loadScene("PaintingHome");
  }
  harness::Harness h{sdltest::bundledConfig()};
  sdltest::SoftwareScreen screen;
};

// A headless run decodes the shipped pictures as the window does: the cover
// is paint to scratch, so the cards wait for a finger and never cheer alone.
TEST(PaintingRoomHeadless, TheShippedScratchCardsWaitForAFinger) {
  sdltest::prepareRegistry();
  harness::Harness h{sdltest::bundledConfig()};
  h.loadScene("PaintingHome");
  h->find("Room")->getComponent<minigames::PaintingRoom>()->Open(2);
  h.frame();
  auto* cards = h->find("Scratch Cards/Cards")->getComponent<minigames::ScratchCards>();
  ASSERT_TRUE(cards->cover());

  h.frames(6 * 60);

  EXPECT_TRUE(h->audio().playsOf("fx_cheer").empty());
  EXPECT_EQ(cards->cover()->erasedPixels(), 0u);

  h.dragScreen({480, 420}, {760, 420}, 6);

  EXPECT_GT(cards->cover()->erasedPixels(), 0u);
}

TEST_F(PaintingRoomScreen, ADragOverTheScratchCardShowsThePictureBeneath) {
  h->find("Room")->getComponent<minigames::PaintingRoom>()->Open(2);
  h.frame();
  screen.draw(h.runtime());
  const Color32 before = screen.pixel(600, 420), below = screen.pixel(620, 300);

  h.dragScreen({480, 420}, {760, 420}, 6);
  screen.draw(h.runtime());

  EXPECT_GT(sdltest::colourDistance(screen.pixel(600, 420), before), 40)
      << sdltest::describe(before) << " stayed " << sdltest::describe(screen.pixel(600, 420));
  EXPECT_EQ(sdltest::colourDistance(screen.pixel(620, 300), below), 0) << "below the stroke the cover stays";
}

TEST_F(PaintingRoomScreen, ASavedPaintingReadsBackAsTheSamePixels) {
  h->find("Room")->getComponent<minigames::PaintingRoom>()->Open(0);
  h.frame();
  auto* board = h->find("Painting/Board")->getComponent<minigames::PaintCanvas>();
  h.dragScreen({400, 300}, {900, 500}, 4);
  board->SetColor(4);
  board->UseStamp(0);
  h.tapScreen({600, 450});

  board->Save();

  auto files = minigames::PaintingStore(h.dataFolder(), 30).files();
  ASSERT_EQ(files.size(), 1u);
  auto back = engine::decodeImageFile(files[0], "saved");
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width(), board->canvas()->width());
  ASSERT_EQ(back->height(), board->canvas()->height());
  EXPECT_TRUE(back->pixels() == board->canvas()->pixels());
}

}  // namespace
