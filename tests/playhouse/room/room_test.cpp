/*
 * Tests how room objects are dragged and how their arrangement is written to save.txt and read
 * back. The drag tests press, move and release a simulated pointer and run a frame after each
 * step, because the objects react during frames. The save tests place three objects, save or
 * hand-write the file, move the objects elsewhere and load, then compare positions exactly. A load
 * either applies a valid file or leaves the objects as they were, and the logs show which kind of
 * failure occurred.
 */
#include <cerrno>
#include <fstream>
#include <sstream>
#include <limits>

#include "engine/render/animator.h"
#include "engine/physics/collider.h"
#include "playhouse/room/move_objects_manager.h"
#include "engine/storage/durable_file.h"
#include "harness/file_faults.h"
#include "playhouse/room/new_save.h"
#include "playhouse_fixture.h"

namespace playhouse {
namespace {

namespace fs = std::filesystem;
using test::addMainCamera;

class MoveObjectsTest : public test::PlayhouseTest {
 protected:
  MoveObjectsTest() {
    loadBuilt("Room", [](engine::Runtime& rt) {
      addMainCamera(rt);
      auto& room = rt.createObject("Room");
      struct Item {
        const char* name;
        const char* tag;
        engine::Vec3 at;
      };
      // The three tags stand for the three outcomes: a number that also raises the held flag, a
      // number that just allows the drag, and a tag that is no number and refuses it.
      for (Item item : {Item{"Bear", "7", {0, 0, 0}}, Item{"Lamp", "150", {4, -2, 0}}, Item{"Box", "x", {-4, -2, 0}}}) {
        auto& o = rt.createObject(item.name, &room);
        o.setTag(item.tag);
        o.transform().setLocalPosition(item.at);
        o.addComponent<engine::BoxCollider>();
        o.addComponent<engine::Animator>();
        o.addComponent<MoveObjectsManager>();
      }
    });
    // Drops what was logged during loading, so that the tests count their own lines.
    h.clearLogs();
  }
  engine::Vec3 local(const std::string& name) { return object(name).transform().localPosition(); }
};

TEST_F(MoveObjectsTest, TheTagDecidesPickingUpAndTheHeldFlag) {
  struct Case {
    const char* name;
    bool raisesFlag;
    bool moves;
  };
  for (Case c : {Case{"Bear", true, true}, Case{"Lamp", false, true}, Case{"Box", false, false}}) {
    SCOPED_TRACE(std::string(c.name) + " tagged " + object(c.name).tag());
    engine::Vec3 start = local(c.name);
    h.clearLogs();

    // The room object is not moved from its default place, so a local position also serves as a
    // world position for the pointer.
    h.pressWorld(start);
    h.frame();
    EXPECT_EQ(MoveObjectsManager::hitsprite, c.raisesFlag);
    h.moveWorld(start + engine::Vec3{1, 0.5f, 0});
    h.frame();
    // Compares two truths: the object is still at its start exactly when the case says it does not
    // move.
    EXPECT_EQ(local(c.name) == start, !c.moves) << test::show(local(c.name));
    h.releaseWorld(start + engine::Vec3{1, 0.5f, 0});
    h.frame();

    EXPECT_FALSE(MoveObjectsManager::hitsprite);
    // A refused object logs one line over the whole press, move and release; a draggable one logs
    // nothing.
    EXPECT_EQ(h.logs().size(), c.moves ? 0u : 1u);
    EXPECT_FALSE(object(c.name).getComponent<MoveObjectsManager>()->held());
  }
}

TEST_F(MoveObjectsTest, AHeldObjectKeepsItsGripOffsetAndItsAnimationPauses) {
  // Presses beside the object's centre to create a grip offset of (0.4, 0.3).
  h.pressWorld({0.4f, 0.3f, 0});
  h.frame();
  EXPECT_FALSE(object("Bear").getComponent<engine::Animator>()->enabled());

  h.moveWorld({1.4f, 0.8f, 0});
  h.frame();

  // Pointer (1.4, 0.8) minus the grip offset (0.4, 0.3) gives (1.0, 0.5). Without the offset the
  // object would jump to the pointer itself.
  EXPECT_TRUE(test::near(local("Bear"), {1.0f, 0.5f, 0})) << test::show(local("Bear"));
  h.releaseWorld({1.4f, 0.8f, 0});
  h.frame();
  EXPECT_TRUE(object("Bear").getComponent<engine::Animator>()->enabled());
}

// Sideways the limit travels with the object: with the pointer at -30 it advances 5 units a frame
// to -5, -10 and -15, but to the right just 2 units a frame. Vertically it stops at 5 or -5 and
// stays there in the second frame.
TEST_F(MoveObjectsTest, ThePointerPointIsLimitedAroundTheObjectEachFrame) {
  struct Case {
    const char* what;
    engine::Vec3 pointer;
    std::vector<engine::Vec3> perFrame;
  };
  const Case cases[] = {
      {"far left", {-30, 0, 0}, {{-5, 0, 0}, {-10, 0, 0}, {-15, 0, 0}}},
      {"far right", {30, 0, 0}, {{2, 0, 0}, {4, 0, 0}, {6, 0, 0}}},
      {"far up", {0, 30, 0}, {{0, 5, 0}, {0, 5, 0}}},
      {"far down", {0, -30, 0}, {{0, -5, 0}, {0, -5, 0}}},
  };
  for (const Case& c : cases) {
    // The case before has left the object elsewhere, for example at x -15, where a press at the
    // origin would not meet it. Pressing at its exact centre also keeps the grip offset at zero.
    object("Bear").transform().setLocalPosition({0, 0, 0});
    h.pressWorld({0, 0, 0});
    h.frame();

    h.moveWorld(c.pointer);
    // The pointer is not moved again in this loop, so the object has to follow it on each frame of
    // the hold and not just when the pointer moves.
    for (std::size_t f = 0; f < c.perFrame.size(); ++f) {
      h.frame();
      EXPECT_TRUE(test::near(local("Bear"), c.perFrame[f], 1e-3f))
          << c.what << ", frame " << f + 1 << ": expected " << test::show(c.perFrame[f]) << ", actual "
          << test::show(local("Bear"));
    }
    h.releaseWorld(c.pointer);
    h.frame();
  }
}

// Spaces around the number and a leading sign are accepted. Empty text, trailing letters,
// fractions and numbers beyond the range of int, such as 99999999999, are refused.
TEST(DecimalTag, AcceptsWhatADecimalIntegerParserAccepts) {
  struct Case {
    const char* tag;
    bool ok;
    int value;
  };
  for (Case c : {Case{"7", true, 7}, Case{"150", true, 150}, Case{" 42 ", true, 42}, Case{"-3", true, -3},
                 Case{"+5", true, 5}, Case{"x", false, 0}, Case{"7a", false, 0}, Case{"", false, 0},
                 Case{"Untagged", false, 0}, Case{"99999999999", false, 0}, Case{"1.5", false, 0}}) {
    int value = 0;
    bool ok = parseDecimalTag(c.tag, value);
    EXPECT_EQ(ok, c.ok) << "'" << c.tag << "'";
    // After a refusal the value is not compared, so callers must look at the result before they
    // use it.
    if (ok) {
      EXPECT_EQ(value, c.value) << "'" << c.tag << "'";
    }
  }
}

// These numbers are exact in binary, so their JSON text is short and can be compared letter by
// letter.
const engine::Vec3 kArrangement[3] = {{1.5f, -2, 0}, {0.25f, 3, 1}, {-4, 0.5f, -1}};
const engine::Vec3 kElsewhere[3] = {{7, 7, 0}, {-7, 7, 0}, {7, -7, 0}};

class NewSaveTest : public test::PlayhouseTest {
 protected:
  NewSaveTest() {
    loadBuilt("Room", [](engine::Runtime& rt) {
      auto& room = rt.createObject("Room");
      // The parent is shifted so that local and world positions differ: A at local (1.5, -2, 0) is
      // at (3.5, -1, 0) in the world, and saving the wrong one would show.
      room.transform().setPosition({2, 1, 0});
      auto& saver = rt.createObject("Saver").addComponent<NewSave>();
      // The order of this list ties objects to the file: entry i of "positions" belongs to entry i
      // here.
      for (const char* name : {"A", "B", "C"}) saver.Transforms.emplace_back(&rt.createObject(name, &room));
    });
    h.clearLogs();
  }
  NewSave& saver() { return *h->findComponent<NewSave>(); }
  fs::path file() { return h.dataFolder() / "save.txt"; }
  void place(const engine::Vec3 (&at)[3]) {
    for (int i = 0; i < 3; ++i) object(std::string(1, static_cast<char>('A' + i))).transform().setLocalPosition(at[i]);
  }
  std::vector<engine::Vec3> arrangement() {
    std::vector<engine::Vec3> out;
    for (int i = 0; i < 3; ++i) out.push_back(object(std::string(1, static_cast<char>('A' + i))).transform().localPosition());
    return out;
  }
  static std::vector<engine::Vec3> list(const engine::Vec3 (&at)[3]) { return {at[0], at[1], at[2]}; }
  // The temporary stream closes at the end of the statement, so the text is completely written
  // before a test calls Load.
  void writeFile(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
  std::string readFile() {
    std::ifstream in(file(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(NewSaveTest, SaveWritesTheLocalPositionsInListOrderAndLoadRestoresThem) {
  place(kArrangement);

  saver().callOperation("Save", {});

  EXPECT_EQ(readFile(),
            R"({"positions":[{"x":1.5,"y":-2.0,"z":0.0},{"x":0.25,"y":3.0,"z":1.0},{"x":-4.0,"y":0.5,"z":-1.0}]})");
  // The save goes through a temporary file, and none may be left behind once Save has returned.
  for (const auto& entry : fs::directory_iterator(h.dataFolder()))
    EXPECT_FALSE(engine::isTemporaryOf(entry.path().filename().string(), "save.txt")) << entry.path();
  place(kElsewhere);
  saver().callOperation("Load", {});
  EXPECT_EQ(arrangement(), list(kArrangement));
  EXPECT_TRUE(h.logs().empty()) << h.logs().front();
}

TEST_F(NewSaveTest, FloatsSurviveTheRoundTripExactly) {
  // Values with no short decimal form, very large and very small ones: the text must carry enough
  // digits, nine significant ones for a float, to give the same value back.
  const engine::Vec3 odd[3] = {{0.1f, 1.0f / 3, 123456.789f}, {-1e-7f, 3.14159265f, 1e30f}, {-0.0f, 2.5e-38f, 65504}};
  place(odd);
  saver().Save();
  place(kElsewhere);

  saver().Load();

  EXPECT_EQ(arrangement(), list(odd));
}

TEST(NewSaveData, TheLargestFloatsReadBackAsWritten) {
  using SaveData = NewSave::SaveData;
  // The reader refuses numbers beyond the range of float, so the largest float is the last value
  // that must still pass.
  constexpr float kMax = std::numeric_limits<float>::max();
  SaveData data{{{kMax, -kMax, std::numeric_limits<float>::denorm_min()}}};

  std::string text = data.toJson();
  SaveData again = SaveData::fromJson(text);

  ASSERT_EQ(again.positions.size(), 1u) << text;
  EXPECT_EQ(again.positions[0].x, kMax) << text;
  EXPECT_EQ(again.positions[0].y, -kMax) << text;
  EXPECT_EQ(again.positions[0].z, std::numeric_limits<float>::denorm_min()) << text;
}

// No file is the normal state before the first save, so unlike a damaged file it is not worth a
// log line.
TEST_F(NewSaveTest, LoadWithoutAFileChangesNothingAndSaysNothing) {
  place(kArrangement);

  saver().Load();

  EXPECT_EQ(arrangement(), list(kArrangement));
  EXPECT_TRUE(h.logs().empty());
}

TEST_F(NewSaveTest, AShortFilePlacesTheFirstObjectsALongOneIgnoresTheRest) {
  place(kArrangement);
  writeFile(R"({"positions":[{"x":9,"y":8,"z":7}]})");

  saver().Load();

  // One saved position moves A; B and C have no entry and keep their places.
  EXPECT_EQ(arrangement(), (std::vector<engine::Vec3>{{9, 8, 7}, kArrangement[1], kArrangement[2]}));
  writeFile(R"({"positions":[{"x":1,"y":1,"z":1},{"x":2,"y":2,"z":2},{"x":3,"y":3,"z":3},{"x":4,"y":4,"z":4}]})");
  saver().Load();
  EXPECT_EQ(arrangement(), (std::vector<engine::Vec3>{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}));
  EXPECT_TRUE(h.logs().empty());
}

TEST_F(NewSaveTest, TheReaderAcceptsAnyJsonOfTheLayout) {
  // Unknown keys such as "note" and "w", another member order, line breaks and exponents must not
  // matter: -1e0 reads as -1 and 0.5E1 as 5.
  writeFile("{\n  \"note\": \"by hand\",\n  \"positions\": [ {\"z\": 3, \"y\": 2, \"x\": 1, \"w\": 0},\n"
            "  {\"x\": -1e0, \"y\": 0.5E1, \"z\": 0} ]\n}\n");

  saver().Load();

  // The file has two entries, so C stays at the origin, where it was created.
  EXPECT_EQ(arrangement(), (std::vector<engine::Vec3>{{1, 2, 3}, {-1, 5, 0}, {0, 0, 0}}));
  EXPECT_TRUE(h.logs().empty());
}

TEST_F(NewSaveTest, AFileThatIsNotASavedArrangementChangesNothingAndLogsOneLine) {
  // The list goes from text that is not JSON, through JSON of the wrong shape or type, to numbers
  // too large for a float. In the entry with null the first position is valid, so the whole file
  // has to be checked before an object is moved.
  const char* bad[] = {
      "",
      "not json",
      R"({"positions":[{"x":1,"y")",
      "[1, 2, 3]",
      "{}",
      R"({"positions":3})",
      R"({"positions":[1, 2]})",
      R"({"positions":[{"x":1,"y":2}]})",
      R"({"positions":[{"x":"1","y":2,"z":3}]})",
      R"({"positions":[{"x":1,"y":2,"z":3},{"x":null,"y":2,"z":3}]})",
      R"({"positions":[{"x":1e39,"y":0,"z":0}]})",
      R"({"positions":[{"x":0,"y":-1e300,"z":0}]})",
      // Past the midpoint between the largest float and 2^128.
      R"({"positions":[{"x":0,"y":0,"z":3.4028236e38}]})",
  };
  for (const char* text : bad) {
    place(kArrangement);
    writeFile(text);
    h.clearLogs();

    saver().Load();

    EXPECT_EQ(arrangement(), list(kArrangement)) << "file: " << text;
    ASSERT_EQ(h.logs().size(), 1u) << "file: " << text;
    EXPECT_NE(h.logs()[0].find("save.txt"), std::string::npos) << h.logs()[0];
  }
}

TEST_F(NewSaveTest, AnUnreadableFileChangesNothingAndLogsOneLine) {
  place(kArrangement);
  // A folder with the name of the save file exists but cannot be read as a file, whatever
  // permissions the test runs with.
  fs::create_directories(file());

  saver().Load();

  EXPECT_EQ(arrangement(), list(kArrangement));
  EXPECT_EQ(h.logs().size(), 1u);
}

TEST_F(NewSaveTest, AFailedSaveKeepsThePreviousArrangementOnDisk) {
  place(kArrangement);
  saver().Save();
  const std::string before = readFile();
  harness::FileFaults faults;
  // Armed after the first Save, so that one reaches the disk and the next fails when it opens a
  // file.
  faults.fail(harness::FileCall::Open, EACCES);
  place(kElsewhere);

  saver().Save();

  EXPECT_EQ(readFile(), before);
  ASSERT_EQ(h.logs().size(), 1u);
  EXPECT_NE(h.logs()[0].find("previous arrangement is kept"), std::string::npos) << h.logs()[0];
  // The objects are at kElsewhere by now, so this shows that the kept file can still be loaded.
  saver().Load();
  EXPECT_EQ(arrangement(), list(kArrangement));
}

}  // namespace
}  // namespace playhouse
