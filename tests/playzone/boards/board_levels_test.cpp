// The letter, number and shape boards' levels: what each level shows and says, the
// "find it" rounds, and the visits and rounds that move a child between them.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/image.h"
#include "engine/time/random.h"
#include "levels/answers.h"
#include "levels/family_levels.h"
#include "playzone/boards/find_round.h"
#include "playzone/boards/say_pulse_board.h"
#include "playzone/boards/scale_manager_numbers.h"
#include "playzone/boards/scalemanager_abc.h"
#include "playzone_fixture.h"

namespace playzone::test {
namespace {

// One levelled board: its ladder, the catalogue's voice of its items,
// whether its second set of cards comes with voices of its own and whether
// the progress page keeps its first-try finds.
struct LevelledBoard {
  // The exact class name: `build` adds the component by it and `is` tells the boards apart by it.
  const char* cls;
  const char* family;
  int items;
  // A card's voice is this prefix plus its index from 0, so card 3 of the letter board is expected
  // to say "AlphabetSaying3".
  const char* speech;
  bool secondVoices;
  bool keepsFinds;
};

const LevelledBoard kLetters{"ScalemanagerABC", "letters", 26, "AlphabetSaying", false, true};
const LevelledBoard kNumbers{"ScaleManagerNumbers", "numbers", 10, "NumbersSaying", true, true};
const LevelledBoard kShapeBoard{"ScaleManagerShape", "shapeboard", 10, "_shapeSay", false, false};
const LevelledBoard kLevelled[] = {kLetters, kNumbers, kShapeBoard};

// `kLevelled` holds copies of the three constants, so an entry never shares an address with its
// named constant; the class names are compared as text instead.
bool is(const LevelledBoard& b, const LevelledBoard& which) { return std::string(b.cls) == which.cls; }
bool isLetters(const LevelledBoard& b) { return is(b, kLetters); }
// Squares filled in the progress page's grids of letters and numbers.
int gridSquares(const engine::Preferences& prefs) {
  int n = 0;
  // Letters run from 0 to one below the count, while numbers include both 0 and the highest
  // number, so the second loop visits one more square than `kHighestNumber`.
  for (int l = 0; l < levels::kLetters; ++l) n += levels::letterKnown(prefs, l) ? 1 : 0;
  for (int m = 0; m <= levels::kHighestNumber; ++m) n += levels::numberKnown(prefs, m) ? 1 : 0;
  return n;
}
// Whether the progress page knows item k of the board as found at the first
// try (the number board's cards are 1 to 10). Shapes have no grid: for them
// any filled square of either grid counts, which should never happen.
bool knownFirstTime(const engine::Preferences& prefs, const LevelledBoard& b, int k) {
  // For shapes `k` plays no part, and a square left by another board would count as well. A test
  // that goes through several boards has to empty the preferences before each one.
  if (is(b, kShapeBoard)) return gridSquares(prefs) > 0;
  return isLetters(b) ? levels::letterKnown(prefs, k) : levels::numberKnown(prefs, k + 1);
}

TEST(BoardLevelTable, LevelOneIsTheDrawnBoardTwoTheSecondCardsThreeFindRounds) {
  struct Expected {
    int amount;
    bool secondCards, find;
  };
  const Expected expected[] = {{1, false, false}, {2, true, false}, {3, false, true}};
  // A fatal check, because the loop below indexes `boardLevels()` by the length of `expected` and
  // would read past the end of a shorter table.
  ASSERT_EQ(boardLevels().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(boardLevels()[i].amount, expected[i].amount);
    EXPECT_EQ(boardLevels()[i].secondCards, expected[i].secondCards);
    EXPECT_EQ(boardLevels()[i].find, expected[i].find);
  }
  EXPECT_STREQ(boardRow("ScalemanagerABC").levelFamily, "letters");
  EXPECT_STREQ(boardRow("ScaleManagerNumbers").levelFamily, "numbers");
  EXPECT_STREQ(boardRow("ScaleManagerShape").levelFamily, "shapeboard");
  for (const auto& b : kLevelled) {
    const levels::Ladder* l = levels::ladder(b.family);
    // Stops the test on an unknown family, as `l` is dereferenced in the next check.
    ASSERT_NE(l, nullptr) << b.family;
    EXPECT_EQ(l->top(), 3) << b.family;
    // Levels count from 1 and table rows from 0, so level 3 is compared with row 2. The ladder and
    // the board table must agree on the amount at each level.
    for (int level = 1; level <= l->top(); ++level)
      EXPECT_EQ(l->rung(level).amount, boardLevels()[static_cast<std::size_t>(level - 1)].amount) << b.family;
  }
}

TEST(FindRoundRules, FiveDifferentItemsAndTheWrongTapsSayHowTheRoundWent) {
  struct Case {
    int wrongs;
    levels::Outcome outcome;
  };
  // The cases sit on both sides of each limit: up to 1 wrong tap is a success, 2 to 5 leave the
  // level alone, and 6 or more are a miss.
  const Case cases[] = {{0, levels::Outcome::Success}, {1, levels::Outcome::Success}, {2, levels::Outcome::Neither},
                        {5, levels::Outcome::Neither}, {6, levels::Outcome::Miss},    {9, levels::Outcome::Miss}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wrongs);
    engine::Random random(7);
    FindRound round;
    round.begin(random, 26);
    std::vector<int> asked;
    int wrongsLeft = c.wrongs;
    // All the wrong taps are spent on the first item, since the loop finds nothing until
    // `wrongsLeft` reaches 0. A wrong answer must therefore leave the same item asked; otherwise
    // the list would grow past five.
    while (round.playing()) {
      const int item = round.asked();
      // An item asked twice is listed once, so a repeat within the round would show as a size
      // below five at the end.
      if (std::find(asked.begin(), asked.end(), item) == asked.end()) asked.push_back(item);
      if (wrongsLeft > 0) {
        --wrongsLeft;
        // The neighbour always differs from the asked item, and the remainder wraps item 25 round
        // to 0, which keeps the answer in range.
        EXPECT_EQ(round.answer((item + 1) % 26), FindRound::Answer::Wrong);
        EXPECT_EQ(round.outcome(), levels::Outcome::Neither) << "nothing before the round's end";
        continue;
      }
      round.answer(item);
    }
    EXPECT_EQ(asked.size(), 5u) << "five different items";
    EXPECT_EQ(round.wrongTaps(), c.wrongs);
    EXPECT_EQ(round.outcome(), c.outcome);
  }
}

// Three answers cover the cases: a clean find, a wrong tap, and a find of that same item
// afterwards. The last one still counts towards `found()`, which ends at 2, but it is reported as
// plain `Found`.
TEST(FindRoundRules, OnlyAFindBeforeAnyWrongTapIsAFirstTimeFind) {
  engine::Random random(3);
  FindRound round;
  round.begin(random, 10);
  const int first = round.asked();

  const auto right = round.answer(first);
  // Has to be read after the first find, because the round has moved on to another item by then.
  const int second = round.asked();
  const auto wrong = round.answer((second + 1) % 10);
  const auto late = round.answer(second);

  EXPECT_EQ(right, FindRound::Answer::FoundFirstTime);
  EXPECT_EQ(wrong, FindRound::Answer::Wrong);
  EXPECT_EQ(late, FindRound::Answer::Found);
  EXPECT_EQ(round.found(), 2);
}

// Builds a small scene around one levelled board and drives it as the panel would, by named
// operations and simulated time. `current` and `board` are shared by the helpers: `current` picks
// the ladder and the card count, and `board` is replaced by each `build`. What the board does is
// read back from the recorded plays, the card sprites and the stored level.
class BoardLevelTest : public PlayzoneTest {
 protected:
  void SetUp() override {
    clip(levels::kLevelUpClip);
    clip("GuideSays", 5);
    // A fixed seed makes the order of the questions the same in each run.
    h->random().seed(26);
  }

  // The board of `b` at the child's level, its cards drawn "Drawn<k>", its
  // second cards "Second<k>" (spoken "Higher<k>" where the board has voices
  // for them), asked for with "Find<k>"; loading it starts a visit.
  void build(const LevelledBoard& b) {
    // The helpers below work on `current`, but a test that calls `fix` before `build` must set it
    // itself, or the level lands on the ladder of the board before.
    current = &b;
    for (int k = 0; k < b.items; ++k)
      for (const char* prefix : {"Drawn", "Second"}) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = prefix + std::to_string(k);
        h->assets().add(s);
      }
    clips("Higher", b.items);
    clips("Find", b.items);
    clip("BoardMusic");
    load([this, &b](engine::Runtime& rt) {
      catalogue(rt);
      auto& ui = canvas(rt).object();
      Json buttons = Json::array();
      for (int k = 0; k < b.items; ++k) {
        auto& item = panel("Item" + std::to_string(k), ui);
        add<engine::Image>(item.object(), {{"sprite", "Drawn" + std::to_string(k)}});
        buttons.push_back("Canvas/Item" + std::to_string(k));
      }
      object("OneByOne");
      // Starts hidden, so a test that sees it active knows the board has shown it.
      object("AskAgain").setActive(false);
      add<engine::AudioSource>(object("Guide"), {{"clip", "GuideSays"}, {"playOnAwake", false}});
      auto& o = object("Board");
      add<engine::AudioSource>(o, {{"clip", "BoardMusic"}, {"playOnAwake", false}});
      const std::string cls = b.cls;
      Json fields{{"_audiosource", "Board"},
                  {"_onebyoneButton", "OneByOne"},
                  {"voiceSource", "Catalogue"},
                  {"guideSource", "Guide"},
                  {"askAgainButton", "AskAgain"},
                  {"level2Pictures", names("Second", b.items)},
                  {"findVoices", names("Find", b.items)}};
      // Only the letter board has its own name for the card list; the number and shape boards
      // share the other one and also take the catalogue as `_soundmanager`.
      fields[cls == "ScalemanagerABC" ? "ABCbuttons" : "Numbersbuttons"] = buttons;
      if (cls != "ScalemanagerABC") fields["_soundmanager"] = "Catalogue";
      // Left out for letters and shapes, which are expected to keep their first voices when the
      // second cards are drawn.
      if (b.secondVoices) fields["level2Voices"] = names("Higher", b.items);
      board = static_cast<SayPulseBoard*>(&addByName(o, cls, fields));
    });
    // Drops whatever sounded while the scene loaded, so each test counts plays from an empty
    // record.
    h->audio().clearPlays();
  }
  // The board's panel opens (its tile's binding) and the question, if any, is asked.
  void open() {
    // The extra tenth of a second carries the clock past the moment of the first question, so
    // `askedBySound` has something to read straight after this call.
    board->callOperation("OpenBoard", {});
    h.step(SayPulseBoard::kFirstAskAfter + 0.1);
  }
  void fix(int level) { track().fix(level); }
  // A new track is made for each call, and the level and the rounds counted so far live in the
  // preferences. That is why successive calls add up, and why `deleteAll` has to come before
  // `fix`, never after it.
  levels::LevelTrack track() { return levels::LevelTrack(h->prefs(), *levels::ladder(current->family)); }
  int level() { return track().level(); }

  // What the board said since the last clearPlays: its own restarted sound left out.
  std::vector<std::string> said() {
    // Works on a copy, so `played()` still holds the board's own sound afterwards.
    std::vector<std::string> out = played();
    out.erase(std::remove(out.begin(), out.end(), "BoardMusic"), out.end());
    return out;
  }
  std::string picture(int k) {
    auto& s = h->find("Canvas/Item" + std::to_string(k))->getComponent<engine::Image>()->sprite;
    // A card without a sprite gives an empty name, which fails a comparison instead of
    // dereferencing null.
    return s ? s->name : "";
  }
  void tap(int k) { board->callOperation("ChangeScale", k); }
  void tapEvery() {
    for (int k = 0; k < current->items; ++k) tap(k);
  }
  // The item the board asked for last, from the voice it played; -1 when none.
  int askedBySound() {
    // Later plays overwrite earlier ones, so the last question wins; "Find12" loses its four
    // letters and gives 12. It sees only plays since the last `clearPlays`, so the item must be
    // read before the record is cleared.
    int asked = -1;
    for (auto& p : h->audio().plays())
      if (p.clip.rfind("Find", 0) == 0) asked = std::stoi(p.clip.substr(4));
    return asked;
  }
  // A whole find round: before each find `wrongs` taps (spread from the start) on other cards.
  void findRound(int wrongs) {
    // Plays five finds and leaves the board waiting at the next round's first question, so calls
    // can follow one another. It needs a question already asked, which `open` provides.
    for (int n = 0; n < FindRound::kAsked; ++n) {
      const int asked = askedBySound();
      ASSERT_GE(asked, 0);
      // The wrong taps all fall on the first question; the other four items are found at once.
      // `wrongs` must stay below the number of cards, or the taps would come round to the asked
      // one.
      const int here = n == 0 ? wrongs : 0;
      for (int w = 0; w < here; ++w) {
        // With 10 cards, item 8 asked and three wrong taps, the cards tapped are 9, 0 and 1.
        tap((asked + 1 + w) % current->items);
        h.step(SayPulseBoard::kAskAgainAfter + 0.1);
      }
      tap(asked);
      // Between finds the wait only has to reach the next question. After the fifth it covers the
      // pause between rounds plus the delay before a first question, by which time a change of
      // level is on show too.
      h.step(n + 1 < FindRound::kAsked ? SayPulseBoard::kAskAfterFind + 0.1
                                        : SayPulseBoard::kNextRoundAfter + SayPulseBoard::kFirstAskAfter + 0.1);
    }
  }

  const LevelledBoard* current = &kLetters;
  SayPulseBoard* board = nullptr;
};

TEST_F(BoardLevelTest, EachLevelShowsItsCardsAndSpeaksItsVoices) {
  struct Case {
    int level;
    const char* picture;   // of card 3
    const char* letters;   // what a tap on card 3 says, letter board
    const char* numbers;   // number board
    const char* shapes;    // shape board: the outlines keep their shapes' names
  };
  // Level 2 changes the picture on each of the boards but the voice only on the number board, and
  // level 3 goes back to the drawn cards and first voices.
  const Case cases[] = {{1, "Drawn3", "AlphabetSaying3", "NumbersSaying3", "_shapeSay3"},
                        {2, "Second3", "AlphabetSaying3", "Higher3", "_shapeSay3"},
                        {3, "Drawn3", "AlphabetSaying3", "NumbersSaying3", "_shapeSay3"}};
  for (const auto& b : kLevelled)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(b.cls) + " level " + std::to_string(c.level));
      current = &b;
      fix(c.level);
      build(b);

      // The panel has not been opened, so even at level 3 the tap speaks the card's own voice and
      // is not taken as an answer.
      tap(3);
      // The empty check comes first because `back()` on an empty vector is undefined; a silent
      // board then fails the comparison below.
      const std::string spoken = said().empty() ? "" : said().back();

      EXPECT_EQ(board->levelShown(), c.level);
      EXPECT_EQ(picture(3), c.picture);
      EXPECT_EQ(picture(0), c.level == 2 ? "Second0" : "Drawn0");
      EXPECT_EQ(spoken, isLetters(b)      ? c.letters
                        : is(b, kNumbers) ? c.numbers
                                          : c.shapes)
          << "no round before the panel opens";
    }
}

TEST_F(BoardLevelTest, WalkAtTheSecondNumberLevelSaysElevenToTwenty) {
  current = &kNumbers;
  fix(2);
  build(kNumbers);

  board->PlayLettersOnebyOne();
  // Long enough for all ten cards. The whole list is compared, so a missing, repeated or misplaced
  // voice fails.
  h.step(11.5);

  std::vector<std::string> expected;
  for (int k = 0; k < 10; ++k) expected.push_back("Higher" + std::to_string(k));
  EXPECT_EQ(played(), expected);
}

TEST_F(BoardLevelTest, FindLevelAsksHushesTheGuideCheersARightTapAndKeepsFirstTimeFinds) {
  for (const auto& b : kLevelled) {
    SCOPED_TRACE(b.cls);
    current = &b;
    h->prefs().deleteAll();  // the grids as the board before left them are not this board's finds
    fix(3);
    build(b);
    auto* guide = h->find("Guide")->getComponent<engine::AudioSource>();
    // The guide must already be talking, or its silence after the panel opens would prove nothing.
    guide->play();

    board->callOperation("OpenBoard", {});
    const bool guideHushed = !guide->isPlaying();
    // This step and the next bracket the delay: nothing may be asked a tenth of a second before
    // it, and the question must have come a tenth after.
    h.step(SayPulseBoard::kFirstAskAfter - 0.1);
    const int askedEarly = askedBySound();
    h.step(0.2);
    const int asked = askedBySound();
    ASSERT_GE(asked, 0);
    h->audio().clearPlays();
    tap(asked);
    // A few frames let the pop begin, which shows as the card's scale dropping below 1.
    h.frames(3);
    const bool popping = h->find("Canvas/Item" + std::to_string(asked))->transform().localScale().x < 1.f;

    EXPECT_TRUE(guideHushed);
    EXPECT_EQ(askedEarly, -1);
    EXPECT_EQ(board->findRound().found(), 1);
    EXPECT_EQ(said(), std::vector<std::string>{"kidsCheering"}) << "a right tap cheers";
    EXPECT_EQ(knownFirstTime(h->prefs(), b, asked), b.keepsFinds) << "found at the first try";
    EXPECT_TRUE(popping);
  }
}

TEST_F(BoardLevelTest, WrongTapSaysThatCardsNameAndAsksAgainAndTheLateFindIsNotKept) {
  for (const auto& b : kLevelled) {
    SCOPED_TRACE(b.cls);
    current = &b;
    h->prefs().deleteAll();
    fix(3);
    build(b);
    open();
    const int asked = askedBySound();
    const int other = (asked + 1) % b.items;
    h->audio().clearPlays();

    tap(other);
    const auto saidAtOnce = said();
    // Stops just short of the repeat, so the record must still hold only the wrong card's name.
    // The 0.2 seconds that follow cross the limit and add the question.
    h.step(SayPulseBoard::kAskAgainAfter - 0.1);
    const auto saidBefore = said();
    h.step(0.2);
    const auto saidAfter = said();
    tap(asked);

    EXPECT_EQ(saidAtOnce, std::vector<std::string>{b.speech + std::to_string(other)});
    EXPECT_EQ(saidBefore, saidAtOnce);
    EXPECT_EQ(saidAfter, (std::vector<std::string>{b.speech + std::to_string(other), "Find" + std::to_string(asked)}));
    EXPECT_EQ(board->findRound().found(), 1);
    // The find is counted in the round but not kept for the progress page, because a wrong tap
    // came before it; the wrongly tapped card must not be kept either.
    EXPECT_FALSE(knownFirstTime(h->prefs(), b, asked));
    EXPECT_FALSE(knownFirstTime(h->prefs(), b, other));
  }
}

TEST_F(BoardLevelTest, TheListenButtonShowsOnlyWhileTheBoardAsksAndSaysTheQuestionAgain) {
  // Looks the button up at each call, because the second `build` loads a new scene with a new
  // button.
  auto shown = [this] { return h->find("AskAgain")->activeSelf(); };
  build(kLetters);
  board->OpenBoard();
  const bool shownAtLevelOne = shown();
  fix(3);
  build(kLetters);
  const bool shownBeforeTheQuestion = shown();
  open();
  const bool shownWhileAsking = shown();
  const int asked = askedBySound();
  h->audio().clearPlays();

  board->callOperation("AskAgain", {});
  const auto again = said();
  board->cancelinvoke();

  EXPECT_FALSE(shownAtLevelOne);
  EXPECT_FALSE(shownBeforeTheQuestion);
  EXPECT_TRUE(shownWhileAsking);
  EXPECT_EQ(again, std::vector<std::string>{"Find" + std::to_string(asked)});
  EXPECT_FALSE(shown()) << "the panel closed";
}

TEST_F(BoardLevelTest, TapsBetweenAFindAndTheNextQuestionAreNoAnswers) {
  fix(3);
  build(kLetters);
  open();
  // No time passes after this find, so the next question is still pending when cards 0 and 1 are
  // tapped. They say their names and leave the wrong count at 0.
  tap(askedBySound());
  h->audio().clearPlays();

  tap(0);
  tap(1);

  EXPECT_EQ(played(), (std::vector<std::string>{"AlphabetSaying0", "AlphabetSaying1"}));
  EXPECT_EQ(board->findRound().wrongTaps(), 0);
  EXPECT_EQ(board->findRound().found(), 1);
}

TEST_F(BoardLevelTest, TwoVisitsTappingEveryCardGoUpAndTheOpenBoardKeepsItsCards) {
  for (const auto& b : kLevelled) {
    SCOPED_TRACE(b.cls);
    current = &b;
    build(b);
    // Loading has already begun a visit, and this loop stops one card short of finishing it. If
    // such a visit counted, the full one after it would be the second and `afterOne` would be 2.
    for (int k = 0; k + 1 < b.items; ++k) tap(k);
    board->cancelinvoke();  // the panel closes with one card untapped
    board->OpenBoard();
    tapEvery();
    const int afterOne = level();
    board->OpenBoard();
    tapEvery();
    const int afterTwo = level();
    const int cheers = plays(levels::kLevelUpClip);
    // The stored level is already 2 here, yet the cards stay as they were until `OpenBoard` starts
    // another visit.
    const std::string stillShown = picture(0);
    tapEvery();
    const int tappingOn = level();
    board->OpenBoard();

    EXPECT_EQ(afterOne, 1) << "a visit left with a card untapped counts for nothing";
    EXPECT_EQ(afterTwo, 2);
    EXPECT_EQ(cheers, 1);
    EXPECT_EQ(stillShown, "Drawn0") << "never during a visit";
    EXPECT_EQ(tappingOn, 2) << "a visit counts once";
    EXPECT_EQ(picture(0), "Second0");
    EXPECT_EQ(board->levelShown(), 2);
  }
}

TEST_F(BoardLevelTest, TheWalkIsNoVisitOfEveryCard) {
  build(kLetters);
  // Two visits are what lifts the level when the child taps each card. Here the walk speaks all 26
  // letters twice, 52 voices in all, and the level stays at 1.
  for (int v = 0; v < 2; ++v) {
    board->OpenBoard();
    board->PlayLettersOnebyOne();
    h.step(28);
  }

  EXPECT_EQ(played().size(), 52u);
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(track().reached(), 1);
}

TEST_F(BoardLevelTest, ThreeBadFindRoundsGoDownToTheSecondCardsAndOnlyBadOnesDo) {
  for (const auto& b : kLevelled) {
    SCOPED_TRACE(b.cls);
    current = &b;
    h->prefs().deleteAll();
    track().fix(0);
    // Four successes climb from level 1 to 3, two for each step. The level is earned here and not
    // set with `fix(3)`, because the bad rounds below must be able to move it.
    track().roundEnded(levels::Outcome::Success);
    track().roundEnded(levels::Outcome::Success);
    track().roundEnded(levels::Outcome::Success);
    track().roundEnded(levels::Outcome::Success);
    ASSERT_EQ(level(), 3);
    build(b);
    open();

    findRound(0);
    findRound(1);
    const int afterGoodRounds = level();
    // Five wrong taps are neither good nor bad. If this round counted as bad, the two rounds of
    // six would make three and the level would drop before `afterTwoBad` is read.
    findRound(5);
    findRound(6);
    findRound(6);
    const int afterTwoBad = level();
    const bool stillFinding = board->findRound().playing();
    // The third miss takes the level to 2. Unlike the visits of the lower levels, the find rounds
    // change the cards without the panel being opened again.
    findRound(7);

    EXPECT_EQ(afterGoodRounds, 3);
    EXPECT_EQ(afterTwoBad, 3);
    EXPECT_TRUE(stillFinding);
    EXPECT_EQ(level(), 2);
    EXPECT_FALSE(board->findRound().playing()) << "the next round is a looking one";
    EXPECT_EQ(board->levelShown(), 2);
    EXPECT_EQ(picture(1), "Second1");
    EXPECT_EQ(plays(levels::kLevelUpClip), 0);
  }
}

TEST_F(BoardLevelTest, ClosingThePanelEndsTheRoundAndNothingMoreIsAsked) {
  fix(3);
  build(kLetters);
  open();
  // The find leaves the next question waiting, so closing the panel has something to cancel; if it
  // survived, a "Find" voice would appear in the list compared below.
  tap(askedBySound());
  h->audio().clearPlays();

  board->callOperation("cancelinvoke", {});
  h.step(10);
  tap(0);

  EXPECT_EQ(played(), std::vector<std::string>{"AlphabetSaying0"});
  EXPECT_FALSE(board->findRound().playing());
}

TEST_F(BoardLevelTest, FindLevelWithoutVoicesToAskWithShowsTheDrawnBoard) {
  fix(3);
  build(kLetters);
  // Empties the list after loading and before `OpenBoard`, so the visit opened next is the one
  // that falls back to plain tapping while the stored level stays 3.
  configure(*board, {{"findVoices", Json::array()}});

  board->OpenBoard();
  h.step(3);
  tap(2);

  EXPECT_FALSE(board->findRound().playing());
  EXPECT_EQ(played(), std::vector<std::string>{"AlphabetSaying2"});
  EXPECT_TRUE(h.logged("ScalemanagerABC: no voice to ask with; the find level shows the board as drawn"));
}

}  // namespace
}  // namespace playzone::test
