/*
 * Tests boards that speak a row of items and make each one shrink and grow back, and a counting
 * board that does this for groups of pictures. One table holds what differs between the three
 * speaking boards, and most tests loop over it, loading a new scene for each row. A walk through
 * the items runs on game time, so the tests step to just before or after a due moment and then
 * compare the log of played clips. The scene must be built before the board or its audio source is
 * used, as each build replaces both pointers.
 */
#include "playzone/boards/say_pulse_board.h"

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "playzone/boards/counting_manager.h"
#include "playzone/boards/scale_manager_numbers.h"
#include "playzone/boards/scale_manager_shape.h"
#include "playzone/boards/scalemanager_abc.h"
#include "playzone_fixture.h"

namespace playzone::test {
namespace {

// What one board class is expected to do. Here speech is a clip prefix to which the item number is
// added, and times are in seconds. The two flags cover the board's own audio source: whether a tap
// restarts it and whether a cancel stops it.
struct BoardCase {
  const char* cls;
  int items;
  const char* speech;
  const char* song;
  double firstDelay, interval;
  bool tapRestartsSource;
  bool cancelStopsSource;
};

// Several tests pick rows by position, so the order matters: alphabet, numbers, shapes. The shapes
// share the numbers' song but wait 3.5 s between items.
const BoardCase kBoards[] = {
    {"ScalemanagerABC", 26, "AlphabetSaying", "AlphabetPlaySong", 1, 1, false, false},
    {"ScaleManagerNumbers", 10, "NumbersSaying", "NumberPlaySong", 1, 1, true, true},
    {"ScaleManagerShape", 10, "_shapeSay", "NumberPlaySong", 1, 3.5, true, false},
};

// Compares text, not pointers, and throws for an unknown class, so a board without expectations
// cannot pass unnoticed.
const BoardCase& board(const std::string& cls) {
  for (const auto& b : kBoards)
    if (cls == b.cls) return b;
  throw std::runtime_error(cls);
}

// The expectations of every class of the boards' own table, in its order.
std::vector<std::reference_wrapper<const BoardCase>> boards() {
  std::vector<std::reference_wrapper<const BoardCase>> out;
  for (const BoardRow& source : boardRows()) out.push_back(board(source.className));
  return out;
}

TEST(BoardTable, EveryBoardClassHasExpectationsAndEveryExpectationAClass) {
  // Equal sizes, together with a successful lookup of each distinct name, pair the two tables one
  // to one.
  ASSERT_EQ(boardRows().size(), std::size(kBoards));
  for (const auto& b : kBoards) EXPECT_STREQ(boardRow(b.cls).className, b.cls);
  // The name differs from the real "ScalemanagerABC" only in a capital M, so the lookup has to
  // respect case.
  EXPECT_THROW(boardRow("ScaleManagerABC"), std::logic_error);
}

class SayPulseBoardTest : public PlayzoneTest {
 protected:
  void build(const BoardCase& b, bool withCatalogueField = true) {
    clip("BoardMusic");
    load([this, &b, withCatalogueField](engine::Runtime& rt) {
      catalogue(rt);
      auto& ui = canvas(rt).object();
      Json buttons = Json::array();
      for (int i = 0; i < b.items; ++i) {
        panel("Item" + std::to_string(i), ui);
        buttons.push_back("Canvas/Item" + std::to_string(i));
      }
      object("OneByOne");
      auto& o = object("Board");
      // Silent on loading, so any play of BoardMusic comes from the board or from the test itself.
      add<engine::AudioSource>(o, {{"clip", "BoardMusic"}, {"playOnAwake", false}});
      Json fields{{"_audiosource", "Board"}, {"_onebyoneButton", "OneByOne"}};
      std::string cls = b.cls;
      // The alphabet board keeps its buttons under a different field name from the other two.
      fields[cls == "ScalemanagerABC" ? "ABCbuttons" : "Numbersbuttons"] = buttons;
      // Leaving this field out gives a board without a catalogue, which one test needs.
      if (cls != "ScalemanagerABC" && withCatalogueField) fields["_soundmanager"] = "Catalogue";
      // The cast relies on every class in the table deriving from SayPulseBoard.
      board = static_cast<SayPulseBoard*>(&addByName(o, cls, fields));
    });
    source = h->find("Board")->getComponent<engine::AudioSource>();
    h->audio().clearPlays();
  }

  // Game times of the plays of one clip list, from `since`.
  std::vector<double> spokenAt(const std::string& prefix, double since) {
    std::vector<double> out;
    // Counts a clip when a digit directly follows the prefix, as in "NumbersSaying3". The length
    // is checked before that character is read.
    for (auto& p : h->audio().plays())
      if (p.clip.rfind(prefix, 0) == 0 && p.clip.size() > prefix.size() && std::isdigit(p.clip[prefix.size()]))
        out.push_back(p.time - since);
    return out;
  }
  engine::Vec3 scaleOf(int item) { return h->find("Canvas/Item" + std::to_string(item))->transform().localScale(); }
  bool oneByOneShown() { return h->find("OneByOne")->activeSelf(); }

  SayPulseBoard* board = nullptr;
  engine::AudioSource* source = nullptr;
};

TEST_F(SayPulseBoardTest, WalkSpeaksEveryItemAtItsPaceAndTheButtonComesBackOneIntervalAfterTheLast) {
  for (const BoardCase& b : boards()) {
    SCOPED_TRACE(b.cls);
    build(b);
    double t0 = h->time().time;

    board->callOperation("PlayLettersOnebyOne", {});
    bool hiddenAtOnce = !oneByOneShown();
    // One interval after the last item: 1 + 26 = 27 s for the alphabet, 11 s for the numbers and 1
    // + 35 = 36 s for the shapes.
    const double back = b.firstDelay + b.interval * b.items;
    // Stops 0.05 s short of that moment; the next step of 0.1 s ends 0.05 s beyond it.
    h.step(back - 0.05);
    bool hiddenJustBefore = !oneByOneShown();
    h.step(0.1);

    auto times = spokenAt(b.speech, t0);
    ASSERT_EQ(times.size(), static_cast<std::size_t>(b.items));
    for (int k = 0; k < b.items; ++k)
      EXPECT_NEAR(times[k], b.firstDelay + k * b.interval, 1.0 / 60) << "item " << k;
    EXPECT_EQ(played().front(), b.speech + std::string("0"));
    EXPECT_EQ(played().back(), b.speech + std::to_string(b.items - 1));
    EXPECT_TRUE(hiddenAtOnce);
    EXPECT_TRUE(hiddenJustBefore);
    EXPECT_TRUE(oneByOneShown());
    EXPECT_EQ(board->nextItem(), 0);
  }
}

TEST_F(SayPulseBoardTest, WalkPopsEachItemAsItIsSpoken) {
  build(kBoards[0]);

  board->PlayLettersOnebyOne();
  // Item 0 is spoken at 1 s, so this is halfway through its shrink, while item 1 is not due until
  // 2 s.
  h.step(1.05);
  engine::Vec3 shrunk = scaleOf(0);
  engine::Vec3 untouched = scaleOf(1);
  // Now at 2.15 s, 1.15 s after item 0 began its pop, which takes 1.1 s in all.
  h.step(1.1);

  EXPECT_LT(shrunk.x, 1.f);
  EXPECT_EQ(untouched, engine::Vec3(1, 1, 1));
  EXPECT_EQ(scaleOf(0), engine::Vec3(1, 1, 1));
}

TEST_F(SayPulseBoardTest, PopShrinksToNothingInATenthAndGrowsBackOverASecond) {
  build(kBoards[0]);

  board->ChangeScale(4);
  // Six frames are the tenth of a second in which the item shrinks to nothing.
  h.frames(6);
  engine::Vec3 gone = scaleOf(4);
  // One frame short of the 60 that make up the second of growth, so the item must still be below
  // full size.
  h.frames(59);
  engine::Vec3 nearlyBack = scaleOf(4);
  h.frame();

  EXPECT_NEAR(gone.length(), 0.f, 1e-6) << str(gone);
  EXPECT_LT(nearlyBack.x, 1.f);
  EXPECT_GT(nearlyBack.x, 0.9f);
  EXPECT_EQ(scaleOf(4), engine::Vec3(1, 1, 1));
}

TEST_F(SayPulseBoardTest, TapDuringAWalkSpeaksAndPopsTheItemEndsTheWalkAndResetsIt) {
  for (const BoardCase& b : boards()) {
    SCOPED_TRACE(b.cls);
    build(b);
    board->PlayLettersOnebyOne();
    // Far enough for items 0, 1 and 2; on the alphabet board this is 3.1 s.
    h.step(b.firstDelay + 2 * b.interval + 0.1);
    int spokenBefore = static_cast<int>(spokenAt(b.speech, 0).size());

    board->callOperation("ChangeScale", 5);
    h.frames(3);
    engine::Vec3 popped = scaleOf(5);
    // Four more items would have been spoken in this time if the tap had not ended the walk.
    h.step(b.interval * 4);

    EXPECT_EQ(spokenBefore, 3);
    EXPECT_EQ(spokenAt(b.speech, 0).size(), 4u);
    EXPECT_EQ(lastPlayed(), b.speech + std::string("5"));
    EXPECT_LT(popped.x, 1.f);
    EXPECT_TRUE(oneByOneShown());
    EXPECT_EQ(board->nextItem(), 0);
  }
}

TEST_F(SayPulseBoardTest, CancelLeavesTheButtonHiddenAndTheCountUntilATapBringsThemBack) {
  for (const BoardCase& b : boards()) {
    SCOPED_TRACE(b.cls);
    build(b);
    source->play();
    board->PlayLettersOnebyOne();
    h.step(b.firstDelay + b.interval + 0.1);
    // Started again right before the cancel, so the reading below shows the effect of the cancel
    // alone.
    source->play();

    board->callOperation("cancelinvoke", {});
    bool sourcePlaying = source->isPlaying();
    h.step(b.interval * 3);
    // Read before the tap, which is expected to bring the button back and set the count to 0.
    bool hidden = !oneByOneShown();
    int kept = board->nextItem();
    board->ChangeScale(0);

    EXPECT_EQ(spokenAt(b.speech, 0).size(), 3u) << "two from the walk and the tap";
    EXPECT_TRUE(hidden);
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(sourcePlaying, !b.cancelStopsSource);
    EXPECT_TRUE(oneByOneShown());
    EXPECT_EQ(board->nextItem(), 0);
  }
}

TEST_F(SayPulseBoardTest, SongPlaysTheBoardsSongAsAOneShotAndEndsAWalk) {
  for (const BoardCase& b : boards()) {
    SCOPED_TRACE(b.cls);
    build(b);
    board->PlayLettersOnebyOne();
    // Stops just after item 0, so a single spoken clip at the end proves that the song ended the
    // walk.
    h.step(b.firstDelay + 0.1);

    board->callOperation("PlaySong", {});
    h.step(b.interval * 3);

    // Has to hold before the first entry is read below.
    ASSERT_EQ(h->audio().playsOf(b.song).size(), 1u);
    EXPECT_TRUE(h->audio().playsOf(b.song)[0].oneShot);
    EXPECT_EQ(spokenAt(b.speech, 0).size(), 1u);
    EXPECT_TRUE(oneByOneShown());
    EXPECT_EQ(board->nextItem(), 0);
  }
}

TEST_F(SayPulseBoardTest, TapRestartsTheBoardsOwnSourceOnlyOnTheNumberAndShapeBoards) {
  for (const BoardCase& b : boards()) {
    build(b);

    board->ChangeScale(1);
    board->ChangeScale(2);

    // Two taps give two plays, so the second one starts the source again although it is already
    // playing.
    EXPECT_EQ(plays("BoardMusic"), b.tapRestartsSource ? 2 : 0) << b.cls;
    EXPECT_EQ(source->isPlaying(), b.tapRestartsSource) << b.cls;
  }
}

TEST_F(SayPulseBoardTest, NumberAndShapeTapsDoNothingWithoutTheCatalogueOrItsSong) {
  for (const auto& b : {kBoards[1], kBoards[2]}) {
    build(b, false);
    board->ChangeScale(1);
    // Kept in a variable because the next build clears the list of plays.
    bool silentWithoutField = played().empty();
    build(b);
    // The second case: the board has its catalogue, but the song in it is null. Even the item's
    // speech is expected to stay silent then.
    configure(*SoundManagerPlayZone::instance, {{"NumberPlaySong", nullptr}});

    board->ChangeScale(1);

    EXPECT_TRUE(silentWithoutField) << b.cls;
    EXPECT_TRUE(played().empty()) << b.cls;
    EXPECT_EQ(scaleOf(1), engine::Vec3(1, 1, 1)) << b.cls;
  }
}

TEST_F(SayPulseBoardTest, ItemOutsideTheButtonsIsSpokenButNothingElseHappens) {
  const BoardCase& b = kBoards[2];
  build(b);
  // Shortens the list to two buttons, so item 4 has a clip but no button to pop.
  configure(*board, {{"Numbersbuttons", {"Canvas/Item0", "Canvas/Item1"}}});
  board->PlayLettersOnebyOne();
  h.step(1.1);

  board->ChangeScale(4);
  // The clock reaches 4.6 s, just past item 1 at 4.5 s. With item 0 and the tapped item 4 that
  // makes three spoken clips.
  h.step(3.5);

  EXPECT_EQ(spokenAt(b.speech, 0).size(), 3u) << "the walk goes on after the tap";
  EXPECT_EQ(h->audio().playsOf("_shapeSay4").size(), 1u);
  EXPECT_EQ(plays("BoardMusic"), 1);
  EXPECT_FALSE(oneByOneShown());
}

TEST_F(SayPulseBoardTest, SayOperationsSpeakWithoutAPop) {
  // Row i belongs to kBoards[i]. The number and shape boards share an operation name but must
  // speak different clips.
  const std::pair<const char*, const char*> cases[] = {{"SayAlphabet", "AlphabetSaying3"},
                                                       {"SayNumber", "NumbersSaying3"},
                                                       {"SayNumber", "_shapeSay3"}};
  for (std::size_t i = 0; i < 3; ++i) {
    build(kBoards[i]);

    board->callOperation(cases[i].first, 3);
    // A pop would have shrunk the item to nothing by now, so full size shows that none was
    // started.
    h.frames(6);

    EXPECT_EQ(played(), std::vector<std::string>{cases[i].second}) << kBoards[i].cls;
    EXPECT_EQ(scaleOf(3), engine::Vec3(1, 1, 1)) << kBoards[i].cls;
  }
}

class CountingManagerTest : public PlayzoneTest {
 protected:
  CountingManagerTest() {
    load([this](engine::Runtime& rt) {
      catalogue(rt);
      auto& ui = canvas(rt).object();
      Json groups = Json::array(), pictures = Json::array();
      for (int g = 1; g <= 10; ++g) {
        object("Group" + std::to_string(g));
        groups.push_back("Group" + std::to_string(g));
      }
      // The groups hold 1 to 10 pictures, and 1 + 2 + ... + 10 = 55.
      for (int i = 0; i < 55; ++i) {
        panel("Picture" + std::to_string(i), ui);
        pictures.push_back("Canvas/Picture" + std::to_string(i));
      }
      counting = &add<countingManager>(object("Counting"), {{"ImagesContains", groups}, {"imagecontainElements", pictures}});
    });
    h->audio().clearPlays();
  }

  // Any scale below full counts, whether the picture is shrinking or growing back.
  bool popping(int picture) {
    return h->find("Canvas/Picture" + std::to_string(picture))->transform().localScale().x < 1.f;
  }
  std::vector<int> poppingNow() {
    std::vector<int> out;
    for (int i = 0; i < 55; ++i)
      if (popping(i)) out.push_back(i);
    return out;
  }

  countingManager* counting = nullptr;
};

TEST_F(CountingManagerTest, GroupOfFourShowsItsContainerAndCountsPicturesSixToNineOncePerSecond) {
  counting->callOperation("PlayLettersOnebyOne", 4);
  std::vector<std::vector<int>> popped;
  for (int s = 0; s < 4; ++s) {
    // Looks 0.05 s into each second; with the 57 frames below, a pass lasts exactly 60 frames.
    h.frames(3);
    popped.push_back(poppingNow());
    h.frames(57);
  }
  h.step(3);

  for (int g = 1; g <= 10; ++g) EXPECT_EQ(h->find("Group" + std::to_string(g))->activeSelf(), g == 4) << g;
  // A pop lasts 1.1 s but pictures follow each other every second, so the previous one is still
  // growing back when the next starts. That is why each look after the first finds two.
  EXPECT_EQ(popped, (std::vector<std::vector<int>>{{6}, {6, 7}, {7, 8}, {8, 9}}));
  // Speech starts from clip 0 although the pictures start from 6: the number spoken is the place
  // within the group.
  EXPECT_EQ(played(), (std::vector<std::string>{"NumbersSaying0", "NumbersSaying1", "NumbersSaying2", "NumbersSaying3"}));
  EXPECT_EQ(counting->counted(), 0);
  EXPECT_FALSE(counting->isInvoking("ChangeScales"));
}

TEST_F(CountingManagerTest, EachGroupStartsAtItsTriangularOffset) {
  // Group n starts after all smaller groups, at n * (n - 1) / 2; group 5 starts at 10.
  const int starts[] = {0, 1, 3, 6, 10, 15, 21, 28, 36, 45};
  for (int value = 1; value <= 10; ++value) {
    counting->PlayLettersOnebyOne(value);
    // Lets the count finish before the next press, since overlapping counts would run together.
    h.step(value + 1.5);

    EXPECT_EQ(counting->groupStart(), starts[value - 1]) << "group " << value;
    EXPECT_EQ(counting->groupSize(), value);
  }
}

TEST_F(CountingManagerTest, SecondPressDuringACountDoublesThePaceAndTheFirstCompleteStepEndsBoth) {
  counting->PlayLettersOnebyOne(6);
  h.step(0.5);
  counting->PlayLettersOnebyOne(6);
  // At 3.1 s, steps from the first press fall near 0, 1 and 2 s and those from the second near
  // 0.5, 1.5 and 2.5 s, which makes six. One count alone would have reached four.
  h.step(2.6);
  int countedBy3s = static_cast<int>(played().size());
  h.step(3);

  EXPECT_EQ(countedBy3s, 6);
  // Still six after three more seconds, so neither of the two repeating calls has survived the end
  // of the count.
  EXPECT_EQ(played().size(), 6u);
  EXPECT_FALSE(counting->isInvoking("ChangeScales"));
}

TEST_F(CountingManagerTest, ValueOutsideOneToTenHidesEveryGroupAndKeepsTheOffset) {
  counting->PlayLettersOnebyOne(3);
  h.step(4);

  counting->PlayLettersOnebyOne(0);
  h.step(1);

  // Group 3 starts at 1 + 2 = 3, and a value of 0 leaves that offset as it was.
  EXPECT_EQ(counting->groupStart(), 3);
  for (int g = 1; g <= 10; ++g) EXPECT_FALSE(h->find("Group" + std::to_string(g))->activeSelf()) << g;
}

}  // namespace
}  // namespace playzone::test
