/*
 * Feeds replies to the time manager through a fake HTTP service and checks what it stores, logs
 * and converts. A reply is split at its slashes into date and time, and the date can then be read
 * as one number. The first manager stays as the shared instance across scene loads, while a later
 * one in the same runtime removes itself. Tests that need a fresh manager for each case therefore
 * build a harness of their own inside the loop.
 */
#include "daily/time_manager.h"

#include "daily_fixture.h"

namespace daily {
namespace {

using test::DailyTest;
using test::hostAddress;

class TimeManagerTest : public DailyTest {
 protected:
  TimeManager& addTimeManager(const std::string& name = "Time") {
    return h->createObject(name).addComponent<TimeManager>();
  }

  // Runs until the first instance has stored its reply.
  TimeManager& fetched(const std::string& reply) {
    // The reply is set before the manager exists, so it is ready whenever the request goes out.
    http().reply(hostAddress("/1Game/time.php"), test::okReply(reply));
    TimeManager& t = addTimeManager();
    h.frames(3);
    return t;
  }

  // Keeps the manager's own lines, in order, so that unrelated log lines cannot break an exact
  // comparison.
  std::vector<std::string> timeLines() const {
    std::vector<std::string> out;
    for (const auto& l : h.logs())
      if (l.rfind("==>", 0) == 0 || l.rfind("The date is", 0) == 0 || l.rfind("The time is", 0) == 0) out.push_back(l);
    return out;
  }
};

TEST_F(TimeManagerTest, LogsEachStepAndStoresTheDateAndTime) {
  TimeManager& t = fetched("2026-12-23/19:25:23");

  std::vector<std::string> expected{"==> TimeManager script is Ready.", "==> step 1. Getting info from internet now!",
                                    "==> step 2. Got the info from internet!", "The date is : 2026-12-23",
                                    "The time is : 19:25:23"};
  EXPECT_EQ(timeLines(), expected);
  EXPECT_EQ(t.currentDate(), "2026-12-23");
  EXPECT_EQ(t.getCurrentTimeNow(), "19:25:23");
  EXPECT_EQ(t.timeData(), "2026-12-23/19:25:23");
  // The three parts are joined as digits: 2026, 12 and 23 give 20261223.
  EXPECT_EQ(t.getCurrentDateNow(), 20261223);
  ASSERT_EQ(http().requests().size(), 1u);
  EXPECT_EQ(http().requests()[0].second, hostAddress("/1Game/time.php"));
}

TEST_F(TimeManagerTest, RepliesAreSplitAtTheFirstTwoSlashes) {
  struct Case {
    const char* reply;
    const char* date;
    const char* time;
    bool timeLogged;
  };
  // Text after a second slash is dropped. Without a slash, date and time both stay empty, though
  // the whole reply is stored and logged as the date. A lone slash gives two empty parts, and the
  // time line is still logged.
  const Case cases[] = {
      {"1-2-3/10:00", "1-2-3", "10:00", true},
      {"1-2-3/10:00/extra/more", "1-2-3", "10:00", true},
      {"1-2-3", "", "", false},
      {"/", "", "", true},
  };
  for (const Case& c : cases) {
    // A second manager in one runtime would remove itself, so each case gets its own harness and
    // services.
    harness::Harness hh;
    platform::test::HarnessServices s(hh, test::hostSettings(hh));
    s->http.reply(hostAddress("/1Game/time.php"), test::okReply(c.reply));
    TimeManager& t = hh->createObject("Time").addComponent<TimeManager>();

    hh.frames(3);

    EXPECT_EQ(t.currentDate(), c.date) << c.reply;
    EXPECT_EQ(t.getCurrentTimeNow(), c.time) << c.reply;
    EXPECT_EQ(t.timeData(), c.reply);
    // With no slash, find returns npos and substr then yields the whole reply, which is what the
    // log is expected to show.
    EXPECT_TRUE(
        hh.logged(std::string("The date is : ") + std::string(c.reply).substr(0, std::string(c.reply).find('/'))))
        << c.reply;
    EXPECT_EQ(hh.loggedContaining("The time is : "), c.timeLogged) << c.reply;
  }
}

// A reply that is refused or empty is said in one line; nothing claims it
// was got, and the server's words reach the log escaped and capped.
TEST_F(TimeManagerTest, RefusedOrEmptyRepliesAreOneLineAndServerWordsAreEscaped) {
  struct Case {
    const char* name;
    platform::HttpResult reply;
    std::vector<std::string> lines;  // after "==> step 1. ..."
  };
  // An empty list of lines stands for a single refusal whose ending is left open. In the third
  // case the line break and the control bytes must come out as \x0a, \x1b and \x07, so the made-up
  // time stays inside the date's line. In the fourth, 5000 digits are cut to 120 and followed by
  // the full length.
  const Case cases[] = {
      {"empty", test::okReply(""), {"TimeManager on 'Time': time '/1Game/time.php' not shown: the reply is empty"}},
      {"an error status", test::errorReply(500), {}},
      {"a forged line and a terminal escape", test::okReply("1-2-3\nThe time is : 99\x1b]0;owned\x07/10:00"),
       {"==> step 2. Got the info from internet!", "The date is : 1-2-3\\x0aThe time is : 99\\x1b]0;owned\\x07",
        "The time is : 10:00"}},
      {"a long date", test::okReply(std::string(5000, '7') + "/1"),
       {"==> step 2. Got the info from internet!", "The date is : " + std::string(120, '7') + "... (5000 bytes)",
        "The time is : 1"}},
  };
  for (const Case& c : cases) {
    harness::Harness hh;
    platform::test::HarnessServices s(hh, test::hostSettings(hh));
    s->http.reply(hostAddress("/1Game/time.php"), c.reply);
    hh->createObject("Time").addComponent<TimeManager>();

    hh.frames(3);

    std::vector<std::string> after;
    bool started = false;
    for (const std::string& line : hh.logs()) {
      // The flag is tested before it is updated, so the "step 1" line itself is not collected,
      // just what follows it.
      if (started) after.push_back(line);
      started = started || line == "==> step 1. Getting info from internet now!";
    }
    if (c.lines.empty()) {
      ASSERT_EQ(after.size(), 1u) << c.name;
      EXPECT_NE(after[0].find("TimeManager on 'Time': time '/1Game/time.php' not shown: "), std::string::npos)
          << after[0];
    } else {
      EXPECT_EQ(after, c.lines) << c.name;
    }
  }
}

TEST_F(TimeManagerTest, DateNumberNeedsThreeDigitPartsWithin32Bits) {
  struct Case {
    const char* date;
    std::optional<std::int32_t> number;  // nullopt: an error
  };
  // Parts are joined as text and then read as a number: "0-0-7" gives 007, so 7, and a fourth part
  // is ignored. 21, 47 and 483647 make 2147483647, the largest 32-bit signed value; one more is an
  // error and must not wrap to a negative date. Fewer than three parts, empty parts, letters,
  // signs and spaces are errors too.
  const Case cases[] = {
      {"1-2-3", 123},
      {"2026-12-23", 20261223},
      {"0-0-7", 7},
      {"1-2-3-4", 123},
      {"21-47-483647", 2147483647},
      {"21-47-483648", std::nullopt},
      {"99999-99999-99999", std::nullopt},
      {"1-2", std::nullopt},
      {"123", std::nullopt},
      {"12x-1-1", std::nullopt},
      {" +1-1-1", std::nullopt},
      {"1-2- 3", std::nullopt},
      {"--", std::nullopt},
  };
  for (const Case& c : cases) {
    harness::Harness hh;
    platform::test::HarnessServices s(hh, test::hostSettings(hh));
    // The time part is added so that there is a slash to split at; without one no date would be
    // stored.
    s->http.reply(hostAddress("/1Game/time.php"), test::okReply(std::string(c.date) + "/08:00"));
    TimeManager& t = hh->createObject("Time").addComponent<TimeManager>();
    hh.frames(3);

    if (c.number) {
      EXPECT_EQ(t.getCurrentDateNow(), *c.number) << c.date;
    } else {
      EXPECT_THROW(t.getCurrentDateNow(), std::invalid_argument) << c.date;
    }
  }
}

TEST_F(TimeManagerTest, ADateNeverFetchedIsAnError) {
  // The held request keeps the manager in the state before its reply. The time then reads as an
  // empty string, while the date number throws, so a caller cannot mistake a missing date for a
  // real one.
  http().hold(true);
  TimeManager& t = addTimeManager();
  h.frame();

  EXPECT_EQ(t.getCurrentTimeNow(), "");
  EXPECT_THROW(t.getCurrentDateNow(), std::invalid_argument);
}

TEST_F(TimeManagerTest, ALaterCopyRemovesItselfAndTheFirstSurvivesSceneLoads) {
  TimeManager& first = fetched("1-2-3/04:05");
  // Drops the first manager's start lines, so the count of zero below speaks for the copy alone.
  h.clearLogs();

  h->loadScene("Elsewhere");
  // Held through a Ref, which reads as empty once its component is destroyed; a plain reference
  // would dangle here.
  engine::Ref<TimeManager> second = &addTimeManager("Time again");
  h.frames(3);

  EXPECT_EQ(TimeManager::sharedInstance.tryGet(), &first);
  EXPECT_FALSE(second) << "the copy is still alive";
  EXPECT_EQ(h->find("Time again"), nullptr);
  EXPECT_EQ(h.countLogged("==> TimeManager script is Ready."), 0) << "the copy ran its start";
  // The one request is the first manager's own, made before the scene changed.
  EXPECT_EQ(http().requests().size(), 1u) << "the copy fetched the time again";
  EXPECT_EQ(first.currentDate(), "1-2-3");
  EXPECT_EQ(first.getCurrentTimeNow(), "04:05");
  EXPECT_EQ(first.getCurrentDateNow(), 123);
}

TEST_F(TimeManagerTest, ItsRequestOutlivesASceneLoad) {
  http().hold(true);
  TimeManager& t = addTimeManager();
  // One frame sends the request, which is then still in flight when the scene is replaced.
  h.frame();

  h->loadScene("Elsewhere");
  h.frame();
  http().reply(hostAddress("/1Game/time.php"), test::okReply("7-8-9/10:11"));
  http().hold(false);
  h.frames(2);

  EXPECT_EQ(h->activeSceneName(), "Elsewhere");
  // The reference is still valid because the manager survives the load. The reply reaches it
  // there, unlike a picture's, which is dropped with its scene.
  EXPECT_EQ(t.currentDate(), "7-8-9");
  EXPECT_TRUE(h.logged("==> step 2. Got the info from internet!"));
}

}  // namespace
}  // namespace daily
