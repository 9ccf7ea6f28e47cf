#pragma once
// The runner on a floor with the camera rig and the chaser as the level builds them, and the
// steps the screens take when a run starts (they are not part of these tests).
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "game/chase/Camerafolow.h"
#include "game/chase/IKanimation.h"
#include "game/chase/Perencamera.h"
#include "game/chase/emty.h"
#include "game/chase/folow.h"
#include "game/class_state.h"
#include "game/data/managerdata.h"
#include "game/game.h"
#include "game/level/chase_rig.h"
#include "game/level/runner_prefab.h"
#include "game/runner/Playermuving.h"
#include "game/screens/UImanager.h"
#include "tests/support/support.h"

namespace chase_test {

struct ChaseFixture : ::testing::Test {
  testing_support::EngineFixture fx;
  engine::Engine& eng = *fx.engine;
  game::Playermuving* p = nullptr;
  game::Perencamera* rig = nullptr;
  game::Camerafolow* cam = nullptr;
  game::emty* chaser = nullptr;

  void build(bool with_models = false, glm::vec3 start = {0, 0.8f, 0}) {
    game::reset_class_state();
    game::add_subsystems(eng, std::nullopt);
    eng.begin_batch();
    engine::GameObject::create("data")->add<game::managerdata>();
    engine::GameObject* floor = engine::GameObject::create("floor");
    floor->set_tag("mai");
    floor->transform.set_position({0, -0.165f - 0.5f, 500});
    floor->add<engine::BoxCollider>(glm::vec3(20, 1, 1200));
    auto parts = game::level::build_runner(start, with_models);
    engine::GameObject* r = parts.runner;
    rig = game::level::build_camera_rig(r)->get<game::Perencamera>();
    cam = rig->game_object()->find_child("Main Camera")->get<game::Camerafolow>();
    engine::GameObject* c = game::level::build_chaser(r);
    chaser = c->get<game::emty>();
    if (with_models) game::level::build_reach_points(r, c);
    eng.end_batch();
    p = parts.movement;
  }
  void TearDown() override { game::reset_class_state(); }

  void frames(int n) { fx.frames(n); }
  void seconds(double s) { fx.seconds(s); }
  engine::Rigidbody* body() const { return p->rb.get(); }
  // Held in the air where the test puts it.
  void hover(glm::vec3 at, glm::vec3 velocity = {0, 0, 0}) {
    body()->set_use_gravity(false);
    p->transform().set_position(at);
    body()->set_velocity(velocity);
  }
  bool caught() const { return chaser->amin && chaser->amin->get_bool("cut"); }

  // The runner's report of a glancing hit, guarded the way the runner guards it.
  void stumble() {
    if (!game::emty::emtyplayer || !game::emty::alowcallhere) return;
    chaser->startatact();
    chaser->start_routine(chaser->alowcalltheactact());
    chaser->start_routine(chaser->animationrunplay());
  }
  // A run from the home screen as the screens start it: the chaser's approach, the rig's intro
  // at 0.3 s, the run flag and the chaser armed at 0.8 s.
  void play_from_menu() {
    chaser->start_routine(chaser->intheplay());
    seconds(0.3);
    game::folow::distance = 10;
    if (rig->amin) {
      rig->amin->set_enabled(true);
      rig->amin->set_bool("play", true);
    }
    seconds(0.5);
    game::Playermuving::isplay = true;
    game::Playermuving::speedmuving = 5;
    p->muvingtomodelonthestart();
    game::emty::isactac = true;
    game::emty::die = 1;
  }
};

}  // namespace chase_test
