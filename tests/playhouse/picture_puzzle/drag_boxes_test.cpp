/*
 * Plays a series of pictures built in code to pin down when a dragged piece locks, how locks are
 * counted and when the next picture appears. Each piece shares its name with a tagged slot, and a
 * release compares the two positions. The lock count is static and runs on through the series, and
 * its totals 2, 5, 9 and 15 each finish a picture, with the change following 2 s later. The level
 * tests at the end replay the same drags over several visits, with the level kept in the
 * preferences between loads.
 */
#include "playhouse/picture_puzzle/drag_boxes.h"

#include "engine/audio/audio_system.h"
#include "engine/physics/collider.h"
#include "levels/family_levels.h"
#include "playhouse/picture_puzzle/puzzle_manager.h"
#include "playhouse_fixture.h"

namespace playhouse {
namespace {

using test::addHouseCatalogue;
using test::addMainCamera;

// The running sums of these sizes, 2, 5, 9 and 15, are the counts the tests expect at the end of
// each picture, so a change here changes those too.
const int kPieces[4] = {2, 3, 4, 6};

engine::Vec3 pieceStart(int j) { return {-6 + 1.5f * static_cast<float>(j), -3, 0}; }
// Slots stand 1.5 apart, more than the locking distance of 1.0, so a piece lying exactly on a
// neighbour's slot is out of reach of its own.
engine::Vec3 slotPlace(int j) { return {-6 + 1.5f * static_cast<float>(j), 2.5f, 0}; }
std::string pieceName(int p, int j) { return "P" + std::to_string(p) + "piece" + std::to_string(j); }

// Four puzzles of 2, 3, 4 and 6 pieces and, when `withFinale`, a fifth
// entry without pieces that is shown after the fourth puzzle.
void buildPictures(engine::Runtime& rt, bool withFinale) {
  addMainCamera(rt);
  addHouseCatalogue(rt);
  auto& counter = rt.createObject("Counter").addComponent<PuzzleManager>();
  std::vector<engine::Ref<engine::SceneObject>> puzzles;
  for (int p = 0; p < (withFinale ? 5 : 4); ++p) puzzles.emplace_back(&rt.createObject("P" + std::to_string(p)));
  for (int p = 0; p < 4; ++p) {
    for (int j = 0; j < kPieces[p]; ++j) {
      auto& slot = rt.createObject(pieceName(p, j), puzzles[p].get());
      // Slot and piece have the same name and parent; the tag is what marks the slot.
      slot.setTag("boxes");
      slot.transform().setPosition(slotPlace(j));
      // An unusual scale on purpose: a locked piece must take it over, which a slot of scale 1
      // could not show.
      slot.transform().setLocalScale({1.3f, 1.3f, 1});
      auto& piece = rt.createObject(pieceName(p, j), puzzles[p].get());
      piece.transform().setPosition(pieceStart(j));
      piece.addComponent<engine::BoxCollider>();
      auto& drag = piece.addComponent<DragBoxes>();
      drag._puzzlemanager = &counter;
      drag.puzzles = puzzles;
    }
  }
  // Every picture but the first starts hidden, the entry without pieces included.
  for (int p = 1; p < static_cast<int>(puzzles.size()); ++p) puzzles[p]->setActive(false);
  // The counter gets just the four pictures with pieces, while each piece's own list also holds
  // the fifth entry when there is one.
  counter.puzzles.assign(puzzles.begin(), puzzles.begin() + 4);
}

class DragBoxesTest : public test::PlayhouseTest {
 protected:
  void load(bool withFinale = true) {
    // The two builds need different scene names. The flag is captured by value because a test may
    // load the scene again after this function has returned.
    loadBuilt(withFinale ? "Pictures" : "FourPictures",
              [withFinale](engine::Runtime& rt) { buildPictures(rt, withFinale); });
    h.clearLogs();
    h->audio().clearPlays();
  }
  // Searches by component, since looking up the name alone could return the slot. Throws when no
  // piece matches, so a wrong index does not pass unnoticed.
  DragBoxes& piece(int p, int j) {
    for (auto* d : h->findComponents<DragBoxes>())
      if (d->object().name() == pieceName(p, j)) return *d;
    throw std::logic_error("no piece " + pieceName(p, j));
  }
  engine::Vec3 at(int p, int j) { return piece(p, j).transform().position(); }
  bool active(const std::string& name) { return object(name).activeSelf(); }
  // Drags piece j of the shown puzzle onto its slot.
  void lock(int j) { h.dragWorld(pieceStart(j), slotPlace(j)); }
  void stepUntil(double t) {
    h.frameUntil(t);
  }
  // Drags the piece towards its slot and lets it go at exactly `offset` below it.
  void letGoBelowSlot(int p, int j, float offset) {
    h.pressWorld(pieceStart(j));
    h.frame();
    h.moveWorld(slotPlace(j) - engine::Vec3{0, offset, 0});
    h.frame();
    // Set directly after the last held frame, so that the release measures the exact offset and
    // not one rounded on its way through the pointer.
    piece(p, j).transform().setPosition(slotPlace(j) - engine::Vec3{0, offset, 0});
    // The pointer itself is released on the slot. That the 1.01 case still goes back shows that
    // the piece's position counts, not the pointer's.
    h.releaseWorld(slotPlace(j));
    h.frame();
  }
};

TEST_F(DragBoxesTest, APieceLetGoExactly1_0FromItsSlotLocksAt1_01ItGoesBack) {
  struct Case {
    float offset;
    bool locks;
  };
  for (Case c : {Case{1.0f, true}, Case{1.01f, false}, Case{0.3f, true}}) {
    load();

    letGoBelowSlot(0, 0, c.offset);

    DragBoxes& d = piece(0, 0);
    SCOPED_TRACE("let go " + std::to_string(c.offset) + " below the slot");
    if (c.locks) {
      EXPECT_EQ(at(0, 0), slotPlace(0));
      // Locking copies the slot's scale as well as its position.
      EXPECT_EQ(d.transform().localScale(), (engine::Vec3{1.3f, 1.3f, 1}));
      EXPECT_EQ(PuzzleManager::numbertoload, 1);
      EXPECT_TRUE(h.logged("NumvertoLoad1"));
      EXPECT_EQ(played(), (std::vector<std::string>{"drag", "dropforpuzzle"}));
      // Both the component and its collider are switched off, which takes the piece out of later
      // presses and release checks.
      EXPECT_FALSE(d.enabled());
      EXPECT_FALSE(d.getComponent<engine::BoxCollider>()->enabled());
    } else {
      EXPECT_EQ(at(0, 0), pieceStart(0));
      EXPECT_EQ(PuzzleManager::numbertoload, 0);
      EXPECT_TRUE(d.enabled());
    }
  }
}

TEST_F(DragBoxesTest, APieceLetGoOnTheSlotOfAnotherNameGoesBack) {
  load();

  // Slot 1 is 1.5 away from slot 0, so the piece lies exactly on a slot and still finds its own
  // too far away.
  h.dragWorld(pieceStart(0), slotPlace(1));

  EXPECT_EQ(at(0, 0), pieceStart(0));
  EXPECT_EQ(PuzzleManager::numbertoload, 0);
}

TEST_F(DragBoxesTest, CountsTwoFiveNineAndTheFourthPuzzlesLastPieceBringTheNextPuzzle) {
  load();
  struct Stage {
    int puzzle;
    int count;
    const char* log;
  };
  for (Stage s : {Stage{0, 2, "ReachedTwo"}, Stage{1, 5, "Reachedthree"}, Stage{2, 9, "Reachedthree"},
                  Stage{3, 15, "Reachedthree"}}) {
    SCOPED_TRACE("puzzle " + std::to_string(s.puzzle));
    for (int j = 0; j < kPieces[s.puzzle]; ++j) {
      // Cleared before each piece, so after the loop the list holds only the sounds of the last
      // drag, the one that finishes the picture.
      h->audio().clearPlays();
      lock(j);
      EXPECT_EQ(at(s.puzzle, j), slotPlace(j)) << "piece " << j;
      if (j + 1 < kPieces[s.puzzle]) {
        EXPECT_EQ(playsOf("PuzzlePass"), 0) << "piece " << j;
      }
    }
    // The count is not reset between pictures: after the second it is 2 + 3 = 5.
    EXPECT_EQ(PuzzleManager::numbertoload, s.count);
    EXPECT_EQ(played(), (std::vector<std::string>{"drag", "dropforpuzzle", "PuzzlePass"}))
        << "the lock and the success sound play together";
    double done = h->time().time;
    h.clearLogs();

    stepUntil(done + 1.95);
    EXPECT_TRUE(active("P" + std::to_string(s.puzzle)));
    EXPECT_FALSE(active("P" + std::to_string(s.puzzle + 1)));
    stepUntil(done + 2.05);
    EXPECT_EQ(h.logs(), std::vector<std::string>{s.log});
    EXPECT_FALSE(active("P" + std::to_string(s.puzzle)));
    EXPECT_TRUE(active("P" + std::to_string(s.puzzle + 1)));
  }
}

TEST_F(DragBoxesTest, WithoutAFifthEntryTheFinishedFourthPuzzleStays) {
  load(false);
  for (int p = 0; p < 4; ++p) {
    for (int j = 0; j < kPieces[p]; ++j) lock(j);
    h.step(2.1);
  }

  EXPECT_EQ(PuzzleManager::numbertoload, 15);
  EXPECT_TRUE(active("P3"));
  // The second, third and fourth pictures share this log text, so three entries mean that the last
  // one was reached although nothing follows it.
  EXPECT_EQ(h.countLogged("Reachedthree"), 3);
}

TEST_F(DragBoxesTest, ALockedPieceCannotBeDraggedAgain) {
  load();
  lock(0);

  h.dragWorld(slotPlace(0), {4, -2, 0});

  EXPECT_EQ(at(0, 0), slotPlace(0));
  EXPECT_EQ(PuzzleManager::numbertoload, 1);
}

TEST_F(DragBoxesTest, EveryReleaseTestsEveryLoosePiece) {
  load();
  // Lies 0.5 from its slot, inside the limit of 1.0, but nothing has been released yet, so it is
  // still loose.
  piece(0, 1).transform().setPosition(slotPlace(1) - engine::Vec3{0.5f, 0, 0});

  h.tapWorld({5, -1, 0});

  EXPECT_EQ(at(0, 1), slotPlace(1)) << "a piece lying near its slot locks on any release";
  EXPECT_EQ(at(0, 0), pieceStart(0));
  EXPECT_EQ(PuzzleManager::numbertoload, 1);
}

TEST_F(DragBoxesTest, ASecondVisitRunsTheSeriesAgain) {
  load();
  lock(0);
  lock(1);
  h.step(2.1);
  ASSERT_TRUE(active("P1"));

  h.loadScene("Pictures");
  // The count is static and would outlive the scene; loading must set it to zero, or the next two
  // locks would give 4 and miss the total of 2.
  EXPECT_EQ(PuzzleManager::numbertoload, 0);
  lock(0);
  lock(1);
  h.step(2.1);

  EXPECT_EQ(PuzzleManager::numbertoload, 2);
  EXPECT_FALSE(active("P0"));
  EXPECT_TRUE(active("P1"));
}


// ---- levels ----

class PicturePuzzleLevelTest : public DragBoxesTest {
 protected:
  PicturePuzzleLevelTest() {
    auto cheer = std::make_shared<engine::AudioClip>();
    cheer->name = levels::kLevelUpClip;
    cheer->length = 1;
    h->assets().add(cheer);
  }
  // Reads the level afresh from the preferences on each call, so it reflects what the game stored
  // and needs no update after a load.
  int level() { return levels::LevelTrack(h->prefs(), *levels::ladder(PuzzleManager::kLevelFamily)).level(); }
  void finishFrom(int first) {
    for (int p = first; p < 4; ++p) {
      for (int j = 0; j < kPieces[p]; ++j) lock(j);
      h.step(2.1);
    }
  }
  // load() clears the recorded plays, so this counts the cheers since the last load only.
  std::size_t cheers() { return h->audio().playsOf(levels::kLevelUpClip).size(); }
};

TEST_F(PicturePuzzleLevelTest, TwoWholeSeriesInARowStartTheNextAtTheFourPiecePicture) {
  load();
  finishFrom(0);
  EXPECT_EQ(level(), 1);
  load();
  EXPECT_TRUE(active("P0")) << "the level moves between visits only";
  finishFrom(0);
  EXPECT_EQ(level(), 2);
  EXPECT_EQ(cheers(), 1u);

  load();
  EXPECT_FALSE(active("P0"));
  EXPECT_FALSE(active("P1"));
  EXPECT_TRUE(active("P2"));
  // Starting at the third picture, the count begins at 2 + 3 = 5 for the skipped pieces, so the
  // totals 9 and 15 still end the remaining pictures.
  EXPECT_EQ(PuzzleManager::numbertoload, 5);
  for (int j = 0; j < kPieces[2]; ++j) lock(j);
  h.step(2.1);
  EXPECT_TRUE(active("P3")) << "the series goes on from there as always";
  finishFrom(3);
  EXPECT_EQ(PuzzleManager::numbertoload, 15);
  EXPECT_TRUE(active("P4"));
}

TEST_F(PicturePuzzleLevelTest, PicturesLeftHalfDoneThreeVisitsInARowComeBackDown) {
  // Two successes in a row raise the level to 2, recorded directly here to spare playing two whole
  // series.
  for (int i = 0; i < 2; ++i)
    levels::LevelTrack(h->prefs(), *levels::ladder(PuzzleManager::kLevelFamily)).roundEnded(levels::Outcome::Success);
  load();
  ASSERT_TRUE(active("P2"));
  // Leaving between pictures, or before a piece, misses nothing.
  for (int j = 0; j < kPieces[2]; ++j) lock(j);
  h.step(2.1);
  load();
  load();
  EXPECT_EQ(level(), 2);
  // Each round locks one piece of the four and leaves by loading again. The level is still 2 when
  // the third visit begins and falls only once that one is left too.
  for (int visit = 0; visit < 3; ++visit) {
    EXPECT_EQ(level(), 2) << visit;
    lock(0);
    load();
  }
  EXPECT_EQ(level(), 1);
  EXPECT_TRUE(active("P0"));
  EXPECT_EQ(cheers(), 0u);
}

}  // namespace
}  // namespace playhouse
