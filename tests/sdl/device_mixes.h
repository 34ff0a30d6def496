#pragma once
// The audio device's own pace, for tests that listen to what it plays: every
// buffer the mixer fills is counted, and a test waits for the event it needs
// one buffer at a time, for at most a number of buffers, instead of sleeping.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

namespace sdltest {

class DeviceMixes {
 public:
  // The mixer must be open.
  DeviceMixes() { Mix_RegisterEffect(MIX_CHANNEL_POST, &DeviceMixes::mixed, nullptr, this); }
  ~DeviceMixes() { Mix_UnregisterEffect(MIX_CHANNEL_POST, &DeviceMixes::mixed); }
  DeviceMixes(const DeviceMixes&) = delete;
  DeviceMixes& operator=(const DeviceMixes&) = delete;

  // Checks `done` after each buffer the device mixes until it holds or
  // `buffers` more have been mixed; returns whether it held.
  bool waitFor(const std::function<bool()>& done, int buffers) {
    std::unique_lock lock(m_);
    const std::uint64_t start = count_;
    for (;;) {
      const std::uint64_t seen = count_;
      lock.unlock();
      if (done()) return true;
      lock.lock();
      if (count_ - start >= static_cast<std::uint64_t>(buffers)) return false;
      // Only a device that stopped altogether takes this long for one buffer.
      if (!changed_.wait_for(lock, std::chrono::seconds(30), [&] { return count_ != seen; })) {
        ADD_FAILURE() << "the audio device mixed nothing for 30 s";
        return false;
      }
    }
  }
  // Waits until the device has mixed `buffers` more.
  void wait(int buffers) {
    waitFor([] { return false; }, buffers);
  }

 private:
  static void mixed(int, void*, int, void* self) {
    auto* me = static_cast<DeviceMixes*>(self);
    {
      std::lock_guard lock(me->m_);
      ++me->count_;
    }
    me->changed_.notify_all();
  }

  std::mutex m_;
  std::condition_variable changed_;
  std::uint64_t count_ = 0;
};

}  // namespace sdltest
