/*
 * Checks that the engine's class registry holds the names scene files use for the Play Zone
 * components. A table gives each class its fields and operations, and a single loop looks the
 * class up by name and compares both. Field lists must match exactly and in order, while
 * operations only have to be present, so an extra operation goes unnoticed but an extra field
 * fails. Operations that several classes share sit in two lists outside the table and are joined
 * to a row either directly or by the class's name.
 */
#include "playzone/playzone_components.h"

#include "playzone_fixture.h"

namespace playzone::test {
namespace {

// One row of expectations. The order of `fields` matters because it is compared as a whole list
// with the registered one, so reordering a registration fails the test just as a missing field
// does.
struct ClassCase {
  const char* name;
  std::vector<std::string> fields;  // in declared order
  std::vector<std::string> ops;
};

// Added in the loop to classes whose names begin with "Scale", so the rows of those classes list
// only what they have beyond these.
const std::vector<std::string> kBoardOps{"ChangeScale", "PlayLettersOnebyOne", "PlaySong", "cancelinvoke", "ChangeScales"};
// PairColors and PairShapes name this list directly in their rows; a change here alters what is
// expected of both.
const std::vector<std::string> kPairOps{"CheckColors", "CheckColorsSecond", "maketrue", "makefalse", "SoundIfcorrect"};

// Scene files reach every class, field and operation by these names, letter for letter.
TEST(PlayzoneComponentsTest, EveryClassIsRegisteredWithItsFieldsAndOperations) {
  // The test uses no fixture, so it has to fill the global registry itself. The call is guarded by
  // a once flag, so fixture tests in the same process do not register the classes a second time.
  registerOnce();
  // Spellings are compared byte for byte, including uneven capitals and the non-ASCII letter in
  // one ColorLearn field. Tidying a name here without changing the registration and the scene
  // files breaks the match.
  const ClassCase cases[] = {
      {"MenuTweenManager",
       {"_reviewManager", "_eventsmanager", "MainMenu", "Menus", "BelowMenus", "NumbersMenu", "ColorsMEnu", "ShapesMenu",
        "AnimalsMenu", "_particleSystems"},
       {"OpenMenus", "CloseMenus", "OpenBelowMenus", "CloseBelowMenus", "OpenNumbersMenus", "CloseNumberMenus",
        "OpenColorsMenus", "CloseColorsMenus", "OpenShapeMenu", "CloseShapesMenu", "OpenAnimalMenu", "CloseAnimalMenu"}},
      {"EventsManager",
       {"_events", "AlphabetPhoneticsNextPre", "ShapeWordsNextPre", "ColorsFlashCardsNextPre", "_audiosuorce",
        "CountingNumberUI", "AnimationParent"},
       {"Buttondisable", "ButtondisableForShape", "ButtondisableColor", "StopMusic", "CountingNumber",
        "SetActiveTrueNumbers", "SetActiveFalseNumbers", "disablebutton", "disablebuttonShape", "disablebuttoncolor"}},
      {"SoundManagerPlayZone",
       {"drag", "drop", "kidsCheering", "SuccessSound", "AlphabetSaying", "AlphabetPlaySong", "AlphabetPhonetic",
        "NumbersSaying", "NumberPlaySong", "NumbersSayingThird", "ColorsSaying", "PairCorrect", "_shapeSay",
        "ShapePairCorrect", "_shapeWordsSay", "_animalSay", "_animalSoundSay"},
       {"SuccessSoundFX", "AlphabetSay", "AlphabetPlayingSong", "AlphabetPhonetics", "NumberSay", "NumberPlayingSong",
        "NumbersSay", "Drag", "Drop", "KidsCheering", "ColorsSay", "PairCorrectSay", "ShapeSay", "PairShapeCorrectSay",
        "ShapeWords", "AnimalSay", "AnimalSoundSay"}},
      {"PhoneticsScrollview", {"_events", "prevButton", "scrollbar", "_generalSource", "smallLetterCards"},
       {"next", "prev", "ShowLevelCards"}},
      {"ColorsCardsScrollview", {"_events", "prevButton", "scrollbar", "_myButton", "_colors", "_particle"},
       {"next", "prev", "changeColor"}},
      {"ShapeWords", {"_events", "prevButton", "nextButton", "scrollbar"}, {"next", "prev"}},
      {"AnimalWords", {"cam", "_events", "prevButton", "nextButton", "scrollbar"}, {"next", "prev"}},
      {"Swipemenu", {"scroollbar", "prevButton", "active", "_images", "ButtonsNextPre"}, {"next", "prev"}},
      {"ScalemanagerABC",
       {"_audiosource", "ABCbuttons", "_onebyoneButton", "level2Pictures", "level2Voices", "findVoices", "voiceSource",
        "guideSource", "askAgainButton"},
       {"OpenBoard", "AskAgain"}},
      {"ScaleManagerNumbers",
       {"_soundmanager", "_audiosource", "Numbersbuttons", "_onebyoneButton", "level2Pictures", "level2Voices",
        "findVoices", "voiceSource", "guideSource", "askAgainButton"},
       {"SayNumber", "OpenBoard", "AskAgain"}},
      {"ScaleManagerShape",
       {"_soundmanager", "_audiosource", "Numbersbuttons", "_onebyoneButton", "level2Pictures", "level2Voices",
        "findVoices", "voiceSource", "guideSource", "askAgainButton"},
       {"SayNumber", "OpenBoard", "AskAgain"}},
      {"countingManager", {"ImagesContains", "imagecontainElements"}, {"PlayLettersOnebyOne", "SayNumber", "ChangeScales"}},
      {"ColorLearn", {"_middleIMG", "_middleİmage", "im1", "materialColors", "colortxt"}, {"ChangeColor"}},
      {"ColorMatch", {"colors", "_mainImage", "_aboveImages"}, {}},
      {"PairColors", {"FirstButtonList", "SecondButtonList"}, kPairOps},
      {"PairShapes", {"FirstButtonList", "SecondButtonList", "menuTweenManager"}, kPairOps},
      {"MatchUp", {"_image"}, {}},
      {"MenuAnimations", {"Images"}, {}},
      {"RandomAnimation", {}, {"PlayRandomAnmations"}},
      {"RandomSwingAnim", {}, {}},
      {"shakeCamera", {"shakeAmount"}, {}},
  };
  for (const auto& c : cases) {
    const engine::ClassInfo* info = engine::Registry::global().find(c.name);
    // Stops the whole test at the first unknown class, since the lines below read through `info`;
    // later rows are then not checked in that run.
    ASSERT_TRUE(info) << c.name;
    std::vector<std::string> fields;
    for (auto& f : info->fields) fields.push_back(f.name);
    std::vector<std::string> ops = c.ops;
    if (std::string(c.name) == "ScalemanagerABC") ops.push_back("SayAlphabet");
    // The prefix test is case-sensitive and anchored at the start: ScalemanagerABC,
    // ScaleManagerNumbers and ScaleManagerShape match, while countingManager does not and so
    // spells out its own operations.
    if (std::string(c.name).find("Scale") == 0) ops.insert(ops.end(), kBoardOps.begin(), kBoardOps.end());

    // An empty list is a real expectation here: RandomSwingAnim must register no fields at all.
    // Its empty operation list, by contrast, checks nothing.
    EXPECT_EQ(fields, c.fields) << c.name;
    for (auto& op : ops) EXPECT_TRUE(info->op(op)) << c.name << " has no operation " << op;
  }
}

}  // namespace
}  // namespace playzone::test
