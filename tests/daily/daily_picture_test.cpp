/*
 * Drives the two picture components against a fake HTTP service and checks which texture their
 * RawImage ends up showing. Tests build a picture under the fixture's canvas, set a reply for its
 * address, run frames and compare the texture with the scene's own, by pointer or by size.
 * Requests can be held in flight and the decoding worker can be held too, so a test decides when a
 * result may arrive. A refused address, a failed download and a failed decode must each leave the
 * scene's picture in place.
 */
#include "daily/daily_picture.h"

#include "daily_fixture.h"
#include "engine/storage/picture_worker.h"

namespace daily {
namespace {

using test::DailyTest;
using test::hostAddress;

class PictureTest : public DailyTest {
 protected:
  // A raw image showing the scene's own picture, with a picture component.
  template <class Picture>
  engine::RawImage& picture(const std::string& url) {
    auto& o = h->createObject("Picture", &canvas());
    o.addComponent<engine::RectTransform>();
    auto& raw = o.addComponent<engine::RawImage>();
    raw.texture = ownPicture;
    // The url is filled in after the component is attached; no frame has run yet, so the first one
    // already sees it.
    o.addComponent<Picture>().url = url;
    return raw;
  }

  // Its 4 x 4 size matches none of the pictures served here. Tests compare against it by pointer
  // and, once, count its owners.
  std::shared_ptr<engine::Texture> ownPicture = std::make_shared<engine::Texture>("own", 4, 4);
};

// One address is a path on the content host and the other a complete address; both must lead to a
// request.
TEST_F(PictureTest, BothPicturesShowWhatTheyDownload) {
  http().reply(hostAddress("/1Game/fortune.png"), test::okReply(test::pngPicture(64, 32)));
  http().reply("https://pictures.example/quiz.png", test::okReply(test::pngPicture(20, 10)));
  engine::RawImage& fortune = picture<DailyFortuneIMG>("/1Game/fortune.png");
  engine::RawImage& quiz = picture<DailyQuiz>("https://pictures.example/quiz.png");

  h.frames(3);

  ASSERT_NE(fortune.texture, nullptr);
  EXPECT_EQ(fortune.texture->width(), 64);
  EXPECT_EQ(fortune.texture->height(), 32);
  ASSERT_NE(quiz.texture, nullptr);
  EXPECT_EQ(quiz.texture->width(), 20);
  ASSERT_EQ(http().requests().size(), 2u);
  EXPECT_EQ(http().requests()[0].first, platform::HttpKind::Image);
}

TEST_F(PictureTest, AFailedPictureLeavesTheScenesOwn) {
  struct Case {
    const char* name;
    platform::HttpResult reply;
  };
  // The second and third cases arrive as successful replies and fail by their content; the third
  // claims a width of 0.
  const Case cases[] = {
      {"not found", test::errorReply(404)},
      {"not a picture", test::okReply("<html>oops</html>")},
      {"a header with no size", test::okReply(test::pngPicture(0, 5))},
  };
  for (const Case& c : cases) {
    http().reply(hostAddress("/1Game/quiz.png"), c.reply);
    engine::RawImage& quiz = picture<DailyQuiz>("/1Game/quiz.png");

    h.frames(3);

    EXPECT_EQ(quiz.texture, ownPicture) << c.name;
    h->destroy(quiz.object());
    h.frame();
  }
}

TEST_F(PictureTest, AnAddressThatIsNotOneIsNeverRequested) {
  engine::RawImage& quiz = picture<DailyQuiz>("YourURL");

  h.frames(3);

  EXPECT_TRUE(http().requests().empty());
  EXPECT_EQ(quiz.texture, ownPicture);
  // Three frames have run, so a count of exactly one shows that the refusal is not logged again
  // each frame.
  int lines = 0;
  for (const auto& l : h.logs()) lines += l.find("YourURL") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(PictureTest, APictureArrivingAfterItsSceneWasLeftWritesNothing) {
  http().hold(true);
  picture<DailyFortuneIMG>("/1Game/fortune.png");
  h.frame();
  ASSERT_EQ(http().inFlight(), 1u);

  h->loadScene("Elsewhere");
  h.frame();
  // The reply is set while requests are still held. Lifting the hold then delivers it after the
  // picture's scene has gone.
  http().reply(hostAddress("/1Game/fortune.png"), test::okReply(test::pngPicture(8, 8)));
  http().hold(false);
  h.frames(3);

  EXPECT_EQ(h->find("Canvas/Picture"), nullptr);
  EXPECT_EQ(http().inFlight(), 0u);
  // The one owner left is the fixture's member; a second would be something that outlived the
  // scene.
  EXPECT_EQ(ownPicture.use_count(), 1) << "the scene's picture is still held";
}

// The window decodes pictures on a thread of its own: while one is decoding
// (held here for as long as the test needs), the frames go on and the scene
// shows its own picture; a hostile one is then refused with one line.
TEST_F(PictureTest, TheFramesGoOnWhileAHostilePictureIsRefused) {
  // The second chunk states a length of 0x022ddefe, which is 36,560,638 bytes, while 11 bytes
  // follow its name.
  const std::string hostile = std::string("\x89PNG\r\n\x1a\n", 8) + harness::pngHeaderChunk(1, 1) +
                              harness::bigEndian32(0x022ddefe) + "tEXt" + std::string(11, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    bool shown;
  };
  // The whole picture comes last, so it also shows that the worker still serves after two
  // refusals.
  const Case cases[] = {
      {"a chunk past the end", hostile, false},
      {"a JPEG of many scans", harness::jpegPicture(64, 64, {40, 200, 90, 255}, 190), false},
      {"a whole picture", harness::jpegPicture(64, 64), true},
  };
  engine::PictureWorker& worker = h->assets().pictureWorker();
  worker.setBackground(true);
  for (const Case& c : cases) {
    http().reply(hostAddress("/1Game/quiz.png"), test::okReply(c.bytes));
    // Held before the picture exists, so its decode cannot finish during the 30 frames below.
    worker.hold(true);
    engine::RawImage& quiz = picture<DailyQuiz>("/1Game/quiz.png");
    h.clearLogs();
    // Thirty frames of a sixtieth of a second add up to the 0.5 s expected below.
    const double before = h->time().time;

    h.frames(30);

    EXPECT_NEAR(h->time().time - before, 0.5, 1e-3) << c.name << ": every frame ran while the picture decoded";
    EXPECT_EQ(quiz.texture, ownPicture) << c.name;
    EXPECT_TRUE(h.logs().empty()) << c.name;

    worker.hold(false);
    ASSERT_TRUE(worker.waitIdle(30)) << c.name;
    // Idle means the decoding has ended; the texture or the log line is looked for after further
    // frames have run.
    h.frames(2);

    if (c.shown) {
      ASSERT_NE(quiz.texture, ownPicture) << c.name;
      EXPECT_EQ(quiz.texture->width(), 64) << c.name;
      EXPECT_TRUE(h.logs().empty()) << c.name;
    } else {
      EXPECT_EQ(quiz.texture, ownPicture) << c.name;
      ASSERT_EQ(h.logs().size(), 1u) << c.name;
      EXPECT_NE(h.logs()[0].find("DailyQuiz on 'Canvas/Picture': Picture '"), std::string::npos) << h.logs()[0];
      EXPECT_NE(h.logs()[0].find("the scene keeps its own"), std::string::npos) << h.logs()[0];
    }
    h->destroy(quiz.object());
    h.frame();
  }
}

}  // namespace
}  // namespace daily
