// Event channels: subscription by receiver and operation, raise order,
// destroyed receivers, changes during a raise.
#include <gtest/gtest.h>

#include "engine/core/event_channel.h"
#include "engine/scene/reflect.h"
#include "harness/harness.h"

using namespace engine;

namespace {

class Receiver : public Component {
 public:
  // Nothing is described, so operation names such as "One" refer to no member of this class. They
  // only identify a subscription, and the handler passed along is what runs.
  static void reflect(ClassBuilder<Receiver>&) {}
};

class EventChannelTest : public ::testing::Test {
 protected:
  // Runs once for the suite, because the registry is global and outlives each test's fixture.
  static void SetUpTestSuite() { Registry::global().add<Receiver>("EventChannelTestReceiver"); }

  harness::Harness h;
  Receiver& a = h->createObject("a").addComponent<Receiver>();
  Receiver& b = h->createObject("b").addComponent<Receiver>();
  std::vector<std::string> calls;
  EventChannel<> channel;
  EventChannel<std::string> text;

  // The handler keeps its own copy of the text but points back at the fixture. The channel is
  // declared after the list of calls, so it is destroyed first and no handler outlives the list.
  EventChannel<>::Handler record(const std::string& what) {
    return [this, what] { calls.push_back(what); };
  }
};

TEST_F(EventChannelTest, RaiseCallsHandlersInSubscriptionOrder) {
  channel.subscribe(b, "One", record("b.One"));
  channel.subscribe(a, "One", record("a.One"));
  channel.subscribe(a, "Two", record("a.Two"));

  channel.raise();

  // The receiver a was created first, yet b leads: subscription order counts, not creation order.
  EXPECT_EQ(calls, (std::vector<std::string>{"b.One", "a.One", "a.Two"}));
}

TEST_F(EventChannelTest, ArgumentsReachEveryHandler) {
  std::vector<std::string> got;
  text.subscribe(a, "Count", [&](std::string s) { got.push_back("a:" + s); });
  text.subscribe(b, "Count", [&](std::string s) { got.push_back("b:" + s); });

  text.raise("7");

  EXPECT_EQ(got, (std::vector<std::string>{"a:7", "b:7"}));
}

TEST_F(EventChannelTest, SecondSubscriptionOfTheSamePairIsIgnored) {
  channel.subscribe(a, "One", record("first"));
  channel.subscribe(a, "One", record("second"));

  channel.raise();

  // The handler plays no part in the comparison, and the earlier one stays: a repeated pair does
  // not replace it.
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  EXPECT_EQ(channel.size(), 1u);
}

TEST_F(EventChannelTest, UnsubscribeMatchesReceiverAndOperation) {
  struct Case {
    const char* name;
    Receiver* receiver;
    std::string op;
    std::vector<std::string> expected;
  };
  // Only the first row names a pair that is subscribed. The other two each match on one half
  // alone, so they must remove nothing and raise no error.
  const std::vector<Case> cases = {
      {"same receiver and op", &a, "One", {"a.Two", "b.One"}},
      {"same receiver, other op", &a, "Three", {"a.One", "a.Two", "b.One"}},
      {"other receiver, same op", &b, "Two", {"a.One", "a.Two", "b.One"}},
  };
  for (const Case& c : cases) {
    EventChannel<> ch;
    calls.clear();
    ch.subscribe(a, "One", record("a.One"));
    ch.subscribe(a, "Two", record("a.Two"));
    ch.subscribe(b, "One", record("b.One"));

    ch.unsubscribe(*c.receiver, c.op);
    ch.raise();

    EXPECT_EQ(calls, c.expected) << c.name;
  }
}

TEST_F(EventChannelTest, ResubscribeAfterUnsubscribeWorks) {
  channel.subscribe(a, "One", record("a"));
  channel.unsubscribe(a, "One");
  channel.subscribe(a, "One", record("again"));

  channel.raise();

  EXPECT_EQ(calls, (std::vector<std::string>{"again"}));
}

TEST_F(EventChannelTest, DestroyedReceiverIsSkippedAtOnce) {
  channel.subscribe(a, "One", record("a"));
  channel.subscribe(b, "One", record("b"));

  h->destroy(a.object());
  // The receiver counts as gone from the moment destroy() returns, so both raises reach b alone.
  channel.raise();  // same frame: the object is not yet removed
  h.frame();
  channel.raise();

  EXPECT_EQ(calls, (std::vector<std::string>{"b", "b"}));
  EXPECT_EQ(channel.size(), 1u);
}

TEST_F(EventChannelTest, HandlerMayUnsubscribeItselfAndOthersDuringRaise) {
  channel.subscribe(a, "One", [&] {
    calls.push_back("a");
    // The handler goes on using its captures after removing itself, so the channel has to keep it
    // alive until it returns. The pair removed next has not been reached yet in this raise and
    // must be left out of it.
    channel.unsubscribe(a, "One");
    channel.unsubscribe(b, "Two");
  });
  channel.subscribe(b, "One", record("b.One"));
  channel.subscribe(b, "Two", record("b.Two"));

  channel.raise();
  channel.raise();

  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b.One", "b.One"}));
}

TEST_F(EventChannelTest, SubscriptionDuringRaiseWaitsForTheNextRaise) {
  channel.subscribe(a, "One", [&] {
    calls.push_back("a");
    // The second raise runs this line again. By then the pair exists and the repeat is ignored, so
    // "late" appears once.
    channel.subscribe(b, "Late", record("late"));
  });

  channel.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  channel.raise();

  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "late"}));
}

TEST_F(EventChannelTest, FaultInOneHandlerIsLoggedAndTheOthersRun) {
  h.expectFaults();
  channel.subscribe(a, "Broken", [] { throw std::runtime_error("no panel"); });
  channel.subscribe(b, "One", record("b"));

  // The call is not guarded, so an exception that escaped the channel would fail the test here.
  channel.raise();

  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));
  EXPECT_TRUE(h.loggedContaining("no panel"));
}

}  // namespace
