/*
 * Holds the one installed set of services and builds the sets that can go there. makeServices and
 * installTestServices both start from makeBase, which fills parts held by value, and then add the
 * parts held by pointer. services() hands out the installed set, whose poll passes the time on to
 * its members.
 */
#include "platform/services.h"

#include <chrono>
#include <cstdlib>

#include "platform/desktop_services.h"
#include "platform/guarded_review.h"

namespace platform {
namespace {

std::unique_ptr<Services>& slot() {
  static std::unique_ptr<Services> installed;
  return installed;
}

std::unique_ptr<Services> makeBase(const Settings& settings) {
  auto s = std::make_unique<Services>();
  s->settings = settings;
  s->network = Network(settings.offline);
  s->intent = LaunchIntent(settings.intentExtras);
  return s;
}

}  // namespace

void Services::poll(double realSeconds) {
  // Stored first, so a callback run by the polls below already reads this frame's time from now().
  now_ = realSeconds;
  if (links) links->poll();
  if (http) http->poll(realSeconds);
  if (ads) ads->poll(realSeconds);
  if (review) review->poll(realSeconds);
  push.poll();
}

Services& services() {
  if (!slot()) installTestServices(testSettings(std::filesystem::temp_directory_path() / "playnest-unset"));
  return *slot();
}

namespace {
std::uint64_t generation = 0;
}

std::unique_ptr<Services> installServices(std::unique_ptr<Services> s) {
  // After the swap s holds the previous set: a caller that ignores the result destroys it, and
  // references into it end there.
  std::swap(slot(), s);
  ++generation;
  return s;
}

std::uint64_t servicesGeneration() { return generation; }

std::unique_ptr<Services> makeServices(const Settings& settings, std::unique_ptr<LinkOpener> links,
                                       const std::function<std::unique_ptr<Http>(const Network&)>& makeHttp) {
  auto s = makeBase(settings);
  s->analytics = std::make_unique<FileAnalytics>(settings.dataFolder);
  if (settings.outsideLinksOff)
    s->links = std::make_unique<NoLinkOpener>();
  else
    s->links = std::move(links);
  if (settings.simulatedServices) {
    s->ads = std::make_unique<SimulatedAdNetwork>();
    s->review = std::make_unique<GuardedReview>(std::make_unique<SimulatedReview>(), settings.dataFolder / kReviewPaceFile,
                                                [] {
                                                  using namespace std::chrono;
                                                  // Wall-clock seconds, because the pace file outlives
                                                  // the process and a time counted from launch would
                                                  // mean nothing to the next run.
                                                  return duration<double>(system_clock::now().time_since_epoch()).count();
                                                });
  } else {
    s->ads = std::make_unique<UnfilledAdNetwork>();
    s->review = std::make_unique<UnavailableReview>();
  }
  // The network lives inside the heap object, so its address stays the same when the unique_ptr is
  // moved.
  s->http = makeHttp(s->network);
  return s;
}

Settings testSettings(const std::filesystem::path& dataFolder) {
  // A lookup that finds nothing keeps the machine's environment out of the result.
  Settings s = Settings::defaults([](const char*) -> const char* { return nullptr; });
  s.dataFolder = dataFolder;
  s.developmentEnvironment = true;
  return s;
}

TestServices installTestServices(const Settings& settings) {
  auto s = makeBase(settings);
  auto analytics = std::make_unique<RecordingAnalytics>();
  auto links = std::make_unique<RecordingLinkOpener>();
  auto ads = std::make_unique<SimulatedAdNetwork>(AdNetworkSettings{0, true, false, false});
  auto review = std::make_unique<SimulatedReview>(ReviewSettings{0, ReviewErrorCode::NoError, 0});
  auto http = std::make_unique<RecordingHttp>();
  // The views are taken before the moves below empty these pointers; moving a unique_ptr leaves
  // its object in place, so the references stay good.
  TestServices view{*s, *analytics, *links, *ads, *review, *http};
  s->analytics = std::move(analytics);
  s->links = std::move(links);
  s->ads = std::move(ads);
  s->review = std::move(review);
  s->http = std::move(http);
  installServices(std::move(s));
  return view;
}

}  // namespace platform
