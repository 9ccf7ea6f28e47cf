// Cost of the animation pass: humanoid rigs running (the hero, the chaser, his dog and a few
// extras on screen at once), with and without a crossfade under way, and keyframed clip players.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/anim/humanoid.h"
#include "engine/core/engine.h"

using namespace engine;

namespace {

std::shared_ptr<AnimatorController> runner() {
  auto c = std::make_shared<AnimatorController>();
  AnimLayer L;
  L.states = {humanoid::state("run"), humanoid::state("jump")};
  L.transitions = {{"*", "jump", {{"jump", true}}, 0.2f}, {"jump", "run", {{"jump", false}}, 0.2f}};
  c->layers.push_back(L);
  return c;
}

void BM_RunningRigs(benchmark::State& state) {
  Engine eng;
  Animation& anim = eng.add_system<Animation>();
  const int n = static_cast<int>(state.range(0));
  const bool fading = state.range(1) != 0;
  std::vector<Animator*> rigs;
  for (int i = 0; i < n; ++i) {
    GameObject* root = GameObject::create("rig");
    humanoid::build_skeleton(root);
    rigs.push_back(root->add<Animator>(runner()));
  }
  anim.animation_pass(1.0f / 60, 1.0f / 60);
  int frame = 0;
  for (auto _ : state) {
    // Keep a crossfade always running: flip the flag every 6 frames of a 0.2 s fade.
    if (fading && ++frame % 6 == 0) {
      for (Animator* a : rigs) a->set_bool("jump", !a->get_bool("jump"));
    }
    anim.animation_pass(1.0f / 60, 1.0f / 60);
  }
  state.counters["rigs"] = n;
  state.counters["per_rig"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RunningRigs)->Args({1, 0})->Args({20, 0})->Args({20, 1})->Unit(benchmark::kMicrosecond);

void BM_ClipPlayers(benchmark::State& state) {
  Engine eng;
  Animation& anim = eng.add_system<Animation>();
  auto clip = std::make_shared<Clip>("bob", true);
  clip->position("", {{0.0f, {0, 0, 0}}, {0.5f, {0, 0.3f, 0}}, {1.0f, {0, 0, 0}}}, Interp::smooth)
      .euler("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 360, 0}}});
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::create("coin")->add<ClipPlayer>(clip, true);
  for (auto _ : state) anim.animation_pass(1.0f / 60, 1.0f / 60);
  state.counters["per_player"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ClipPlayers)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
