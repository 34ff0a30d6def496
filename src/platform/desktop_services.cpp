/*
 * Stands in for services a desktop lacks by giving their failure answers. The ad network queues
 * loads and initialize callbacks, and poll() delivers them later through guarded(), so a handler
 * that throws does not stop the rest. The review client answers at once instead, with requests
 * already completed. Links are logged and refused.
 */
#include "platform/desktop_services.h"

#include <algorithm>

#include "engine/core/log.h"
#include "platform/guard.h"

namespace platform {

void UnfilledAdNetwork::initialize(std::function<void()> onComplete) {
  if (onComplete) initCallbacks_.push_back(std::move(onComplete));
}

AdId UnfilledAdNetwork::create(AdFormat format, const std::string&, AdListener listener, BannerPosition) {
  AdId id = nextId_++;
  listeners_[id] = std::move(listener);
  formats_[id] = format;
  return id;
}

void UnfilledAdNetwork::load(AdId ad, const AdRequest&) {
  // An unknown or destroyed ad is ignored. Loading the same ad twice before a poll counts two
  // loads but gives one failure.
  if (!listeners_.count(ad)) return;
  ++loads_;
  if (std::find(failing_.begin(), failing_.end(), ad) == failing_.end()) failing_.push_back(ad);
}

void UnfilledAdNetwork::destroy(AdId ad) {
  listeners_.erase(ad);
  formats_.erase(ad);
  std::erase(failing_, ad);
}

void UnfilledAdNetwork::poll(double) {
  // The list is taken out first, so a callback that calls initialize() again is served on the next
  // poll instead of changing the list being walked.
  auto init = std::move(initCallbacks_);
  initCallbacks_.clear();
  for (auto& f : init) guarded("advertising initialize", f);
  // A failure handler may destroy, create and load ads: work on a copy.
  auto due = std::move(failing_);
  failing_.clear();
  for (AdId id : due) {
    auto it = listeners_.find(id);
    if (it == listeners_.end() || !it->second.onFailedToLoad) continue;
    // A copy, because the handler may destroy its own ad and with it the stored function while it
    // runs.
    auto handler = it->second.onFailedToLoad;
    const AdFormat format = formats_[id];
    const bool first = std::find(told_.begin(), told_.end(), format) == told_.end();
    if (first) told_.push_back(format);
    guarded("advertising load failure", [&] { handler(AdError{kErrorNoFill, first ? "No fill" : ""}); });
  }
}

namespace {

// The counters are shared with UnavailableReview, so its totals still include clients that are
// gone.
class UnavailableClient final : public ReviewClient {
 public:
  UnavailableClient(std::shared_ptr<int> requests, std::shared_ptr<int> launches)
      : requests_(std::move(requests)), launches_(std::move(launches)) {}

  Pending<ReviewFlowResult> requestReviewFlow() override {
    ++*requests_;
    Pending<ReviewFlowResult> p;
    p.complete({ReviewErrorCode::ServiceUnavailable, std::nullopt});
    return p;
  }
  Pending<ReviewLaunchResult> launchReviewFlow(const ReviewTicket&) override {
    ++*launches_;
    Pending<ReviewLaunchResult> p;
    p.complete({false});
    return p;
  }

 private:
  std::shared_ptr<int> requests_, launches_;
};

}  // namespace

std::shared_ptr<ReviewClient> UnavailableReview::createClient() {
  return std::make_shared<UnavailableClient>(requests_, launches_);
}

bool NoLinkOpener::openChecked(const std::string& address) {
  engine::log("Outside links are off in kiosk mode; not opened: " + address);
  return false;
}

}  // namespace platform
