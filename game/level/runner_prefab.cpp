#include "game/level/runner_prefab.h"

#include "engine/anim/animator.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/managerdata.h"
#include "game/level/boards.h"
#include "game/level/characters.h"
#include "game/level/model_kit.h"
#include "game/level/powerup_gear.h"
#include "game/level/runner_anim.h"
#include "game/runner/GunEquipPlayer.h"
#include "game/runner/Playermuving.h"
#include "game/runner/SwipeControls.h"
#include "game/runner/input.h"
#include "game/screens/UImanager.h"

namespace game::level {

using engine::GameObject;

namespace {

// The sixteen characters as children of the runner, each with its gear, its animator and its
// slot in the runner's per-character fields.
void add_models(Playermuving& p, GameObject* runner) {
  const auto controller = runner_controller();
  for (size_t i = 0; i < managerdata::kCharacters.size(); ++i) {
    const std::string_view key = managerdata::kCharacters[i];
    GameObject* model = build_character(key, runner);
    model->transform.set_local_position({0, -1, 0});
    // On the home screen the character faces the menu camera; the run start turns it to +z.
    model->transform.set_local_euler_angles({0, 180, 0});
    auto* anim = model->add<engine::Animator>(controller);
    anim->set_apply_root_motion(false);
    model->add<GunEquipPlayer>()->GunEquipOfPlayer = model->find_descendant("gun");
    p.Allplayer.emplace_back(model);
    p.tagettranformgiayleft[i] = model->find_descendant("anchor_foot_l");
    p.tagettranformgiayright[i] = model->find_descendant("anchor_foot_r");
    p.vantranform[i] = model->find_descendant("board_holder");
    p.vanvisual[i] = model->find_descendant("board_holder");
    p.magnet[i] = model->find_descendant("magnet_visual");
    p.baycaodai[i] = model->find_descendant("longflight_visual");
    p.biinhxit[i] = model->find_descendant("props");
  }
  p.baycao = build_jetpack(runner);
  p.giayleft = build_sneakers(runner, -1);
  p.giayrigh = build_sneakers(runner, 1);
  // The board under a rolling runner, one child per board kind like every holder.
  GameObject* downvan = GameObject::create("downvan", runner);
  downvan->transform.set_local_position({0, -0.95f, 0});
  for (auto board : managerdata::kBoards) build_board(board, downvan);
  downvan->set_active(false);
  p.downvan = downvan;
  p.vantranformdown = downvan;
}

}  // namespace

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
  GameObject* right = GameObject::create("Rightcheck", runner);
  right->transform.set_local_position({0.9f, 0, 0});
  GameObject* left = GameObject::create("LeftCheck", runner);
  left->transform.set_local_position({-0.9f, 0, 0});
  p->Rightcheck = right;
  p->LeftCheck = left;
  add_powerup_gear(*p, runner);
  if (with_models) add_models(*p, runner);
  parts.runner = runner;
  parts.checkdie = checkdie;
  parts.movement = p;
  return parts;
}

void start_run_without_screens() {
  Playermuving* p = Playermuving::player.get();
  if (!p) return;
  p->muvingtomodelonthestart();
  p->intheplaysceenmain();
  UImanager::getvan = true;
  Playermuving::speedmuving = 16;
  Playermuving::isplay = true;
}

void build_input_objects() {
  GameObject::create("SwipeControls")->add<SwipeControls>();
  GameObject::create("input")->add<input>();
}

}  // namespace game::level
