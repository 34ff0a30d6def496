/*
 * Wraps a review dialog so that it is requested only after an interval and shown only after a gate
 * is passed. A launch records the moment, in memory and on disk, and waits in a list that the
 * clients and GuardedReview share. The owner sees the wait through gateWanted() and answers with
 * gateAnswered(), which either ends it or starts the real launch; poll() then carries the dialog's
 * result to the caller's request.
 */
#include "platform/guarded_review.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/storage/durable_file.h"
#include "engine/core/log.h"

namespace platform {

struct GuardedReview::Core {
  std::optional<double> lastAsked;
  std::filesystem::path stateFile;
  std::function<double()> clock;
  double interval = 0;
  // A launch has two states: inner is empty until the gate is answered and set while the dialog
  // runs. It leaves the list when outer is completed.
  struct Waiting {
    Pending<ReviewLaunchResult> outer;
    ReviewTicket ticket;
    std::optional<Pending<ReviewLaunchResult>> inner;  // set once the gate let it through
  };
  std::vector<Waiting> waiting;
};

namespace {

// A named pipe planted under the file's name is refused rather than waited on.
std::optional<double> readMoment(const std::filesystem::path& file) {
  std::string error;
  const int fd = engine::openRegularFile(file, O_RDONLY, error);
  if (fd < 0) return std::nullopt;
  char text[64] = {};
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return std::nullopt;
  std::istringstream in(std::string(text, static_cast<std::size_t>(n)));
  double t = 0;
  // Text that does not start with a finite number counts as no moment at all, so the next request
  // is let through.
  if (!(in >> t) || !std::isfinite(t)) return std::nullopt;
  return t;
}

// Written whole to a fresh temporary and renamed, so a crash leaves the old
// moment and a link planted in the data folder is never followed.
void writeMoment(const std::filesystem::path& file, double t) {
  std::ostringstream s;
  // Seventeen digits bring a double back exactly as it was.
  s.precision(17);
  s << t << "\n";
  std::string failure;
  if (engine::makeFolders(file.parent_path(), failure)) failure = engine::replaceFileDurably(file, s.str()).failure;
  if (!failure.empty()) engine::log("Review: cannot write " + file.string() + " (" + failure + ")");
}

class GuardedClient final : public ReviewClient {
 public:
  GuardedClient(std::shared_ptr<ReviewClient> inner, std::shared_ptr<GuardedReview::Core> core)
      : inner_(std::move(inner)), core_(std::move(core)) {}

  Pending<ReviewFlowResult> requestReviewFlow() override {
    const std::optional<double>& last = core_->lastAsked;
    // With an interval of 100 and a last launch at 1000, a request at 1050 is refused and one at
    // 1100 goes on. After a restart the moment comes from the file, so the clock must keep
    // counting across runs.
    if (last && core_->clock() - *last < core_->interval) {
      Pending<ReviewFlowResult> refused;
      refused.complete({ReviewErrorCode::ServiceUnavailable, std::nullopt});
      return refused;
    }
    return inner_->requestReviewFlow();
  }

  Pending<ReviewLaunchResult> launchReviewFlow(const ReviewTicket& ticket) override {
    // The gate over the child is what the pace counts, passed or not.
    core_->lastAsked = core_->clock();
    writeMoment(core_->stateFile, *core_->lastAsked);
    Pending<ReviewLaunchResult> p;
    core_->waiting.push_back({p, ticket, std::nullopt});
    return p;
  }

 private:
  std::shared_ptr<ReviewClient> inner_;
  std::shared_ptr<GuardedReview::Core> core_;
};

}  // namespace

GuardedReview::GuardedReview(std::unique_ptr<SimulatedReview> dialog, std::filesystem::path stateFile,
                             std::function<double()> clock, double interval)
    : dialog_(std::move(dialog)), core_(std::make_shared<Core>()) {
  core_->stateFile = std::move(stateFile);
  core_->clock = std::move(clock);
  core_->interval = interval;
  core_->lastAsked = readMoment(core_->stateFile);
}

std::optional<double> GuardedReview::lastAsked() const { return core_->lastAsked; }

std::shared_ptr<ReviewClient> GuardedReview::createClient() {
  return std::make_shared<GuardedClient>(dialog_->createClient(), core_);
}

void GuardedReview::poll(double now) {
  // Polled first, so a result the dialog finishes now is passed on in the same call.
  dialog_->poll(now);
  std::erase_if(core_->waiting, [](Core::Waiting& w) {
    if (!w.inner || !w.inner->isDone()) return false;
    w.outer.complete(w.inner->result());
    return true;
  });
}

bool GuardedReview::gateWanted() const {
  for (const auto& w : core_->waiting)
    if (!w.inner) return true;
  return false;
}

// One answer settles every launch still waiting for the gate; those whose dialog already runs are
// left alone. A refusal completes the waiting ones with false.
void GuardedReview::gateAnswered(bool passed) {
  std::erase_if(core_->waiting, [&](Core::Waiting& w) {
    if (w.inner) return false;
    if (!passed) {
      w.outer.complete({false});
      return true;
    }
    return false;
  });
  if (!passed) return;
  for (auto& w : core_->waiting) {
    if (w.inner) continue;
    w.inner = dialog_->createClient()->launchReviewFlow(w.ticket);
  }
}

}  // namespace platform
