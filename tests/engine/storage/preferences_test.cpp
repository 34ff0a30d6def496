/*
 * Exercises the integer store on real files, each test in its own temporary folder, and judges it
 * mainly by opening the same file again with a second Preferences and comparing the values. The
 * file is one header line carrying a CRC-32 of the body, then a JSON object; sealed() builds such
 * files by hand, so a test can give the loader a bad body under a good checksum. The fixture
 * collects log lines in logs_, because a refused key, a failed save or a damaged file shows itself
 * as one line there and not as an exception. Later tests block writes through injected faults or
 * folder permissions, and kill a child process in the middle of writing.
 */
#include "engine/storage/preferences.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "harness/file_faults.h"
#include "harness/killed_child.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Values = std::map<std::string, std::int32_t>;

// A missing file gives an empty string, the same as an empty file, so tests that care about the
// difference also check fs::exists.
std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The unnamed stream closes at the end of the statement, so the bytes are in the file before the
// caller opens it. The parent folder must exist already.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// For failure messages: {"keep", 5} prints as { "keep"=5 }. Keys are not escaped.
std::string describe(const Values& values) {
  std::string text = "{";
  for (auto& [key, value] : values) text += " \"" + key + "\"=" + std::to_string(value);
  return text + " }";
}

// An independent, table-driven CRC-32 so the tests can seal files by hand.
std::uint32_t referenceCrc32(std::string_view bytes) {
  // Built once, on the first call. Each entry is the remainder of one byte value after eight
  // shifts, lowest bit first, as CRC-32 takes its bits.
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // CRC-32 starts from all ones and inverts the result at the end; leaving out either step gives a
  // different checksum for the same bytes.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// Gives a body the header the store expects, whether or not the body itself makes sense. The
// checksum covers everything after the first newline, including the body's own last newline. It is
// padded to eight hex digits, which with the terminating zero fill the nine chars.
std::string sealed(const std::string& body) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08x", referenceCrc32(body));
  return std::string("playnest-preferences 1 crc32 ") + digits + "\n" + body;
}

// The process id and test name in the folder's name keep test processes that run side by side out
// of each other's files.
class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = fs::temp_directory_path() /
              ("playnest-prefs-" + std::to_string(::getpid()) + "-" + info->name());
    // Process ids are reused, so an earlier run that died may have left a folder of this name with
    // an old store in it.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The sink holds a pointer to this fixture, so TearDown must remove it before the fixture
    // goes. Each line is copied, since a string_view does not own its text.
    sink_ = addLogSink([this](std::string_view line) { logs_.emplace_back(line); });
  }

  // Write permission comes back before the removal: a failed ASSERT in the read-only test returns
  // before its own unblock step, and a folder without write permission cannot be emptied. The
  // error code keeps cleanup from throwing.
  void TearDown() override {
    removeLogSink(sink_);
    std::error_code ec;
    fs::permissions(folder_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(folder_, ec);
  }

  // Just a path; no file is there until a test writes one.
  fs::path store() const { return folder_ / "prefs.json"; }

  fs::path folder_;
  std::vector<std::string> logs_;
  int sink_ = 0;
};

TEST_F(PreferencesTest, ValuesSurviveReopen) {
  // Covers both ends of the 32-bit range, the empty key, keys JSON must escape (quote, backslash,
  // line break, tab) and keys beyond ASCII.
  const Values written = {
      {"FootballCount", 3},       {"PlayHouse", INT_MAX}, {"basketballcount", INT_MIN},
      {"zero", 0},                {"minus one", -1},      {"", 42},
      {"quote \" and \\ slash", 7}, {"line\nbreak\ttab", 8}, {"ünïcode ✓", 9},
  };
  {
    // The block ends this object before the file is opened again, so the values compared below can
    // come only from the disk.
    Preferences prefs(store());
    for (auto& [key, value] : written) prefs.setInt(key, value);
  }

  Preferences reopened(store());

  EXPECT_EQ(reopened.values(), written)
      << "expected " << describe(written) << "\nactual   " << describe(reopened.values());
  for (auto& [key, value] : written) EXPECT_EQ(reopened.getInt(key), value) << "key \"" << key << "\"";
  // The message is evaluated only when the check fails, so front() is never called on an empty
  // list.
  EXPECT_TRUE(logs_.empty()) << logs_.front();
}

TEST_F(PreferencesTest, FileIsHeaderWithChecksumOfBody) {
  Preferences prefs(store());

  prefs.setInt("mathcount", 5);

  std::string text = readBytes(store());
  std::size_t newline = text.find('\n');
  ASSERT_NE(newline, std::string::npos) << text;
  std::string body = text.substr(newline + 1);
  // Sealing the body again and comparing the whole text checks the header's wording, version,
  // digits and newline in one step.
  EXPECT_EQ(text, sealed(body)) << "file as written:\n" << text;
  // This is the published check value of CRC-32 for these nine digits. It shows that the reference
  // is right by itself and does not merely agree with the store.
  EXPECT_EQ(referenceCrc32("123456789"), 0xCBF43926u) << "the reference checksum itself is wrong";
}

TEST_F(PreferencesTest, HandSealedStoreAtTheLimitsLoads) {
  // These are the last values that fit 32 bits; one step further on either side is among the
  // damages below.
  writeBytes(store(), sealed("{\"hi\":2147483647,\"lo\":-2147483648,\"mid\":0}\n"));

  Preferences prefs(store());

  Values expected = {{"hi", INT_MAX}, {"lo", INT_MIN}, {"mid", 0}};
  EXPECT_EQ(prefs.values(), expected) << "actual " << describe(prefs.values());
  EXPECT_TRUE(logs_.empty()) << logs_.front();
}

TEST_F(PreferencesTest, NeverWrittenKeyReadsFallback) {
  // Neither folder level exists yet, and the check below finds them before any value has been set.
  Preferences prefs(folder_ / "fresh" / "nested" / "prefs.json");

  EXPECT_EQ(prefs.getInt("airhockeycount"), 0);
  EXPECT_EQ(prefs.getInt("airhockeycount", 7), 7);
  EXPECT_FALSE(prefs.hasKey("airhockeycount"));
  EXPECT_TRUE(prefs.values().empty());
  EXPECT_TRUE(fs::is_directory(folder_ / "fresh" / "nested")) << "the store's folder is created";

  // A stored zero must count as present: reading it with fallback 7 has to give 0, both from
  // memory and after a reopen.
  prefs.setInt("written zero", 0);
  EXPECT_TRUE(prefs.hasKey("written zero"));
  EXPECT_EQ(prefs.getInt("written zero", 7), 0);
  EXPECT_EQ(Preferences(prefs.file()).getInt("written zero", 7), 0);
}

TEST_F(PreferencesTest, DeletesReachTheDisk) {
  Preferences prefs(store());
  prefs.setInt("i", 4);
  prefs.setInt("keep", 5);

  prefs.deleteKey("i");
  // Deleting a key that is absent does nothing and logs nothing, as the empty log at the end
  // confirms.
  prefs.deleteKey("never there");

  EXPECT_FALSE(prefs.hasKey("i"));
  EXPECT_EQ(prefs.getInt("i"), 0);
  EXPECT_EQ(Preferences(store()).values(), (Values{{"keep", 5}}));

  prefs.deleteAll();

  EXPECT_TRUE(prefs.values().empty());
  EXPECT_TRUE(Preferences(store()).values().empty());
  EXPECT_TRUE(logs_.empty()) << logs_.front();
}

TEST_F(PreferencesTest, ObserverSeesEveryChange) {
  Preferences prefs(store());
  std::vector<std::string> seen;
  // An empty optional means the key was deleted. deleteAll reports the keys still there, a and c,
  // one by one; b is gone by then and is not reported a second time.
  prefs.setObserver([&](const std::string& key, std::optional<std::int32_t> value) {
    seen.push_back(key + "=" + (value ? std::to_string(*value) : "deleted"));
  });

  prefs.setInt("b", 1);
  prefs.setInt("a", -2);
  prefs.deleteKey("b");
  prefs.setInt("c", 3);
  prefs.deleteAll();

  std::vector<std::string> expected = {"b=1", "a=-2", "b=deleted", "c=3", "a=deleted", "c=deleted"};
  EXPECT_EQ(seen, expected);
}

TEST_F(PreferencesTest, KeyThatIsNotUtf8IsRefusedWithALogLine) {
  Preferences prefs(store());
  prefs.setInt("good", 1);

  // The byte 0xff occurs nowhere in valid UTF-8. The key must be kept out of memory as well as out
  // of the file, and the good key must survive.
  prefs.setInt("bad\xff", 2);

  EXPECT_FALSE(prefs.hasKey("bad\xff"));
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("not valid UTF-8"), std::string::npos) << logs_[0];
  EXPECT_EQ(Preferences(store()).values(), (Values{{"good", 1}}));
}

// A good store body of `count` keys of 16 bytes each.
std::string manyKeys(int count) {
  std::string body = "{";
  for (int i = 0; i < count; ++i) {
    char key[32];
    // An entry is 19 bytes, 20 with its comma, so 70000 of them make a body of 1400002 bytes, well
    // over 1048576.
    std::snprintf(key, sizeof key, "%s\"key%012d\":1", i ? "," : "", i);
    body += key;
  }
  return body + "}\n";
}

// Takes the bytes of a good file and returns the bytes to put in its place. The sealed cases
// ignore the input and build a file of their own.
struct Damage {
  const char* name;
  std::function<std::string(const std::string& good)> apply;
};

// The text must contain `from`: otherwise find gives npos and replace throws, so a change of the
// file's format stops the test instead of leaving the file undamaged.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// The first six spoil the header, the length or the checksum; 1234 turned into 1244 is still good
// JSON, so the checksum alone gives it away. The sealed ones pass the checksum and break a rule of
// the body. 18446744073709551615 would become -1 if it were simply cut to 32 bits.
const std::vector<Damage> kDamages = {
    {"a digit of a value changed", [](const std::string& g) { return replaceFirst(g, "1234", "1244"); }},
    {"cut short", [](const std::string& g) { return g.substr(0, g.size() - 5); }},
    {"header only", [](const std::string& g) { return g.substr(0, g.find('\n') + 1); }},
    {"empty file", [](const std::string&) { return std::string(); }},
    {"foreign text", [](const std::string&) { return std::string("volume=3\n"); }},
    {"checksum garbled", [](const std::string& g) { return replaceFirst(g, "crc32 ", "crc32 zz"); }},
    {"sealed body that is not JSON", [](const std::string&) { return sealed("{\"alpha\":"); }},
    {"sealed body that is a list", [](const std::string&) { return sealed("[1,2]\n"); }},
    {"sealed value that is text", [](const std::string&) { return sealed("{\"alpha\":\"1\"}\n"); }},
    {"sealed value above 32 bits", [](const std::string&) { return sealed("{\"alpha\":2147483648}\n"); }},
    {"sealed value below 32 bits", [](const std::string&) { return sealed("{\"alpha\":-2147483649}\n"); }},
    {"sealed value that wraps", [](const std::string&) { return sealed("{\"a\":18446744073709551615}\n"); }},
    {"sealed fractional value", [](const std::string&) { return sealed("{\"alpha\":1.5}\n"); }},
    {"sealed store over 1 MiB", [](const std::string&) { return sealed(manyKeys(70000)); }},
    {"sealed text value under a key with a line break", [](const std::string&) { return sealed("{\"a\\nb\":\"x\"}\n"); }},
};

TEST_F(PreferencesTest, UnreadableStoreIsSetAsideAndStartsEmpty) {
  for (std::size_t i = 0; i < kDamages.size(); ++i) {
    const Damage& damage = kDamages[i];
    SCOPED_TRACE(damage.name);
    // A folder for each case, so the set-aside file is always number 1.
    fs::path file = folder_ / std::to_string(i) / "prefs.json";
    { Preferences(file).setInt("alpha", 1234); }
    std::string damaged = damage.apply(readBytes(file));
    writeBytes(file, damaged);
    logs_.clear();

    // Opening is what moves the damaged file aside; the checks below expect it gone from its old
    // name, with its bytes unchanged under the new one.
    Preferences prefs(file);

    fs::path aside = file.string() + ".corrupt-1";
    EXPECT_TRUE(prefs.values().empty()) << "actual " << describe(prefs.values());
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(readBytes(aside), damaged) << "the set-aside file must keep the damaged bytes";
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("set aside as " + aside.string()), std::string::npos) << logs_[0];
    // One case has a line break inside its key, which must not split the log line.
    EXPECT_EQ(logs_[0].find('\n'), std::string::npos) << "one line: " << logs_[0];

    prefs.setInt("alpha", 5);
    EXPECT_EQ(Preferences(file).values(), (Values{{"alpha", 5}})) << "a fresh store replaces it";
  }
}

TEST_F(PreferencesTest, SetAsideNeverOverwritesAnEarlierOne) {
  writeBytes(store(), "first damage");
  { Preferences prefs(store()); }
  // The first damaged file now holds the name ending in 1, so this one must take 2.
  writeBytes(store(), "second damage");

  Preferences prefs(store());

  EXPECT_EQ(readBytes(store().string() + ".corrupt-1"), "first damage");
  EXPECT_EQ(readBytes(store().string() + ".corrupt-2"), "second damage");
  EXPECT_EQ(logs_.size(), 2u);
}

// Writes through a blocked store must keep the memory value and leave the old file,
// and the next write that can reach the disk must carry the kept value along.
void expectFailedWriteKeepsValue(const fs::path& file, std::vector<std::string>& logs,
                                 const std::function<void()>& block, const std::function<void()>& unblock) {
  Preferences prefs(file);
  prefs.setInt("PlayHouse", 1);
  std::string before = readBytes(file);
  logs.clear();
  // Blocked only after one good write, so there is an old file that could be harmed.
  block();

  prefs.setInt("PlayHouse", 2);

  EXPECT_EQ(prefs.getInt("PlayHouse"), 2);
  EXPECT_EQ(readBytes(file), before) << "the old file must be intact";
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("could not save"), std::string::npos) << logs[0];
  // Lifted before the store is opened again, so the block cannot affect that read. The disk still
  // has 1 while prefs holds 2.
  unblock();
  EXPECT_EQ(Preferences(file).getInt("PlayHouse"), 1);

  // Nothing sets PlayHouse again; its 2 reaches the disk because this save writes the kept value
  // along with the new one.
  prefs.setInt("youtube", 3);

  EXPECT_EQ(Preferences(file).values(), (Values{{"PlayHouse", 2}, {"youtube", 3}}));
}

TEST_F(PreferencesTest, FailedWriteKeepsValueWhenTemporaryIsBlocked) {
  harness::FileFaults faults;

  expectFailedWriteKeepsValue(
      store(), logs_, [&] { faults.fail(harness::FileCall::Open, EACCES); }, [&] { faults.clear(); });
}

TEST_F(PreferencesTest, FailedWriteKeepsValueInReadOnlyFolder) {
  {
    SCOPED_TRACE("every call that would change the folder answers as a read-only folder does");
    harness::FileFaults faults;
    expectFailedWriteKeepsValue(
        store(), logs_,
        [&] {
          for (auto call : {harness::FileCall::Open, harness::FileCall::Mkdir, harness::FileCall::Rename})
            faults.fail(call, EACCES);
        },
        [&] { faults.clear(); });
  }
  // Permissions do not bind root; the fault layer above stands in for them there.
  if (::geteuid() == 0) return;
  SCOPED_TRACE("the folder's own permissions");
  // The first half left PlayHouse and youtube in the file; without this the second half would
  // start with youtube already stored.
  fs::remove(store());

  expectFailedWriteKeepsValue(
      store(), logs_, [&] { fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec); },
      [&] { fs::permissions(folder_, fs::perms::owner_all); });
}

// The environment variable wins over the path set at build time. With neither, the result is empty
// and the test fails with a message telling what to set.
std::string writerPath() {
  if (const char* path = std::getenv("PLAYNEST_PREFS_WRITER")) return path;
#ifdef PREFS_WRITER_PATH
  return PREFS_WRITER_PATH;
#else
  return {};
#endif
}

// The writer's k-th acknowledged write leaves this store behind.
Values stateAfter(int writes) {
  // Writes alternate between the two keys, counter first: after 5 writes counter is 3 and second
  // is -2. After none the store is empty.
  Values values;
  if (writes >= 1) values["counter"] = (writes + 1) / 2;
  if (writes >= 2) values["second"] = -(writes / 2);
  return values;
}


TEST_F(PreferencesTest, KilledWriterLeavesTheLastOrNextStore) {
  std::string writer = writerPath();
  ASSERT_FALSE(writer.empty()) << "set PREFS_WRITER_PATH at build time or PLAYNEST_PREFS_WRITER to prefs_writer";
  ASSERT_EQ(::access(writer.c_str(), X_OK), 0) << "cannot run " << writer;

  for (int trial = 0; trial < 200; ++trial) {
    fs::path file = folder_ / ("trial-" + std::to_string(trial)) / "prefs.json";
    // 7 and 23 share no factor, so the values run through all of 0 to 22 in a scattered order (0,
    // 7, 14, 21, 5, ...), and 200 trials meet each at least eight times.
    int progress = (trial * 7) % 23;

    harness::KilledChild killed = harness::runAndKill({writer, file.string()}, progress);

    // A writer that ended by itself was not interrupted, so its trial would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(killed.status) && WTERMSIG(killed.status) == SIGKILL)
        << "trial " << trial << ": the writer ended by itself, status " << killed.status;
    logs_.clear();
    Preferences prefs(file);
    // The kill can fall after a save but before its acknowledgement, so one write more is also
    // right. With 3 acknowledged, the store holds counter 2 with second -1, or counter 2 with
    // second -2.
    Values last = stateAfter(killed.acknowledged), next = stateAfter(killed.acknowledged + 1);
    EXPECT_TRUE(logs_.empty()) << "trial " << trial << ": " << logs_.front();
    EXPECT_FALSE(fs::exists(file.string() + ".corrupt-1")) << "trial " << trial;
    EXPECT_TRUE(prefs.values() == last || prefs.values() == next)
        << "trial " << trial << " after " << killed.acknowledged << " acknowledged writes\n"
        << "expected " << describe(last) << " or " << describe(next) << "\nactual   "
        << describe(prefs.values());
    fs::remove_all(file.parent_path());
  }
}

TEST_F(PreferencesTest, WriteThatWouldPassOneMebibyteIsRefusedAndTheFileKept) {
  Preferences prefs(store());
  prefs.setInt("PlayHouse", 3);
  std::string before = readBytes(store());
  logs_.clear();

  // The key alone is 1048576 bytes, so with its quotes, value and header the file must pass the
  // limit.
  prefs.setInt(std::string(1u << 20, 'k'), 1);

  EXPECT_EQ(readBytes(store()), before);
  EXPECT_EQ(prefs.getInt(std::string(1u << 20, 'k')), 1) << "the value stays in memory";
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("larger than 1048576 bytes"), std::string::npos) << logs_[0].substr(0, 300);
  EXPECT_EQ(Preferences(store()).values(), (Values{{"PlayHouse", 3}}));
}

// Several keys set and deleted at once reach the file together; a change
// holding a key that cannot be stored changes nothing.
TEST_F(PreferencesTest, SetManyStoresEveryChangeOrNone) {
  Preferences prefs(store());
  prefs.setInt("name.1.0", 77);
  prefs.setInt("name.1.5", 1);
  std::vector<std::string> seen;
  prefs.setObserver([&](const std::string& key, std::optional<std::int32_t>) { seen.push_back(key); });

  // An empty optional deletes its key, so this call changes one key, adds one and removes one.
  prefs.setMany({{"name.1.0", 74}, {"name.1.1", 111}, {"name.1.5", std::nullopt}});

  EXPECT_EQ(Preferences(store()).values(), (Values{{"name.1.0", 74}, {"name.1.1", 111}}));
  EXPECT_EQ(seen, (std::vector<std::string>{"name.1.0", "name.1.1", "name.1.5"}));

  // The first pair is fine by itself, yet the bad key refuses both: name.1.0 stays 74 in memory
  // and on disk.
  prefs.setMany({{"name.1.0", 1}, {std::string("\xff"), 2}});

  EXPECT_EQ(Preferences(store()).values(), (Values{{"name.1.0", 74}, {"name.1.1", 111}}));
  EXPECT_EQ(prefs.getInt("name.1.0"), 74);
}

}  // namespace
}  // namespace engine
