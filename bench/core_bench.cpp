// Costs of the engine core: routine resumes and the frame itself.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

using namespace engine;

namespace {

// Empty because the benchmark only needs a behaviour to call start_routine on; it adds no update
// of its own.
class Host : public Behaviour {};

class Ticker : public Behaviour {
 public:
  float acc = 0;
  void update() override { acc += static_cast<float>(time::delta()); }
};

Routine every_frame(long* counter) {
  for (;;) {
    co_await next_frame();
    ++*counter;
  }
}

Routine short_waits(long* counter) {
  for (;;) {
    // At 1/60 s a frame, 0.05 s spans about three frames, so many timed frames resume none of
    // these routines, unlike every_frame.
    co_await wait_seconds(0.05);
    ++*counter;
  }
}

// 10 000 routines waiting; each frame resumes all of the frame-waiters.
void BM_RoutineResumes(benchmark::State& state) {
  Engine eng;
  auto* host = GameObject::create("host")->add<Host>();
  long resumed = 0;
  const bool timed = state.range(0) == 1;
  for (int i = 0; i < 10000; ++i) host->start_routine(timed ? short_waits(&resumed) : every_frame(&resumed));
  eng.run_frames(5);
  // The five untimed frames also resume routines; zeroing here keeps those out of the rate, which
  // divides by the timed loop alone.
  resumed = 0;
  for (auto _ : state) eng.frame(1.0 / 60.0);
  state.counters["resumes_per_s"] = benchmark::Counter(static_cast<double>(resumed), benchmark::Counter::kIsRate);
  state.counters["routines"] = static_cast<double>(eng.scheduler().count());
}
BENCHMARK(BM_RoutineResumes)->Arg(0)->Arg(1)->ArgName("timed");

void BM_EmptyFrame(benchmark::State& state) {
  Engine eng;
  for (auto _ : state) eng.frame(1.0 / 60.0);
}
BENCHMARK(BM_EmptyFrame);

// Each object adds one small update, so subtracting BM_EmptyFrame's time and dividing by n gives
// the approximate cost per update.
void BM_FrameWithUpdates(benchmark::State& state) {
  Engine eng;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::create("o")->add<Ticker>();
  eng.run_frames(2);
  for (auto _ : state) eng.frame(1.0 / 60.0);
}
BENCHMARK(BM_FrameWithUpdates)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
