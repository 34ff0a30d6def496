#include "services/review_managers.h"

#include "engine/core/log.h"
#include "platform/services.h"

namespace services {

void ReviewManagers::Review() { startRoutine(review()); }

engine::Routine ReviewManagers::review() {
  _reviewManager = platform::services().review->createClient();
  co_await engine::wait(1);

  engine::log("Review");
  auto request = _reviewManager->requestReviewFlow();
  // Named awaitables: this compiler destroys a temporary in a co_await
  // operand twice, which a captured shared state does not survive.
  auto requestDone = engine::until([request] { return request.isDone(); });
  co_await requestDone;
  const platform::ReviewFlowResult& flow = request.result();
  if (flow.error != platform::ReviewErrorCode::NoError || !flow.ticket) co_return;

  _playReviewInfo = flow.ticket;
  auto launch = _reviewManager->launchReviewFlow(*_playReviewInfo);
  auto launchDone = engine::until([launch] { return launch.isDone(); });
  co_await launchDone;
  _playReviewInfo.reset();
}

}  // namespace services
