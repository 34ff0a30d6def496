#pragma once
// What a desktop really has in place of the phone's ad network and store:
// neither. The ad network answers every load as unfilled and the review
// service answers every request as unavailable, both through the same
// events and results a phone service gives on failure, so the components
// that use them run their own failure paths and nothing is shown.
#include <map>
#include <memory>

#include "platform/advertising.h"
#include "platform/links.h"
#include "platform/review.h"

namespace platform {

class UnfilledAdNetwork final : public Advertising {
 public:
  static constexpr int kErrorNoFill = SimulatedAdNetwork::kErrorNoFill;

  void initialize(std::function<void()> onComplete) override;
  void setRequestConfiguration(const RequestConfiguration&) override {}
  AdId create(AdFormat format, const std::string& unitId, AdListener listener,
              BannerPosition position = BannerPosition::Bottom) override;
  // The "no fill" failure arrives on the next poll, as a phone network's would.
  // Only a format's first failure says "No fill": the desktop never has ads,
  // and the log need not hear it again every reload.
  void load(AdId ad, const AdRequest& request) override;
  bool isLoaded(AdId) const override { return false; }
  void show(AdId) override {}
  void hide(AdId) override {}
  void destroy(AdId ad) override;
  void poll(double now) override;

  std::size_t liveAds() const { return listeners_.size(); }
  int loads() const { return loads_; }

 private:
  std::map<AdId, AdListener> listeners_;
  std::map<AdId, AdFormat> formats_;
  std::vector<AdFormat> told_;
  std::vector<AdId> failing_;
  std::vector<std::function<void()>> initCallbacks_;
  AdId nextId_ = 1;
  int loads_ = 0;
};

class UnavailableReview final : public ReviewService {
 public:
  std::shared_ptr<ReviewClient> createClient() override;
  void poll(double) override {}

  int requests() const { return *requests_; }
  int launches() const { return *launches_; }

 private:
  std::shared_ptr<int> requests_ = std::make_shared<int>(0);
  std::shared_ptr<int> launches_ = std::make_shared<int>(0);
};

// Kiosk mode: no address leaves the program; each refusal is logged.
class NoLinkOpener final : public LinkOpener {
 protected:
  bool openChecked(const std::string& address) override;
};

}  // namespace platform
