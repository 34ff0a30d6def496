/*
 * Runs the HTTP client against a small server on this machine and checks its limits: size,
 * redirects, time, encoding and content. A request moves on only when poll is called, so finish()
 * and serverSaw() alternate waiting for I/O with polling. Timeouts follow the time passed to poll,
 * not the real clock, which lets a test jump to the limit. The last tests need no server: they
 * cover address clean-up and the recording client that other tests use.
 */
#include "platform/http.h"

#include <gtest/gtest.h>

#include "platform/network.h"
#include "test_http_server.h"

namespace platform {
namespace {

using test::reply;
using test::Route;
using test::TestHttpServer;

// A PNG signature and IHDR chunk head for a picture of `w` x `h` pixels.
std::string pngHeader(std::uint32_t w, std::uint32_t h) {
  std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (std::uint32_t v : {w, h}) {
    for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
  }
  return b + std::string("\x08\x06\0\0\0", 5);
}

// Small, so that replies just at and just over the cap are cheap to make. The error texts in the
// table below spell out 1000 and have to change with it.
constexpr std::size_t kTextCap = 1000;

Route redirect(const std::string& to, std::vector<std::string> more = {}) {
  more.push_back("Location: " + to);
  return reply(302, "", std::move(more));
}

class HttpTest : public ::testing::Test {
 protected:
  HttpTest() : http(network, limits()) {
    server.route("/text", reply(200, "hello, child"));
    server.route("/missing", reply(404, "not here"));
    server.route("/latin1", reply(200, "caf\xe9"));
    server.route("/redirect", redirect("/text"));
    server.route("/r1", redirect("/r2"));
    server.route("/r2", redirect("/r3"));
    server.route("/r3", redirect("/r4"));
    server.route("/r4", redirect("/text"));
    // The scheme has to be refused; the client may follow a redirect only to a web address.
    server.route("/to-ftp", redirect("ftp://127.0.0.1:1/file"));
    server.route("/cookie", redirect("/text", {"Set-Cookie: id=42; Path=/"}));
    server.route("/big", reply(200, std::string(kTextCap + 1, 'a')));
    Route unsized = reply(200, std::string(kTextCap * 20, 'a'));
    // Without a Content-Length the client cannot refuse by the header and has to count bytes as
    // they arrive.
    unsized.withLength = false;
    server.route("/big-unsized", unsized);
    server.route("/exact", reply(200, std::string(kTextCap, 'a')));
    server.route("/gzip", reply(200, "not really gzip", {"Content-Encoding: gzip"}));
    Route slow = reply(200, std::string(400, 's'));
    slow.stall = true;
    server.route("/slow", slow);
    server.route("/picture.png", reply(200, pngHeader(2, 3) + std::string(40, '\0')));
    server.route("/huge.png", reply(200, pngHeader(10000, 3) + std::string(40, '\0')));
    server.route("/notpicture", reply(200, "<html>error page</html>"));
  }

  static HttpLimits limits() {
    HttpLimits l;
    l.maxTextBytes = kTextCap;
    return l;
  }

  // Drives the client on I/O readiness only; platform time stays at `now`.
  HttpResult finish(HttpRequest r, double now = 0) {
    // The number of rounds is limited so that a request which never ends fails the test instead of
    // hanging it.
    for (int i = 0; i < 400 && !r.isDone(); ++i) {
      http.waitForActivity(50);
      http.poll(now);
    }
    EXPECT_TRUE(r.isDone()) << "request did not finish";
    // An unfinished request has no result to read, so the caller gets an empty one and its own
    // checks fail too.
    return r.isDone() ? r.result() : HttpResult{};
  }

  // Polls at platform time 0 until the server has seen `n` requests.
  bool serverSaw(std::size_t n) {
    for (int i = 0; i < 400 && server.requests().size() < n; ++i) {
      http.waitForActivity(50);
      http.poll(0);
    }
    return server.requests().size() >= n;
  }

  std::string headOf(std::size_t index) {
    auto heads = server.requests();
    return index < heads.size() ? heads[index] : std::string();
  }

  // Members are destroyed in reverse order, so http goes first, while the network it was built
  // with and the server it talks to still exist.
  TestHttpServer server;
  Network network;
  CurlHttp http;
};

TEST_F(HttpTest, RepliesAsTable) {
  struct Case {
    const char* path;
    bool ok;
    long status;
    std::string body;
    std::string errorPart;
  };
  // The limit is three redirects: /r2 goes by /r3 and /r4 to /text and passes, while /r1 needs a
  // fourth and fails. The size cap includes its last byte, so 1000 bytes pass and 1001 do not. The
  // gzip row comes back as sent, since the client does not decode.
  const Case cases[] = {
      {"/text", true, 200, "hello, child", ""},
      {"/missing", false, 404, "", "HTTP status 404"},
      {"/latin1", false, 200, "", "not UTF-8"},
      {"/redirect", true, 200, "hello, child", ""},
      {"/r2", true, 200, "hello, child", ""},
      {"/r1", false, 0, "", "redirect"},
      {"/to-ftp", false, 0, "", ""},
      {"/big", false, 0, "", "larger than 1000 bytes"},
      {"/big-unsized", false, 200, "", "larger than 1000 bytes"},
      {"/exact", true, 200, std::string(kTextCap, 'a'), ""},
      {"/gzip", true, 200, "not really gzip", ""},
  };
  for (const Case& c : cases) {
    HttpResult r = finish(http.getText(server.address(c.path)));

    EXPECT_EQ(r.ok, c.ok) << c.path << ": error was \"" << r.error << "\"";
    // A zero in the table means the status is not compared, not that it has to be zero.
    if (c.status) {
      EXPECT_EQ(r.status, c.status) << c.path;
    }
    EXPECT_EQ(r.body, c.body) << c.path;
    // An empty errorPart is found in any text, so such rows say nothing about the error.
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.path << ": expected \"" << c.errorPart
                                                            << "\" in \"" << r.error << "\"";
  }
  EXPECT_EQ(http.inFlight(), 0u);
}

// A server's redirect to another service on this machine (another port of
// 127.0.0.1, "localhost") is refused before a byte is sent there; one on the
// server that was asked stays followed (the redirect rows above).
TEST_F(HttpTest, ARedirectToAnotherLocalServiceIsRefused) {
  TestHttpServer other;
  other.route("/secret", reply(200, "inside"));
  // The host is the same and only the port differs, so comparing hosts alone would let this
  // redirect through.
  const std::string elsewhere = "http://127.0.0.1:" + std::to_string(other.port()) + "/secret";
  server.route("/away", redirect(elsewhere));
  server.route("/away-by-name", redirect("http://localhost:" + std::to_string(other.port()) + "/secret"));

  for (const char* path : {"/away", "/away-by-name"}) {
    HttpResult r = finish(http.getText(server.address(path)));

    EXPECT_FALSE(r.ok) << path;
    EXPECT_NE(r.error.find("a redirect to this machine or the local network was refused"), std::string::npos)
        << path << ": " << r.error;
  }
  // The error text alone would not prove it: the other server must not have seen a request at all.
  EXPECT_TRUE(other.requests().empty());

  // Streams follow the same rule but report it later: open succeeds, and the refusal shows as -1
  // from the first read.
  auto stream = HttpStream::open(network, server.address("/away"), limits());
  ASSERT_TRUE(stream);
  std::uint8_t buffer[64];
  EXPECT_EQ(stream->read(buffer, sizeof buffer), -1);
  EXPECT_TRUE(other.requests().empty());
}

TEST_F(HttpTest, SendsFixedAgentNoEncodingAndNoCookies) {
  HttpResult r = finish(http.getText(server.address("/cookie")));

  ASSERT_TRUE(r.ok) << r.error;
  // The first reply sets a cookie and redirects, so the second request is the one that would carry
  // the cookie if the client kept any.
  ASSERT_EQ(server.requests().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    std::string head = headOf(i);
    EXPECT_NE(head.find("User-Agent: playnest/1.0\r\n"), std::string::npos) << head;
    EXPECT_EQ(head.find("Accept-Encoding"), std::string::npos) << head;
    EXPECT_EQ(head.find("Cookie"), std::string::npos) << head;
  }
}

TEST_F(HttpTest, PollNeverWaitsForASlowBody) {
  HttpRequest r = http.getText(server.address("/slow"));
  // Without this wait the polls below might run before the request was even sent, and prove
  // nothing about a body under way.
  ASSERT_TRUE(serverSaw(1));

  for (int i = 0; i < 20; ++i) http.poll(0);

  EXPECT_FALSE(r.isDone());
  EXPECT_EQ(http.inFlight(), 1u);
  server.releaseStalled();
  HttpResult result = finish(r);
  // After the release the transfer still ends as a failure, and the part that had arrived is not
  // handed out as a body.
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.body.empty());
}

TEST_F(HttpTest, TotalTimeOutCountsPlatformTime) {
  HttpRequest r = http.getText(server.address("/slow"));
  ASSERT_TRUE(serverSaw(1));

  // The request began at platform time 0. At 29.9 it is still open and at 30.0 it has ended, so
  // the limit is 30 seconds with the last moment included.
  http.poll(29.9);
  bool doneBefore = r.isDone();
  http.poll(30.0);

  EXPECT_FALSE(doneBefore);
  ASSERT_TRUE(r.isDone());
  EXPECT_EQ(r.result().error, "timed out");
  EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(HttpTest, RequestNobodyHoldsIsCancelled) {
  HttpRequest r = http.getText(server.address("/slow"));
  ASSERT_TRUE(serverSaw(1));

  // Drops the only handle. The client finds out on the next poll and gives the transfer up.
  r = HttpRequest();
  http.poll(0);

  EXPECT_EQ(http.inFlight(), 0u);
}

TEST_F(HttpTest, OfflineFailsAtOnceWithoutTraffic) {
  network.setReachability(Reachability::NotReachable);

  HttpRequest r = http.getText(server.address("/text"));

  // No poll has run yet: the answer is there as soon as getText returns.
  ASSERT_TRUE(r.isDone());
  EXPECT_EQ(r.result().error, "network not reachable");
  EXPECT_EQ(http.inFlight(), 0u);
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpTest, PicturesAreCheckedBeforeAnyDecoding) {
  struct Case {
    const char* path;
    bool ok;
    std::string errorPart;
  };
  // The good picture is a header followed by zeros, which no decoder would accept, so passing
  // shows that only the header is read. The last row is an error page sent with status 200, which
  // the status alone would let through.
  const Case cases[] = {
      {"/picture.png", true, ""},
      {"/huge.png", false, "larger than 4096"},
      {"/notpicture", false, "not a PNG or JPEG"},
  };
  for (const Case& c : cases) {
    HttpResult r = finish(http.getImage(server.address(c.path)));

    EXPECT_EQ(r.ok, c.ok) << c.path << ": " << r.error;
    EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.path << ": " << r.error;
    if (c.ok) {
      ASSERT_TRUE(r.image.has_value()) << c.path;
      EXPECT_EQ(r.image->width, 2u);
      EXPECT_EQ(r.image->height, 3u);
    }
  }
}

TEST_F(HttpTest, AddressWithoutSchemeGoesOverHttps) {
  // Takes the scheme off, leaving host, port and path.
  std::string plain = server.address("/text").substr(std::string("http://").size());

  HttpResult r = finish(http.getText(plain));

  EXPECT_FALSE(r.ok) << "a plain-text server answered a TLS request";
  EXPECT_TRUE(r.body.empty());
  // Exactly one contact, and it was a TLS handshake: the client did not fall back to plain HTTP
  // when that failed.
  EXPECT_EQ(server.requests(), (std::vector<std::string>{test::kTlsHandshake}));
}

TEST(HttpAddress, Normalisation) {
  struct Case {
    const char* in;
    const char* out;  // nullptr: refused
  };
  // Only the scheme is put into lower case; path and query stay as given. An address without a
  // scheme gets https, while a scheme other than http or https is refused and not replaced.
  const Case cases[] = {
      {"example.org/a", "https://example.org/a"},
      {"HTTP://example.org/", "http://example.org/"},
      {"https://example.org/x?y=1", "https://example.org/x?y=1"},
      {"ftp://example.org/", nullptr},
      {"file:///etc/passwd", nullptr},
      {"https://exa mple.org/", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    auto got = normaliseHttpAddress(c.in);

    if (c.out) {
      // value_or lets a refused address show up as a failed comparison, where reading the empty
      // optional would be undefined.
      EXPECT_EQ(got.value_or("<refused>"), c.out) << "input " << c.in;
    } else {
      EXPECT_FALSE(got.has_value()) << "input " << c.in << " gave " << got.value_or("");
    }
  }
}

TEST(RecordingHttp, RepliesOnTheNextPollUnlessHeld) {
  RecordingHttp http;
  http.reply("https://x/a", HttpResult{true, 200, "A", "", std::nullopt});

  HttpRequest scripted = http.getText("https://x/a");
  HttpRequest unscripted = http.getImage("https://x/b");
  bool doneAtOnce = scripted.isDone();
  http.hold(true);
  // This poll would deliver both replies if they were not held.
  http.poll(1);
  bool doneWhileHeld = scripted.isDone();
  http.hold(false);
  http.poll(2);

  EXPECT_FALSE(doneAtOnce);
  EXPECT_FALSE(doneWhileHeld);
  EXPECT_EQ(scripted.result().body, "A");
  // An address without a prepared reply fails instead of staying open, so a forgotten reply cannot
  // leave a test waiting.
  EXPECT_FALSE(unscripted.result().ok);
  ASSERT_EQ(http.requests().size(), 2u);
  EXPECT_EQ(http.requests()[1].first, HttpKind::Image);
}

}  // namespace
}  // namespace platform
