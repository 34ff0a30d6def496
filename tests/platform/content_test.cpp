/*
 * Checks where content comes from and what is refused on the way. ContentFolder answers requests
 * from files in a folder with the statuses a server would give, isFetchableAddress decides which
 * addresses may be asked for at all, and fetchContent sends a path to the configured host or else
 * to the folder. The folder tests write their files first and hand in a fixed clock, so no network
 * or real time is involved.
 */
#include "platform/content.h"

#include <gtest/gtest.h>

#include <fstream>

#include "harness/harness.h"
#include "platform/services.h"

namespace platform {
namespace {

// Builds only what a size check needs: signature, IHDR with the size, then filler. There is no
// valid checksum or pixel data, so a row that passes does so without the picture being decoded.
std::string png(std::uint32_t w, std::uint32_t h) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t v : {w, h}) {
    // PNG sizes are four bytes with the highest first: 5000 is 0x1388 and goes out as 00 00 13 88.
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
  }
  return b + std::string("\x08\x06\0\0\0", 5) + std::string(20, '\0');
}

class ContentFolderTest : public ::testing::Test {
 protected:
  ContentFolderTest() : root(harness::makeTempFolder("playnest-content")) {
    write("1Game/Test.txt", "A happy day");
    write("1Game/fortune.png", png(3, 2));
    write("1Game/fake.png", "<html>not a picture</html>");
    write("1Game/huge.png", png(5000, 2));
    write("1Game/latin1.txt", "caf\xe9");
    write("secret.txt", "outside");
  }
  ~ContentFolderTest() override { std::filesystem::remove_all(root); }

  void write(const std::string& relative, const std::string& bytes) {
    auto file = root / "content" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // Makes a new ContentFolder on each call, with the limits to test and a clock that stands still.
  ContentFolder folder(HttpLimits limits = {}) {
    return ContentFolder(root / "content", limits, [] { return std::time_t(1798053923); });
  }

  std::filesystem::path root;
};

TEST_F(ContentFolderTest, AnswersAsTheServerWouldTable) {
  struct Case {
    const char* path;
    HttpKind kind;
    bool ok;
    long status;
    const char* body;
  };
  // A status of 200 with ok false means the file was found but its content refused: no real
  // picture, too large, or not UTF-8. A folder counts as missing (404). The path with ".." gets 0,
  // which tells a refused path from an absent file.
  const Case cases[] = {
      {"/1Game/Test.txt", HttpKind::Text, true, 200, "A happy day"},
      {"/1Game/missing.txt", HttpKind::Text, false, 404, ""},
      {"/1Game/fake.png", HttpKind::Image, false, 200, ""},
      {"/1Game/huge.png", HttpKind::Image, false, 200, ""},
      {"/1Game/latin1.txt", HttpKind::Text, false, 200, ""},
      {"/1Game/../../secret.txt", HttpKind::Text, false, 0, ""},
      {"/1Game", HttpKind::Text, false, 404, ""},
  };
  for (const Case& c : cases) {
    // The ContentFolder is a temporary and gone after this line, so the request has to hold its
    // result by itself, and it has to be finished without any poll.
    HttpRequest r = folder().get(c.kind, c.path);

    ASSERT_TRUE(r.isDone()) << c.path;
    EXPECT_EQ(r.result().ok, c.ok) << c.path << ": " << r.result().error;
    EXPECT_EQ(r.result().status, c.status) << c.path;
    EXPECT_EQ(r.result().body, c.body) << c.path;
  }
  HttpRequest picture = folder().get(HttpKind::Image, "/1Game/fortune.png");
  ASSERT_TRUE(picture.result().image.has_value());
  EXPECT_EQ(picture.result().image->width, 3u);
}

TEST_F(ContentFolderTest, ATextOverTheCapIsRefused) {
  HttpLimits small;
  // "A happy day" has 11 bytes, well over this cap.
  small.maxTextBytes = 5;

  EXPECT_FALSE(folder(small).get(HttpKind::Text, "/1Game/Test.txt").result().ok);
}

TEST_F(ContentFolderTest, TheTimeScriptAnswersFromTheClock) {
  std::time_t moment = 1798053923;
  HttpRequest r = folder().get(HttpKind::Text, kTimeScriptPath);

  EXPECT_TRUE(r.result().ok);
  EXPECT_EQ(r.result().body, timeScriptReply(moment));
  // The sample text gives only the shape: 19 characters with "-" at index 4 and "/" at index 10.
  // Its digits are not compared.
  EXPECT_EQ(r.result().body.size(), std::string("2026-12-23/19:25:23").size());
  EXPECT_EQ(r.result().body[4], '-');
  EXPECT_EQ(r.result().body[10], '/');
}

// A bare host such as content.example/a.png is refused here, although normaliseHttpAddress would
// accept it and add https. Without a leading slash or a scheme, a placeholder like YourURL could
// not be told from an address.
TEST(ContentAddress, OnlyContentPathsAndHttpAddressesAreFetched) {
  struct Case {
    const char* address;
    bool fetchable;
  };
  const Case cases[] = {
      {"/1Game/Test.txt", true},
      {"https://content.example/a.png", true},
      {"HTTP://content.example/a.png", true},
      {"YourURL", false},
      {"content.example/a.png", false},
      {"", false},
      {"/", false},
      {"/a//b", false},
      {"/a/../b", false},
      {"/a b", false},
      {"ftp://content.example/a", false},
      {"https://content.example/a b", false},
      {"javascript:alert(1)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isFetchableAddress(c.address), c.fetchable) << c.address;
}

TEST(FetchContent, PathsGoToTheHostWhenOneIsSetElseToTheFolder) {
  auto data = harness::makeTempFolder("playnest-fetch");
  Settings s = testSettings(data);
  auto folder = data / "content";
  std::filesystem::create_directories(folder / "1Game");
  std::ofstream(folder / "1Game" / "Test.txt") << "from the folder";

  TestServices local = installTestServices(s);
  HttpRequest fromFolder = fetchContent(local.all, HttpKind::Text, "/1Game/Test.txt", folder);
  EXPECT_EQ(fromFolder.result().body, "from the folder");
  EXPECT_TRUE(local.http.requests().empty());
  // With neither a host nor a folder there is nowhere to look, and the request fails instead of
  // staying open.
  EXPECT_FALSE(fetchContent(local.all, HttpKind::Text, "/1Game/Test.txt", {}).result().ok);

  // Services are built from the settings as they stand, so the host needs a second set; the first
  // one was made without it.
  s.contentServerHost = "content.example";
  TestServices remote = installTestServices(s);
  // The results are not kept. What counts is which addresses reach the recording client.
  fetchContent(remote.all, HttpKind::Text, "/1Game/Test.txt", folder);
  fetchContent(remote.all, HttpKind::Image, "https://pictures.example/a.png", folder);
  HttpRequest refused = fetchContent(remote.all, HttpKind::Text, "YourURL", folder);
  // Two and not three: YourURL was turned away before it got to the HTTP client.
  ASSERT_EQ(remote.http.requests().size(), 2u);
  EXPECT_EQ(remote.http.requests()[0].second, "https://content.example/1Game/Test.txt");
  EXPECT_EQ(remote.http.requests()[1].second, "https://pictures.example/a.png");
  EXPECT_TRUE(refused.isDone());
  EXPECT_FALSE(refused.result().ok);
  std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace platform
