#pragma once
// The fault boundary: every callback, timed-sequence step and delayed call
// runs inside it. An exception ends that handler, becomes one log line and
// the frame goes on. Lines follow docs/logging.md: the component's class and
// object path first, then the hook, then what went wrong, e.g.
//   ShapeWords on 'Row': on start: field 'scrollbar' is empty (a Scrollbar)
#include <cstddef>
#include <exception>
#include <string>
#include <utility>

namespace engine {

class Component;

class FaultBoundary {
 public:
  // Runs f; an exception is logged as "<where>: <what>" and swallowed.
  // Returns false when f threw.
  template <class F>
  bool guard(const char* where, F&& f) noexcept {
    return guard(nullptr, where, std::forward<F>(f));
  }
  // As above, for a handler of `who`: the line starts with its class and
  // object path. A null `who` (a handler whose owner is gone) reads as above.
  template <class F>
  bool guard(const Component* who, const char* where, F&& f) noexcept {
    try {
      f();
      return true;
    } catch (const std::exception& e) {
      report(who, where, e.what());
    } catch (...) {
      report(who, where, "unknown exception");
    }
    return false;
  }
  // Writes one fault line; never throws.
  void report(const Component* who, const std::string& where, const std::string& what) noexcept;
  // How many fault lines have been written: a test harness tells them from
  // the other lines of the log by it.
  std::size_t reported() const { return reported_; }

 private:
  std::size_t reported_ = 0;
};

// "<Class> on '<object path>'": how log lines name a component.
std::string describe(const Component& component);

}  // namespace engine
