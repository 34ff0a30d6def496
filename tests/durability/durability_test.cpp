// Every writer of the data folder against a hostile or failing disk: a link
// planted where a temporary goes, writes that fail as a full or broken disk
// fails them, a read-only folder, a folder that vanishes. Each failure must
// end in one log line, keep the earlier file and let the program go on.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/storage/durable_file.h"
#include "engine/storage/preferences.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "harness/file_faults.h"
#include "harness/harness.h"
#include "minigames/painting/painting_store.h"
#include "playhouse/room/new_save.h"

namespace {

namespace fs = std::filesystem;
using harness::FileCall;
using harness::FileFaults;

// A file that cannot be opened gives the same empty result as an empty file, so a missing file
// shows up as a mismatch and not as an exception.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// One writer of the data folder, seen from outside: write round `round`,
// and what of it is on the disk.
struct Writer {
  const char* name;
  const char* failureLine;  // part of the line a failed write logs
  const char* unsyncedLine;  // part of the line a write that reached no disk logs
  // The result has two sources: for the preferences and the room save, true means the log is
  // empty, earlier lines included; for the paintings it is the answer of savePainting. A test that
  // writes again after a failure must therefore clear the log first.
  std::function<bool(harness::Harness&, int round)> write;
  std::function<std::string(harness::Harness&)> stored;
};

// The first call on a harness builds the room with its three items. Later calls find the same
// saver, so writing and reading back concern one save.
playhouse::NewSave& roomSaver(harness::Harness& h) {
  if (auto* saver = h->findComponent<playhouse::NewSave>()) return *saver;
  auto& saver = h->createObject("Room").addComponent<playhouse::NewSave>();
  for (const char* name : {"Bed", "Lamp", "Chair"}) saver.Transforms.emplace_back(&h->createObject(name));
  return saver;
}

bool logsClean(harness::Harness& h) { return h.logs().empty(); }

const std::vector<Writer>& writers() {
  // The table is static, so references to its rows stay valid after the call. Tests pick rows by
  // position (0 preferences, 1 room save, 2 paintings), so reordering them would change what those
  // tests cover.
  static const std::vector<Writer> table{
      {"preference store", "preferences: could not save", "but could not make it durable (fsync folder",
       [](harness::Harness& h, int round) {
         // The round number is the stored value, so each round leaves different bytes. The tests
         // rely on this to tell the earlier file from a new one.
         h->prefs().setInt("PlayHouse", round);
         return logsClean(h);
       },
       [](harness::Harness& h) { return readBytes(h->prefs().file()); }},
      {"room save", "NewSave: could not write", "NewSave: saved",
       [](harness::Harness& h, int round) {
         playhouse::NewSave& saver = roomSaver(h);
         for (auto& item : saver.Transforms) item->transform().setLocalPosition({float(round), 1, 0});
         saver.Save();
         return logsClean(h);
       },
       [](harness::Harness& h) { return readBytes(roomSaver(h).savePath()); }},
      {"paintings", "the painting was not saved", "Painter: saved",
       [](harness::Harness& h, int round) {
         // The round is the side of the picture, so round 2 saves a 2 by 2 one. A save adds a file
         // of its own and does not replace the previous painting.
         engine::Texture picture("p", round, round);
         return minigames::savePainting(h.runtime(), picture, 30, "Painter");
       },
       [](harness::Harness& h) {
         std::string all;
         // Names and bytes of the kept paintings are joined, so an added, removed or changed file
         // alters the string.
         for (const fs::path& file : minigames::PaintingStore(h.dataFolder(), 30).files())
           all += file.filename().string() + ":" + readBytes(file) + "\n";
         return all;
       }},
  };
  return table;
}

// The temporaries a failed write must not leave behind, anywhere in the folder.
std::vector<std::string> leftovers(const fs::path& folder) {
  // A name counts if it contains ".tmp" anywhere, with or without a random tail. The iterator
  // throws if the folder does not exist.
  std::vector<std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().filename().string().find(".tmp") != std::string::npos) out.push_back(entry.path().string());
  return out;
}

TEST(DurableFile, APlantedLinkAtTheTemporaryIsNeverFollowed) {
  // An attacker who wins the race plants a link under the very name the write chose.
  fs::path folder = harness::makeTempFolder("durable-link");
  fs::path outside = harness::makeTempFolder("durable-outside") / "precious.txt";
  std::ofstream(outside) << "precious";
  FileFaults faults;
  int planted = 0;
  // The callback runs before a temporary is created. The first time it puts a link under that name
  // and the counter goes to 1; the second time it just counts, so a final 2 shows that one more
  // name was tried.
  faults.beforeCreate([&](const char* path) {
    if (planted++ == 0) fs::create_symlink(outside, path);
  });

  engine::DurableWrite written = engine::replaceFileDurably(folder / "store", "new bytes");

  EXPECT_TRUE(written.ok()) << written.failure;
  EXPECT_EQ(readBytes(outside), "precious");
  EXPECT_EQ(readBytes(folder / "store"), "new bytes");
  // The store must be a regular file: a link here would mean that the planted one had been renamed
  // into place.
  EXPECT_FALSE(fs::is_symlink(folder / "store"));
  EXPECT_EQ(planted, 2) << "the planted name is given up for a fresh one";
  fs::remove_all(folder);
  fs::remove_all(outside.parent_path());
}

TEST(DurableFile, TemporariesAreNamedAfterTheFileWithARandomTail) {
  // The accepted tail is a hyphen and twelve lowercase hex digits. The cases below each break one
  // part: no tail, a capital letter, another file's name, a thirteenth digit.
  EXPECT_TRUE(engine::isTemporaryOf("save.txt.tmp-0123456789ab", "save.txt"));
  EXPECT_FALSE(engine::isTemporaryOf("save.txt.tmp", "save.txt"));
  EXPECT_FALSE(engine::isTemporaryOf("save.txt.tmp-0123456789aB", "save.txt"));
  EXPECT_FALSE(engine::isTemporaryOf("other.txt.tmp-0123456789ab", "save.txt"));
  EXPECT_FALSE(engine::isTemporaryOf("save.txt.tmp-0123456789abc", "save.txt"));
}

// A link left in the data folder under the name earlier versions wrote
// through ("<file>.tmp") used to get the file it points at overwritten.
TEST(DurableFile, NoWriterFollowsALinkPlantedInTheDataFolder) {
  for (const Writer& w : writers()) {
    SCOPED_TRACE(w.name);
    harness::Harness h;
    fs::path outside = harness::makeTempFolder("durable-outside") / "precious.txt";
    std::ofstream(outside) << "precious";
    ASSERT_TRUE(w.write(h, 1));
    // Round 1 of the paintings writer made number 1, so painting-000002.png is the file its round
    // 2 will create. Links are laid for all three targets whichever writer is being tested.
    std::vector<fs::path> targets{h->prefs().file(), roomSaver(h).savePath(),
                                  h.dataFolder() / "paintings" / "painting-000002.png"};
    for (const fs::path& target : targets) {
      // Just one writer has run so far, so another one's folder may be missing. The remove does
      // nothing if there is no such file, while create_symlink would throw if the name were taken.
      fs::create_directories(target.parent_path());
      fs::remove(target.string() + ".tmp");
      fs::create_symlink(outside, target.string() + ".tmp");
    }

    bool ok = w.write(h, 2);

    EXPECT_TRUE(ok) << (h.logs().empty() ? "" : h.logs().front());
    EXPECT_EQ(readBytes(outside), "precious");
    fs::remove_all(outside.parent_path());
  }
}

TEST(DurableFile, TemporariesOfAKilledWriterAreClearedOnTheNextOpen) {
  harness::Harness h;
  fs::path store = h.dataFolder() / "store.json";
  fs::path outside = harness::makeTempFolder("durable-outside") / "precious.txt";
  std::ofstream(outside) << "precious";
  std::ofstream(store.string() + ".tmp-00000000abcd") << "half a store";
  fs::create_symlink(outside, store.string() + ".tmp-0000000beef0");
  std::ofstream(h.dataFolder() / "notes.txt.tmp-00000000abcd") << "someone else's";

  // Opening the store on this path is enough to clear its temporaries; no value has to be set.
  engine::Preferences prefs(store);

  // The temporary of notes.txt remains because its name belongs to another file. The link is
  // removed as a link, so the file it points at keeps its bytes.
  EXPECT_EQ(leftovers(h.dataFolder()), std::vector<std::string>{(h.dataFolder() / "notes.txt.tmp-00000000abcd").string()});
  EXPECT_EQ(readBytes(outside), "precious");
  EXPECT_TRUE(h.logs().empty()) << h.logs().front();
  fs::remove_all(outside.parent_path());
}

TEST(DurableFile, TheRoomSaveAndThePaintingsClearTheirKilledTemporariesWhenTheyWrite) {
  struct Case {
    const Writer& writer;
    const char* stale;
  };
  // Each stale name belongs to a file that the first write will produce: the room save, and
  // painting number 1.
  for (Case c : {Case{writers()[1], "save.txt.tmp-00000000abcd"},
                 Case{writers()[2], "paintings/painting-000001.png.tmp-00000000abcd"}}) {
    SCOPED_TRACE(c.writer.name);
    harness::Harness h;
    fs::create_directories((h.dataFolder() / c.stale).parent_path());
    std::ofstream(h.dataFolder() / c.stale) << "half a file";

    ASSERT_TRUE(c.writer.write(h, 1));

    EXPECT_EQ(leftovers(h.dataFolder()), std::vector<std::string>{});
  }
}

struct Fault {
  const char* name;
  // The error of the first pair is the one whose text the log line must contain, so the order of
  // the pairs matters.
  std::vector<std::pair<FileCall, int>> calls;
};

// The read-only entry fails three calls with the same error, so the logged text is the same
// whichever of them a writer meets first.
const Fault kFaults[] = {
    {"disk full", {{FileCall::Write, ENOSPC}}},
    {"I/O error on write", {{FileCall::Write, EIO}}},
    {"I/O error on fsync", {{FileCall::Fsync, EIO}}},
    {"I/O error on close", {{FileCall::Close, EIO}}},
    {"rename refused", {{FileCall::Rename, EIO}}},
    {"read-only data folder", {{FileCall::Open, EROFS}, {FileCall::Mkdir, EROFS}, {FileCall::Rename, EROFS}}},
};

TEST(FaultInjection, AFailedWriteLogsOneLineKeepsTheEarlierFileAndTheProgramGoesOn) {
  for (const Writer& w : writers())
    for (const Fault& f : kFaults) {
      SCOPED_TRACE(std::string(w.name) + ", " + f.name);
      harness::Harness h;
      ASSERT_TRUE(w.write(h, 1));
      const std::string before = w.stored(h);
      // The faults are set up after round 1, so that write meets a working disk and leaves the
      // earlier file that round 2 must not harm.
      FileFaults faults;
      for (auto [call, error] : f.calls) faults.fail(call, error);

      bool ok = w.write(h, 2);
      // A few frames give a later retry or a repeated message the chance to show; the log must
      // still hold one line.
      h.frames(3);

      EXPECT_FALSE(ok);
      // This shows that the writer really reached the failing call, so the checks below are about
      // that failure.
      EXPECT_GT(faults.failures(), 0);
      ASSERT_EQ(h.logs().size(), 1u) << ::testing::PrintToString(h.logs());
      EXPECT_NE(h.logs()[0].find(w.failureLine), std::string::npos) << h.logs()[0];
      EXPECT_NE(h.logs()[0].find(std::strerror(f.calls[0].second)), std::string::npos) << h.logs()[0];
      EXPECT_EQ(w.stored(h), before);
      EXPECT_EQ(leftovers(h.dataFolder()), std::vector<std::string>{});
      // Both are cleared before round 3: the faults so that the write can succeed, and the log
      // because two of the writers report success by finding it empty.
      faults.clear();
      h.clearLogs();
      EXPECT_TRUE(w.write(h, 3)) << "the next write, on a mended disk, succeeds";
      EXPECT_NE(w.stored(h), before);
    }
}

// A write reaches the disk through two fsyncs: the temporary's before the
// rename, the folder's after it. Each is failed in turn, for every writer,
// and each failure is told in one line.
TEST(FaultInjection, EachFsyncOfAWriteFailsInTurnAndIsTold) {
  for (const Writer& w : writers())
    for (int nth : {1, 2}) {
      SCOPED_TRACE(std::string(w.name) + ", fsync " + std::to_string(nth));
      harness::Harness h;
      ASSERT_TRUE(w.write(h, 1));
      FileFaults faults;
      // Nothing fails in this round. It counts the fsyncs of an ordinary write, so a writer with
      // more or fewer is noticed before one of them is chosen to fail.
      ASSERT_TRUE(w.write(h, 2));
      ASSERT_EQ(faults.calls(FileCall::Fsync), 2) << "the file's and then the folder's";
      const std::string before = w.stored(h);
      // The count for failNth starts here, not at the two calls already made: with nth at 1, the
      // first fsync of round 3 fails.
      faults.failNth(FileCall::Fsync, nth, EIO);

      const bool renamed = nth == 2;
      // The result is not checked because the writers differ: after a failed folder fsync
      // savePainting still returns true, while the other two return false because a line was
      // logged.
      w.write(h, 3);

      EXPECT_EQ(faults.failures(), 1);
      ASSERT_EQ(h.logs().size(), 1u) << ::testing::PrintToString(h.logs());
      EXPECT_NE(h.logs()[0].find(renamed ? w.unsyncedLine : w.failureLine), std::string::npos) << h.logs()[0];
      EXPECT_NE(h.logs()[0].find(std::strerror(EIO)), std::string::npos) << h.logs()[0];
      // If the first fsync fails there is no rename and the earlier bytes stay. If the second
      // fails the new file is already in place, and just its durability is in doubt.
      if (renamed)
        EXPECT_NE(w.stored(h), before) << "the rename happened";
      else
        EXPECT_EQ(w.stored(h), before);
    }
}

// The oldest painting goes only once a newer one is surely on the disk: a
// power cut after an unsynced save could otherwise take both.
TEST(FaultInjection, AnUnsyncedPaintingKeepsTheOldestUntilASaveReachesTheDisk) {
  harness::Harness h;
  const engine::Texture picture("p", 2, 2);
  ASSERT_TRUE(minigames::savePainting(h.runtime(), picture, 1, "Painter"));
  {
    // The block limits the faults to this one save; the save after it meets a working disk.
    FileFaults faults;
    faults.failNth(FileCall::Fsync, 2, EIO);
    ASSERT_TRUE(minigames::savePainting(h.runtime(), picture, 1, "Painter"));
  }
  // Two files remain although the limit is 1, because the second save did not surely reach the
  // disk and so may not push out the first.
  EXPECT_EQ(minigames::PaintingStore(h.dataFolder(), 1).files().size(), 2u);

  // This save is fully synced, so the limit applies again: both older paintings go and number 3 is
  // left.
  ASSERT_TRUE(minigames::savePainting(h.runtime(), picture, 1, "Painter"));
  auto kept = minigames::PaintingStore(h.dataFolder(), 1).files();
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].filename(), "painting-000003.png");
}

TEST(FaultInjection, AFailedPreferenceWriteIsCarriedByTheNextOne) {
  harness::Harness h;
  h->prefs().setInt("PlayHouse", 1);
  {
    FileFaults faults;
    faults.fail(FileCall::Write, ENOSPC);
    h->prefs().setInt("PlayHouse", 2);
  }

  // Setting another key writes the value 2 as well, which until now was held in memory alone,
  // since the write that should have stored it failed.
  h->prefs().setInt("youtube", 7);

  // A second store opened on the same file reads what is on the disk. Asking the first one would
  // prove nothing, as it still has both values in memory.
  engine::Preferences reread(h->prefs().file());
  EXPECT_EQ(reread.getInt("PlayHouse"), 2);
  EXPECT_EQ(reread.getInt("youtube"), 7);
}

TEST(FaultInjection, AVanishedDataFolderIsMadeAgainAndNothingInMemoryIsLost) {
  struct Case {
    const Writer& writer;
    const char* line;  // the one line it logs; empty: none
  };
  for (Case c : {Case{writers()[0], "preferences: the folder "}, Case{writers()[1], "NewSave: the data folder "},
                 Case{writers()[2], ""}}) {
    SCOPED_TRACE(c.writer.name);
    harness::Harness h;
    ASSERT_TRUE(c.writer.write(h, 1));
    h.clearLogs();
    fs::remove_all(h.dataFolder());

    // The result is ignored because the preferences and the room save log a line about the folder,
    // which makes them return false although the write went through.
    c.writer.write(h, 2);
    h.frames(3);

    EXPECT_FALSE(c.writer.stored(h).empty());
    if (*c.line) {
      ASSERT_EQ(h.logs().size(), 1u) << ::testing::PrintToString(h.logs());
      EXPECT_NE(h.logs()[0].find(c.line), std::string::npos) << h.logs()[0];
      // Finding both the writer's own opening words and "had gone" in the single line tells this
      // message from that of a failed write.
      EXPECT_NE(h.logs()[0].find("had gone"), std::string::npos) << h.logs()[0];
    } else {
      EXPECT_TRUE(h.logs().empty()) << h.logs().front();
    }
  }
}

TEST(FaultInjection, AFolderThatCannotBeMadeAgainKeepsThePreferencesInMemory) {
  harness::Harness h;
  h->prefs().setInt("PlayHouse", 1);
  h.clearLogs();
  fs::remove_all(h.dataFolder());
  // Making folders is what fails here, so the store cannot bring its folder back and the write has
  // nowhere to go.
  FileFaults faults;
  faults.fail(FileCall::Mkdir, EROFS);

  h->prefs().setInt("PlayHouse", 2);

  // The new value is readable although it was not stored, so the running program goes on with 2
  // and not with the earlier 1.
  EXPECT_EQ(h->prefs().getInt("PlayHouse"), 2);
  ASSERT_EQ(h.logs().size(), 1u) << ::testing::PrintToString(h.logs());
  EXPECT_NE(h.logs()[0].find("preferences: could not save"), std::string::npos) << h.logs()[0];
}

}  // namespace
