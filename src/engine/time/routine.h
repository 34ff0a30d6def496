#pragma once
// Timed sequences as C++20 coroutines. A sequence is a function returning
// Routine; it is started through Component::startRoutine, which runs its
// first step at once. Waits count game time and resume on the first frame
// at which the wait has passed; a sequence never resumes in the frame in
// which it suspended.
#include "engine/time/coroutine_compat.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/ref.h"

namespace engine {

class Component;

// Running: inside its step; the awaitable it suspends at writes its own wait
// over it, so a step that ends without suspending still reads Running.
enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, NextFrame, Until, Running };

// Where the frames of sequences live: a slab pool of their own, so that the
// frames a pass resumes lie together (slab_pool.h).
void* allocateRoutineFrame(std::size_t size);
void freeRoutineFrame(void* block, std::size_t size) noexcept;

class Routine {
 public:
  // A started sequence's state lives in its frame, beside what its step
  // touches, so a pass reads one block per sequence. The awaitables record
  // the wait; the scheduler keeps the rest.
  struct promise_type {
    // Read at every visit: first, beside the frame's resume pointer. From
    // this frame on a pass resumes it without looking further: it waits for
    // a next frame and nothing else holds it (never, otherwise).
    std::uint64_t plainFrom = kNever;
    WaitKind kind = WaitKind::None;
    bool stopped = false;  // stopped, finished or failed: destroyed at the next sweep
    bool asleep = false;   // in a timer queue
    bool listed = false;   // in the scheduler's list of the awake
    std::uint64_t suspendedFrame = 0;
    // A wait for seconds writes the seconds asked for; the scheduler adds the
    // clock when the step returns, which makes it the time the wait has
    // passed, on its clock.
    double deadline = 0;
    // Read when it starts, sleeps, wakes or an owner may have gone. The
    // owner is kept as a pointer and its life token, without a Ref's label.
    Component* owner = nullptr;
    LifeToken ownerLife;
    std::uint64_t id = 0;
    std::exception_ptr error;
    // Only waits for a condition need one: boxed, so the frame's own state
    // stays near its head.
    std::unique_ptr<std::function<bool()>> condition;

    bool running() const noexcept { return kind == WaitKind::Running; }
    bool ownerAlive() const noexcept { return owner != nullptr && ownerLife.alive(); }
    Component* liveOwner() const noexcept { return ownerAlive() ? owner : nullptr; }

    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    void stop() noexcept {
      stopped = true;
      plainFrom = kNever;
    }

    static void* operator new(std::size_t size) { return allocateRoutineFrame(size); }
    static void operator delete(void* block, std::size_t size) noexcept { freeRoutineFrame(block, size); }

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

// Awaitables. Each records its wait in the promise; the scheduler notes the
// frame and the clock when the step returns and decides when the wait is over.
struct WaitSeconds {
  double seconds;
  bool realTime = false;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.deadline = seconds;
    p.kind = realTime ? WaitKind::RealSeconds : WaitKind::GameSeconds;
  }
  void await_resume() const noexcept {}
};

struct WaitNextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().kind = WaitKind::NextFrame; }
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    if (p.condition)
      *p.condition = condition;
    else
      p.condition = std::make_unique<std::function<bool()>>(condition);
    p.kind = WaitKind::Until;  // last: a copy that throws leaves it Running, so it reads ended
  }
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
