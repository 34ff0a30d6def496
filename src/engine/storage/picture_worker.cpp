/*
 * Queues pictures for one thread that decodes them in order, or decodes at once on the caller's
 * thread when background_ is off. The mutex guards the queue and the busy and held flags. One
 * condition variable serves both run and waitIdle, hence notify_all.
 */
#include "engine/storage/picture_worker.h"

#include <chrono>

namespace engine {

PictureWorker::~PictureWorker() {
  {
    std::lock_guard lock(m_);
    stop_ = true;
    queue_.clear();
  }
  cv_.notify_all();
  // A decode in hand sees stop_ at its next row and gives up.
  if (thread_.joinable()) thread_.join();
}

void PictureWorker::finish(PendingPicture& p, const DecodeCancel& cancel) {
  p.result_ = decodePictureBytes(p.bytes_, p.name_, cancel);
  p.bytes_ = {};
  // Stored last with release: a reader that sees done() true through its acquire load also sees
  // result_.
  p.done_.store(true, std::memory_order_release);
}

std::shared_ptr<const PendingPicture> PictureWorker::decode(std::string bytes, std::string name) {
  auto p = std::make_shared<PendingPicture>();
  p->bytes_ = std::move(bytes);
  p->name_ = std::move(name);
  if (!background_) {
    finish(*p, cancelAfter(kPictureDecodeSeconds));
    return p;
  }
  {
    std::lock_guard lock(m_);
    queue_.push_back(p);
    // The thread starts with the first background request.
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  cv_.notify_all();
  return p;
}

void PictureWorker::hold(bool on) {
  {
    std::lock_guard lock(m_);
    held_ = on;
  }
  cv_.notify_all();
}

bool PictureWorker::waitIdle(double seconds) {
  std::unique_lock lock(m_);
  // An empty queue alone is not idle, as run takes the picture out before decoding it.
  return cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return queue_.empty() && !busy_; });
}

void PictureWorker::run() {
  for (;;) {
    std::shared_ptr<PendingPicture> p;
    {
      std::unique_lock lock(m_);
      cv_.wait(lock, [this] { return stop_ || (!held_ && !queue_.empty()); });
      if (stop_) return;
      p = std::move(queue_.front());
      queue_.pop_front();
      busy_ = true;
    }
    const DecodeCancel late = cancelAfter(kPictureDecodeSeconds);
    finish(*p, [&] { return stop_.load() || late(); });
    {
      std::lock_guard lock(m_);
      busy_ = false;
    }
    cv_.notify_all();
  }
}

}  // namespace engine
