#pragma once
// Puts the recording platform services behind a harness: installed for the
// test, polled at step 1 of every frame with the runtime's real time.
#include "harness/harness.h"
#include "platform/services.h"

namespace platform::test {

class HarnessServices {
 public:
  explicit HarnessServices(harness::Harness& h, Settings settings = {})
      : runtime_(h.runtime()),
        views_(installTestServices(settings.dataFolder.empty() ? testSettings(h.dataFolder()) : settings)),
        hook_(runtime_.addFrameHook([](engine::Runtime& r) { services().poll(r.time().realTime); })) {}
  ~HarnessServices() { runtime_.removeFrameHook(hook_); }
  HarnessServices(const HarnessServices&) = delete;
  HarnessServices& operator=(const HarnessServices&) = delete;

  TestServices* operator->() { return &views_; }
  TestServices& get() { return views_; }

 private:
  engine::Runtime& runtime_;
  TestServices views_;
  int hook_;
};

}  // namespace platform::test
