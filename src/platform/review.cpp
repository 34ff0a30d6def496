/*
 * Plays the store's review flow in simulation. Clients queue requests and launches in a Core
 * shared with the service, and poll completes those whose end time has come, so a result is not
 * done before a later poll. A successful request issues a ticket, and only a launch with an issued
 * ticket opens the dialog. Time is whatever the caller hands to poll.
 */
#include "platform/review.h"

#include <algorithm>

namespace platform {

// Held by the service and each client, so a client can still be called after the service is gone;
// its results then stay unfinished because nothing polls them.
struct SimulatedReview::Core {
  ReviewSettings settings;
  double now = 0;
  int clients = 0;
  int requests = 0;
  int launches = 0;
  std::uint64_t nextTicket = 1;
  std::vector<std::uint64_t> issuedTickets;
  struct Request {
    Pending<ReviewFlowResult> result;
    double endsAt;
  };
  struct Launch {
    Pending<ReviewLaunchResult> result;
    double endsAt;
    bool dialog;
  };
  std::vector<Request> pendingRequests;
  std::vector<Launch> pendingLaunches;
  SimulatedReview::Observer observer;
  void observe(const char* event, const char* detail) {
    if (observer) observer(event, detail);
  }
};

namespace {

const char* errorName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "ok";
    case ReviewErrorCode::ServiceUnavailable: return "service unavailable";
    case ReviewErrorCode::InternalError: return "internal error";
  }
  return "?";
}

class SimulatedClient final : public ReviewClient {
 public:
  explicit SimulatedClient(std::shared_ptr<SimulatedReview::Core> core) : core_(std::move(core)) {}

  Pending<ReviewFlowResult> requestReviewFlow() override {
    ++core_->requests;
    Pending<ReviewFlowResult> p;
    // The queued copy shares its state with the returned one. With a latency of 0.2 and the last
    // poll at 1.0, a poll at 1.1 leaves it waiting and one at 1.25 answers it.
    core_->pendingRequests.push_back({p, core_->now + core_->settings.requestLatency});
    core_->observe("asked", "");
    return p;
  }

  // A ticket this service never issued opens no dialog; the launch still ends.
  Pending<ReviewLaunchResult> launchReviewFlow(const ReviewTicket& ticket) override {
    ++core_->launches;
    Pending<ReviewLaunchResult> p;
    auto& t = core_->issuedTickets;
    bool known = std::find(t.begin(), t.end(), ticket.id) != t.end();
    // A ticket works once: a second launch with it counts as unknown and ends at the next poll
    // without a dialog.
    if (known) std::erase(t, ticket.id);
    core_->pendingLaunches.push_back({p, known ? core_->now + core_->settings.dialogDuration : core_->now, known});
    core_->observe("launched", known ? "dialog" : "no dialog");
    return p;
  }

 private:
  std::shared_ptr<SimulatedReview::Core> core_;
};

}  // namespace

SimulatedReview::SimulatedReview(ReviewSettings settings) : core_(std::make_shared<Core>()) {
  core_->settings = settings;
}

ReviewSettings& SimulatedReview::settings() { return core_->settings; }

void SimulatedReview::setObserver(Observer observer) { core_->observer = std::move(observer); }

std::shared_ptr<ReviewClient> SimulatedReview::createClient() {
  ++core_->clients;
  return std::make_shared<SimulatedClient>(core_);
}

void SimulatedReview::poll(double now) {
  Core& c = *core_;
  c.now = now;
  std::erase_if(c.pendingRequests, [&](Core::Request& r) {
    if (now < r.endsAt) return false;
    ReviewFlowResult result;
    // Read when the answer falls due, so a change through settings() also reaches requests already
    // waiting.
    result.error = c.settings.requestError;
    if (result.error == ReviewErrorCode::NoError) {
      result.ticket = ReviewTicket{c.nextTicket++};
      c.issuedTickets.push_back(result.ticket->id);
    }
    r.result.complete(result);
    c.observe("answered", errorName(result.error));
    return true;
  });
  std::erase_if(c.pendingLaunches, [&](Core::Launch& l) {
    if (now < l.endsAt) return false;
    l.result.complete(ReviewLaunchResult{l.dialog});
    c.observe("ended", "");
    return true;
  });
}

bool SimulatedReview::dialogOpen() const {
  return std::any_of(core_->pendingLaunches.begin(), core_->pendingLaunches.end(),
                     [](const Core::Launch& l) { return l.dialog; });
}

void SimulatedReview::dismissDialog() {
  for (auto& l : core_->pendingLaunches) {
    // Only moves the end time up; the launch completes, and dialogOpen turns false, at the next
    // poll. With the default infinite duration this is what ends a dialog.
    if (l.dialog) l.endsAt = core_->now;
  }
}

int SimulatedReview::clientsCreated() const { return core_->clients; }
int SimulatedReview::requests() const { return core_->requests; }
int SimulatedReview::launches() const { return core_->launches; }

}  // namespace platform
