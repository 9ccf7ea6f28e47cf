/*
 * Runs coroutines as routines, each held in a slot of entries_, and supplies the memory for their
 * frames. start resumes a routine at once; when it waits, the awaiter reaches suspend_current,
 * which records the wait in the slot marked by current_ and queues an index with its generation.
 * frame_pass and physics_pass take those items and resume the ones that are due. Freeing a slot
 * raises its generation, so items and handles left over from an earlier routine no longer match.
 */
#include "engine/core/scheduler.h"

#include <algorithm>
#include <array>
#include <new>

#include "engine/core/block_pool.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace engine {

// ---- pooled frames ---------------------------------------------------------
namespace detail {
namespace {
constexpr std::size_t kGrain = 32;
constexpr std::size_t kClasses = 64;  // frames up to 2 KiB are pooled
struct FreeNode {
  FreeNode* next;
};
std::array<FreeNode*, kClasses>& free_lists() {
  static std::array<FreeNode*, kClasses> lists{};
  return lists;
}
std::size_t g_live_frames = 0;
struct ClassCount {
  std::size_t live = 0, peak = 0, spare = 0;
};
std::array<ClassCount, kClasses>& class_counts() {
  static std::array<ClassCount, kClasses> counts{};
  return counts;
}
constexpr std::size_t kMinSpare = 8;
// Where new frames are cut from: a frame size first used in play (a power-up's routine, say)
// comes from this reserve instead of the heap.
BlockPool& frame_memory() {
  static BlockPool* p = new BlockPool("routine frames", std::size_t{256} << 10);
  return *p;
}
// Has to throw, not return null: the promise type has no allocation failure hook, so the coroutine
// would use the pointer unchecked.
void* new_frame(std::size_t size) {
  void* p = frame_memory().take(size);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void* routine_alloc(std::size_t size) {
  ++g_live_frames;
  // Rounds up to whole grains: 100 bytes gives class 4, a block of 128. Classes 1 to 63 use the
  // free lists, so the largest listed block is 2016 bytes.
  const std::size_t cls = (size + kGrain - 1) / kGrain;
  if (cls >= kClasses) return new_frame(size);
  ClassCount& c = class_counts()[cls];
  if (++c.live > c.peak) c.peak = c.live;
  auto& head = free_lists()[cls];
  if (head) {
    FreeNode* n = head;
    head = n->next;
    --c.spare;
    return n;
  }
  return new_frame(cls * kGrain);
}

// The size must be the one given to routine_alloc, since it alone picks the list. Listed blocks
// stay with their class and do not go back to frame_memory.
void routine_free(void* p, std::size_t size) {
  --g_live_frames;
  const std::size_t cls = (size + kGrain - 1) / kGrain;
  if (cls >= kClasses) {
    frame_memory().give_back(p);
    return;
  }
  ClassCount& c = class_counts()[cls];
  --c.live;
  ++c.spare;
  auto* n = static_cast<FreeNode*>(p);
  n->next = free_lists()[cls];
  free_lists()[cls] = n;
}

void reserve_routine_frames() {
  for (std::size_t cls = 1; cls < kClasses; ++cls) {
    ClassCount& c = class_counts()[cls];
    if (c.peak == 0) continue;
    // Only idle frames count towards the target, not live ones: with a peak of 20 and 15 spare, 5
    // more are cut. A class never used is skipped.
    const std::size_t want = std::max(c.peak, kMinSpare);
    while (c.spare < want) {
      auto* n = static_cast<FreeNode*>(new_frame(cls * kGrain));
      n->next = free_lists()[cls];
      free_lists()[cls] = n;
      ++c.spare;
    }
  }
}

std::size_t live_routine_frames() { return g_live_frames; }

void suspend_current(std::coroutine_handle<> h, WaitKind kind, double seconds, RoutineHandle other) {
  Scheduler* s = Scheduler::active();
  if (!s) {
    log::error("a routine waited outside the engine's scheduler; it will not resume");
    return;
  }
  s->suspend_current(h, kind, seconds, other);
}
}  // namespace detail

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  // Jumps straight into the awaiting parent. Without one, control returns to Scheduler::resume,
  // which sees the finished top frame and destroys it.
  if (auto c = h.promise().continuation) return c;
  return std::noop_coroutine();
}

// Swallows the exception after logging it, so the coroutine still reaches its final suspend and a
// parent awaiting it carries on as after a normal end.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    log::error("a routine ended with an error: {}", e.what());
  } catch (...) {
    log::error("a routine ended with an unknown error");
  }
}

// ---- scheduler --------------------------------------------------------------
namespace {
Scheduler* g_active = nullptr;
}
Scheduler* Scheduler::active() { return g_active; }

Scheduler::Scheduler() {
  // Room for a busy level's routines from the start: the queues swap with their work lists
  // every pass, and growing either in play would allocate in a frame.
  constexpr size_t kRoom = 1024;
  entries_.reserve(kRoom);
  free_.reserve(kRoom);
  for (auto* q : {&frame_q_, &frame_pending_, &frame_work_, &physics_q_, &physics_work_}) q->reserve(kRoom);
}
void Scheduler::set_active(Scheduler* s) { g_active = s; }

bool Scheduler::alive(const Item& it) const {
  return it.index < entries_.size() && entries_[it.index].in_use && entries_[it.index].generation == it.generation;
}

bool Scheduler::running(RoutineHandle h) const {
  if (!h) return false;
  // A routine marked for stopping already counts as ended, although its slot is still in use.
  return alive({h.index, h.generation}) && !entries_[h.index].kill;
}

RoutineHandle Scheduler::start(Behaviour* owner, Routine r, uint64_t frame) {
  if (!r.valid() || r.done()) return {};
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[index];
  e.top = r.release();
  e.leaf = e.top;
  e.owner = owner;
  if (owner) ++owner->routines_;
  e.kind = detail::WaitKind::none;
  e.in_use = true;
  e.running = false;
  e.kill = false;
  ++live_;
  frame_ = frame;
  // Taken before resume, which may free the slot or grow entries_ and leave e dangling. If the
  // routine ends before its first wait, the caller gets an empty handle.
  const RoutineHandle handle{index, e.generation};
  resume(index);
  return running(handle) ? handle : RoutineHandle{};
}

void Scheduler::resume(uint32_t index) {
  Scheduler* prev_active = g_active;
  // Kept because a routine may start another while it runs; once the inner one suspends, the outer
  // one's next wait must land in its own slot.
  const uint32_t prev = current_;
  g_active = this;
  current_ = index;
  entries_[index].running = true;
  entries_[index].kind = detail::WaitKind::none;
  // The leaf is the innermost coroutine that waited, the top the one given to start. If a parent
  // awaits a child that waits, the child is resumed; once it finishes, the parent continues, and
  // its next wait makes it the leaf.
  std::coroutine_handle<> leaf = entries_[index].leaf;
  leaf.resume();
  current_ = prev;
  g_active = prev_active;
  Entry& e = entries_[index];  // re-read: the vector may have grown meanwhile
  // Cleared before the destroy below, which would otherwise only set kill again.
  e.running = false;
  if (!e.top.done() && !e.kill && e.kind == detail::WaitKind::none) {
    log::error("a routine suspended on something that is not an engine wait; it is stopped");
  }
  if (e.top.done() || e.kill || e.kind == detail::WaitKind::none) destroy(index);
}

void Scheduler::destroy(uint32_t index) {
  Entry& e = entries_[index];
  if (!e.in_use) return;
  if (e.running) {  // a routine stopping itself: it goes when it next suspends
    e.kill = true;
    return;
  }
  auto top = e.top;
  if (e.owner) --const_cast<Behaviour*>(e.owner)->routines_;
  e.top = {};
  e.leaf = {};
  e.owner = nullptr;
  e.in_use = false;
  e.kill = false;
  ++e.generation;
  // Generation 0 means "no routine" in a RoutineHandle, so the counter wraps from its highest
  // value to 1.
  if (e.generation == 0) e.generation = 1;
  free_.push_back(index);
  --live_;
  // Comes last, with the slot already released: destructors in the frame may call back into the
  // scheduler and grow entries_, so e is not used after this.
  if (top) top.destroy();  // may destroy nested frames; none of them is running
}

void Scheduler::stop(RoutineHandle h) {
  if (alive({h.index, h.generation})) destroy(h.index);
}

void Scheduler::stop_owner(const Behaviour* owner) {
  if (!owner || owner->routines_ == 0) return;
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].in_use && entries_[i].owner == owner) destroy(i);
  }
}

void Scheduler::clear() {
  for (uint32_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].in_use) {
      // Makes destroy free the slot instead of just marking it, so this must be called while no
      // routine is executing.
      entries_[i].running = false;
      destroy(i);
    }
  }
  frame_q_.clear();
  frame_pending_.clear();
  physics_q_.clear();
}

void Scheduler::suspend_current(std::coroutine_handle<> h, detail::WaitKind kind, double seconds, RoutineHandle other) {
  if (current_ == kNone) {
    log::error("a routine waited while no routine was running; it will not resume");
    return;
  }
  Entry& e = entries_[current_];
  e.leaf = h;
  e.kind = kind;
  e.target = seconds;
  e.acc = 0;
  e.began = frame_;
  e.other = other;
  const Item it{current_, e.generation};
  if (kind == detail::WaitKind::physics) {
    physics_q_.push_back(it);
  } else if (in_frame_pass_) {
    frame_pending_.push_back(it);
  } else {
    frame_q_.push_back(it);
  }
}

void Scheduler::frame_pass(uint64_t frame, double scaled_dt, double real_dt) {
  frame_ = frame;
  frame_work_.swap(frame_q_);
  frame_q_.clear();
  in_frame_pass_ = true;
  constexpr double kEps = 1e-6;
  for (const Item& it : frame_work_) {
    // Stopping a routine leaves its item queued; it is dropped here because the generation
    // differs.
    if (!alive(it)) continue;
    Entry& e = entries_[it.index];
    if (e.kill || e.kind == detail::WaitKind::physics) continue;
    // With 0.02 s frames, a 0.05 s wait begun in frame 10 adds nothing in that frame, then reaches
    // 0.02, 0.04 and 0.06, and resumes in frame 13.
    if (e.began >= frame) {  // waits count the frames after the one they began in
      frame_q_.push_back(it);
      continue;
    }
    bool due = false;
    switch (e.kind) {
      case detail::WaitKind::frame:
        due = true;
        break;
      case detail::WaitKind::scaled:
        if (e.target <= kEps) {
          due = true;
        } else {
          e.acc += scaled_dt;
          // The margin absorbs rounding: ten steps of 0.1 add up to slightly under 1.0, yet a wait
          // of 1 second is due on the tenth.
          due = e.acc >= e.target - kEps;
        }
        break;
      case detail::WaitKind::realtime:
        if (e.target <= kEps) {
          due = true;
        } else {
          e.acc += real_dt;
          due = e.acc >= e.target - kEps;
        }
        break;
      case detail::WaitKind::routine:
        // Queue order matters: if the other routine ends earlier in this pass, the waiter resumes
        // in the same pass, otherwise in a later one. An empty handle is due at once.
        due = !running(e.other);
        break;
      default:
        break;
    }
    if (due) {
      resume(it.index);
    } else {
      frame_q_.push_back(it);
    }
  }
  in_frame_pass_ = false;
  frame_q_.insert(frame_q_.end(), frame_pending_.begin(), frame_pending_.end());
  frame_pending_.clear();
  frame_work_.clear();
}

void Scheduler::physics_pass() {
  // The swap empties the queue before anything resumes, so a routine that waits for physics again
  // joins the next step, not this one, and both vectors keep their capacity.
  physics_work_.swap(physics_q_);
  physics_q_.clear();
  for (const Item& it : physics_work_) {
    if (!alive(it)) continue;
    if (entries_[it.index].kill || entries_[it.index].kind != detail::WaitKind::physics) continue;
    resume(it.index);
  }
  physics_work_.clear();
}

}  // namespace engine
