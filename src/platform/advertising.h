#pragma once
// The advertising service: three formats, each ad an object created with a
// unit id, loaded with a request, shown and destroyed. Events (failed to load,
// closed, earned reward) are queued and delivered from poll() on the main loop.
// Ids are never reused, so a call on a destroyed ad finds nothing.
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AdFormat { Banner, Interstitial, Rewarded };
enum class BannerPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

using AdId = std::uint64_t;
inline constexpr AdId kNoAd = 0;

struct RequestConfiguration {
  std::vector<std::string> testDeviceIds;
  std::optional<bool> tagForChildDirectedTreatment;
};

struct AdRequest {};

struct AdError {
  int code = 0;
  std::string message;
};

struct Reward {
  std::string type;
  double amount = 0;
};

struct AdListener {
  std::function<void(const AdError&)> onFailedToLoad;
  std::function<void()> onClosed;
  std::function<void(const Reward&)> onEarnedReward;
};

class Advertising {
 public:
  virtual ~Advertising() = default;
  // The completion callback runs from a later poll().
  virtual void initialize(std::function<void()> onComplete) = 0;
  virtual void setRequestConfiguration(const RequestConfiguration& config) = 0;
  // Banners are created at `position` with the full-width adaptive size.
  virtual AdId create(AdFormat format, const std::string& unitId, AdListener listener,
                      BannerPosition position = BannerPosition::Bottom) = 0;
  virtual void load(AdId ad, const AdRequest& request) = 0;
  virtual bool isLoaded(AdId ad) const = 0;
  virtual void show(AdId ad) = 0;
  virtual void hide(AdId ad) = 0;  // banners only
  virtual void destroy(AdId ad) = 0;
  virtual void poll(double now) = 0;
};

// The network's published test unit of a format.
std::string_view testUnitId(AdFormat format);
// "banner", "interstitial" or "rewarded".
const char* adFormatName(AdFormat format);

struct AdNetworkSettings {
  double loadLatency = 0.5;  // seconds between load and its outcome
  bool fill = true;          // false: every load ends with "no fill"
  bool fail = false;         // true: every load ends with a network error
  bool hang = false;         // true: loads never end
};

// A local network serving child-safe house ads. A rewarded ad pays its reward
// once it has been on screen kRewardAfter seconds, so every run sees it, with
// or without a window. The desktop program draws what is visible and reports
// the user's close; tests do the same through userClosed (and userEarnedReward
// for a reward at a moment of their choosing), and read the call log.
class SimulatedAdNetwork final : public Advertising {
 public:
  static constexpr int kErrorInternal = 0;
  static constexpr int kErrorInvalidRequest = 1;
  static constexpr int kErrorNoFill = 3;
  static constexpr double kRewardAfter = 5.0;

  explicit SimulatedAdNetwork(AdNetworkSettings settings = {}) : settings_(settings) {}
  AdNetworkSettings& settings() { return settings_; }

  void initialize(std::function<void()> onComplete) override;
  void setRequestConfiguration(const RequestConfiguration& config) override;
  AdId create(AdFormat format, const std::string& unitId, AdListener listener,
              BannerPosition position) override;
  void load(AdId ad, const AdRequest& request) override;
  bool isLoaded(AdId ad) const override;
  void show(AdId ad) override;
  void hide(AdId ad) override;
  void destroy(AdId ad) override;
  void poll(double now) override;

  void userClosed(AdId ad);
  void userEarnedReward(AdId ad, Reward reward = {"star", 1});

  // How loads end, one at a time: each load takes the oldest planned outcome
  // (when there is one) instead of the settings' fill, fail and hang.
  enum class Outcome { Fill, NoFill, Fail, Hang };
  void planNextLoad(Outcome outcome) { planned_.push_back(outcome); }

  // What the program meets, in order: "configured" (the request
  // configuration set; no ad), "request" (a load), "loaded",
  // "failed" (detail: the error), "shown", "closed", "rewarded" (detail: the
  // reward), the last three as their listeners run.
  struct Observed {
    std::string event;
    AdId id;
    AdFormat format;
    std::string detail;  // the error's text, or the reward's type
    double amount = 0;   // the reward's amount
  };
  void setObserver(std::function<void(const Observed&)> observer) { observer_ = std::move(observer); }

  struct Visible {
    AdId id;
    AdFormat format;
    BannerPosition position;
    double shownAt;   // the network's time at show (interstitial, rewarded)
    bool rewardPaid;  // a rewarded ad whose time on screen has paid
  };
  // Loaded banners not hidden, and interstitial or rewarded ads being shown.
  std::vector<Visible> visible() const;
  bool exists(AdId ad) const;
  bool initialized() const { return initialized_; }
  const RequestConfiguration& requestConfiguration() const { return config_; }
  // A children's app: an untagged configuration counts as child-directed.
  bool childDirected() const { return config_.tagForChildDirectedTreatment.value_or(true); }
  std::string unitIdOf(AdId ad) const;
  // "create banner UNIT #1", "load #1", "hide #1", "show #2", "destroy #1", ...
  const std::vector<std::string>& calls() const { return calls_; }
  std::size_t liveAds() const { return ads_.size(); }

 private:
  enum class State { Created, Loading, Loaded, Showing, Failed, Consumed };
  struct Ad {
    AdId id;
    AdFormat format;
    std::string unitId;
    BannerPosition position;
    AdListener listener;
    State state = State::Created;
    double loadEndsAt = std::numeric_limits<double>::infinity();
    bool hidden = false;
    double shownAt = 0;
    bool rewardPaid = false;
    std::optional<Outcome> outcome;
  };
  struct Event {
    AdId id;
    enum Kind { FailedToLoad, Closed, EarnedReward } kind;
    AdError error;
    Reward reward;
  };

  Ad* find(AdId ad);
  const Ad* find(AdId ad) const;
  void finishLoad(Ad& ad);
  void payDueRewards();
  void record(std::string call, AdId ad);
  void observe(const char* event, const Ad& ad, std::string detail = {}, double amount = 0);

  AdNetworkSettings settings_;
  RequestConfiguration config_;
  bool initialized_ = false;
  std::vector<std::function<void()>> initCallbacks_;
  std::vector<Ad> ads_;
  std::vector<Event> events_;
  std::vector<std::string> calls_;
  AdId nextId_ = 1;
  double now_ = 0;
  std::vector<Outcome> planned_;
  std::function<void(const Observed&)> observer_;
};

}  // namespace platform
