// The order of the frame is a contract the game is written against (a late update sees this
// frame's pose, a destroyed object is gone before the next scene is built, ...): every step
// that can happen in a frame logs itself here, and the log must come out in the frame's order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "tests/support/support.h"

namespace {

using engine::Behaviour;
using engine::GameObject;

std::vector<std::string>& log_lines() {
  static std::vector<std::string> lines;
  return lines;
}
void note(const std::string& what) { log_lines().push_back(what); }

// Input, physics steps and rendering are the subsystems' part of the frame.
struct Hooks : engine::Subsystem {
  void frame_begin() override { note("input"); }
  void physics_step(float) override { note("physics step"); }
  void render() override { note("render"); }
};

engine::Routine every_frame() {
  for (;;) {
    co_await engine::next_frame();
    note("routine");
  }
}

// Everything a behaviour is called for in a frame; on the frame `act_on` it also destroys
// `doomed` and asks for the next scene, as game code does from an update.
struct Recorder : Behaviour {
  GameObject* doomed = nullptr;
  uint64_t act_on = 0;
  void start() override {
    start_routine(every_frame());
    engine::Engine::current()->add_timer(
        this, [] { note("timer"); }, 0.02, 0.02);
  }
  void fixed_update() override { note("fixed update"); }
  void update() override {
    note("update");
    if (engine::time::frame_count() != act_on) return;
    engine::destroy(doomed);
    engine::load_scene("next");
  }
  void late_update() override { note("late update"); }
  void on_animator_ik(int) override { note("ik"); }
};

struct Doomed : Behaviour {
  void on_destroy() override { note("destroy"); }
};

// One looping state exactly one frame long, with an event halfway: it fires in every pass.
std::shared_ptr<engine::AnimatorController> one_frame_loop() {
  auto c = std::make_shared<engine::AnimatorController>();
  engine::AnimLayer layer;
  engine::AnimState s;
  s.name = "loop";
  s.loop = true;
  s.length = 0.02f;
  s.pose = [](engine::PoseContext&) {};
  s.events.push_back({0.5f, true, "tick", [](GameObject&) { note("animation event"); }});
  layer.states.push_back(s);
  c->layers.push_back(layer);
  return c;
}

TEST(FrameOrder, EveryStepOfAFrameComesInItsPlace) {
  log_lines().clear();
  testing_support::EngineFixture fx;
  engine::Engine& eng = *fx.engine;
  eng.add_system<engine::Animation>();
  eng.add_system<Hooks>();
  eng.register_scene("next", [] { note("scene load"); });
  GameObject* host = GameObject::create("host");
  host->keep_across_loads();
  host->add<engine::Animator>(one_frame_loop());
  auto* rec = host->add<Recorder>();
  rec->doomed = GameObject::create("doomed");
  rec->doomed->add<Doomed>();
  rec->act_on = 3;

  eng.frame(0.02);  // starts run, routines begin waiting
  const std::vector<std::string> steady = {"input", "fixed update",    "physics step", "update",      "routine",
                                           "timer", "animation event", "ik",           "late update", "render"};
  std::vector<std::string> acting = steady;
  acting.insert(acting.end() - 1, {"destroy", "scene load"});
  for (uint64_t frame = 2; frame <= 4; ++frame) {
    log_lines().clear();
    eng.frame(0.02);
    EXPECT_EQ(log_lines(), frame == rec->act_on ? acting : steady) << "frame " << frame;
  }
  EXPECT_EQ(eng.scene_name(), "next");
  log_lines().clear();
}

}  // namespace
