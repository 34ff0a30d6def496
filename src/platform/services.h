#pragma once
// All outside services of the program in one place. Game components reach
// them through platform::services(); the desktop program installs the desktop
// set, the test harness a recording set, and the runtime loop calls poll()
// once a frame with the real time since launch. Every service callback runs
// from that poll, on the main loop.
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>

#include "platform/advertising.h"
#include "platform/analytics.h"
#include "platform/children.h"
#include "platform/display.h"
#include "platform/http.h"
#include "platform/launch_intent.h"
#include "platform/links.h"
#include "platform/network.h"
#include "platform/push_messaging.h"
#include "platform/review.h"
#include "platform/settings.h"

namespace platform {

struct Services {
  Settings settings;
  Network network;
  LaunchIntent intent;
  Display display;
  PushMessaging push;
  std::unique_ptr<Analytics> analytics;
  std::unique_ptr<LinkOpener> links;
  std::unique_ptr<Advertising> ads;
  std::unique_ptr<ReviewService> review;
  std::unique_ptr<Http> http;
  // The children of the data folder; none in tests that do not ask for them
  // (the runtime's data folder is then the only child's).
  std::unique_ptr<Children> children;
  // The wall clock of the components that read the date (the local time
  // script); empty: the system's.
  std::function<std::time_t()> wallClock;
  // What the time script answers instead of the clock, word for word (a
  // replay script's, malformed ones included); empty: the clock's answer.
  std::optional<std::string> timeReply;

  void poll(double realSeconds);
  // The time of the latest poll: the platform's clock.
  double now() const { return now_; }

 private:
  double now_ = 0;
};

// The installed services; a recording set is installed on first use if none was.
Services& services();
// Replaces the installed services and returns the previous ones.
std::unique_ptr<Services> installServices(std::unique_ptr<Services> s);
// Grows by one with every install, so a holder of a service can tell that
// the one it subscribed to may be gone.
std::uint64_t servicesGeneration();

// The desktop's own: unfilled ads and no store, unless settings.simulatedServices
// asks for the simulated network and the gated, paced store dialog.
std::unique_ptr<Services> makeDesktopServices(const Settings& settings);
// The same set on another platform's HTTP client and link opener.
// `links` serves unless settings.outsideLinksOff; `makeHttp` gets the set's own network.
std::unique_ptr<Services> makeServices(const Settings& settings, std::unique_ptr<LinkOpener> links,
                                       const std::function<std::unique_ptr<Http>(const Network&)>& makeHttp);
// The file of the data folder that keeps the store dialog's pace.
inline constexpr const char* kReviewPaceFile = "review-asked.txt";

// The recording set and typed views on its parts, for tests and replays.
struct TestServices {
  Services& all;
  RecordingAnalytics& analytics;
  RecordingLinkOpener& links;
  SimulatedAdNetwork& ads;
  SimulatedReview& review;
  RecordingHttp& http;
};

// The settings of the harness: defaults, data folder `dataFolder`, the
// development environment on, ad loads and review requests without latency.
Settings testSettings(const std::filesystem::path& dataFolder);

// Installs a recording set built from `settings` and returns views on it; they
// stay valid until the next install.
TestServices installTestServices(const Settings& settings);

}  // namespace platform
