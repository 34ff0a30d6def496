#pragma once
// Pictures from outside (a download, a painting in the data folder) are
// decoded away from the frame: the frame asks, a thread of its own decodes
// under the time limit, and a later frame takes the result. Headless runs
// decode at once on the asking thread instead, so a replay and a test meet
// the picture on the same frame every time.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/storage/picture_files.h"

namespace engine {

// One picture asked for; done() turns true once, on any later frame.
class PendingPicture {
 public:
  bool done() const { return done_.load(std::memory_order_acquire); }
  const std::string& name() const { return name_; }
  // After done(): the picture, or nullptr with the whole log line in refusal().
  const std::shared_ptr<Texture>& texture() const { return result_.texture; }
  const std::string& refusal() const { return result_.refusal; }

 private:
  friend class PictureWorker;
  std::string bytes_, name_;
  DecodedPicture result_;
  std::atomic<bool> done_{false};
};

class PictureWorker {
 public:
  PictureWorker() = default;
  ~PictureWorker();
  PictureWorker(const PictureWorker&) = delete;
  PictureWorker& operator=(const PictureWorker&) = delete;

  std::shared_ptr<const PendingPicture> decode(std::string bytes, std::string name);
  // Background (the window) or at once on the asking thread (the default).
  void setBackground(bool on) { background_ = on; }
  // While held, the thread starts no picture (tests: a decode that lasts as
  // long as the test needs, however fast the machine).
  void hold(bool on);
  // Waits until nothing is queued or decoding, at most `seconds`; true when idle.
  bool waitIdle(double seconds);

 private:
  void run();
  void finish(PendingPicture& p, const DecodeCancel& cancel);

  bool background_ = false;
  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::shared_ptr<PendingPicture>> queue_;
  bool busy_ = false, held_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace engine
