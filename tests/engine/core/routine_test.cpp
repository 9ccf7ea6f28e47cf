// Routines and time: the waits every timed behaviour of the game is written with.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "tests/support/support.h"

using namespace engine;

namespace {

// A behaviour that runs whatever routine the test gives it and records frames.
class Host : public Behaviour {
 public:
  // Counts the calls to update(), so a test can tell whether the behaviour itself was still being
  // updated while its routines ran.
  int updates = 0;
  void update() override { ++updates; }
};

// Each test gets a new engine and one visible object with a Host on it, so frame numbers and
// running routines do not carry over. Tests read frame() before they start a routine and compare
// against that number rather than a fixed one.
struct RoutineTest : ::testing::Test {
  testing_support::EngineFixture fx;
  Engine& eng = *fx.engine;
  Host* host = nullptr;
  void SetUp() override { host = GameObject::create("host")->add<Host>(); }
  uint64_t frame() const { return eng.time().frame; }
};

// Writes the frame number only after the wait is over, so a zero in the caller's variable means
// "still waiting". The routine keeps the bare pointer across frames, so the variable has to
// outlive it.
Routine wait_then_mark(double t, uint64_t* resumed_at) {
  co_await wait_seconds(t);
  *resumed_at = Engine::current()->time().frame;
}

TEST_F(RoutineTest, ShortWaitsResumeAtTheNextFrame) {
  // A wait of any of these lengths, even zero, costs one frame: it neither resumes inside
  // start_routine nor slips to a second frame.
  for (double t : {0.001, 0.0001, 0.00001, 0.0}) {
    uint64_t at = 0;
    const uint64_t started = frame();
    host->start_routine(wait_then_mark(t, &at));
    fx.frames(1);
    EXPECT_EQ(at, started + 1) << "wait of " << t;
  }
}

TEST_F(RoutineTest, TenTenthsAtSixtyFpsTakeExactlySixtyFrames) {
  uint64_t done_at = 0;
  // The lambda captures nothing and takes a pointer instead. Arguments are copied into the
  // coroutine's frame, while captures stay in the lambda object, which a suspended routine could
  // outlive. The other routine lambdas here follow the same rule.
  auto r = [](uint64_t* out) -> Routine {
    // A tenth of a second is 6 frames of 1/60 s, so ten waits make 60. Were rounding to push each
    // wait one frame late, the total would be 70; the check at frame 59 catches waits that end
    // early.
    for (int i = 0; i < 10; ++i) co_await wait_seconds(0.1);
    *out = Engine::current()->time().frame;
  };
  const uint64_t started = frame();
  host->start_routine(r(&done_at));
  fx.frames(59);
  EXPECT_EQ(done_at, 0u);
  fx.frames(1);
  EXPECT_EQ(done_at, started + 60);
}

TEST_F(RoutineTest, RoutineRunsAtOnceUpToItsFirstWait) {
  int steps = 0;
  auto r = [](int* s) -> Routine {
    ++*s;
    co_await next_frame();
    ++*s;
  };
  host->start_routine(r(&steps));
  // No frame has run yet, so this first step can only have happened inside start_routine.
  EXPECT_EQ(steps, 1);
  fx.frames(1);
  EXPECT_EQ(steps, 2);
}

TEST_F(RoutineTest, TimeScaleStretchesScaledWaits) {
  // The scale is set before the wait begins. At half speed each 1/60 s frame adds 1/120 s of
  // scaled time, so a wait of 1 s needs 120 frames.
  eng.time().scale = 0.5f;
  uint64_t at = 0;
  const uint64_t started = frame();
  host->start_routine(wait_then_mark(1.0, &at));
  fx.frames(119);
  EXPECT_EQ(at, 0u);
  fx.frames(1);
  EXPECT_EQ(at, started + 120);  // 2 s of real frames
}

TEST_F(RoutineTest, TimeScaleZeroFreezesScaledWaitsAndPhysicsButNotRealTime) {
  struct Stepper : Behaviour {
    int steps = 0;
    void fixed_update() override { ++steps; }
  };
  auto* stepper = GameObject::create("stepper")->add<Stepper>();
  // One frame at normal speed comes first, so the freeze starts from a running clock. The step
  // count is then read and compared with itself later, which keeps the test free of how many steps
  // that frame made.
  fx.frames(1);
  eng.time().scale = 0.0f;
  const int steps_before = stepper->steps;
  uint64_t scaled_at = 0, real_at = 0, next_frame_at = 0, tiny_at = 0;
  host->start_routine(wait_then_mark(0.5, &scaled_at));
  // Scaled time stands still, yet a wait this short must still end at the next frame, as the short
  // waits do at normal speed. The half-second wait started beside it must not.
  host->start_routine(wait_then_mark(1e-6, &tiny_at));
  auto real = [](uint64_t* out) -> Routine {
    co_await wait_realtime(0.5);
    *out = Engine::current()->time().frame;
  };
  auto nf = [](uint64_t* out) -> Routine {
    co_await next_frame();
    *out = Engine::current()->time().frame;
  };
  const uint64_t started = frame();
  host->start_routine(real(&real_at));
  host->start_routine(nf(&next_frame_at));
  // 300 frames are 5 real seconds. The realtime wait of 0.5 s ends after 30 of them, while the
  // scaled wait has used up none of its half second.
  fx.frames(300);
  EXPECT_EQ(scaled_at, 0u);
  EXPECT_EQ(stepper->steps, steps_before);
  EXPECT_EQ(real_at, started + 30);
  EXPECT_EQ(next_frame_at, started + 1);
  EXPECT_EQ(tiny_at, started + 1);
  EXPECT_DOUBLE_EQ(time::delta(), 0.0);
  eng.time().scale = 1.0f;
  fx.frames(30);
  // The frozen wait begins to count only now: 300 frames at scale zero, then 30 frames for its
  // full 0.5 s, gives 330.
  EXPECT_EQ(scaled_at, started + 330);
}

TEST_F(RoutineTest, PhysicsStepWaitResumesAfterAStepAndReadsTheStepTime) {
  struct Stepper : Behaviour {
    int steps = 0;
    void fixed_update() override { ++steps; }
  };
  auto* stepper = GameObject::create("stepper")->add<Stepper>();
  // Minus one marks "not resumed", since zero would be a possible step count.
  int steps_seen = -1;
  double delta_seen = 0;
  auto r = [](Stepper* s, int* seen, double* dt) -> Routine {
    co_await next_physics_step();
    *seen = s->steps;
    *dt = time::delta();
  };
  host->start_routine(r(stepper, &steps_seen, &delta_seen));
  fx.frames(1);  // 1/60 s: not yet a 0.02 s step
  EXPECT_EQ(steps_seen, -1);
  fx.frames(1);
  // Two frames make 0.033 s, enough for one 0.02 s step. Seeing 1 rather than 0 shows that the
  // routine resumes after fixed_update() of that step, and the delta it reads is the step's, not
  // the frame's 1/60 s.
  EXPECT_EQ(steps_seen, 1);
  EXPECT_DOUBLE_EQ(delta_seen, 0.02);
}

TEST_F(RoutineTest, PhysicsStepsFollowScaledTime) {
  struct Stepper : Behaviour {
    int steps = 0;
    void fixed_update() override { ++steps; }
  };
  auto* stepper = GameObject::create("stepper")->add<Stepper>();
  fx.frames(60);
  // 60 frames are 1 s, or 50 steps of 0.02 s. The next 60 frames at half speed add only 0.5 s, so
  // 25 more steps.
  EXPECT_EQ(stepper->steps, 50);
  eng.time().scale = 0.5f;
  fx.frames(60);
  EXPECT_EQ(stepper->steps, 75);
}

TEST_F(RoutineTest, FrameTimeIsClampedToAThirdOfASecond) {
  eng.frame(5.0);
  EXPECT_NEAR(time::unscaled_delta(), 1.0 / 3.0, 1e-9);
  // Negative time is cut to zero, so the clock cannot run backwards.
  eng.frame(-1.0);
  EXPECT_EQ(time::unscaled_delta(), 0.0);
}

TEST_F(RoutineTest, DisabledBehaviourGetsNoUpdateButItsRoutinesGoOn) {
  int ticks = 0;
  auto r = [](int* t) -> Routine {
    for (;;) {
      co_await next_frame();
      ++*t;
    }
  };
  host->start_routine(r(&ticks));
  fx.frames(2);
  const int updates = host->updates;
  host->set_enabled(false);
  fx.frames(5);
  EXPECT_EQ(host->updates, updates);
  // One tick for each of the 2 frames before disabling and the 5 after it. The start itself adds
  // none, because this routine waits before it counts.
  EXPECT_EQ(ticks, 7);
}

TEST_F(RoutineTest, RoutinesOfHiddenOrDestroyedObjectsNeverResumeAndLeakNothing) {
  enum class End { hide, hide_parent, destroy };
  for (End end : {End::hide, End::hide_parent, End::destroy}) {
    // The number of coroutine frames alive before the start is the baseline; a count above it
    // later means that a routine was left behind.
    const size_t frames_before = detail::live_routine_frames();
    GameObject* parent = GameObject::create("parent");
    GameObject* obj = GameObject::create("obj", parent);
    auto* h = obj->add<Host>();
    int resumed = 0;
    auto child = [](int* n) -> Routine {
      co_await wait_seconds(0.5);
      ++*n;
    };
    // The inner lambda is handed over by value, so its copy lives in the outer routine's own frame
    // for as long as that is suspended.
    auto r = [](int* n, decltype(child) c) -> Routine {
      co_await c(n);  // a nested routine, suspended inside the outer one
      ++*n;
    };
    h->start_routine(r(&resumed, child));
    EXPECT_GT(detail::live_routine_frames(), frames_before);
    // Three frames are 0.05 s of the 0.5 s wait, so both routines are suspended in the middle when
    // the object goes.
    fx.frames(3);
    if (end == End::hide) obj->set_active(false);
    if (end == End::hide_parent) parent->set_active(false);
    if (end == End::destroy) destroy(obj);
    // No frame runs between the ending and this check: both the nested and the outer coroutine
    // frame must be released by the call itself, not at some later update.
    EXPECT_EQ(detail::live_routine_frames(), frames_before);
    fx.frames(60);
    EXPECT_EQ(resumed, 0);
    // Showing again does not bring the routine back, and a start on a hidden object does nothing.
    if (end != End::destroy) {
      parent->set_active(true);
      obj->set_active(true);
      fx.frames(60);
      EXPECT_EQ(resumed, 0);
      obj->set_active(false);
      // The Routine object is already made when the start is refused, so its coroutine frame has
      // to be released too; the count on the next line checks that.
      EXPECT_FALSE(h->start_routine(r(&resumed, child)));
      EXPECT_EQ(detail::live_routine_frames(), frames_before);
    }
    destroy(parent);
    fx.frames(1);
  }
}

TEST_F(RoutineTest, RoutineStartedOnAnotherObjectOutlivesTheCaller) {
  // A pickup asks the runner to run a timer, then hides and goes: the timer belongs to the runner.
  struct Pickup : Behaviour {
    Host* runner = nullptr;
    int* done = nullptr;
    void update() override {
      auto r = [](int* d) -> Routine {
        co_await wait_seconds(0.2);
        ++*d;
      };
      // Only the int pointer goes into the routine, nothing of the pickup, so the timer can finish
      // after the pickup is destroyed.
      runner->start_routine(r(done));
      game_object()->set_active(false);
      destroy(game_object());
    }
  };
  int done = 0;
  auto* p = GameObject::create("coin")->add<Pickup>();
  p->runner = host;
  p->done = &done;
  fx.frames(20);
  // 0.2 s is 12 frames, well within the 20. Exactly 1 also shows that update() did not run again
  // and start a second timer.
  EXPECT_EQ(done, 1);
}

TEST_F(RoutineTest, NestedRoutinesAndWaitingForAStartedOne) {
  std::vector<int> order;
  auto inner = [](std::vector<int>* o) -> Routine {
    o->push_back(1);
    co_await wait_seconds(0.05);
    o->push_back(2);
  };
  auto outer = [](std::vector<int>* o, decltype(inner) in) -> Routine {
    co_await in(o);
    o->push_back(3);
  };
  host->start_routine(outer(&order, inner));
  // The inner wait of 0.05 s takes 3 frames. The outer routine goes on only when the inner one has
  // ended, so 3 comes last.
  fx.frames(5);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

  int after = 0;
  uint64_t long_done = 0;
  RoutineHandle long_one = host->start_routine(wait_then_mark(0.5, &long_done));
  auto waiter = [](RoutineHandle h, int* a) -> Routine {
    co_await wait_routine(h);
    *a = 1;
  };
  host->start_routine(waiter(long_one, &after));
  // The awaited routine needs 30 frames: after 20 the waiter must still be held, after 35 it must
  // have been let go.
  fx.frames(20);
  EXPECT_EQ(after, 0);
  fx.frames(15);
  EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, StopRoutineAndRoutineStoppingItself) {
  int ticks = 0;
  auto r = [](int* t) -> Routine {
    for (;;) {
      ++*t;
      co_await next_frame();
    }
  };
  RoutineHandle h = host->start_routine(r(&ticks));
  fx.frames(3);
  host->stop_routine(h);
  EXPECT_FALSE(eng.scheduler().running(h));
  fx.frames(3);
  // One tick at the start, since this loop counts before it waits, then one for each of the 3
  // frames before the stop. The 3 frames after it add nothing.
  EXPECT_EQ(ticks, 4);

  auto self_stop = [](Host* me, int* t) -> Routine {
    ++*t;
    // The routine is stopped while its own body is still running. Its coroutine frame must stay
    // alive until the body reaches the next wait, and from there it is not resumed.
    me->stop_all_routines();
    co_await next_frame();
    ++*t;  // never reached
  };
  int n = 0;
  host->start_routine(self_stop(host, &n));
  fx.frames(3);
  EXPECT_EQ(n, 1);
}

TEST_F(RoutineTest, RoutinesResumeInTheOrderTheyWaited) {
  std::vector<int> order;
  auto r = [](std::vector<int>* o, int id, double first) -> Routine {
    co_await wait_seconds(first);
    o->push_back(id);
    co_await next_frame();
    o->push_back(id + 10);
  };
  host->start_routine(r(&order, 1, 0.0));
  host->start_routine(r(&order, 2, 0.05));  // waits longer: stays in the queue meanwhile
  host->start_routine(r(&order, 3, 0.0));
  fx.frames(4);
  // Frame 1 resumes 1 and 3, frame 2 gives 11 and 13, frame 3 ends the 0.05 s wait with 2, and
  // frame 4 gives 12. The longer wait in between must not upset the order of its neighbours.
  EXPECT_EQ(order, (std::vector<int>{1, 3, 11, 13, 2, 12}));
}

TEST_F(RoutineTest, EngineTimersFireOncePerIntervalEvenInOneLongFrame) {
  int fired = 0;
  host->invoke_repeating([&] { ++fired; }, 0.1f, 0.1f);
  fx.frames(6);
  EXPECT_EQ(fired, 1);
  // 0.3 s is below the clamp of a third of a second, so all of it counts: the timer goes from 0.1
  // s to 0.4 s and owes three calls.
  eng.frame(0.3);  // a long frame: three intervals at once
  EXPECT_EQ(fired, 4);
  host->set_enabled(false);  // invoking does not care about enabled or hiding
  host->game_object()->set_active(false);
  fx.frames(6);
  EXPECT_EQ(fired, 5);
  host->cancel_invokes();
  fx.frames(30);
  EXPECT_EQ(fired, 5);
}

TEST_F(RoutineTest, DestroyAfterRunsOnScaledTimeAndSurvivesHiding) {
  GameObject* fx_obj = GameObject::create("effect");
  // The Ref turns false once the object is gone, which the plain pointer cannot tell.
  Ref<GameObject> ref(fx_obj);
  eng.destroy_after(fx_obj, 0.5);
  fx_obj->set_active(false);
  eng.time().scale = 0.0f;
  fx.frames(60);
  EXPECT_TRUE(ref);
  eng.time().scale = 1.0f;
  // The frozen second counted for nothing, so the full 0.5 s is still to come: 30 frames, plus one
  // to spare.
  fx.frames(31);
  EXPECT_FALSE(ref);
}

}  // namespace
