#pragma once
// Service callbacks run from poll(); a fault in one ends that callback only,
// with one log line, and the remaining callbacks of the frame still run.
#include <exception>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace platform {

template <class F>
void guarded(std::string_view what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    engine::log(std::string(what) + " callback failed: " + e.what());
  } catch (...) {
    engine::log(std::string(what) + " callback failed with an unknown exception");
  }
}

}  // namespace platform
