/*
 * Builds the sliding puzzle in a test scene, taps its tiles through the pointer and checks the
 * board's grid, the glide of the tiles and the levels. The recorded shuffle slides tie the tests
 * together: replayed from the solved grid they must give the shown board, and undone last to first
 * they solve it. Tests that need tiles at rest step 0.35 s, because a glide takes 0.3 s. The level
 * is kept in the prefs, so it lasts through the scene loads that begin each round.
 */
#include "playhouse/sliding_puzzle/puzzle.h"

#include <array>
#include <set>
#include <sstream>

#include "engine/audio/audio_system.h"
#include "engine/render/sprite_display.h"
#include "levels/family_levels.h"
#include "playhouse/sliding_puzzle/number_box.h"
#include "playhouse_fixture.h"

namespace playhouse {
namespace {

using Grid = std::array<std::array<int, 3>, 3>;  // [x][y] -> tile index

struct Cell {
  int x, y;
  bool operator==(const Cell&) const = default;
};

std::string showGrid(const Grid& g) {
  std::ostringstream s;
  for (int y = 2; y >= 0; --y) {
    for (int x = 0; x <= 2; ++x) s << g[x][y] << (x < 2 ? " " : "");
    s << (y > 0 ? " / " : "");
  }
  return s.str();
}

// Since y points up, numbering starts at the top left: 1 is at (0, 2), 3 at (2, 2) and 9, the
// empty tile, at (2, 0). showGrid prints this as "1 2 3 / 4 5 6 / 7 8 9".
Grid solvedGrid() {
  Grid g{};
  int k = 1;
  for (int y = 2; y >= 0; --y)
    for (int x = 0; x <= 2; ++x) g[x][y] = k++;
  return g;
}

// The prefab is inactive, so it is no tile itself; the board makes copies of it. Its 4.5 collider
// at the tiles' scale of 0.2 is 0.9 wide, which leaves a gap of 0.1 between neighbours. Both face
// sets are supplied, nine for the 3 x 3 board and sixteen for the 4 x 4.
void buildPuzzleBoard(engine::Runtime& rt) {
  test::addMainCamera(rt).transform().setPosition({1, 1, -10});
  auto& tile = rt.createObject("Tile");
  tile.addComponent<engine::SpriteDisplay>();
  tile.addComponent<engine::BoxCollider>().size = {4.5f, 4.5f};
  tile.addComponent<NumberBox>();
  tile.setActive(false);
  auto& board = rt.createObject("Board").addComponent<Puzzle>();
  board.boxprefab = tile.getComponent<NumberBox>();
  for (int n = 1; n <= 9; ++n) {
    auto face = std::make_shared<engine::Sprite>();
    face->name = "face" + std::to_string(n);
    board.sprites.push_back(face);
  }
  for (int n = 1; n <= 16; ++n) {
    auto face = std::make_shared<engine::Sprite>();
    face->name = "large" + std::to_string(n);
    board.largeSprites.push_back(face);
  }
}

class PuzzleTest : public test::PlayhouseTest {
 protected:
  explicit PuzzleTest(std::uint64_t seed = 1) : PlayhouseTest(test::seeded(seed)) {
    loadBuilt("Board", buildPuzzleBoard);
  }

  Puzzle& board() { return *h->findComponent<Puzzle>(); }
  NumberBox& at(Cell c) { return *board().box(c.x, c.y); }
  // Reads nine cells whatever the board's side, so it fits the 3 x 3 board only.
  Grid grid() {
    Grid g{};
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y) g[x][y] = board().box(x, y)->index;
    return g;
  }
  Cell emptyCell() {
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y)
        if (board().box(x, y)->isempty()) return {x, y};
    throw std::logic_error("no empty tile");
  }
  // Goes through the board's transform, so taps still land when the board is scaled to fit more
  // cells.
  engine::Vec3 cellWorld(Cell c) {
    return object("Board").transform().transformPoint({static_cast<float>(c.x), static_cast<float>(c.y), 0});
  }
  void tapCell(Cell c) { h.tapWorld(cellWorld(c)); }
  // The first neighbour of the empty cell, looking left, right, down, up.
  Cell neighbourOfEmpty() {
    Cell e = emptyCell();
    for (Cell d : {Cell{-1, 0}, Cell{1, 0}, Cell{0, -1}, Cell{0, 1}}) {
      Cell n{e.x + d.x, e.y + d.y};
      if (n.x >= 0 && n.x <= 2 && n.y >= 0 && n.y <= 2) return n;
    }
    throw std::logic_error("no neighbour");
  }
  engine::Vec3 local(NumberBox& b) { return b.transform().localPosition(); }
};

// Half of all tile arrangements cannot be solved by sliding, so nine distinct tiles are not proof
// enough; the replay has to reach the shown grid. Each seed needs a harness of its own, so no
// fixture is used and the registration is done here.
TEST(PuzzleStart, EverySeedGivesALegalShuffleReachableFromTheSolvedBoard) {
  test::registerOnce();
  for (std::uint64_t seed = 1; seed <= 25; ++seed) {
    harness::Harness h(test::seeded(seed));
    h->scenes().add("Board", buildPuzzleBoard);

    h.loadScene("Board");

    Puzzle& board = *h->findComponent<Puzzle>();
    EXPECT_EQ(h.countLogged("instantiate"), 9) << "seed " << seed;
    Grid actual{};
    std::set<int> seen;
    int empties = 0;
    for (int x = 0; x < 3; ++x)
      for (int y = 0; y < 3; ++y) {
        NumberBox* b = board.box(x, y);
        ASSERT_NE(b, nullptr) << "seed " << seed;
        EXPECT_EQ(b->cellX(), x) << "seed " << seed << " tile " << b->index;
        EXPECT_EQ(b->cellY(), y) << "seed " << seed << " tile " << b->index;
        actual[x][y] = b->index;
        seen.insert(b->index);
        empties += b->isempty();
      }
    EXPECT_EQ(seen.size(), 9u) << "seed " << seed;
    EXPECT_EQ(empties, 1) << "seed " << seed;

    const auto& slides = board.shuffleSlides();
    EXPECT_GE(slides.size(), 50u) << "seed " << seed;
    Grid replay = solvedGrid();
    // Each slide is the step the empty cell takes. From (2, 0), a slide of (-1, 0) swaps the empty
    // tile with tile 8, which lands on (2, 0), and leaves the empty cell at (1, 0).
    Cell e{2, 0};
    for (std::size_t i = 0; i < slides.size(); ++i) {
      int dx = static_cast<int>(slides[i].x), dy = static_cast<int>(slides[i].y);
      EXPECT_EQ(std::abs(dx) + std::abs(dy), 1) << "seed " << seed << " slide " << i;
      if (i > 0) {
        EXPECT_FALSE(dx == -static_cast<int>(slides[i - 1].x) && dy == -static_cast<int>(slides[i - 1].y))
            << "seed " << seed << ": slide " << i << " undoes slide " << i - 1;
      }
      Cell n{e.x + dx, e.y + dy};
      // This must stop the test, because n indexes the replay grid on the next line.
      ASSERT_TRUE(n.x >= 0 && n.x <= 2 && n.y >= 0 && n.y <= 2) << "seed " << seed << " slide " << i;
      std::swap(replay[e.x][e.y], replay[n.x][n.y]);
      e = n;
    }
    EXPECT_EQ(replay, actual) << "seed " << seed << "\nreplayed " << showGrid(replay) << "\nactual   "
                              << showGrid(actual);
  }
}

TEST_F(PuzzleTest, AfterTheStartUpGlideEveryTileRestsOnItsCellWithItsFace) {
  h.step(0.35);

  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      NumberBox& b = *board().box(x, y);
      EXPECT_EQ(local(b), (engine::Vec3{static_cast<float>(x), static_cast<float>(y), 0}))
          << "tile " << b.index << " at " << test::show(local(b));
      EXPECT_EQ(b.transform().localScale(), (engine::Vec3{0.2f, 0.2f, 0}));
      EXPECT_EQ(b.getComponent<engine::SpriteDisplay>()->sprite->name, "face" + std::to_string(b.index));
      EXPECT_EQ(b.transform().parent(), &object("Board").transform());
    }
}

TEST_F(PuzzleTest, PressesOnTilesNotBesideTheEmptyCellChangeNothing) {
  h.step(0.35);
  const Grid before = grid();
  const Cell e = emptyCell();
  int tried = 0;
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y) {
      int steps = std::abs(x - e.x) + std::abs(y - e.y);
      if (steps == 1) continue;
      const char* kind = steps == 0 ? "the empty tile" : (x != e.x && y != e.y ? "diagonal" : "two away");
      ++tried;

      tapCell({x, y});
      h.step(0.35);

      EXPECT_EQ(grid(), before) << kind << " at (" << x << ", " << y << "), empty at (" << e.x << ", " << e.y
                                << ")\n" << showGrid(grid());
      EXPECT_EQ(local(at({x, y})), (engine::Vec3{static_cast<float>(x), static_cast<float>(y), 0})) << kind;
    }
  // The cells not beside the empty one, itself included, number 5 when it is in the centre, 6 at
  // an edge and 7 in a corner.
  EXPECT_GE(tried, 5);
}

// The board swaps the two tiles on the frame of the press and the glide follows, so both
// references are taken beforehand; at() would return the other tile afterwards. At 60 frames a
// second 0.3 s is 18 steps: frame k shows k/18 of the way, so after 17 there is 1/18 to go, and
// the last frames must land exactly.
TEST_F(PuzzleTest, ANeighbourSlidesIntoTheEmptyCellAtConstantSpeedIn0_3s) {
  h.step(0.35);
  const Cell from = neighbourOfEmpty(), to = emptyCell();
  NumberBox& tile = at(from);
  NumberBox& empty = at(to);
  const engine::Vec3 a{static_cast<float>(from.x), static_cast<float>(from.y), 0};
  const engine::Vec3 b{static_cast<float>(to.x), static_cast<float>(to.y), 0};
  const float dt = 1.f / 60.f;

  h.pressWorld(cellWorld(from));
  h.frame(dt);
  EXPECT_EQ(board().box(to.x, to.y), &tile);
  EXPECT_EQ(board().box(from.x, from.y), &empty);
  EXPECT_EQ(local(tile), a) << "the first step leaves the tile where it is";
  for (int k = 1; k <= 17; ++k) {
    h.frame(dt);
    float t = static_cast<float>(k) * dt / 0.3f;
    EXPECT_TRUE(test::near(local(tile), engine::lerp(a, b, t))) << "frame " << k << ": " << test::show(local(tile));
    EXPECT_TRUE(test::near(local(empty), engine::lerp(b, a, t))) << "frame " << k << ": " << test::show(local(empty));
  }
  h.releaseWorld(cellWorld(from));
  h.frames(2, dt);
  EXPECT_EQ(local(tile), b);
  EXPECT_EQ(local(empty), a);
}

TEST_F(PuzzleTest, APressDuringAGlideIsTakenAndTheTileEndsOnItsNewestCell) {
  h.step(0.35);
  const Cell from = neighbourOfEmpty(), to = emptyCell();
  NumberBox& tile = at(from);
  tapCell(from);
  h.frames(4);
  // Makes sure the glide is still running; with the tile at rest the second press would be an
  // ordinary one.
  ASSERT_NE(local(tile), (engine::Vec3{static_cast<float>(to.x), static_cast<float>(to.y), 0}));

  // On the tile's trailing edge, clear of the empty tile gliding the other way.
  engine::Vec3 back{static_cast<float>(from.x - to.x), static_cast<float>(from.y - to.y), 0};
  // The tile reaches 0.45 from its centre, so 0.4 is still on it. The board already has the empty
  // cell at the tile's old place, so this press sends the tile back there, and the older glide
  // must not decide where it ends.
  h.tapWorld(tile.transform().position() + back * 0.4f);
  h.step(0.35);

  EXPECT_EQ(board().box(from.x, from.y), &tile);
  EXPECT_EQ(tile.cellX(), from.x);
  EXPECT_EQ(tile.cellY(), from.y);
  EXPECT_EQ(local(tile), (engine::Vec3{static_cast<float>(from.x), static_cast<float>(from.y), 0}));
  EXPECT_TRUE(at(to).isempty());
}

TEST_F(PuzzleTest, SolvingTheBoardBringsNoReaction) {
  h.step(0.35);
  std::vector<engine::Vec2> slides = board().shuffleSlides();
  h.clearLogs();
  h->audio().clearPlays();

  // A slide d took the empty cell from e - d to e, so the tile to tap is at e - d: with d = (-1,
  // 0) and the empty cell at (1, 0), that is (2, 0).
  for (auto it = slides.rbegin(); it != slides.rend(); ++it) {
    Cell e = emptyCell();
    tapCell({e.x - static_cast<int>(it->x), e.y - static_cast<int>(it->y)});
    h.step(0.35);
  }

  ASSERT_EQ(grid(), solvedGrid()) << showGrid(grid());
  EXPECT_TRUE(h.logs().empty()) << h.logs().front();
  EXPECT_TRUE(h->audio().plays().empty());
  tapCell({1, 0});
  h.step(0.35);
  EXPECT_TRUE(at({1, 0}).isempty()) << "the board goes on taking presses";
}


// ---- levels ----

class PuzzleLevelTest : public PuzzleTest {
 protected:
  PuzzleLevelTest() {
    auto cheer = std::make_shared<engine::AudioClip>();
    cheer->name = levels::kLevelUpClip;
    cheer->length = 1;
    h->assets().add(cheer);
  }
  // Reads the prefs afresh on each call, so it shows a level change at once, while board().side()
  // keeps the size the round began with.
  int level() { return levels::LevelTrack(h->prefs(), *levels::ladder(Puzzle::kLevelFamily)).level(); }
  Cell emptyOf(int side) {
    for (int x = 0; x < side; ++x)
      for (int y = 0; y < side; ++y)
        if (board().box(x, y)->isempty()) return {x, y};
    throw std::logic_error("no empty tile");
  }
  // Undoes the shuffle slide by slide, as a child who knows the way would.
  void solve() {
    h.step(0.35);
    std::vector<engine::Vec2> slides = board().shuffleSlides();
    for (auto it = slides.rbegin(); it != slides.rend(); ++it) {
      Cell e = emptyOf(board().side());
      tapCell({e.x - static_cast<int>(it->x), e.y - static_cast<int>(it->y)});
      h.step(0.35);
    }
    // A failed assertion returns from this helper only; the test is marked as failed, but its
    // caller goes on.
    ASSERT_TRUE(board().solved());
  }
  // Slides a tile to and fro without solving, then leaves.
  void tryAndLeave(int slides) {
    h.step(0.35);
    for (int i = 0; i < slides; ++i) {
      Cell e = emptyOf(board().side());
      // Taps the tile left of the empty cell, or right of it in column 0. From x = 2 the empty
      // cell goes to 1, 0, 1, 0, so it stays in its row and each tap is a legal slide.
      tapCell({e.x > 0 ? e.x - 1 : e.x + 1, e.y});
      h.step(0.35);
    }
    ASSERT_FALSE(board().solved());
    h.loadScene("Board");
  }
  std::size_t cheers() { return h->audio().playsOf(levels::kLevelUpClip).size(); }
};

// The first success leaves the level alone; the second raises it to 2, and the 4 x 4 board comes
// with the next load. Cell (3, 3) then lies where (2, 2) did, so cells stand 2/3 as far apart as
// before.
TEST_F(PuzzleLevelTest, TwoSolvedPuzzlesInARowBringFifteenTilesWithACheer) {
  const engine::Vec3 topRight = cellWorld({2, 2});
  solve();
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(cheers(), 0u) << "a solved puzzle alone brings no reaction";
  h.loadScene("Board");
  EXPECT_EQ(board().side(), 3) << "the level moves between rounds only";
  solve();
  EXPECT_EQ(level(), 2);
  EXPECT_EQ(cheers(), 1u);

  h.clearLogs();
  h.loadScene("Board");
  ASSERT_EQ(board().side(), 4);
  EXPECT_EQ(h.countLogged("instantiate"), 16);
  std::set<int> seen;
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) {
      NumberBox& b = *board().box(x, y);
      seen.insert(b.index);
      EXPECT_EQ(b.getComponent<engine::SpriteDisplay>()->sprite->name, "large" + std::to_string(b.index));
    }
  EXPECT_EQ(seen.size(), 16u);
  EXPECT_TRUE(test::near(cellWorld({0, 0}), object("Board").transform().position()));
  EXPECT_TRUE(test::near(cellWorld({3, 3}), topRight)) << "the bigger square covers the same place";
  EXPECT_GE(board().shuffleSlides().size(), 50u);
  solve();
}

// Two successes are recorded directly to start on level 2. Five tries one slide short of a miss
// leave it there, and so do two full misses; the third takes it back to 1. As tryAndLeave ends by
// loading the scene, the 3 x 3 board is there at once.
TEST_F(PuzzleLevelTest, ThreePuzzlesLeftAfterLongTriesGoBackDownAndAGlanceCountsForNothing) {
  levels::LevelTrack(h->prefs(), *levels::ladder(Puzzle::kLevelFamily)).roundEnded(levels::Outcome::Success);
  levels::LevelTrack(h->prefs(), *levels::ladder(Puzzle::kLevelFamily)).roundEnded(levels::Outcome::Success);
  h.loadScene("Board");
  ASSERT_EQ(board().side(), 4);
  for (int i = 0; i < 5; ++i) tryAndLeave(Puzzle::kSlidesForAMiss - 1);
  EXPECT_EQ(level(), 2) << "short tries are no misses";
  tryAndLeave(Puzzle::kSlidesForAMiss);
  tryAndLeave(Puzzle::kSlidesForAMiss);
  EXPECT_EQ(level(), 2);
  tryAndLeave(Puzzle::kSlidesForAMiss);
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(board().side(), 3);
  EXPECT_EQ(cheers(), 0u);
}

}  // namespace
}  // namespace playhouse
