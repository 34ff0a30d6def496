#pragma once
// The store's in-app review flow, in its two stages: request a flow (an error
// code and, on success, a ticket), then launch it with the ticket.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/pending.h"

namespace platform {

enum class ReviewErrorCode { NoError, ServiceUnavailable, InternalError };

struct ReviewTicket {
  std::uint64_t id = 0;
};

struct ReviewFlowResult {
  ReviewErrorCode error = ReviewErrorCode::NoError;
  std::optional<ReviewTicket> ticket;
};

struct ReviewLaunchResult {
  bool dialogShown = false;
};

class ReviewClient {
 public:
  virtual ~ReviewClient() = default;
  virtual Pending<ReviewFlowResult> requestReviewFlow() = 0;
  virtual Pending<ReviewLaunchResult> launchReviewFlow(const ReviewTicket& ticket) = 0;
};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  virtual std::shared_ptr<ReviewClient> createClient() = 0;
  virtual void poll(double now) = 0;
};

struct ReviewSettings {
  double requestLatency = 0.2;
  ReviewErrorCode requestError = ReviewErrorCode::NoError;  // any other value: every request fails
  double dialogDuration = std::numeric_limits<double>::infinity();  // the launch ends when the dialog closes
};

// The desktop program shows a small dialog while dialogOpen() and calls
// dismissDialog() when the user closes it.
class SimulatedReview final : public ReviewService {
 public:
  explicit SimulatedReview(ReviewSettings settings = {});
  ReviewSettings& settings();

  std::shared_ptr<ReviewClient> createClient() override;
  void poll(double now) override;

  bool dialogOpen() const;
  void dismissDialog();
  int clientsCreated() const;
  int requests() const;
  int launches() const;

  // What the program meets, in order: "asked" (a flow requested), "answered"
  // (detail "ok" or the error), "launched" (detail "dialog" or "no dialog"),
  // "ended" (the launch completed).
  using Observer = std::function<void(const char* event, const char* detail)>;
  void setObserver(Observer observer);

  struct Core;  // shared with the clients, so a client outlives nothing it needs

 private:
  std::shared_ptr<Core> core_;
};

}  // namespace platform
