// The daily components against a real HTTP server on 127.0.0.1, through the
// libcurl client, the content host set to that server.
#include "daily/daily_fortune_txt.h"
#include "daily/daily_picture.h"
#include "daily/time_manager.h"
#include "daily_fixture.h"
#include "platform/test_http_server.h"

namespace daily {
namespace {

using platform::test::reply;
using platform::test::Route;
using platform::test::TestHttpServer;

// Puts the real client in place of the recording one, so requests travel over a socket to the test
// server. The server is declared first because the settings need its port while the services are
// being built.
class DownloadTest : public ::testing::Test {
 protected:
  DownloadTest() : svc(h, settings()) {
    registerDailyComponents(engine::Registry::global());
    h->scenes().add("Elsewhere", [](engine::Runtime&) {});
    platform::HttpLimits limits;
    // A small cap lets a body of 1001 bytes stand for an oversized reply.
    limits.maxTextBytes = 1000;
    auto client = std::make_unique<platform::CurlHttp>(svc->all.network, limits);
    // The plain pointer is taken before ownership moves to the services. It is valid for as long
    // as they keep this client.
    curl = client.get();
    svc->all.http = std::move(client);
    auto& c = h->createObject("Canvas");
    c.addComponent<engine::Canvas>();
    canvas = &c;
  }

  platform::Settings settings() {
    platform::Settings s = platform::testSettings(h.dataFolder());
    s.contentServerHost = "http://127.0.0.1:" + std::to_string(server.port());
    return s;
  }

  // The component is set up before any frame runs, so the speed is in place when it starts. At
  // 0.05 s a letter, typing keeps pace with the frames of `runUntil`, one letter each.
  DailyFortuneTxt& fortune(const std::string& sceneText) {
    auto& o = h->createObject("Fortune", canvas);
    o.addComponent<engine::RectTransform>();
    o.addComponent<engine::Text>().text = sceneText;
    auto& f = o.addComponent<DailyFortuneTxt>();
    f.speed = 0.05f;
    return f;
  }

  std::string shown() { return h->find("Canvas/Fortune")->getComponent<engine::Text>()->text; }

  // Frames of 1/20 s, each after waiting up to 20 ms for the sockets, until
  // `done` holds or `maxFrames` ran; returns the frames run.
  template <class Done>
  int runUntil(Done done, int maxFrames = 300) {
    // The condition is tested before the first frame, so one that already holds runs none.
    // Reaching `maxFrames` ends the loop without a failure, which is why callers check the outcome
    // again afterwards. The default of 300 frames is 15 s of game time but at most about 6 s of
    // waiting on sockets.
    int n = 0;
    while (n < maxFrames && !done()) {
      curl->waitForActivity(20);
      h.frame(0.05f);
      ++n;
    }
    return n;
  }

  TestHttpServer server;
  harness::Harness h;
  platform::test::HarnessServices svc;
  platform::CurlHttp* curl = nullptr;
  engine::SceneObject* canvas = nullptr;
};

TEST_F(DownloadTest, TheFortuneIsFetchedAndTyped) {
  server.route("/1Game/Test.txt", reply(200, "Lucky"));
  DailyFortuneTxt& f = fortune("scene text");

  // Typing ends one letter short of the text, so "Luck" is the last prefix of "Lucky" to appear.
  // Waiting for the whole word would use up all the frames.
  runUntil([&] { return shown() == "Luck"; });

  EXPECT_EQ(shown(), "Luck");
  EXPECT_EQ(f.fullText(), "Lucky");
  ASSERT_EQ(server.requests().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the request
  // line itself.
  EXPECT_EQ(server.requests()[0].rfind("GET /1Game/Test.txt HTTP/1.1", 0), 0u);
}

TEST_F(DownloadTest, TheTimeScriptIsFetched) {
  // The reply is split at the slash: the date is what stands before it, the time what follows.
  server.route("/1Game/time.php", reply(200, "2026-12-23/19:25:23"));
  TimeManager& t = h->createObject("Time").addComponent<TimeManager>();

  runUntil([&] { return !t.currentDate().empty(); });

  EXPECT_EQ(t.currentDate(), "2026-12-23");
  EXPECT_EQ(t.getCurrentTimeNow(), "19:25:23");
}

TEST_F(DownloadTest, APictureIsFetchedCheckedAndShown) {
  server.route("/daily.png", reply(200, test::pngPicture(30, 20)));
  auto& o = h->createObject("Picture", canvas);
  o.addComponent<engine::RectTransform>();
  auto& raw = o.addComponent<engine::RawImage>();
  o.addComponent<DailyFortuneIMG>().url = "http://127.0.0.1:" + std::to_string(server.port()) + "/daily.png";

  runUntil([&] { return raw.texture != nullptr; });

  ASSERT_NE(raw.texture, nullptr);
  EXPECT_EQ(raw.texture->width(), 30);
  EXPECT_EQ(raw.texture->height(), 20);
}

TEST_F(DownloadTest, TheScenesTextStaysWhenTheReplyIsRefused) {
  struct Case {
    const char* name;
    Route route;
  };
  // The cap is 1000 bytes, so 1001 is the smallest body over it. In the last case the byte e9
  // opens a three-byte UTF-8 sequence that never continues.
  const Case cases[] = {
      {"not found, with an error page", reply(404, "<html>Not Found</html>")},
      {"over the size cap", reply(200, std::string(1001, 'a'))},
      {"a redirect to another scheme", reply(302, "", {"Location: ftp://127.0.0.1:1/Test.txt"})},
      {"not UTF-8", reply(200, "caf\xe9")},
  };
  for (const Case& c : cases) {
    server.route("/1Game/Test.txt", c.route);
    // The server's list of requests grows from case to case, so each case waits for one more than
    // it began with.
    std::size_t before = server.requests().size();
    DailyFortuneTxt& f = fortune("scene text");
    engine::Ref<DailyFortuneTxt> ref = &f;

    // Both halves are needed: nothing is in flight before the request starts either, so an idle
    // client alone could end the wait too early.
    runUntil([&] { return server.requests().size() > before && curl->inFlight() == 0; });
    // Ten frames of 0.05 s leave room for ten typing steps, enough for a wrongly accepted reply to
    // show itself.
    h.frames(10, 0.05f);

    EXPECT_EQ(shown(), "scene text") << c.name;
    EXPECT_EQ(curl->inFlight(), 0u) << c.name;
    EXPECT_TRUE(ref) << c.name << ": a refused reply leaves the component standing";
    // The old object has to go before the next case, which builds another at the same path, the
    // one `shown` looks up.
    h->destroy(f.object());
    h.frame();
  }
}

TEST_F(DownloadTest, AServerThatNeverAnswersHoldsNoFrameAndTimesOut) {
  Route stalled = reply(200, std::string(400, 's'));
  stalled.stall = true;
  server.route("/1Game/Test.txt", stalled);
  fortune("scene text");
  // The request must have reached the server before the long run of frames, so that a transfer is
  // really open to be timed out.
  runUntil([&] { return !server.requests().empty(); });
  ASSERT_EQ(server.requests().size(), 1u);

  // 31 s of frames, none of which waits on the socket.
  for (int i = 0; i < 93; ++i) h.frame(1.f / 3);

  EXPECT_EQ(curl->inFlight(), 0u) << "the time-out did not end the transfer";
  EXPECT_EQ(shown(), "scene text");
  // Released only after the checks, so the transfer cannot have ended because the server answered.
  server.releaseStalled();
}

TEST_F(DownloadTest, ALeftSceneCancelsItsDownloadsButNotTheTimeScript) {
  Route stalled = reply(200, std::string(400, 's'));
  stalled.stall = true;
  server.route("/daily.png", stalled);
  server.route("/1Game/time.php", reply(200, "1-2-3/04:05"));
  auto& o = h->createObject("Picture", canvas);
  o.addComponent<engine::RectTransform>();
  o.addComponent<engine::RawImage>();
  o.addComponent<DailyQuiz>().url = "/daily.png";
  // Waits for the picture's request to arrive, so its download is under way when the scene is
  // left.
  runUntil([&] { return server.requests().size() == 1; });

  h->loadScene("Elsewhere");
  TimeManager& t = h->createObject("Time").addComponent<TimeManager>();
  runUntil([&] { return !t.currentDate().empty(); });

  EXPECT_EQ(t.currentDate(), "1-2-3");
  // The server is still holding the picture back here, so the count can be zero only if leaving
  // the scene ended that transfer.
  EXPECT_EQ(curl->inFlight(), 0u) << "the picture of the left scene is still downloading";
  server.releaseStalled();
}

}  // namespace
}  // namespace daily
