#pragma once
// Timed routines as C++20 coroutines. A behaviour starts one with start_routine(); it runs at
// once up to its first wait and is resumed by the engine's scheduler. It dies with its owner's
// deactivation or destruction, so a routine never touches an object that is gone.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Behaviour;

namespace detail {
// Coroutine frames come from size-class free lists, so steady play does not hit the heap.
void* routine_alloc(std::size_t size);
void routine_free(void* p, std::size_t size);
std::size_t live_routine_frames();
// Puts spare frames on the free lists: for every size of routine frame used so far, as many as
// were ever alive at once (at least a few), so that play at a busier moment than any before
// still finds its frames there.
void reserve_routine_frames();
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    std::coroutine_handle<> continuation;  // the routine awaiting this one, if any

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    static void* operator new(std::size_t size) { return detail::routine_alloc(size); }
    static void operator delete(void* p, std::size_t size) { detail::routine_free(p, size); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool valid() const { return static_cast<bool>(h_); }
  bool done() const { return !h_ || h_.done(); }
  Handle release() { return std::exchange(h_, {}); }

  // `co_await child()` runs the child in place and continues when it has finished.
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept {
    h_.promise().continuation = parent;
    return h_;
  }
  void await_resume() const noexcept {}

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

// Identifies a started routine; reads as not running once it has ended or been stopped.
struct RoutineHandle {
  uint32_t index = 0;
  uint32_t generation = 0;
  explicit operator bool() const { return generation != 0; }
};

namespace detail {
enum class WaitKind : uint8_t { none, frame, scaled, realtime, physics, routine };
// Called by the awaitables below; registers `h` with the scheduler of the running engine.
void suspend_current(std::coroutine_handle<> h, WaitKind kind, double seconds, RoutineHandle other = {});
}  // namespace detail

struct WaitAwaiter {
  detail::WaitKind kind;
  double seconds = 0;
  RoutineHandle other{};
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) const { detail::suspend_current(h, kind, seconds, other); }
  void await_resume() const noexcept {}
};

// Scaled game time: resumes in the first frame after this one whose summed scaled frame times
// reach t. Anything up to 1e-6 s is "next frame" and runs even at time scale 0.
inline WaitAwaiter wait_seconds(double t) { return {detail::WaitKind::scaled, t}; }
// Real time, unaffected by the time scale (the pause countdown).
inline WaitAwaiter wait_realtime(double t) { return {detail::WaitKind::realtime, t}; }
inline WaitAwaiter next_frame() { return {detail::WaitKind::frame, 0}; }
// Resumes right after the next physics step (none run while the time scale is 0).
inline WaitAwaiter next_physics_step() { return {detail::WaitKind::physics, 0}; }
// Resumes once another started routine has ended (checked in the frame pass).
inline WaitAwaiter wait_routine(RoutineHandle r) { return {detail::WaitKind::routine, 0, r}; }

}  // namespace engine
