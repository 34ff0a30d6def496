#pragma once
// Timed sequences as C++20 coroutines. A sequence is a function returning
// Routine; it is started through Component::startRoutine, which runs its
// first step at once. Waits count game time and resume on the first frame
// at which the wait has passed; a sequence never resumes in the frame in
// which it suspended.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class RoutineScheduler;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Until };

class Routine {
 public:
  struct promise_type {
    WaitKind kind = WaitKind::None;
    double deadline = 0;
    std::function<bool()> condition;
    std::uint64_t suspendedFrame = 0;
    std::exception_ptr error;
    RoutineScheduler* scheduler = nullptr;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() { return std::exchange(handle_, {}); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaitables. Each records its wait in the promise; the scheduler decides
// when the condition holds.
struct WaitSeconds {
  double seconds;
  bool realTime = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait(double gameSeconds) { return {gameSeconds, false}; }
inline WaitSeconds waitRealtime(double realSeconds) { return {realSeconds, true}; }
inline WaitNextFrame nextFrame() { return {}; }
// Resumes on the first frame at which `condition` holds (a platform request
// completing, another sequence ending). Name the awaitable before awaiting it
// when the condition captures anything non-trivial:
//   auto done = until([request] { return request.isDone(); });
//   co_await done;
// GCC 12 destroys temporaries of a co_await expression twice, so a capturing
// lambda written inside `co_await until(...)` would be freed twice.
inline WaitUntil until(std::function<bool()> condition) { return {std::move(condition)}; }

// Names one started sequence; stale once it ends.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

}  // namespace engine
