/*
 * Checks painting from pointer input to files on disk: strokes, stamps, eraser, clearing and undo
 * on a canvas, saving numbered PNG files with a limit on how many are kept, and flood fill on
 * plain pixel arrays. The canvas tests load a small scene, drive it with pointer events in world
 * space and read the result back in canvas pixels, so they also cover the mapping between the two.
 * A frame runs after each pointer event so that the scene can handle it. The store tests work in
 * temporary folders that they delete at the end, and the fill tests need no scene at all.
 */
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "engine/physics/collider.h"
#include "engine/scene/scene_loader.h"
#include "engine/render/sprite_display.h"
#include "harness/file_faults.h"
#include "minigames/painting/flood_fill.h"
#include "minigames/painting/paint_canvas.h"
#include "minigames/painting/painting_store.h"
#include "minigames_fixture.h"

namespace minigames {
namespace {

namespace fs = std::filesystem;

constexpr engine::Color32 kPaper{255, 255, 255, 255};
constexpr engine::Color32 kRed{255, 0, 0, 255};
constexpr engine::Color32 kBlue{0, 0, 255, 255};

// A 100 x 60 canvas at the origin, 10 canvas pixels a world unit.
class PaintCanvasTest : public test::MinigamesTest {
 protected:
  // The scene is built and loaded before any test body runs, so each test starts with a blank
  // canvas and an empty undo history.
  PaintCanvasTest() {
    loadBuilt("Paint", [](engine::Runtime& rt) {
      test::addMainCamera(rt);
      // The stamp picture is 4 x 4 but stampSize below is 8, so a correct stamp has to be scaled
      // up and not copied pixel for pixel.
      auto stamp = test::addPicture(rt, "stamp", 4, 4, {0, 200, 0, 255});
      auto& o = rt.createObject("Board");
      o.addComponent<engine::SpriteDisplay>();
      o.addComponent<engine::BoxCollider>();
      auto& c = o.addComponent<PaintCanvas>();
      c.canvasWidth = 100;
      c.canvasHeight = 60;
      c.pixelsPerUnit = 10;
      // Tests rely on these positions: colour 0 is red and 1 is blue, brush 0 is 2 and 1 is 5. A
      // test that selects nothing paints in red with the small brush.
      c.colors = {engine::toColor(kRed), engine::toColor(kBlue)};
      c.brushSizes = {2, 5};
      c.stamps = {stamp};
      c.stampSize = 8;
    });
    canvas = h->find("Board")->getComponent<PaintCanvas>();
  }
  // Gives the world position of the centre of a canvas pixel. The canvas is 10 x 6 units around
  // the origin, so its lower left corner is (-5, -3) and a pixel is 0.1 wide: pixel (10, 30) is at
  // (-3.95, 0.05). The added 0.5 keeps the point off the border between two pixels, where rounding
  // could pick either one. Values outside the canvas are allowed and give points beside it.
  static engine::Vec3 at(double x, double y) {
    return {static_cast<float>(-5 + (x + 0.5) * 0.1), static_cast<float>(-3 + (y + 0.5) * 0.1), 0};
  }
  engine::Color32 pixel(int x, int y) const { return canvas->canvas()->getPixel(x, y); }
  std::vector<engine::Color32> pixels() const { return canvas->canvas()->pixels(); }
  // Presses at the start, moves in equal steps and releases at the end, with a frame after each
  // event. With one step the pointer jumps the whole way in a single frame, which is how a fast
  // stroke is imitated; more steps give a slower one.
  void stroke(engine::Vec2 from, engine::Vec2 to, int steps = 1) {
    h.pressWorld(at(from.x, from.y));
    h.frame();
    for (int i = 1; i <= steps; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(steps);
      h.moveWorld(at(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f));
      h.frame();
    }
    h.releaseWorld(at(to.x, to.y));
    h.frame();
  }
  // Zero steps skip the loop in stroke, and with it the division by the step count, leaving just a
  // press and a release on the same pixel.
  void tap(int x, int y) { stroke({float(x), float(y)}, {float(x), float(y)}, 0); }

  // Points into the loaded scene, which owns the component.
  PaintCanvas* canvas = nullptr;
};

TEST_F(PaintCanvasTest, AFastStrokeIsAContinuousBandInTheChosenColour) {
  canvas->SetColor(1);

  stroke({10, 30}, {90, 30});

  // The pointer is seen at x = 10 and x = 90 only, so every pixel in between has to come from
  // joining the two positions.
  for (int x = 10; x <= 90; ++x) EXPECT_EQ(pixel(x, 30), kBlue) << x;
  EXPECT_EQ(pixel(50, 33), kPaper) << "beyond the radius of 2";
  EXPECT_EQ(pixel(5, 30), kPaper);
}

TEST_F(PaintCanvasTest, UndoRestoresThePixelsBeforeEachStroke) {
  const auto blank = pixels();
  stroke({10, 10}, {60, 40}, 3);
  const auto afterFirst = pixels();
  // The second stroke differs in size and colour and crosses the first, so undoing it must bring
  // back red pixels as well as paper.
  canvas->SetBrush(1);
  canvas->SetColor(1);
  stroke({20, 50}, {90, 5}, 2);
  ASSERT_NE(pixels(), afterFirst);

  canvas->Undo();
  EXPECT_EQ(pixels(), afterFirst);
  canvas->Undo();
  EXPECT_EQ(pixels(), blank);
  // One undo more than there are strokes must leave the blank canvas as it is.
  canvas->Undo();
  EXPECT_EQ(pixels(), blank);
}

TEST_F(PaintCanvasTest, UndoReachesBackTenStrokes) {
  // The taps are 8 pixels apart, at x = 5, 13, 21 up to 93, so blots of radius 2 do not touch and
  // each can be checked by its own centre pixel.
  for (int k = 0; k < 12; ++k) tap(5 + 8 * k, 30);
  EXPECT_EQ(canvas->undoDepth(), 10u);

  // Twelve undos meet a history of ten: the last two find nothing to restore, so the blots at x =
  // 5 and x = 13 stay while those from x = 21 on go.
  for (int k = 0; k < 12; ++k) canvas->Undo();

  EXPECT_EQ(pixel(5, 30), kRed) << "the first two strokes are beyond undo";
  EXPECT_EQ(pixel(13, 30), kRed);
  EXPECT_EQ(pixel(21, 30), kPaper);
  EXPECT_EQ(pixel(93, 30), kPaper);
}

TEST_F(PaintCanvasTest, StampsTheEraserAndClearAreOneUndoStepEach) {
  canvas->UseStamp(0);
  tap(50, 30);
  EXPECT_EQ(pixel(50, 30), (engine::Color32{0, 200, 0, 255}));
  // A stamp 8 wide centred on 50 covers x = 46 to 53, which makes 46 the first green column and 45
  // still paper.
  EXPECT_EQ(pixel(46, 26), (engine::Color32{0, 200, 0, 255}));
  EXPECT_EQ(pixel(45, 30), kPaper) << "8 pixels wide, centred";
  const auto stamped = pixels();

  canvas->UseEraser();
  stroke({40, 30}, {60, 30});
  EXPECT_EQ(pixel(50, 30), kPaper);
  canvas->Clear();
  EXPECT_EQ(pixels(), std::vector<engine::Color32>(100 * 60, kPaper));

  // One undo takes back the clear and the other the eraser stroke. If either took more than one
  // step, the stamped picture would not be back yet.
  canvas->Undo();
  canvas->Undo();
  EXPECT_EQ(pixels(), stamped);
}

TEST_F(PaintCanvasTest, IndicesOutsideTheListsChangeNothing) {
  // Starting from index 1 shows that a bad index keeps the current choice; from 0, a silent reset
  // to the first entry would go unnoticed.
  canvas->SetColor(1);
  canvas->SetBrush(1);

  // 2 is the first index past the end of the colours and of the brushes, and the stamp list holds
  // just one entry, so all three values are outside each list.
  for (int bad : {-1, 2, 99}) {
    canvas->SetColor(bad);
    canvas->SetBrush(bad);
    canvas->UseStamp(bad);
  }

  EXPECT_EQ(canvas->colorIndex(), 1);
  EXPECT_EQ(canvas->brushIndex(), 1);
  EXPECT_EQ(canvas->tool(), PaintCanvas::Tool::Brush);
}

TEST_F(PaintCanvasTest, LeavingTheCanvasWhileHeldJoinsTheStrokeOnReturn) {
  h.pressWorld(at(10, 30));
  h.frame();
  // Pixel -40 lies at x = -8.95 in world space, well left of the canvas edge at -5, while the
  // button is still down.
  h.moveWorld(at(-40, 30));
  h.frame();
  h.moveWorld(at(90, 30));
  h.frame();
  h.releaseWorld(at(90, 30));
  h.frame();

  for (int x = 10; x <= 90; ++x) EXPECT_EQ(pixel(x, 30), kRed) << x;
  // Leaving and coming back must not split the stroke, or a single undo would take back only half
  // of it.
  EXPECT_EQ(canvas->undoDepth(), 1u);
}

TEST_F(PaintCanvasTest, SavesKeepAtMostTheSetNumberOldestRemovedFirst) {
  canvas->keepPaintings = 3;
  int saved = 0;
  canvas->onSaved.addListener([&] { ++saved; });

  for (int k = 0; k < 5; ++k) canvas->Save();

  // A second store on the same folder reads the files from disk, so the check does not depend on
  // anything the canvas remembers.
  PaintingStore store(h.dataFolder(), 3);
  std::vector<std::string> names;
  for (auto& f : store.files()) names.push_back(f.filename().string());
  // Five saves with a limit of 3 remove numbers 1 and 2. The numbers are not used again, and
  // files() lists the oldest first.
  EXPECT_EQ(names, (std::vector<std::string>{"painting-000003.png", "painting-000004.png", "painting-000005.png"}));
  EXPECT_EQ(saved, 5);
  EXPECT_EQ(store.folder(), h.dataFolder() / "paintings");
}

TEST_F(PaintCanvasTest, AFailedSaveKeepsTheEarlierFilesAndNeverReportsSuccess) {
  canvas->Save();
  canvas->Save();
  const fs::path folder = h.dataFolder() / "paintings";
  const auto firstBytes = fs::file_size(folder / "painting-000001.png");
  // The temporary file of the next painting cannot be made.
  harness::FileFaults faults;
  // The fault is set after two good saves, so there are earlier paintings that a failed third save
  // could damage.
  faults.fail(harness::FileCall::Open, EACCES);
  int saved = 0, failed = 0;
  canvas->onSaved.addListener([&] { ++saved; });
  canvas->onSaveFailed.addListener([&] { ++failed; });
  h.clearLogs();

  canvas->Save();

  EXPECT_EQ(saved, 0);
  EXPECT_EQ(failed, 1);
  ASSERT_EQ(h.logs().size(), 1u);
  EXPECT_NE(h.logs()[0].find("PaintCanvas on 'Board': the painting was not saved ("), std::string::npos) << h.logs()[0];
  EXPECT_NE(h.logs()[0].find("the earlier paintings are kept"), std::string::npos) << h.logs()[0];
  // The limit of 30 is far above the two files present, so pruning cannot explain a changed count.
  EXPECT_EQ(PaintingStore(h.dataFolder(), 30).files().size(), 2u);
  EXPECT_EQ(fs::file_size(folder / "painting-000001.png"), firstBytes);
  EXPECT_FALSE(fs::exists(folder / "painting-000003.png"));
}

TEST(PaintingStore, TakesOnlyItsOwnNamesAndCountsOn) {
  EXPECT_EQ(paintingNumber("painting-000042.png"), 42);
  // Names are matched strictly: the number is padded to six digits, so a bare 42 is refused, and
  // so is a name with anything after the extension.
  EXPECT_FALSE(paintingNumber("painting-42.png"));
  EXPECT_FALSE(paintingNumber("painting-000042.png.tmp"));
  EXPECT_FALSE(paintingNumber("notes.txt"));

  fs::path data = harness::makeTempFolder("store");
  fs::create_directories(data / "paintings");
  // The stream is a temporary, so the file is written and closed at the end of the statement,
  // before the store looks at the folder.
  std::ofstream(data / "paintings" / "painting-000041.png") << "x";
  std::ofstream(data / "paintings" / "keep-me.png") << "x";
  engine::Texture picture("p", 2, 2);
  std::string error;

  // The next number is one above the highest present, 41 + 1 = 42. With a limit of 1 the new file
  // pushes out number 41, while keep-me.png neither counts nor gets pruned.
  auto file = PaintingStore(data, 1).save(picture, error);

  ASSERT_TRUE(file) << error;
  EXPECT_EQ(file->filename(), "painting-000042.png");
  EXPECT_FALSE(fs::exists(data / "paintings" / "painting-000041.png"));
  EXPECT_TRUE(fs::exists(data / "paintings" / "keep-me.png"));
  fs::remove_all(data);
}

// Numbers go on past nine digits without a collision; at the last number a
// save is refused and says so, and nothing is overwritten.
TEST(PaintingStore, NumbersGoOnPastNineDigitsAndStopAtTheLastOneSayingSo) {
  fs::path data = harness::makeTempFolder("store");
  fs::create_directories(data / "paintings");
  std::ofstream(data / "paintings" / "painting-999999999.png") << "x";
  engine::Texture picture("p", 2, 2);
  std::string error;
  PaintingStore store(data, 30);

  auto first = store.save(picture, error);
  // As text, painting-1000000000 sorts before painting-999999999, so the second save gets the
  // right number only if the highest is found by numeric value.
  auto second = store.save(picture, error);

  ASSERT_TRUE(first && second) << error;
  EXPECT_EQ(first->filename(), "painting-1000000000.png");
  EXPECT_EQ(second->filename(), "painting-1000000001.png");
  EXPECT_EQ(store.files().size(), 3u);

  // Eighteen nines is the last number the store accepts. The file still counts as a painting,
  // which makes the four files expected after the refused save.
  std::ofstream(data / "paintings" / "painting-999999999999999999.png") << "last";
  auto refused = store.save(picture, error);

  EXPECT_FALSE(refused);
  EXPECT_NE(error.find("the painting numbers have run out"), std::string::npos) << error;
  EXPECT_EQ(store.files().size(), 4u);
  fs::remove_all(data);
}

// A link planted as the folder would put saves outside the data folder and
// let the pruning delete there; a link among the paintings would be pruned
// as one. Neither is followed.
TEST(PaintingStore, LinksAreNeverFollowedNorPruned) {
  fs::path data = harness::makeTempFolder("store"), outside = harness::makeTempFolder("outside");
  // 42 paintings with a limit of 30 means that pruning through the link would delete some of them,
  // and a save through it would add one. The count of 42 rules out both.
  for (int i = 1; i <= 42; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "painting-%06d.png", i);
    std::ofstream(outside / name) << "someone else's";
  }
  fs::create_directory_symlink(outside, data / "paintings");
  engine::Texture picture("p", 2, 2);
  std::string error;

  EXPECT_FALSE(PaintingStore(data, 30).save(picture, error));
  EXPECT_NE(error.find("is a link, which is never followed"), std::string::npos) << error;
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 42);

  // Removing a symlink deletes the link and not the folder it points to, so the real folder can
  // take its place.
  fs::remove(data / "paintings");
  fs::create_directories(data / "paintings");
  fs::create_symlink(outside / "painting-000001.png", data / "paintings" / "painting-000001.png");
  // The linked file is not counted, so numbering starts at 1 and the new painting takes the very
  // name the link had. The file behind the link must survive that.
  auto saved = PaintingStore(data, 1).save(picture, error);

  ASSERT_TRUE(saved) << error;
  EXPECT_EQ(saved->filename(), "painting-000001.png") << "a link is no painting";
  EXPECT_TRUE(fs::exists(outside / "painting-000001.png"));
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 42);
  fs::remove_all(data);
  fs::remove_all(outside);
}

// A 40 x 30 page: a one-pixel square outline from (10, 5) to (30, 25).
struct Page {
  static constexpr int w = 40, h = 30;
  // Pixels are stored row by row, so (x, y) is at y * w + x. The paper is laid before the
  // constructor body draws the outline over it.
  std::vector<engine::Color32> px = std::vector<engine::Color32>(w * h, kPaper);
  Page() {
    for (int i = 10; i <= 30; ++i) px[5 * w + i] = px[25 * w + i] = {20, 20, 30, 255};
    for (int j = 5; j <= 25; ++j) px[j * w + 10] = px[j * w + 30] = {20, 20, 30, 255};
  }
  engine::Color32 at(int x, int y) const { return px[y * w + x]; }
};

TEST(FloodFill, FillsTheRegionAndStopsAtTheLines) {
  Page page;
  FloodFill fill;

  engine::PixelRect inside = fill.fill(page.px, Page::w, Page::h, 20, 15, kRed);

  // The rectangle is x, y, width and height. Between the lines at 10 and 30 lie columns 11 to 29,
  // which is 19, and rows 6 to 24 give 19 as well.
  EXPECT_EQ(inside, (engine::PixelRect{11, 6, 19, 19}));
  EXPECT_EQ(page.at(11, 6), kRed);
  EXPECT_EQ(page.at(29, 24), kRed);
  EXPECT_EQ(page.at(10, 15), (engine::Color32{20, 20, 30, 255})) << "the line stays";
  EXPECT_EQ(page.at(5, 5), kPaper) << "outside stays";
  EXPECT_TRUE(fill.fill(page.px, Page::w, Page::h, 10, 15, kBlue).empty()) << "a tap on a line fills nothing";
  // Column 40 is one past the row. Its index 15 * 40 + 40 = 640 is still inside the array, as the
  // first pixel of row 16, so x has to be checked against the width.
  EXPECT_TRUE(fill.fill(page.px, Page::w, Page::h, 40, 15, kBlue).empty()) << "outside the picture";
}

TEST(FloodFill, ARegionFilledDarkCanBeFilledAgain) {
  Page page;
  FloodFill fill;
  // The lines are recorded while the page is still clean. Were they judged from the current
  // pixels, the black fill below would turn the whole region into line and the blue fill would do
  // nothing.
  fill.setLines(page.px, Page::w, Page::h);

  fill.fill(page.px, Page::w, Page::h, 20, 15, {0, 0, 0, 255});
  fill.fill(page.px, Page::w, Page::h, 20, 15, kBlue);
  fill.fill(page.px, Page::w, Page::h, 2, 2, kRed);

  EXPECT_EQ(page.at(20, 15), kBlue);
  // The fill starts at (2, 2), so reaching (2, 28) shows that it went up along the outside of the
  // square.
  EXPECT_EQ(page.at(2, 28), kRed);
  EXPECT_EQ(page.at(11, 6), kBlue) << "the outside fill did not leak in";
}

TEST(FloodFill, ADiagonalLineHoldsFourWayFill) {
  std::vector<engine::Color32> px(16 * 16, kPaper);
  // Neighbouring pixels of this line touch only at their corners. A fill that also moved
  // diagonally would slip through, for example from (1, 0) to (0, 1).
  for (int i = 0; i < 16; ++i) px[i * 16 + i] = {0, 0, 0, 255};
  FloodFill fill;

  fill.fill(px, 16, 16, 10, 2, kRed);

  EXPECT_EQ(px[2 * 16 + 10], kRed);
  // This is x = 2, y = 10, the mirror image of the filled pixel on the other side of the line.
  EXPECT_EQ(px[10 * 16 + 2], kPaper);
}

}  // namespace
}  // namespace minigames
