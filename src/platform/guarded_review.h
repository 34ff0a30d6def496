#pragma once
// The simulated store dialog as the desktop program offers it to a family: a
// request within `interval` of the last dialog fails as unavailable (as a
// store's own quota does), the moment of the last dialog is kept in a file of
// the data folder so the pace holds across runs, and a launch waits for a
// grown-up to pass the gate before the dialog opens. The pace counts from
// the gate's showing, so a child who dismisses it is not asked again soon
// either; that launch ends as a store's shown-nothing launch ends.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "platform/review.h"

namespace platform {

class GuardedReview final : public ReviewService {
 public:
  static constexpr double kInterval = 30.0 * 24 * 3600;  // a month, in seconds
  // `clock` gives seconds since the epoch; tests give their own.
  GuardedReview(std::unique_ptr<SimulatedReview> dialog, std::filesystem::path stateFile,
                std::function<double()> clock, double interval = kInterval);

  std::shared_ptr<ReviewClient> createClient() override;
  void poll(double now) override;

  // A launch waits for the gate's answer.
  bool gateWanted() const;
  // true: the dialog opens now; false: every waiting launch ends without one.
  void gateAnswered(bool passed);
  SimulatedReview& dialog() { return *dialog_; }
  // The moment of the last dialog, none when there never was one.
  std::optional<double> lastAsked() const;

  struct Core;

 private:
  std::unique_ptr<SimulatedReview> dialog_;
  std::shared_ptr<Core> core_;
};

}  // namespace platform
