/*
 * Runs the life of one ad per format on the platform's advertising network. awake() claims the
 * single instance, settles the unit ids, configures the network and only then requests the first
 * ads; the network answers through listeners, which replace a closed ad or set a retry time that
 * update() later turns into a new load. The static operations look up the live instance first, and
 * a show whose ad is still loading hands over to showWait(), which polls once per frame. All these
 * paths meet in the per-format ad ids, where kNoAd means that no ad is held.
 */
#include "services/ads_managering.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "platform/services.h"

namespace services {

using platform::AdFormat;

// Read through live(), which gives null when no manager is there, so callers test the pointer and
// never assume one.
engine::Ref<AdsManagering> AdsManagering::instance;

namespace {

constexpr double kRetryAfterFailure = 30;
// How long a request may stay unanswered before the next show call replaces it with a new one, in
// seconds.
constexpr double kInterstitialPendingLimit = 10;
constexpr double kRewardedPendingLimit = 30;
// How long a show call goes on waiting for its ad to load, in seconds.
constexpr double kInterstitialShowWait = 2.5;
constexpr double kRewardedShowWait = 10;

// Cuts white space at both ends: " ab " gives b = 1 and e = 3, so two characters from index 1.
// Blank text ends with b == e and gives an empty string.
std::string trimmed(const std::string& s) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
  std::size_t b = 0, e = s.size();
  while (b < e && isSpace(s[b])) ++b;
  while (e > b && isSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

}  // namespace

void AdsManagering::reflect(engine::ClassBuilder<AdsManagering>& c) {
  // The operations are static, so the bindings go through the bind members. RewardedReklamGoster
  // has no entry, as it takes a callback.
  c.field("bannerKimligi", &AdsManagering::bannerKimligi)
      .field("interstitialKimligi", &AdsManagering::interstitialKimligi)
      .field("rewardedVideoKimligi", &AdsManagering::rewardedVideoKimligi)
      .field("testModu", &AdsManagering::testModu)
      .field("testDeviceID", &AdsManagering::testDeviceID)
      .field("cocuklaraYonelikReklamGoster", &AdsManagering::cocuklaraYonelikReklamGoster)
      .field("bannerPozisyonu", &AdsManagering::bannerPozisyonu)
      .op("BannerReklamAl", &AdsManagering::bindBannerReklamAl)
      .op("BannerGoster", &AdsManagering::bindBannerGoster)
      .op("BannerGizle", &AdsManagering::bindBannerGizle)
      .op("InterstitialReklamAl", &AdsManagering::bindInterstitialReklamAl)
      .op("InsterstitialGoster", &AdsManagering::bindInsterstitialGoster)
      .op("RewardedReklamAl", &AdsManagering::bindRewardedReklamAl);
}

AdsManagering* AdsManagering::live() { return instance.tryGet(); }

double AdsManagering::now() const { return runtime().time().realTime; }

platform::Advertising& AdsManagering::network() const { return *platform::services().ads; }

// Returns a reference, so callers also clear or replace the id through it. Rewarded leaves the
// switch and takes the final return.
platform::AdId& AdsManagering::slot(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return bannerReklam;
    case AdFormat::Interstitial: return interstitialReklam;
    case AdFormat::Rewarded: break;
  }
  return rewardedVideoReklam;
}

// Real time at which update() loads this format again; kNever while no retry is due.
double& AdsManagering::reloadMoment(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return bannerOtomatikYeniIstekZamani;
    case AdFormat::Interstitial: return interstitialOtomatikYeniIstekZamani;
    case AdFormat::Rewarded: break;
  }
  return rewardedVideoOtomatikYeniIstekZamani;
}

void AdsManagering::awake() {
  // A second manager removes itself before it touches the network, and the first keeps the
  // instance and its ads.
  if (live() && live() != this) {
    runtime().destroy(*this);
    return;
  }
  instance = this;
  object().setSurvivesLoads(true);
  // The production ids are settings; a scene that leaves an id empty gets the setting's.
  const platform::Settings& settings = platform::services().settings;
  bannerKimligi = trimmed(bannerKimligi.empty() ? settings.bannerUnitId : bannerKimligi);
  interstitialKimligi = trimmed(interstitialKimligi.empty() ? settings.interstitialUnitId : interstitialKimligi);
  rewardedVideoKimligi = trimmed(rewardedVideoKimligi.empty() ? settings.rewardedUnitId : rewardedVideoKimligi);
  testDeviceID = trimmed(testDeviceID.empty() ? settings.testDeviceId : testDeviceID);

  network().initialize([] {});
  platform::RequestConfiguration config;
  // A test device counts only in test mode; with no device id, chosenUnitId() turns to the
  // platform's test unit instead.
  if (testModu && !testDeviceID.empty()) config.testDeviceIds.push_back(testDeviceID);
  if (cocuklaraYonelikReklamGoster) config.tagForChildDirectedTreatment = true;
  // Set before the loads below, so that the first requests already fall under it.
  network().setRequestConfiguration(config);

  BannerReklamYukle();
  InterstitialReklamYukle();
  RewardedReklamYukle();
}

void AdsManagering::onDestroy() {
  // A duplicate that awake() turned away comes through here too and must leave the network alone.
  if (instance.tryGet() != this) return;
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
    if (slot(f) != platform::kNoAd) network().destroy(slot(f));
    slot(f) = platform::kNoAd;
  }
}

// A failure at 100 s sets the moment to 130, and the first frame at or after 130 loads again.
// kNever is infinity, so the comparison skips a format without a retry.
void AdsManagering::update() {
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded}) {
    if (now() < reloadMoment(f)) continue;
    // Cleared before the load: a failure reported during the load can then set the next moment
    // without losing it here.
    reloadMoment(f) = kNever;
    switch (f) {
      case AdFormat::Banner: BannerReklamYukle(); break;
      case AdFormat::Interstitial: InterstitialReklamYukle(); break;
      case AdFormat::Rewarded: RewardedReklamYukle(); break;
    }
  }
}

std::string AdsManagering::chosenUnitId(AdFormat format) const {
  const std::string& configured = format == AdFormat::Banner         ? bannerKimligi
                                  : format == AdFormat::Interstitial ? interstitialKimligi
                                                                     : rewardedVideoKimligi;
  // Test mode keeps the configured unit only when a test device is named and the unit is not
  // empty; otherwise the platform's test unit stands in. Outside test mode the configured id is
  // returned as it is, and the loaders stop earlier if it is empty.
  if (testModu && (testDeviceID.empty() || configured.empty())) return std::string(platform::testUnitId(format));
  return configured;
}

// The listeners hold a weak reference: the network may deliver after the
// manager is gone, e.g. between two tests or at program end.
platform::AdListener AdsManagering::listenerFor(AdFormat format) {
  engine::Ref<AdsManagering> self(this);
  platform::AdListener l;
  l.onFailedToLoad = [self, format](const platform::AdError& e) {
    if (auto* m = self.tryGet()) m->onLoadFailed(format, e);
  };
  if (format != AdFormat::Banner) {
    l.onClosed = [self, format] {
      if (auto* m = self.tryGet()) m->onClosed(format);
    };
  }
  if (format == AdFormat::Rewarded) {
    l.onEarnedReward = [self](const platform::Reward& r) {
      if (auto* m = self.tryGet()) m->onEarnedReward(r);
    };
  }
  return l;
}

// Replaces the banner even if it is loaded, unlike the two loaders below.
void AdsManagering::BannerReklamYukle() {
  // An empty id is no obstacle in test mode, since chosenUnitId() then supplies a test unit.
  if (!testModu && bannerKimligi.empty()) return;
  if (bannerReklam != platform::kNoAd) network().destroy(bannerReklam);
  bannerReklam = network().create(AdFormat::Banner, chosenUnitId(AdFormat::Banner), listenerFor(AdFormat::Banner),
                                  bannerPozisyonu);
  network().load(bannerReklam, {});
  // A new banner, one from a retry included, stays hidden until BannerGoster() shows it.
  network().hide(bannerReklam);
}

// Keeps an ad that is loaded; one still pending is destroyed and requested anew, so a second call
// restarts the wait for the network.
void AdsManagering::InterstitialReklamYukle() {
  if (!testModu && interstitialKimligi.empty()) return;
  if (interstitialReklam != platform::kNoAd) {
    if (network().isLoaded(interstitialReklam)) return;
    network().destroy(interstitialReklam);
  }
  interstitialReklam = network().create(AdFormat::Interstitial, chosenUnitId(AdFormat::Interstitial),
                                        listenerFor(AdFormat::Interstitial), bannerPozisyonu);
  network().load(interstitialReklam, {});
  // Read by showInterstitial() to tell a fresh request from one that has waited too long.
  interstitialIstekTimeoutZamani = now() + kInterstitialPendingLimit;
}

void AdsManagering::RewardedReklamYukle() {
  if (!testModu && rewardedVideoKimligi.empty()) return;
  if (rewardedVideoReklam != platform::kNoAd) {
    if (network().isLoaded(rewardedVideoReklam)) return;
    network().destroy(rewardedVideoReklam);
  }
  rewardedVideoReklam = network().create(AdFormat::Rewarded, chosenUnitId(AdFormat::Rewarded),
                                         listenerFor(AdFormat::Rewarded), bannerPozisyonu);
  network().load(rewardedVideoReklam, {});
  rewardedVideoIstekTimeoutZamani = now() + kRewardedPendingLimit;
}

void AdsManagering::onLoadFailed(AdFormat format, const platform::AdError& error) {
  // Each failure sets its own retry, so a network that stays down is asked about every 30 s.
  reloadMoment(format) = now() + kRetryAfterFailure;
  platform::AdId& ad = slot(format);
  if (ad != platform::kNoAd) network().destroy(ad);
  // kNoAd also tells a running showWait() to give up.
  ad = platform::kNoAd;
  // A network that says nothing more about the failure gets no empty line.
  if (format == AdFormat::Rewarded && !error.message.empty()) engine::log(error.message);
}

void AdsManagering::onClosed(AdFormat format) {
  if (format == AdFormat::Interstitial) InterstitialReklamYukle();
  if (format == AdFormat::Rewarded) RewardedReklamYukle();
}

// The callback is taken before it runs, so a reward reaches it at most once
// even if it asks for the next rewarded ad itself.
void AdsManagering::onEarnedReward(const platform::Reward& reward) {
  // Empty when the ad was shown without a callback or the reward was already handed out.
  if (!odulDelegate) return;
  RewardedVideoOdul callback = std::move(odulDelegate);
  // A moved-from std::function has no specified content, so it is emptied explicitly.
  odulDelegate = nullptr;
  callback(reward);
}

// One step per frame: from the second step on, end once the ad was forgotten;
// show it once loaded; give up after the deadline.
engine::Routine AdsManagering::showWait(AdFormat format, double seconds) {
  // Started at 100 with 2.5 s, the wait ends on the first frame after 102.5.
  double deadline = now() + seconds;
  for (bool first = true;; first = false) {
    // Read anew at each step, because a reload during the wait puts another id in the slot.
    platform::AdId ad = slot(format);
    if (!first && ad == platform::kNoAd) co_return;
    if (ad != platform::kNoAd && network().isLoaded(ad)) {
      network().show(ad);
      co_return;
    }
    if (now() > deadline) co_return;
    co_await engine::nextFrame();
  }
}

void AdsManagering::showInterstitial() {
  if (interstitialReklam == platform::kNoAd) InterstitialReklamYukle();
  // Still no ad after the load, for instance because no unit id is configured: there is nothing to
  // wait for.
  if (interstitialReklam == platform::kNoAd) return;
  // Ends the wait of an earlier call, so that at most one wait per format is running.
  if (interstitialGosterCoroutine) stopRoutine(interstitialGosterCoroutine);
  interstitialGosterCoroutine = {};
  if (network().isLoaded(interstitialReklam)) {
    network().show(interstitialReklam);
    return;
  }
  // A request made at 50 has until 60: a show at 55 waits for it, one at 61 replaces it first.
  if (now() >= interstitialIstekTimeoutZamani) InterstitialReklamYukle();
  interstitialGosterCoroutine = startRoutine(showWait(AdFormat::Interstitial, kInterstitialShowWait));
}

void AdsManagering::showRewarded(RewardedVideoOdul odulFonksiyonu) {
  if (rewardedVideoReklam == platform::kNoAd) RewardedReklamYukle();
  // Leaves before the callback is stored, so an earlier one stays in place and this one is
  // dropped.
  if (rewardedVideoReklam == platform::kNoAd) return;
  if (rewardedVideoGosterCoroutine) stopRoutine(rewardedVideoGosterCoroutine);
  rewardedVideoGosterCoroutine = {};
  // Stored before the ad is shown, because onEarnedReward() looks for it here.
  odulDelegate = std::move(odulFonksiyonu);
  if (network().isLoaded(rewardedVideoReklam)) {
    network().show(rewardedVideoReklam);
    return;
  }
  if (now() >= rewardedVideoIstekTimeoutZamani) RewardedReklamYukle();
  rewardedVideoGosterCoroutine = startRoutine(showWait(AdFormat::Rewarded, kRewardedShowWait));
}

void AdsManagering::BannerReklamAl() {
  if (auto* m = live()) m->BannerReklamYukle();
}

void AdsManagering::BannerGoster() {
  auto* m = live();
  if (!m) return;
  if (m->bannerReklam == platform::kNoAd) m->BannerReklamYukle();
  // Tested again, since the load above leaves the slot empty when no unit id is set.
  if (m->bannerReklam != platform::kNoAd) m->network().show(m->bannerReklam);
}

void AdsManagering::BannerGizle() {
  auto* m = live();
  if (m && m->bannerReklam != platform::kNoAd) m->network().hide(m->bannerReklam);
}

bool AdsManagering::InterstitialHazirMi() {
  auto* m = live();
  return m && m->interstitialReklam != platform::kNoAd && m->network().isLoaded(m->interstitialReklam);
}

void AdsManagering::InterstitialReklamAl() {
  if (auto* m = live()) m->InterstitialReklamYukle();
}

void AdsManagering::InsterstitialGoster() {
  if (auto* m = live()) m->showInterstitial();
}

bool AdsManagering::RewardedReklamHazirMi() {
  auto* m = live();
  return m && m->rewardedVideoReklam != platform::kNoAd && m->network().isLoaded(m->rewardedVideoReklam);
}

void AdsManagering::RewardedReklamAl() {
  if (auto* m = live()) m->RewardedReklamYukle();
}

void AdsManagering::RewardedReklamGoster(RewardedVideoOdul odulFonksiyonu) {
  // Without a manager the callback is dropped and never runs.
  if (auto* m = live()) m->showRewarded(std::move(odulFonksiyonu));
}

}  // namespace services
