#include "platform/links.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "log_capture.h"

namespace platform {
namespace {

TEST(CheckLink, AcceptsAndRefusesAsTable) {
  struct Case {
    std::string in;
    const char* out;  // nullptr: refused
  };
  const Case cases[] = {
      {"https://playnest.example/social", "https://playnest.example/social"},
      {"HTTPS://PlayNest.Example/Path?Q=A#F", "https://playnest.example/Path?Q=A#F"},
      {"Http://example.org", "http://example.org"},
      {"MAILTO:hello@playnest.example", "mailto:hello@playnest.example"},
      {"mailto:hello@playnest.example?subject=Hi", "mailto:hello@playnest.example?subject=Hi"},
      {"https://example.org:8443/a", "https://example.org:8443/a"},
      {"https://[2606:4700::1111]/a", "https://[2606:4700::1111]/a"},
      {"https://[2002:5db8:d822::1]/a", "https://[2002:5db8:d822::1]/a"},
      {"mailto:hello@playnest.example?subject=Gl%C3%BCck%20%E2%98%85", "mailto:hello@playnest.example?subject=Gl%C3%BCck%20%E2%98%85"},
      {"https://93.184.216.34/a", "https://93.184.216.34/a"},
      {"https://a-b.example:443/", "https://a-b.example:443/"},
      {"mailto:first.last+kids@playnest.example", "mailto:first.last+kids@playnest.example"},
      {"mailto:hello@playnest.example?Subject=Hello%20there", "mailto:hello@playnest.example?subject=Hello%20there"},
      {"https://example.org/a$(touch canary)", nullptr},
      {"https://example.org/a$(touch${IFS}x);b`c`", "https://example.org/a$(touch${IFS}x);b`c`"},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"ftp://example.org/", nullptr},
      {"intent://scan#Intent;end", nullptr},
      {"-https://example.org", nullptr},
      {"--help", nullptr},
      {"https://user:secret@example.org/", nullptr},
      {"https://example.org@evil.example/", nullptr},
      {"https://exa\tmple.org/", nullptr},
      {"https://example.org/a\nb", nullptr},
      {std::string("https://example.org/\0x", 22), nullptr},
      {"https://example.org/\x7f", nullptr},
      {"https://example.org/\xc2\xa0", nullptr},
      {"https:example.org", nullptr},
      {"https:///path", nullptr},
      {"https://ex\\ample.org/", nullptr},
      {"mailto:", nullptr},
      {"example.org", nullptr},
      {"", nullptr},
      {"https://example.org/" + std::string(kMaxLinkLength - 19, 'a'), nullptr},
  };
  for (const Case& c : cases) {
    std::string why;
    auto got = checkLink(c.in, &why);

    if (c.out) {
      EXPECT_EQ(got.value_or("<refused: " + why + ">"), c.out) << "input \"" << c.in << "\"";
    } else {
      EXPECT_FALSE(got.has_value()) << "input \"" << c.in << "\" gave \"" << got.value_or("") << "\"";
      EXPECT_FALSE(why.empty()) << "input \"" << c.in << "\" refused without a reason";
    }
  }
}

// What a child's tap must never reach: this machine, the home network, a
// mail program told to attach or write something. Each refusal is one line.
TEST(CheckLink, LocalHostsAndMailExtrasAreRefusedWithOneLineEach) {
  const std::string hostile[] = {
      "https://a..b/",
      "https://.example.org/",
      "https://example.org./",
      "https://-a.example/",
      "https://a-.example/",
      "https://[::1",
      "https://[::1/a",
      "https://[::1]/a",
      "https://[::]/",
      "https://[fe80::1]/",
      "https://[fc00::1]/",
      "https://[ff02::1]/",
      "https://[::ffff:127.0.0.1]/",
      "https://[::ffff:192.168.1.1]/",
      "https://[not:an:address]/",
      "https://127.0.0.1/",
      "https://127.1.2.3:8080/",
      "https://0x7f000001/",
      "https://2130706433/",
      "https://0177.0.0.1/",
      "https://127.1/",
      "https://0.0.0.0/",
      "https://10.1.2.3/",
      "https://172.16.0.1/",
      "https://172.31.255.255/",
      "https://192.168.1.1/",
      "https://169.254.169.254/latest/meta-data",
      "https://100.64.0.1/",
      "https://224.0.0.1/",
      "https://255.255.255.255/",
      "https://256.1.1.1/",
      "http://localhost/",
      "http://LOCALHOST:8080/",
      "http://printer.local/",
      "http://app.localhost/",
      "http://router.home.arpa/",
      "https://example.org:0/",
      "https://example.org:65536/",
      "https://example.org:/",
      "https://example.org:http/",
      "https://" + std::string(64, 'a') + ".example/",
      "mailto:hello@playnest.example?attach=/etc/passwd",
      "mailto:hello@playnest.example?body=hi",
      "mailto:hello@playnest.example?subject=Hi&body=x",
      "mailto:hello@playnest.example?subject=Hi%0ABcc:a@b.example",
      "mailto:hello@playnest.example?subject=%zz",
      "mailto:hello@playnest.example?cc=x@y.example",
      "mailto:-oProxyCommand=x@playnest.example",
      "mailto:.a@playnest.example",
      "mailto:a..b@playnest.example",
      "mailto:hello",
      "mailto:@playnest.example",
      "mailto:a@b@playnest.example",
      "mailto:a@playnest.example,b@playnest.example",
      "mailto:a%40b@playnest.example",
      "mailto:hello@localhost",
      "mailto:hello@127.0.0.1",
      "mailto:hello@[::1]",
      "mailto:hello@playnest.example#x",
      "http://router/",
      "http://wpad/",
      "https://wpad:8080/a",
      "mailto:hello@router",
      "https://[2002:7f00:1::]/",
      "https://[2002:c0a8:101::1]/",
      "https://[2002:a00:1::]/",
      "https://[2001:0:4136:e378:8000:63bf:3fff:fdd2]/",
      "https://[2001:db8::1]/",
      "https://192.0.2.1/",
      "https://198.51.100.7/",
      "https://203.0.113.9/",
      "https://198.18.0.1/",
      "https://example.org:08080/",
      "https://example.org:0443/",
      "mailto:hello@playnest.example?subject=abc%E2%80%8Fdef",
      "mailto:hello@playnest.example?subject=%E2%80%AEtxt.exe",
      "mailto:hello@playnest.example?subject=%E2%81%A6x",
      "mailto:hello@playnest.example?subject=%C2%9B2J",
  };
  for (const std::string& address : hostile) {
    test::LogCapture log;
    RecordingLinkOpener links;

    bool opened = links.open(address);

    EXPECT_FALSE(opened) << address << " was opened as " << (links.opened().empty() ? "" : links.opened()[0]);
    EXPECT_TRUE(links.opened().empty()) << address;
    ASSERT_EQ(log.lines.size(), 1u) << address;
    EXPECT_NE(log.lines[0].find("Refused to open link"), std::string::npos) << log.lines[0];
  }
}

TEST(CheckLink, LengthLimitIsTwoKibibytes) {
  std::string head = "https://example.org/";
  std::string atLimit = head + std::string(kMaxLinkLength - head.size(), 'a');

  EXPECT_TRUE(checkLink(atLimit).has_value());
  EXPECT_FALSE(checkLink(atLimit + "a").has_value());
}

TEST(RecordingLinkOpener, OpensCheckedAddressAndLogsRefusal) {
  test::LogCapture log;
  RecordingLinkOpener links;

  bool opened = links.open("HTTPS://example.org/a");
  bool refused = !links.open("file:///etc/passwd\n");

  EXPECT_TRUE(opened);
  EXPECT_TRUE(refused);
  ASSERT_EQ(links.opened().size(), 1u);
  EXPECT_EQ(links.opened()[0], "https://example.org/a");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Refused to open link \"file:///etc/passwd\\x0a\""), std::string::npos)
      << log.lines[0];
}

// A stand-in for the desktop opener that writes its argument count and
// arguments, one a line, next to itself.
class DesktopOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("playnest-links-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    script = dir / "opener";
    out = dir / "args";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << out.string() << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string written() {
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::filesystem::path dir, script, out;
};

TEST_F(DesktopOpenerTest, PassesTheAddressAsOneArgumentWithoutAShell) {
  DesktopLinkOpener links(script.string());
  std::string address = "https://example.org/a;b&c|d$(touch${IFS}" + (dir / "pwned").string() + ")`id`";

  bool started = links.open(address);
  links.waitForAll();

  ASSERT_TRUE(started);
  EXPECT_EQ(written(), "1\n" + address + "\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

TEST_F(DesktopOpenerTest, MissingOpenerIsLoggedNotFatal) {
  test::LogCapture log;
  DesktopLinkOpener links((dir / "no-such-opener").string());

  bool started = links.open("https://example.org/");

  EXPECT_FALSE(started);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("Cannot open link"), std::string::npos) << log.lines[0];
}

// An opener that finds no browser complains on stderr and ends with a
// failure: its words go to the log (not the terminal) and the failure is
// counted, for the screen to tell the grown-up.
TEST_F(DesktopOpenerTest, AnOpenerThatFailsIsLoggedWithWhatItSaidAndCounted) {
  std::ofstream(script) << "#!/bin/sh\necho 'no method available for opening it' >&2\necho partial\nexit 3\n";
  test::LogCapture log;
  DesktopLinkOpener links(script.string());
  RecordingLinkOpener refusing;

  EXPECT_TRUE(links.open("https://example.org/"));
  links.waitForAll();
  refusing.open("file:///etc/passwd");

  std::string lines;
  for (const auto& l : log.lines) lines += l + "\n";
  EXPECT_NE(lines.find(script.string() + ": no method available for opening it"), std::string::npos) << lines;
  EXPECT_NE(lines.find(script.string() + ": partial"), std::string::npos) << lines;
  EXPECT_NE(lines.find("ended with status 3"), std::string::npos) << lines;
  EXPECT_EQ(links.failures(), 1);
  EXPECT_EQ(refusing.failures(), 1);
}

TEST_F(DesktopOpenerTest, AnOpenerThatSucceedsCountsNoFailure) {
  DesktopLinkOpener links(script.string());
  EXPECT_TRUE(links.open("https://example.org/"));
  links.waitForAll();
  EXPECT_EQ(links.failures(), 0);
}

}  // namespace
}  // namespace platform
