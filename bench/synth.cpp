// How long the game's start-up spends making its sounds: every kit preset plus a 30 s tune.
// Reports seconds of audio made per second of work ("x realtime").
#include <benchmark/benchmark.h>

#include "game/level/sound_kit.h"

using namespace engine;
namespace sound_kit = game::level::sound_kit;

namespace {

// The sample counts are summed so that the caller can turn one pass over the kit into seconds of
// audio.
size_t make_all() {
  size_t n = 0;
  n += sound_kit::groove(30.0f).size();
  n += sound_kit::siren(2.0f).size();
  n += sound_kit::rumble(1.5f).size();
  n += sound_kit::whoosh().size();
  n += sound_kit::coin_ping().size();
  n += sound_kit::power_up().size();
  n += sound_kit::click().size();
  n += sound_kit::revive().size();
  n += sound_kit::fanfare().size();
  n += sound_kit::gun_shot().size();
  n += sound_kit::impact().size();
  return n;
}

void BM_WholeKit(benchmark::State& state) {
  size_t samples = 0;
  for (auto _ : state) {
    // Overwritten, not added up: after the loop it holds the total of a single pass.
    samples = make_all();
    benchmark::DoNotOptimize(samples);
  }
  const double audio_seconds = static_cast<double>(samples) / synth::kRate;
  state.counters["audio_s"] = audio_seconds;
  // Audio per pass times passes, divided by the measured time: 40 s of audio made in 0.5 s per
  // pass gives 80.
  state.counters["x_realtime"] =
      benchmark::Counter(audio_seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeKit)->Unit(benchmark::kMillisecond);

// The tune alone, to show how much of the whole kit's time it takes.
void BM_Groove(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(sound_kit::groove(30.0f));
}
BENCHMARK(BM_Groove)->Unit(benchmark::kMillisecond);

void BM_SineTone(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(synth::tone(synth::Wave::sine, 440.0f, 1.0f));
  // One second of tone is kRate samples, so the items per second are samples per second.
  state.SetItemsProcessed(state.iterations() * synth::kRate);
}
BENCHMARK(BM_SineTone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
