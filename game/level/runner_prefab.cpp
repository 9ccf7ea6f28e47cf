#include "game/level/runner_prefab.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/runner/Playermuving.h"
#include "game/runner/SwipeControls.h"
#include "game/runner/input.h"

namespace game::level {

using engine::GameObject;

RunnerParts build_runner(glm::vec3 position, bool with_models) {
  RunnerParts parts;
  GameObject* runner = GameObject::create("player");
  runner->set_tag("Player");
  runner->transform.set_position(position);
  auto* body = runner->add<engine::Rigidbody>();
  body->set_mass(1.0f);
  body->set_freeze_rotation(true);
  // Drawn between its last two physics steps: lane changes and jumps stay smooth at 60 fps.
  body->set_interpolate(true);
  runner->add<engine::CapsuleCollider>(0.46f, 1.77f, glm::vec3(0, -0.08f, 0));

  // The head only marks the top of the body; a solid sphere there would stop a roll under a
  // high barrier, so it senses without pushing.
  GameObject* head = GameObject::create("head", runner);
  head->transform.set_local_position({0, 0.6f, 0});
  head->add<engine::SphereCollider>(0.25f)->set_trigger(true);

  GameObject* checkdie = GameObject::create("checkdie");
  checkdie->transform.set_position(position);

  auto* p = runner->add<Playermuving>();
  p->checkdie = checkdie;
  (void)with_models;
  parts.runner = runner;
  parts.checkdie = checkdie;
  parts.movement = p;
  return parts;
}

void build_input_objects() {
  GameObject::create("SwipeControls")->add<SwipeControls>();
  GameObject::create("input")->add<input>();
}

}  // namespace game::level
