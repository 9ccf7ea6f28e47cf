// A character standing on a panel: the sixteen models on a stage far below the track, seen by
// an overlay camera that draws into a widget of the panel. Only the chosen model is shown.
#include <functional>

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/level/characters.h"
#include "game/level/runner_anim.h"
#include "game/level/screens_parts.h"
#include "game/screens/PanelCamera.h"
#include "game/screens/ShowCharacterinmenulost.h"

namespace game::level {

namespace {

// Only the stage cameras draw this layer, and the stages stand where no other camera looks.
constexpr int kStageLayer = 30;

// On the stage layer, casting no blob shadow (the track's ground is far above).
void to_stage(engine::GameObject* o) {
  o->set_layer(kStageLayer);
  if (auto* r = o->get<engine::MeshRenderer>()) r->cast_shadow = false;
  for (engine::GameObject* c : o->children()) to_stage(c);
}

}  // namespace

CharacterStage build_character_stage(const std::string& name, engine::GameObject* slot, glm::vec3 at) {
  engine::GameObject* stage = engine::GameObject::create(name);
  stage->transform.set_position(at);
  engine::GameObject* models = engine::GameObject::create("allplayer", stage);
  for (std::string_view key : kCharacterKeys) {
    engine::GameObject* m = build_character(key, models);
    // Turned a little toward the light, so the face and one side read.
    m->transform.set_local_euler_angles({0, 200, 0});
    m->add<engine::Animator>(runner_controller());
    if (engine::GameObject* props = m->find_descendant("props")) props->set_active(false);
  }
  to_stage(models);
  engine::GameObject* eye = engine::GameObject::create("Camera", stage);
  eye->transform.set_local_position({0, 1.0f, -3.3f});
  eye->transform.look_at(at + glm::vec3(0, 0.9f, 0));
  auto* cam = eye->add<engine::Camera>();
  cam->overlay = true;
  cam->culling_mask = 1u << kStageLayer;
  cam->fov = 34;
  cam->near_plane = 0.5f;
  cam->far_plane = 20;
  auto* follow = stage->add<PanelCamera>();
  follow->camera = cam;
  follow->slot = slot;
  follow->content = {engine::Ref<engine::GameObject>(eye), engine::Ref<engine::GameObject>(models)};
  eye->set_active(false);
  models->set_active(false);
  stage->add<ShowCharacterinmenulost>()->allplayer = models;
  return {stage, models};
}

}  // namespace game::level
