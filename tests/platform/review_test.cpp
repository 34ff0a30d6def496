/*
 * Drives the simulated review flow by handing its clock to poll, so delays pass without real
 * waiting. A client requests a flow, takes the ticket out of the finished request and spends it on
 * a launch. Requests and launches are handles that finish later, so a test polls before it reads a
 * result.
 */
#include "platform/review.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(SimulatedReview, RequestThenLaunchThenDismiss) {
  // With the clock at 5.0, a request with a 0.2 delay is due at 5.2: still open at 5.19, done at
  // 5.2. The infinite dialog time leaves dismissDialog to end the launch.
  SimulatedReview review({0.2, ReviewErrorCode::NoError, std::numeric_limits<double>::infinity()});
  auto client = review.createClient();
  review.poll(5.0);

  auto request = client->requestReviewFlow();
  review.poll(5.19);
  bool doneEarly = request.isDone();
  review.poll(5.2);
  ASSERT_TRUE(request.isDone());
  ASSERT_TRUE(request.result().ticket.has_value());
  auto launch = client->launchReviewFlow(*request.result().ticket);
  review.poll(100);
  bool openBeforeDismiss = review.dialogOpen() && !launch.isDone();
  review.dismissDialog();
  review.poll(100);

  EXPECT_FALSE(doneEarly);
  EXPECT_EQ(request.result().error, ReviewErrorCode::NoError);
  EXPECT_TRUE(openBeforeDismiss);
  ASSERT_TRUE(launch.isDone());
  EXPECT_TRUE(launch.result().dialogShown);
  EXPECT_FALSE(review.dialogOpen());
  EXPECT_EQ(review.requests(), 1);
  EXPECT_EQ(review.launches(), 1);
}

TEST(SimulatedReview, FailureSettingGivesErrorAndNoTicket) {
  SimulatedReview review({0, ReviewErrorCode::ServiceUnavailable, 0});
  auto client = review.createClient();

  auto request = client->requestReviewFlow();
  review.poll(0);

  ASSERT_TRUE(request.isDone());
  EXPECT_EQ(request.result().error, ReviewErrorCode::ServiceUnavailable);
  EXPECT_FALSE(request.result().ticket.has_value());
}

TEST(SimulatedReview, EveryStageIsObservedInOrder) {
  SimulatedReview review({0, ReviewErrorCode::InternalError, 0});
  std::vector<std::string> seen;
  review.setObserver([&](const char* event, const char* detail) { seen.push_back(std::string(event) + " " + detail); });
  auto client = review.createClient();

  auto failed = client->requestReviewFlow();
  review.poll(1);
  review.settings().requestError = ReviewErrorCode::NoError;
  auto request = client->requestReviewFlow();
  review.poll(2);
  auto launch = client->launchReviewFlow(*request.result().ticket);
  auto unknown = client->launchReviewFlow(ReviewTicket{999});
  review.poll(3);

  // An empty detail leaves the trailing space in entries such as "asked "; both launches report an
  // end, the one without a dialog included.
  EXPECT_EQ(seen, (std::vector<std::string>{"asked ", "answered internal error", "asked ", "answered ok",
                                            "launched dialog", "launched no dialog", "ended ", "ended "}));
}

TEST(SimulatedReview, UnknownOrReusedTicketShowsNoDialog) {
  SimulatedReview review({0, ReviewErrorCode::NoError, 10});
  auto client = review.createClient();
  auto request = client->requestReviewFlow();
  review.poll(0);
  ReviewTicket ticket = *request.result().ticket;

  // The first launch spends the ticket and keeps its dialog open for 10, so at time 0 it is
  // unfinished while the two refused launches are done.
  auto first = client->launchReviewFlow(ticket);
  auto reused = client->launchReviewFlow(ticket);
  auto forged = client->launchReviewFlow(ReviewTicket{999});
  review.poll(0);

  EXPECT_FALSE(first.isDone());
  ASSERT_TRUE(reused.isDone());
  EXPECT_FALSE(reused.result().dialogShown);
  ASSERT_TRUE(forged.isDone());
  EXPECT_FALSE(forged.result().dialogShown);
}

TEST(SimulatedReview, ClientOutlivesTheService) {
  std::shared_ptr<ReviewClient> client;
  {
    SimulatedReview review;
    client = review.createClient();
  }

  // The service is already destroyed here: the request must still return a handle, one that stays
  // unfinished.
  auto request = client->requestReviewFlow();

  EXPECT_FALSE(request.isDone());
}

}  // namespace
}  // namespace platform
