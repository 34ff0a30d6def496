#include "services/review_managers.h"

#include "engine/log.h"
#include "platform/services.h"

namespace services {

void ReviewManagers::Review() { startRoutine(review()); }

engine::Routine ReviewManagers::review() {
  _reviewManager = platform::services().review->createClient();
  co_await engine::wait(1);

  engine::log("Review");
  auto request = _reviewManager->requestReviewFlow();
  co_await engine::until([request] { return request.isDone(); });
  const platform::ReviewFlowResult& flow = request.result();
  if (flow.error != platform::ReviewErrorCode::NoError || !flow.ticket) co_return;

  _playReviewInfo = flow.ticket;
  auto launch = _reviewManager->launchReviewFlow(*_playReviewInfo);
  co_await engine::until([launch] { return launch.isDone(); });
  _playReviewInfo.reset();
}

}  // namespace services
