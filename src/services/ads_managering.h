#pragma once
// The one advertising manager of the process: keeps a banner (hidden), an
// interstitial and a rewarded ad loaded, reloads after a close or 30 s after a
// failure, and offers static operations that show an ad now or within a short
// wait. All its times are real time since launch.
#include <array>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/component.h"
#include "engine/scene/enum_field.h"
#include "engine/scene/reflect.h"
#include "platform/advertising.h"

namespace engine {
template <>
struct EnumNames<platform::BannerPosition> {
  static constexpr bool defined = true;
  static constexpr const char* typeName = "banner position";
  static constexpr std::array<const char*, 7> names{"Top",      "Bottom",     "TopLeft", "TopRight",
                                                    "BottomLeft", "BottomRight", "Center"};
};
}  // namespace engine

namespace services {

class AdsManagering : public engine::Component {
 public:
  using RewardedVideoOdul = std::function<void(const platform::Reward& odul)>;

  static engine::Ref<AdsManagering> instance;

  // Unit ids and test device as the scene sets them; empty ones take the settings' values.
  std::string bannerKimligi;
  std::string interstitialKimligi;
  std::string rewardedVideoKimligi;
  bool testModu = false;
  std::string testDeviceID;
  // A children's app: requests are child-directed unless a scene says otherwise.
  bool cocuklaraYonelikReklamGoster = true;
  platform::BannerPosition bannerPozisyonu = platform::BannerPosition::Bottom;

  platform::AdId bannerReklam = platform::kNoAd;
  platform::AdId interstitialReklam = platform::kNoAd;
  platform::AdId rewardedVideoReklam = platform::kNoAd;
  double interstitialIstekTimeoutZamani = 0;
  double rewardedVideoIstekTimeoutZamani = 0;
  double bannerOtomatikYeniIstekZamani = kNever;
  double interstitialOtomatikYeniIstekZamani = kNever;
  double rewardedVideoOtomatikYeniIstekZamani = kNever;
  engine::RoutineId interstitialGosterCoroutine;
  engine::RoutineId rewardedVideoGosterCoroutine;
  RewardedVideoOdul odulDelegate;

  static void reflect(engine::ClassBuilder<AdsManagering>& c);

  void awake() override;
  void update() override;
  void onDestroy() override;

  // Each does nothing (queries answer false) while no manager exists.
  static void BannerReklamAl();
  static void BannerGoster();
  static void BannerGizle();
  static bool InterstitialHazirMi();
  static void InterstitialReklamAl();
  static void InsterstitialGoster();
  static bool RewardedReklamHazirMi();
  static void RewardedReklamAl();
  static void RewardedReklamGoster(RewardedVideoOdul odulFonksiyonu);

  // The static operations without arguments, for bindings in the manager's scene.
  void bindBannerReklamAl() { BannerReklamAl(); }
  void bindBannerGoster() { BannerGoster(); }
  void bindBannerGizle() { BannerGizle(); }
  void bindInterstitialReklamAl() { InterstitialReklamAl(); }
  void bindInsterstitialGoster() { InsterstitialGoster(); }
  void bindRewardedReklamAl() { RewardedReklamAl(); }

  // The unit id a format loads with, by the test-mode rule.
  std::string chosenUnitId(platform::AdFormat format) const;

 private:
  static constexpr double kNever = std::numeric_limits<double>::infinity();

  static AdsManagering* live();
  double now() const;
  platform::Advertising& network() const;
  void BannerReklamYukle();
  void InterstitialReklamYukle();
  void RewardedReklamYukle();
  void onLoadFailed(platform::AdFormat format, const platform::AdError& error);
  void onClosed(platform::AdFormat format);
  void onEarnedReward(const platform::Reward& reward);
  void showInterstitial();
  void showRewarded(RewardedVideoOdul odulFonksiyonu);
  engine::Routine showWait(platform::AdFormat format, double seconds);
  platform::AdListener listenerFor(platform::AdFormat format);
  platform::AdId& slot(platform::AdFormat format);
  double& reloadMoment(platform::AdFormat format);
};

}  // namespace services
