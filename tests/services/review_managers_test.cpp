/*
 * Follows ReviewManagers through its review sequence against a simulated review service. Starting
 * it creates a client at once, requests a review a second later, launches the dialog with the
 * ticket it received and clears the ticket when the dialog ends. The fixture loads a scene with
 * one such component; the tests start the sequence, step time and compare the service's counters
 * with the ticket the component holds.
 */
#include "services/review_managers.h"

#include <gtest/gtest.h>

#include "engine/scene/reflect.h"
#include "engine/core/runtime.h"
#include "engine/scene/scene_catalogue.h"
#include "platform/platform_test_services.h"
#include "services/services_components.h"

namespace services {
namespace {

class ReviewTest : public ::testing::Test {
 protected:
  ReviewTest() : svc(h) {
    registerServicesComponents(engine::Registry::global());
    h->scenes().add("ReviewScene", [](engine::Runtime& rt) { rt.createObject("Review").addComponent<ReviewManagers>(); });
    h.loadScene("ReviewScene");
    review = h->find("Review")->getComponent<ReviewManagers>();
  }

  platform::SimulatedReview& service() { return svc->review; }

  harness::Harness h;
  platform::test::HarnessServices svc;
  // Owned by the loaded scene, so it must not be used once another scene has replaced that one.
  ReviewManagers* review = nullptr;
};

TEST_F(ReviewTest, RequestComesOneSecondAfterTheStartNeverAtOnce) {
  // Started by name through the component registry, which is why the fixture registers the
  // components first.
  review->callOperation("Review", {});
  int clientsAtOnce = service().clientsCreated();
  int requestsAtOnce = service().requests();
  int frames = 0;

  // The cap of 120 frames ends the loop if no request comes. At 60 frames a second the one-second
  // delay is exactly 60 frames.
  while (service().requests() == 0 && frames < 120) {
    h.frame();
    ++frames;
  }

  EXPECT_EQ(clientsAtOnce, 1);
  EXPECT_EQ(requestsAtOnce, 0);
  EXPECT_EQ(frames, 60);
  EXPECT_TRUE(h.logged("Review"));
}

TEST_F(ReviewTest, SuccessfulRequestLaunchesWithItsTicketThenClearsIt) {
  service().settings().dialogDuration = 5;
  review->Review();
  // Past the one-second delay but well inside the 5 s dialog, so the ticket must still be held
  // here.
  h.step(1.1);

  bool ticketDuringLaunch = review->reviewTicket().has_value();
  bool dialogOpen = service().dialogOpen();
  h.step(5.1);

  EXPECT_TRUE(ticketDuringLaunch);
  EXPECT_TRUE(dialogOpen);
  EXPECT_EQ(service().launches(), 1);
  EXPECT_FALSE(review->reviewTicket().has_value());
  EXPECT_FALSE(service().dialogOpen());
}

TEST_F(ReviewTest, RequestErrorStopsBeforeLaunchAndKeepsTheTicketAsItWas) {
  // A dialog that does not close keeps the first sequence from clearing its ticket, which leaves
  // one for the failed second request to preserve.
  service().settings().dialogDuration = std::numeric_limits<double>::infinity();
  review->Review();
  h.step(1.1);
  ASSERT_TRUE(review->reviewTicket().has_value());
  std::uint64_t earlier = review->reviewTicket()->id;
  service().settings().requestError = platform::ReviewErrorCode::ServiceUnavailable;
  h.clearLogs();

  review->Review();
  h.step(1.1);

  EXPECT_EQ(service().requests(), 2);
  EXPECT_EQ(service().launches(), 1);
  ASSERT_TRUE(review->reviewTicket().has_value());
  EXPECT_EQ(review->reviewTicket()->id, earlier);
  EXPECT_EQ(h.logs(), (std::vector<std::string>{"Review"})) << "an error logs nothing of its own";
}

TEST_F(ReviewTest, TwoStartsWithinASecondRunTwoSequences) {
  review->Review();
  h.step(0.5);
  review->Review();

  // The starts at 0 and 0.5 s are due to request at 1 and 1.5 s. This step reaches 1.1 s, where
  // only the first has, and the next reaches 1.7 s, where both have.
  h.step(0.6);
  int requestsAfterFirst = service().requests();
  h.step(0.6);

  EXPECT_EQ(service().clientsCreated(), 2);
  EXPECT_EQ(requestsAfterFirst, 1);
  EXPECT_EQ(service().requests(), 2);
  EXPECT_EQ(service().launches(), 2);
  EXPECT_EQ(h.countLogged("Review"), 2);
}

TEST_F(ReviewTest, LeavingTheSceneEndsTheSequence) {
  h->scenes().add("Empty", [](engine::Runtime&) {});
  review->Review();

  h.loadScene("Empty");
  // Twice the delay, so a sequence that had outlived its scene would have made its request by now.
  h.step(2);

  EXPECT_EQ(service().requests(), 0);
}

}  // namespace
}  // namespace services
