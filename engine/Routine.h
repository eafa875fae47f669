// Timed routines: C++20 coroutines that wait seconds (frame time), one frame,
// the end of the frame, or until a condition holds.
//
//   Routine FadeIn() { while (t > 0) { ...; co_await Wait::NextFrame(); } }
//   auto h = StartRoutine(FadeIn());   // runs to its first wait at once
//   StopRoutine(h);
#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/Coroutine.h"

namespace engine {

/// What a suspended routine is waiting for.
struct WaitState {
  enum class Kind { None, Seconds, NextFrame, EndOfFrame, Until };
  Kind kind = Kind::None;
  double resumeAt = 0;        // Seconds: engine time to reach
  long long yieldFrame = 0;   // frame in which the routine suspended
  std::function<bool()> until;
};

/// Engine time and frame number as seen by waits (set by the engine each frame).
double RoutineClockTime();
long long RoutineClockFrame();

class Routine {
 public:
  struct promise_type {
    WaitState wait;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Reset(); h_ = std::exchange(o.h_, {}); }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  /// Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(h_, {}); }
  bool Valid() const { return static_cast<bool>(h_); }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_{};
};

namespace detail {
template <class F>
struct WaitAwaiter {
  F set;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    auto& w = h.promise().wait;
    w = WaitState{};
    w.yieldFrame = RoutineClockFrame();
    set(w);
  }
  void await_resume() const noexcept {}
};
template <class F>
WaitAwaiter<F> MakeWait(F f) { return WaitAwaiter<F>{std::move(f)}; }
}  // namespace detail

namespace Wait {
/// Resumes in the first later frame at which s seconds of frame time have passed.
inline auto Seconds(double s) {
  return detail::MakeWait([s](WaitState& w) {
    w.kind = WaitState::Kind::Seconds;
    w.resumeAt = RoutineClockTime() + s;
  });
}
/// Resumes in the next frame, after the frame updates.
inline auto NextFrame() {
  return detail::MakeWait([](WaitState& w) { w.kind = WaitState::Kind::NextFrame; });
}
/// Resumes at the end of this frame, after drawing.
inline auto EndOfFrame() {
  return detail::MakeWait([](WaitState& w) { w.kind = WaitState::Kind::EndOfFrame; });
}
/// Resumes in the first later frame in which pred() is true.
///
/// g++ 12 destroys a lambda written inside a co_await twice when it captures
/// an owning value (a shared_ptr, a string): capture routine locals by
/// reference (`[&op]`), or use UntilDone below.
inline auto Until(std::function<bool()> pred) {
  return detail::MakeWait([p = std::move(pred)](WaitState& w) mutable {
    w.kind = WaitState::Kind::Until;
    w.until = std::move(p);
  });
}
/// Resumes once op->isDone holds (a scene load or unload); op stays owned by the caller.
template <class Op>
inline auto UntilDone(const std::shared_ptr<Op>& op) {
  Op* raw = op.get();
  return Until([raw] { return !raw || raw->isDone; });
}
}  // namespace Wait

/// Names a started routine; 0 means none.
struct RoutineHandle {
  int id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
