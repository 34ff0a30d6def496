#pragma once
// Asks the store's review service for its rating dialog: a request stage,
// then, on success, a launch stage with the ticket the request returned.
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "platform/review.h"

namespace services {

class ReviewManagers : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ReviewManagers>& c) {
    c.op("Review", &ReviewManagers::Review).op("review", &ReviewManagers::review);
  }

  void Review();
  // Public so that other components run the prompt on this component.
  engine::Routine review();

  const std::shared_ptr<platform::ReviewClient>& reviewClient() const { return _reviewManager; }
  const std::optional<platform::ReviewTicket>& reviewTicket() const { return _playReviewInfo; }

 private:
  std::shared_ptr<platform::ReviewClient> _reviewManager;
  std::optional<platform::ReviewTicket> _playReviewInfo;
};

}  // namespace services
