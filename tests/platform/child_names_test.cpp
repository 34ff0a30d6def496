// The names a grown-up gives the children: the rules as a table, kept in the
// children's index across a restart, and a kept name a hand edit broke read
// as none with one log line while everything else stays.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/storage/preferences.h"
#include "harness/harness.h"
#include "log_capture.h"
#include "platform/child_names.h"
#include "platform/children.h"

namespace {

namespace fs = std::filesystem;

TEST(ChildNames, TheRulesAsATable) {
  struct Case {
    // A std::string and not a char pointer, because one row has a zero byte inside the name; a
    // pointer would end that name at "Mi", which is a good one.
    std::string name;
    bool good;
  };
  const Case cases[] = {
      {"", true},  // no name
      {"Mia", true},
      {"a", true},
      {"Anne-Marie", true},
      {"O'Neil", true},
      {"Jo Ann", true},
      {"Maximilianne", true},  // twelve
      {"ABCDEFGHIJKL", true},
      {"Maximiliannes", false},  // thirteen
      {"Mia\n", false},
      {"Mi\ta", false},
      {std::string("Mi\0a", 4), false},
      {"Mia\x7f", false},
      {"Mia2", false},
      {"Mia,Leo", false},
      {"Mi\"a", false},
      {"Mia.", false},
      {"Zo\xc3\xab", false},  // a letter, but not one the keys and the pictures' font hold
      {"-Mia", false},
      {"'Mia", false},
      {" Mia", false},
      {"Mia ", false},
      {"=SUM(A1)", false},
  };
  // nameFault answers with an empty text for a good name and with a reason otherwise, so a failing
  // row prints the reason it got.
  for (const Case& c : cases)
    EXPECT_EQ(platform::nameFault(c.name).empty(), c.good) << "\"" << c.name << "\": " << platform::nameFault(c.name);
}

// Spaces inside the name stay. A name of nothing but spaces becomes the empty name, which the
// table above accepts as no name.
TEST(ChildNames, WhatIsTypedIsKeptWithoutSpacesAtEitherEnd) {
  EXPECT_EQ(platform::tidyName("  Mia Rose "), "Mia Rose");
  EXPECT_EQ(platform::tidyName("   "), "");
  EXPECT_EQ(platform::tidyName("Leo"), "Leo");
}

class ChildNamesStore : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for each test, so this initializer gives each one its
  // own folder.
  fs::path data = harness::makeTempFolder("playnest-child-names");
  void TearDown() override { fs::remove_all(data); }
};

TEST_F(ChildNamesStore, ANameIsKeptPerChildAcrossARestartAndAnEmptyOneClearsIt) {
  {
    platform::Children children(data);
    ASSERT_TRUE(children.choose(3));
    // The space at the end would break the rules, yet rename accepts the name: it is tidied first
    // and reads back below as "Mia".
    EXPECT_TRUE(children.rename(2, "Mia "));
    EXPECT_TRUE(children.rename(4, "Maximilianne"));
    EXPECT_TRUE(children.rename(1, "Leo"));
    // The index holds one key per character. Leo fills name.1.0 to name.1.2 and Jo only the first
    // two, so a leftover third key (111, an o) would make the name read "Joo".
    EXPECT_TRUE(children.rename(1, "Jo"));
  }

  platform::Children again(data);

  EXPECT_EQ(again.name(1), "Jo") << "a shorter name leaves nothing of the longer one";
  EXPECT_EQ(again.name(2), "Mia");
  EXPECT_EQ(again.name(3), "");
  EXPECT_EQ(again.name(4), "Maximilianne");
  EXPECT_EQ(again.title(2), "Mia, the dog");
  EXPECT_EQ(again.title(3), "the lion");
  EXPECT_EQ(again.current(), 3);

  EXPECT_TRUE(again.rename(2, ""));
  // Read through a new object, so that the cleared name is known to have reached the disk and not
  // just the memory of the old object.
  EXPECT_EQ(platform::Children(data).name(2), "");
  EXPECT_EQ(platform::Children(data).name(4), "Maximilianne");
}

TEST_F(ChildNamesStore, ANameThatBreaksTheRulesIsRefusedAndTheOldOneStays) {
  platform::Children children(data);
  ASSERT_TRUE(children.rename(1, "Mia"));

  for (const char* bad : {"Maximiliannes", "Mia2", "-Mia", "Mia\n"}) EXPECT_FALSE(children.rename(1, bad)) << bad;
  // Children are numbered 1 to 4, so 5 and 0 are the nearest numbers outside at each end.
  EXPECT_FALSE(children.rename(5, "Leo"));
  EXPECT_FALSE(children.rename(0, "Leo"));

  EXPECT_EQ(children.name(1), "Mia");
  EXPECT_EQ(platform::Children(data).name(1), "Mia");
}

TEST_F(ChildNamesStore, StartingOverKeepsTheNames) {
  platform::Children children(data);
  ASSERT_TRUE(children.rename(1, "Mia"));
  ASSERT_TRUE(children.rename(2, "Leo"));
  // Gives the second child a saved value of its own. The names are in children.json, apart from
  // this per-child file, and have to outlive both ways of starting over.
  engine::Preferences(children.folder(2) / "preferences.json").setInt("PlayHouse", 3);

  children.startOver(2);
  children.startOverAll();

  EXPECT_EQ(platform::Children(data).name(1), "Mia");
  EXPECT_EQ(platform::Children(data).name(2), "Leo");
}

// The usual reflected CRC-32, one bit at a time: start with all ones, use the polynomial
// 0xEDB88320 and invert at the end. Empty input gives 0. Having it here keeps the test from
// leaning on the program's own checksum code.
std::uint32_t handCrc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  // Unsigned, because a negative char would be widened with ones and spoil the upper 24 bits of
  // the sum.
  for (unsigned char b : bytes) {
    crc ^= b;
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return ~crc;
}

// A store written by hand, sealed as the program seals its own.
void writeSealedIndex(const fs::path& file, const std::string& body) {
  // Eight hex digits and the closing zero.
  char digits[9];
  // The sum covers the body and its newline, which are exactly the bytes after the header line
  // written below. Leaving the newline out of either place would break the seal.
  std::snprintf(digits, sizeof digits, "%08x", handCrc32(body + "\n"));
  // Binary mode keeps the newlines as they were summed. The stream is a temporary, so the file is
  // complete and closed when this statement ends.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "playnest-preferences 1 crc32 " << digits << "\n" << body << "\n";
}

// Each body is sealed correctly, so the checksum lets it through and the checks on the name itself
// have to find the fault.
TEST_F(ChildNamesStore, AKeptNameThatBreaksTheRulesIsIgnoredWithOneLineAndNothingElseIsLost) {
  struct Case {
    const char* what;
    // Keys are name.<child>.<position>, with positions from 0, so name.2.12 is the thirteenth
    // character. The code 361 is 256 + 105: cut down to one byte it would turn into a harmless
    // "i", so the range has to be checked before the value is narrowed.
    std::string secondChild;  // the second child's keys, as a hand edit left them
  };
  // M i a as codes: 77 105 97.
  const Case cases[] = {
      {"a gap", R"("name.2.0":77,"name.2.2":97)"},
      {"no first character", R"("name.2.1":105,"name.2.2":97)"},
      {"a key past the name", R"("name.2.0":77,"name.2.1":105,"name.2.x":97)"},
      {"a control character", R"("name.2.0":77,"name.2.1":10,"name.2.2":97)"},
      {"a comma", R"("name.2.0":77,"name.2.1":44,"name.2.2":97)"},
      {"a character code too large", R"("name.2.0":77,"name.2.1":361,"name.2.2":97)"},
      {"a negative code", R"("name.2.0":77,"name.2.1":-105)"},
      {"thirteen characters",
       R"("name.2.0":77,"name.2.1":97,"name.2.2":120,"name.2.3":105,"name.2.4":109,"name.2.5":105,"name.2.6":108,)"
       R"("name.2.7":105,"name.2.8":97,"name.2.9":110,"name.2.10":110,"name.2.11":101,"name.2.12":115)"},
      {"text instead of codes", R"("name.2.0":"Mia")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(data);
    fs::create_directories(data);
    // Leo for the first child, and the third child plays.
    writeSealedIndex(data / "children.json",
                     R"({"current":3,"name.1.0":76,"name.1.1":101,"name.1.2":111,)" + c.secondChild + "}");
    // Capturing starts before the store is opened, so a line logged while opening counts. The
    // count is taken after several reads, so a line logged on each read would fail the test as
    // well.
    platform::test::LogCapture log;

    platform::Children children(data);

    EXPECT_EQ(children.name(2), "");
    EXPECT_EQ(children.title(2), "the dog");
    EXPECT_EQ(children.name(1), "Leo");
    EXPECT_EQ(children.current(), 3);
    ASSERT_EQ(log.lines.size(), 1u) << (log.lines.empty() ? "" : log.lines[0] + " ... " + log.lines.back());
    EXPECT_NE(log.lines[0].find("name"), std::string::npos) << log.lines[0];
    // One bad name must not get the whole index set aside as corrupt; the first child's name and
    // the current child come from that same file.
    EXPECT_FALSE(fs::exists(data / "children.json.corrupt-1")) << "the store itself is kept";

    // The new name has to clear more than the positions it fills. In the row with thirteen
    // characters, name.2.3 to name.2.12 would otherwise still follow "Ann" when the file is read
    // again.
    EXPECT_TRUE(children.rename(2, "Ann"));
    EXPECT_EQ(platform::Children(data).name(2), "Ann") << "a new name replaces the broken one whole";
  }
}

}  // namespace
