// The children of a data folder: today's single-child folder opens as the
// first child with everything kept, and two children never mix counts,
// rooms or paintings when the hub switches between them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/child_chooser.h"
#include "app/placeholder_scenes.h"
#include "cli_fixture.h"
#include "engine/ui/image.h"
#include "engine/storage/preferences.h"
#include "engine/ui/rect_transform.h"
#include "minigames/painting/painting_store.h"
#include "platform/analytics.h"
#include "platform/children.h"
#include "platform/services.h"
#include "playhouse/room/new_save.h"

namespace {

namespace fs = std::filesystem;

// Reads the file byte for byte. A file that can't be opened gives an empty string, so two missing
// files would compare equal; tests that compare contents need to know that the file held something
// first.
std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Counts what a store opened on the folder lists, so a painting must still be found by the
// painting code after a move, not merely exist on disk.
std::size_t paintingsIn(const fs::path& dataFolder) { return minigames::PaintingStore(dataFolder, 10).files().size(); }

// A data folder as today's single-child program leaves it, written by its own writers.
void writeSingleChildFolder(const fs::path& data) {
  {
    // The harness lives only inside this block, so it is gone before the caller moves or reads the
    // files it wrote.
    harness::HarnessConfig config = clitest::bundledConfig();
    config.dataFolder = data;
    harness::Harness h(config);
    h->prefs().setInt("PlayHouse", 4);
    h->prefs().setInt("mathcount", 2);
    auto& chair = h->createObject("Chair");
    chair.transform().setLocalPosition({1.5f, -2, 0});
    auto& save = h->createObject("Room").addComponent<playhouse::NewSave>();
    save.Transforms.push_back(&chair);
    save.Save();
    std::string error;
    // A failed ASSERT here leaves only this helper. The calling test runs on with a folder that is
    // only partly filled.
    ASSERT_TRUE(minigames::PaintingStore(data, 10).save(engine::Texture("painting", 8, 8), error)) << error;
  }
  // These two files belong to the whole data folder and not to a child, so the tests expect them
  // to stay at its top.
  engine::Preferences(data / "settings.json").setInt("playMinutes", 30);
  platform::FileAnalytics(data).customEvent("openPlayHouse4");
}

class ChildrenTest : public ::testing::Test {
 protected:
  fs::path data = harness::makeTempFolder("playnest-children");
  // Drops the children service, which is shared by the whole program, before its folder is
  // deleted. Otherwise the next test would find a service pointing at a folder that no longer
  // exists.
  void TearDown() override {
    platform::services().children.reset();
    fs::remove_all(data);
  }
};

TEST_F(ChildrenTest, TodaysDataFolderOpensAsTheFirstChildWithEverythingKept) {
  clitest::prepareRegistry();
  writeSingleChildFolder(data);
  // The three copies are taken before Children is constructed, because the constructor itself
  // moves the files.
  const std::string save = contents(data / "save.txt");
  const std::string settings = contents(data / "settings.json");
  const std::string analytics = contents(data / "analytics.jsonl");
  // Without this check a save that was never written would read as empty both before and after the
  // move, and the comparison below would pass.
  ASSERT_FALSE(save.empty());

  platform::Children children(data);

  EXPECT_EQ(children.current(), 1);
  const fs::path first = children.folder(1);
  EXPECT_EQ(first, data / "children" / "1");
  engine::Preferences prefs(first / "preferences.json");
  EXPECT_EQ(prefs.getInt("PlayHouse"), 4);
  EXPECT_EQ(prefs.getInt("mathcount"), 2);
  // Equal bytes show that the room was carried over as it was, not read and written anew.
  EXPECT_EQ(contents(first / "save.txt"), save);
  EXPECT_EQ(paintingsIn(first), 1u);
  // The old places must be empty too: a copy left at the top could be taken for an unmoved folder
  // on a later start.
  for (const char* gone : {"preferences.json", "save.txt", "paintings"})
    EXPECT_FALSE(fs::exists(data / gone)) << gone << " was not moved";
  // The grown-ups' files stay where they were, unchanged.
  EXPECT_EQ(contents(data / "settings.json"), settings);
  EXPECT_EQ(contents(data / "analytics.jsonl"), analytics);

  // Opened again, nothing moves and nothing is lost.
  platform::Children again(data);
  EXPECT_EQ(engine::Preferences(first / "preferences.json").getInt("PlayHouse"), 4);
  EXPECT_EQ(contents(first / "save.txt"), save);
}

TEST_F(ChildrenTest, AMoveCutShortFinishesOnTheNextStart) {
  clitest::prepareRegistry();
  writeSingleChildFolder(data);
  const std::string save = contents(data / "save.txt");
  // Killed after the first rename: the index was never written.
  fs::create_directories(data / "children" / "1");
  // Now the counts are in the first child's folder while the room and the paintings are still at
  // the top. The constructor has to bring over the rest without losing the file that is already
  // there.
  fs::rename(data / "preferences.json", data / "children" / "1" / "preferences.json");

  platform::Children children(data);

  EXPECT_EQ(engine::Preferences(children.folder(1) / "preferences.json").getInt("PlayHouse"), 4);
  EXPECT_EQ(contents(children.folder(1) / "save.txt"), save);
  EXPECT_EQ(paintingsIn(children.folder(1)), 1u);
}

TEST_F(ChildrenTest, AChoiceOutsideTheFourIsRefusedAndAnUnknownIndexReadsAsTheFirst) {
  platform::Children children(data);
  // Children are numbered 1 to 4, so 0 and 5 are the nearest wrong numbers on either side. A
  // refused choice leaves the current child as it was.
  EXPECT_FALSE(children.choose(0));
  EXPECT_FALSE(children.choose(5));
  EXPECT_EQ(children.current(), 1);
  engine::Preferences(data / "children.json").setInt("current", 77);
  EXPECT_EQ(platform::Children(data).current(), 4);
}

// A link planted as the children's folder or as one child's folder would
// send that child's saves (and a start over's deletions) outside the data
// folder: it is set aside and a folder of our own is used.
TEST_F(ChildrenTest, APlantedLinkForTheChildrensFoldersIsSetAsideNotFollowed) {
  const fs::path outside = harness::makeTempFolder("playnest-children-outside");
  std::ofstream(outside / "preferences.json") << "theirs";
  fs::create_directories(data / "children" / "1");
  // Leaves an empty index, so this folder differs from the one in the test above, where the index
  // was never written.
  std::ofstream(data / "children.json");
  fs::create_symlink(outside, data / "children" / "2");
  fs::path elsewhere = harness::makeTempFolder("playnest-children-elsewhere");

  platform::Children children(data);
  ASSERT_TRUE(children.choose(2));
  // If the link were followed, this write would replace "theirs" in the outside folder, and the
  // start over after it would delete there. The unchanged text below rules out both.
  engine::Preferences(children.folder(2) / "preferences.json").setInt("PlayHouse", 3);
  children.startOver(2);

  // symlink_status looks at the entry itself. A plain is_directory on the path would also be true
  // for a link that leads to a folder.
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(data / "children" / "2")));
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(data / "children" / "2.aside")));
  EXPECT_EQ(contents(outside / "preferences.json"), "theirs");
  // The real folder has to go first, since create_symlink fails when the name is taken. remove_all
  // deletes the link 2.aside but not what it points to.
  fs::remove_all(data / "children");
  fs::create_symlink(elsewhere, data / "children");

  platform::Children again(data);

  EXPECT_TRUE(fs::is_directory(fs::symlink_status(data / "children")));
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(again.currentFolder())));
  EXPECT_TRUE(fs::is_empty(elsewhere));
  // Both folders lie outside the data folder, so TearDown does not remove them.
  fs::remove_all(outside);
  fs::remove_all(elsewhere);
}

TEST_F(ChildrenTest, StartingOverEmptiesOneChildOrAllAndKeepsPaintingsAndSettings) {
  clitest::prepareRegistry();
  writeSingleChildFolder(data);
  platform::Children children(data);
  // Gives the second child progress of its own, so that starting over the first can be seen to
  // leave it alone.
  engine::Preferences(children.folder(2) / "preferences.json").setInt("PlayHouse", 3);
  const std::string settings = contents(data / "settings.json");

  children.startOver(1);

  // A count that is not stored reads as 0, so this holds whether the file was emptied or removed.
  EXPECT_EQ(engine::Preferences(children.folder(1) / "preferences.json").getInt("PlayHouse"), 0);
  EXPECT_FALSE(fs::exists(children.folder(1) / "save.txt"));
  EXPECT_EQ(paintingsIn(children.folder(1)), 1u) << "a painting is the child's own work, not progress";
  EXPECT_EQ(engine::Preferences(children.folder(2) / "preferences.json").getInt("PlayHouse"), 3);
  // The analytics cover all the children, so starting one over keeps them; only startOverAll below
  // removes them.
  EXPECT_TRUE(fs::exists(data / "analytics.jsonl"));

  children.startOverAll();

  EXPECT_EQ(engine::Preferences(children.folder(2) / "preferences.json").getInt("PlayHouse"), 0);
  EXPECT_FALSE(fs::exists(data / "analytics.jsonl"));
  EXPECT_EQ(contents(data / "settings.json"), settings);
  EXPECT_EQ(paintingsIn(children.folder(1)), 1u);
}

// The hub on a data folder with children, as the program runs it.
class HubChildrenTest : public ChildrenTest {
 protected:
  // The order matters: the children are put on the services just installed, the harness needs the
  // current child's folder from them, and the placeholder scenes must be there before the hub
  // loads.
  void open() {
    clitest::prepareRegistry();
    platform::installTestServices(platform::testSettings(data));
    platform::services().children = std::make_unique<platform::Children>(data);
    harness::HarnessConfig config = clitest::bundledConfig();
    // The runtime gets the child's own folder, not the top one, so preferences, rooms and
    // paintings are separate without the scenes knowing about children.
    config.dataFolder = children().currentFolder();
    h = std::make_unique<harness::Harness>(config);
    app::addPlaceholderScenes(h->runtime());
    h->loadScene("MenuScene");
  }
  // Valid only between open() and TearDown, as the service is dereferenced unchecked.
  platform::Children& children() { return *platform::services().children; }
  void tap(const std::string& path) {
    engine::SceneObject* o = (*h)->find(path);
    ASSERT_NE(o, nullptr) << path;
    engine::Rect r = o->getComponent<engine::RectTransform>()->screenRect();
    // Taps the middle of the object: a rect at x 100 that is 60 wide is tapped at x 130. The half
    // second after it lets the tap take effect before the test looks.
    h->tapScreen({r.x + r.width / 2, r.y + r.height / 2});
    h->step(0.5);
  }
  std::string picture(const std::string& path) {
    auto* image = (*h)->find(path)->getComponent<engine::Image>();
    return image->sprite ? image->sprite->name : "";
  }
  // Opens the others' animals and taps the one of `child`.
  void switchTo(int child) {
    tap("Canvas/Child");
    ASSERT_TRUE((*h)->find("Canvas/Children")->activeSelf());
    auto* chooser = (*h)->find("Canvas/Child")->getComponent<app::ChildChooser>();
    // The slots show only the children who are not playing, so a child has no fixed slot and is
    // looked up. While child 1 plays, child 3 is in slot 1.
    for (int slot = 0; slot < 3; ++slot)
      if (chooser->childIn(slot) == child) return tap("Canvas/Children/Choice" + std::to_string(slot));
    FAIL() << "no slot shows child " << child;
  }
  // Built in open() and not with the fixture, because its data folder is known only once the
  // children exist.
  std::unique_ptr<harness::Harness> h;
};

TEST_F(HubChildrenTest, TheHubShowsThePlayingChildsAnimalAndTheOthersOnATap) {
  open();
  EXPECT_TRUE((*h)->find("Canvas/Child")->activeSelf());
  EXPECT_EQ(picture("Canvas/Child"), "animal_cat");
  EXPECT_FALSE((*h)->find("Canvas/Children")->activeSelf());

  tap("Canvas/Child");

  ASSERT_TRUE((*h)->find("Canvas/Children")->activeSelf());
  // With child 1 playing, slots 0 to 2 hold children 2 to 4 in order.
  EXPECT_EQ(picture("Canvas/Children/Choice0/Animal"), "animal_dog");
  EXPECT_EQ(picture("Canvas/Children/Choice1/Animal"), "animal_lion");
  EXPECT_EQ(picture("Canvas/Children/Choice2/Animal"), "animal_frog");
  // A tap beside the animals closes them and changes nothing.
  h->tapScreen({20, 20});
  h->step(0.5);
  EXPECT_FALSE((*h)->find("Canvas/Children")->activeSelf());
  EXPECT_EQ(children().current(), 1);
}

TEST_F(HubChildrenTest, TwoChildrenNeverMixCountsRoomsOrPaintings) {
  open();
  // The same runtime serves the whole test: a switch changes its data folder and preferences in
  // place. That is why both are asked for again after each switch and never kept.
  engine::Runtime& rt = h->runtime();
  rt.prefs().setInt("PlayHouse", 4);
  std::string error;
  ASSERT_TRUE(minigames::PaintingStore(rt.config().dataFolder, 10).save(engine::Texture("first", 4, 4), error));

  switchTo(3);

  EXPECT_EQ(rt.activeSceneName(), "MenuScene");
  EXPECT_EQ(children().current(), 3);
  EXPECT_EQ(rt.config().dataFolder, data / "children" / "3");
  EXPECT_EQ(picture("Canvas/Child"), "animal_lion");
  EXPECT_EQ(rt.prefs().getInt("PlayHouse"), 0) << "the third child has no visits yet";
  EXPECT_EQ(paintingsIn(rt.config().dataFolder), 0u);
  // The third child plays: a visit, a room and a painting of its own.
  tap("Canvas/PlayHouse");
  // The visit counts from this child's 0 to 1. A 5 would mean it was added to the first child's 4.
  EXPECT_EQ(rt.prefs().getInt("PlayHouse"), 1);
  auto& chair = rt.createObject("Chair");
  auto& room = rt.createObject("Room").addComponent<playhouse::NewSave>();
  room.Transforms.push_back(&chair);
  room.Save();
  ASSERT_TRUE(minigames::PaintingStore(rt.config().dataFolder, 10).save(engine::Texture("third", 4, 4), error));
  // switchTo taps the animal in the hub, so the hub has to be open again before the next switch.
  rt.loadScene("MenuScene");
  h->frame();

  switchTo(1);

  EXPECT_EQ(rt.config().dataFolder, data / "children" / "1");
  EXPECT_EQ(rt.prefs().getInt("PlayHouse"), 4);
  EXPECT_EQ(paintingsIn(rt.config().dataFolder), 1u);
  EXPECT_FALSE(fs::exists(rt.config().dataFolder / "save.txt")) << "the third child's room is its own";
  EXPECT_TRUE(fs::exists(data / "children" / "3" / "save.txt"));
  // Read from the file with a new object, so the third child's count must have reached the disk by
  // the time the first child plays again.
  EXPECT_EQ(engine::Preferences(data / "children" / "3" / "preferences.json").getInt("PlayHouse"), 1);
  EXPECT_EQ(paintingsIn(data / "children" / "3"), 1u);
  // A new Children knows only what was stored, so this checks the saved choice and not the one
  // held in memory.
  EXPECT_EQ(platform::Children(data).current(), 1) << "the child who plays is remembered";
}

}  // namespace
