/*
 * Checks that token and message events are queued when posted and handed to subscribers by a later
 * poll. Each test subscribes lambdas that write into locals, posts, polls, and then looks at what
 * was written. The poll call is the step that runs handlers, so expectations on them come after
 * it.
 */
#include "platform/push_messaging.h"

#include <gtest/gtest.h>

#include "log_capture.h"

namespace platform {
namespace {

TEST(PushMessaging, DeliversOnPollInOrderToSubscribers) {
  PushMessaging push;
  std::vector<std::string> seen;
  PushMessaging* sender = nullptr;
  push.subscribeTokenReceived([&](PushMessaging& s, const TokenReceivedEvent& e) {
    sender = &s;
    seen.push_back("token " + e.token);
  });
  push.subscribeMessageReceived([&](PushMessaging&, const MessageReceivedEvent& e) {
    seen.push_back("message from " + e.from + " scene " + e.data.at("sceneToOpen"));
  });

  push.postToken("t1");
  push.postMessage({"maker", {{"sceneToOpen", "PlayZoneScene"}}});
  bool deliveredAtOnce = !seen.empty();
  push.poll();
  // A second poll must find the queue empty: a repeated delivery would add entries to seen and
  // break the exact comparison below.
  push.poll();

  EXPECT_FALSE(deliveredAtOnce);
  EXPECT_EQ(seen, (std::vector<std::string>{"token t1", "message from maker scene PlayZoneScene"}));
  EXPECT_EQ(sender, &push);
}

TEST(PushMessaging, UnsubscribedHandlerIsNotCalledEvenMidDelivery) {
  PushMessaging push;
  int first = 0, second = 0;
  int secondId = 0;
  push.subscribeTokenReceived([&](PushMessaging& s, const TokenReceivedEvent&) {
    ++first;
    // secondId is captured by reference because the second subscription, and so its id, is made
    // only after this handler is registered.
    s.unsubscribe(secondId);
  });
  secondId = push.subscribeTokenReceived([&](PushMessaging&, const TokenReceivedEvent&) { ++second; });

  push.postToken("t");
  push.poll();

  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(push.subscriberCount(), 1u);
}

TEST(PushMessaging, ThrowingHandlerIsLoggedAndOthersStillRun) {
  test::LogCapture log;
  PushMessaging push;
  int reached = 0;
  push.subscribeMessageReceived([](PushMessaging&, const MessageReceivedEvent&) { throw std::runtime_error("x"); });
  push.subscribeMessageReceived([&](PushMessaging&, const MessageReceivedEvent&) { ++reached; });

  push.postMessage({"a", {}});
  push.poll();

  EXPECT_EQ(reached, 1);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("failed: x"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace platform
