#pragma once
// Keeps the started routines and resumes them at their waits. Queues keep the order in which
// routines waited, so a frame always plays the same way.
#include <cstdint>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Scheduler {
 public:
  Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler() { clear(); }

  // Runs the routine at once up to its first wait; returns an empty handle if it ended there.
  RoutineHandle start(Behaviour* owner, Routine r, uint64_t frame);
  void stop(RoutineHandle h);
  void stop_owner(const Behaviour* owner);
  bool running(RoutineHandle h) const;

  // Resumes routines waiting for a frame or for time (step 3 of the frame).
  void frame_pass(uint64_t frame, double scaled_dt, double real_dt);
  // Resumes routines waiting for the physics step that just ran.
  void physics_pass();
  void clear();

  size_t count() const { return live_; }
  // Called from the awaitables through detail::suspend_current.
  void suspend_current(std::coroutine_handle<> h, detail::WaitKind kind, double seconds, RoutineHandle other);

  static Scheduler* active();  // the scheduler whose routine is running (or of the current engine)
  static void set_active(Scheduler* s);

 private:
  struct Entry {
    Routine::Handle top{};
    std::coroutine_handle<> leaf{};
    const Behaviour* owner = nullptr;
    uint32_t generation = 1;
    detail::WaitKind kind = detail::WaitKind::none;
    double target = 0;
    double acc = 0;
    uint64_t began = 0;
    RoutineHandle other{};
    bool in_use = false;
    bool running = false;
    bool kill = false;
  };
  struct Item {
    uint32_t index;
    uint32_t generation;
  };

  bool alive(const Item& it) const;
  void resume(uint32_t index);
  void destroy(uint32_t index);

  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
  std::vector<Item> frame_q_, frame_pending_, frame_work_;
  std::vector<Item> physics_q_, physics_work_;
  static constexpr uint32_t kNone = 0xffffffffu;
  uint32_t current_ = kNone;
  uint64_t frame_ = 0;
  bool in_frame_pass_ = false;
  size_t live_ = 0;
};

}  // namespace engine
