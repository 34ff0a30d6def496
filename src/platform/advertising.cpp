/*
 * Simulates an ad network in memory, driven by the clock handed to poll. Calls go into a text log
 * and change an ad's state; load only sets a due time, and a later poll settles it as loaded or
 * failed. Failures, closes and rewards wait in a queue that poll drains into the listeners, while
 * a successful load reaches only the observer. Ads sit in a vector, so create and destroy can
 * invalidate pointers from find. Time stands still between polls: load and show both use the last
 * poll's value.
 */
#include "platform/advertising.h"

#include <algorithm>

#include "engine/core/log.h"
#include "platform/guard.h"

namespace platform {
namespace {

const char* formatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "?";
}

}  // namespace

const char* adFormatName(AdFormat format) { return formatName(format); }

std::string_view testUnitId(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "playnest-test/banner";
    case AdFormat::Interstitial: return "playnest-test/interstitial";
    case AdFormat::Rewarded: return "playnest-test/rewarded";
  }
  return {};
}

void SimulatedAdNetwork::record(std::string call, AdId ad) {
  calls_.push_back(std::move(call) + " #" + std::to_string(ad));
}

void SimulatedAdNetwork::observe(const char* event, const Ad& ad, std::string detail, double amount) {
  if (observer_) observer_(Observed{event, ad.id, ad.format, std::move(detail), amount});
}

SimulatedAdNetwork::Ad* SimulatedAdNetwork::find(AdId ad) {
  auto it = std::find_if(ads_.begin(), ads_.end(), [&](const Ad& a) { return a.id == ad; });
  return it == ads_.end() ? nullptr : &*it;
}

const SimulatedAdNetwork::Ad* SimulatedAdNetwork::find(AdId ad) const {
  return const_cast<SimulatedAdNetwork*>(this)->find(ad);
}

void SimulatedAdNetwork::initialize(std::function<void()> onComplete) {
  calls_.push_back("initialize");
  if (onComplete) initCallbacks_.push_back(std::move(onComplete));
}

void SimulatedAdNetwork::setRequestConfiguration(const RequestConfiguration& config) {
  config_ = config;
  std::string call = "configure";
  for (const auto& d : config.testDeviceIds) call += " test-device=" + d;
  // An unset tag adds nothing to the log line, which keeps it distinct from an explicit false.
  if (config.tagForChildDirectedTreatment) {
    call += *config.tagForChildDirectedTreatment ? " child-directed=true" : " child-directed=false";
  }
  calls_.push_back(call);
  if (observer_) observer_(Observed{"configured", kNoAd, AdFormat::Banner, {}, 0});
}

AdId SimulatedAdNetwork::create(AdFormat format, const std::string& unitId, AdListener listener,
                                BannerPosition position) {
  // Ids count up from 1, so a new ad does not get kNoAd, which is 0.
  AdId id = nextId_++;
  Ad ad;
  ad.id = id;
  ad.format = format;
  ad.unitId = unitId;
  ad.position = position;
  ad.listener = std::move(listener);
  ads_.push_back(std::move(ad));
  record(std::string("create ") + formatName(format) + " " + unitId, id);
  return id;
}

void SimulatedAdNetwork::load(AdId id, const AdRequest&) {
  record("load", id);
  Ad* ad = find(id);
  // An unknown id returns before the plan is touched, so the next load of a live ad still gets the
  // oldest outcome.
  if (!ad) return;
  ad->state = State::Loading;
  ad->outcome.reset();
  if (!planned_.empty()) {
    ad->outcome = planned_.front();
    planned_.erase(planned_.begin());
  }
  bool hang = ad->outcome ? *ad->outcome == Outcome::Hang : settings_.hang;
  // With a latency of 0.5 and the last poll at 10, the load falls due at 10.5. A finite clock
  // never reaches infinity, so a hung load stays Loading.
  ad->loadEndsAt = hang ? std::numeric_limits<double>::infinity() : now_ + settings_.loadLatency;
  observe("request", *ad);
}

bool SimulatedAdNetwork::isLoaded(AdId id) const {
  const Ad* ad = find(id);
  return ad && (ad->state == State::Loaded || (ad->format == AdFormat::Banner && ad->state == State::Showing));
}

void SimulatedAdNetwork::show(AdId id) {
  record("show", id);
  Ad* ad = find(id);
  if (!ad) return;
  if (ad->format == AdFormat::Banner) {
    // Showing a banner only clears its hidden flag; the state stays as it is. A show made before
    // the load ends still counts, as the banner becomes visible once loaded. "shown" is observed
    // only when a loaded banner comes out of hiding.
    if (ad->hidden && ad->state == State::Loaded) observe("shown", *ad);
    ad->hidden = false;
    return;
  }
  if (ad->state != State::Loaded) {
    engine::log(std::string("Ad network: show of an ") + formatName(ad->format) + " that is not loaded is ignored");
    return;
  }
  ad->state = State::Showing;
  ad->shownAt = now_;
  observe("shown", *ad);
}

void SimulatedAdNetwork::hide(AdId id) {
  record("hide", id);
  if (Ad* ad = find(id); ad && ad->format == AdFormat::Banner) ad->hidden = true;
}

void SimulatedAdNetwork::destroy(AdId id) {
  record("destroy", id);
  std::erase_if(ads_, [&](const Ad& a) { return a.id == id; });
}

void SimulatedAdNetwork::finishLoad(Ad& ad) {
  ad.loadEndsAt = std::numeric_limits<double>::infinity();
  AdError error;
  // A planned outcome replaces both settings: Outcome::Fill gives fail false and fill true
  // whatever settings_ holds. Without a plan the settings are read here, when the load ends, not
  // when it began.
  bool fail = ad.outcome ? *ad.outcome == Outcome::Fail : settings_.fail;
  bool fill = ad.outcome ? *ad.outcome != Outcome::NoFill : settings_.fill;
  // The order decides: an empty unit id fails even a planned Fill, and a failure wins over a
  // missing fill.
  if (ad.unitId.empty()) {
    error = {kErrorInvalidRequest, "Invalid request: empty ad unit id"};
  } else if (fail) {
    error = {kErrorInternal, "Internal error: the simulated network failed"};
  } else if (!fill) {
    error = {kErrorNoFill, "No fill"};
  } else {
    ad.state = State::Loaded;
    observe("loaded", ad);
    return;
  }
  ad.state = State::Failed;
  events_.push_back({ad.id, Event::FailedToLoad, error, {}});
}

void SimulatedAdNetwork::userClosed(AdId id) {
  Ad* ad = find(id);
  if (!ad || ad->state != State::Showing) return;
  // Leaving Showing makes a second close queue nothing and ends the wait for a reward not yet due.
  ad->state = State::Consumed;
  events_.push_back({id, Event::Closed, {}, {}});
}

void SimulatedAdNetwork::userEarnedReward(AdId id, Reward reward) {
  Ad* ad = find(id);
  if (!ad || ad->format != AdFormat::Rewarded || ad->state != State::Showing) return;
  events_.push_back({id, Event::EarnedReward, {}, std::move(reward)});
}

// A reward falls due on the poll that finds the ad long enough on screen and
// reaches its listener on the next poll, as the user's own close does.
void SimulatedAdNetwork::payDueRewards() {
  for (Ad& ad : ads_) {
    if (ad.format != AdFormat::Rewarded || ad.state != State::Showing || ad.rewardPaid) continue;
    // Shown at 10 and polled at 14, an ad has waited 4 and is passed over; at 15 the difference is
    // 5, no longer below kRewardAfter, and the reward is queued.
    if (now_ - ad.shownAt < kRewardAfter) continue;
    ad.rewardPaid = true;
    userEarnedReward(ad.id);
  }
}

void SimulatedAdNetwork::poll(double now) {
  now_ = now;
  if (!initCallbacks_.empty()) {
    initialized_ = true;
    // Taken out first, so that an initialize made inside a callback waits for the next poll
    // instead of growing the list being walked.
    auto callbacks = std::move(initCallbacks_);
    initCallbacks_.clear();
    for (auto& cb : callbacks) guarded("Ad initialisation", cb);
  }
  for (Ad& ad : ads_) {
    if (ad.state == State::Loading && now >= ad.loadEndsAt) finishLoad(ad);
  }
  // Listeners may create, load or destroy ads, so take the events first and
  // look each ad up again: a destroyed ad's events are dropped.
  auto events = std::move(events_);
  events_.clear();
  for (const Event& e : events) {
    Ad* ad = find(e.id);
    if (!ad) continue;
    // A copy, since a listener that destroys its own ad would otherwise delete the function it is
    // running in.
    AdListener listener = ad->listener;
    // The observer is told before the listener runs, because the listener may erase or move the ad
    // that this pointer refers to.
    switch (e.kind) {
      case Event::FailedToLoad: observe("failed", *ad, e.error.message); break;
      case Event::Closed: observe("closed", *ad); break;
      case Event::EarnedReward: observe("rewarded", *ad, e.reward.type, e.reward.amount); break;
    }
    switch (e.kind) {
      case Event::FailedToLoad:
        if (listener.onFailedToLoad) guarded("Ad failed-to-load", [&] { listener.onFailedToLoad(e.error); });
        break;
      case Event::Closed:
        if (listener.onClosed) guarded("Ad closed", [&] { listener.onClosed(); });
        break;
      case Event::EarnedReward:
        if (listener.onEarnedReward) guarded("Ad reward", [&] { listener.onEarnedReward(e.reward); });
        break;
    }
  }
  payDueRewards();
}

std::vector<SimulatedAdNetwork::Visible> SimulatedAdNetwork::visible() const {
  std::vector<Visible> out;
  for (const Ad& ad : ads_) {
    // A banner on screen is still in Loaded, whereas the other formats count only after show has
    // moved them to Showing.
    bool shown = ad.format == AdFormat::Banner ? (ad.state == State::Loaded && !ad.hidden) : ad.state == State::Showing;
    if (shown) out.push_back({ad.id, ad.format, ad.position, ad.shownAt, ad.rewardPaid});
  }
  return out;
}

bool SimulatedAdNetwork::exists(AdId id) const { return find(id) != nullptr; }

std::string SimulatedAdNetwork::unitIdOf(AdId id) const {
  const Ad* ad = find(id);
  return ad ? ad->unitId : std::string();
}

}  // namespace platform
