#include "game/level/chase_rig.h"

#include <vector>

#include "engine/anim/clip.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "game/chase/Camerafolow.h"
#include "game/chase/IKanimation.h"
#include "game/chase/Perencamera.h"
#include "game/chase/TagetLockAT.h"
#include "game/chase/ViewClear.h"
#include "game/chase/emty.h"
#include "game/chase/folow.h"
#include "game/data/managerdata.h"
#include "game/level/chase_models.h"
#include "game/level/model_kit.h"
#include "game/runner/Playermuving.h"
#include "game/screens/UImanager.h"

namespace game::level {

namespace {

using engine::GameObject;

// Where the rig stands at the start line: 5 behind and 3 above the runner, as the follow puts it.
constexpr glm::vec3 kRigStart{0, 3.8f, -5};
// The inspector runs off the hero's left shoulder, the dog behind him, below the camera's line.
constexpr float kChaserSideways = -0.9f;
// The look-at point rides 6 ahead of the runner, a little above his waist.
constexpr float kAimAhead = 4, kAimHeight = 0.4f;

glm::vec3 looking(glm::vec3 from, glm::vec3 at) { return kit::facing(at - from); }

// Camera poses in the rig's frame (the rig does not move during the intro).
struct Shot {
  glm::vec3 at, euler;
};
Shot shot(glm::vec3 world_eye, glm::vec3 world_target) {
  return {world_eye - kRigStart, looking(world_eye, world_target)};
}
// Home screen: low in front of the start, the hero at (-1.25, 0, -7) and the track beyond.
Shot menu_shot() { return shot({1.6f, 1.9f, -12.5f}, {-0.9f, 1.1f, -6.0f}); }
Shot side_shot() { return shot({3.6f, 3.2f, -8.0f}, {0.0f, 1.0f, 2.0f}); }
// Behind the runner: the anchor, turned toward the look-at point at the start line.
Shot behind_shot() { return shot(kRigStart, {0, 0.8f + kAimHeight, kAimAhead}); }

std::shared_ptr<const engine::Clip> hold_clip(const char* name, const Shot& s) {
  auto c = std::make_shared<engine::Clip>(name, true);
  c->position("Main Camera", {{0, s.at}, {1, s.at}}).euler("Main Camera", {{0, s.euler}, {1, s.euler}});
  return c;
}

engine::AnimEvent at_time(float t, const char* name, void (Perencamera::*fn)()) {
  engine::AnimEvent e;
  e.time = t;
  e.normalized = false;
  e.name = name;
  e.call = [fn](GameObject& o) {
    if (auto* rig = o.get<Perencamera>()) (rig->*fn)();
  };
  return e;
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> rig_controller() {
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimLayer base;
    engine::AnimState menu;
    menu.name = "menu";
    menu.clip = hold_clip("menu", menu_shot());
    base.states.push_back(menu);

    const Shot a = menu_shot(), b = side_shot(), d = behind_shot();
    auto intro = std::make_shared<engine::Clip>("intro", false);
    const float L = kIntroLength;
    intro->position("Main Camera", {{0, a.at}, {0.45f * L, b.at}, {L, d.at}}, engine::Interp::spline);
    intro->euler("Main Camera", {{0, a.euler}, {0.45f * L, b.euler}, {L, d.euler}}, engine::Interp::smooth);
    intro->set_length(L);
    engine::AnimState play;
    play.name = "intro";
    play.clip = intro;
    play.events = {
        at_time(0.1f, "locktheagain", &Perencamera::locktheagain),
        at_time(0.2f, "OpenUIAnimation", &Perencamera::OpenUIAnimation),
        at_time(1.0f, "HidemapItro", &Perencamera::HidemapItro),
        at_time(L, "playallgame", &Perencamera::playallgame),
    };
    base.states.push_back(play);
    base.entry = "menu";
    engine::AnimTransition go;
    go.from = "menu";
    go.to = "intro";
    go.when = {{"play", true}, {"again", false}};
    go.blend = 0;
    engine::AnimTransition back;
    back.from = "*";
    back.to = "menu";
    back.when = {{"again", true}};
    back.blend = 0.3f;
    base.transitions = {back, go};
    c->layers.push_back(std::move(base));
    c->flags = {{"play", false}, {"again", false}};
    return c;
  }();
  return controller;
}

GameObject* build_camera_rig(GameObject* runner) {
  GameObject* rig = GameObject::create("camerafolow");
  rig->transform.set_position(kRigStart);
  auto* anim = rig->add<engine::Animator>(rig_controller());
  // Asleep until the screens have loaded; the screens wake it.
  anim->set_enabled(false);
  auto* perencamera = rig->add<Perencamera>();
  perencamera->target = runner;

  GameObject* anchor = GameObject::create("folowtofly", rig);
  // A little above the rig, so the view looks down over the inspector close behind the runner
  // instead of through him.
  anchor->transform.set_local_position({0, 1.3f, -1.0f});
  GameObject* cam = GameObject::create("Main Camera", rig);
  const Shot menu = menu_shot();
  cam->transform.set_local_position(menu.at);
  cam->transform.set_local_euler_angles(menu.euler);
  auto* camera = cam->add<engine::Camera>();
  camera->far_plane = 400;
  camera->fov = 60;
  auto* cf = cam->add<Camerafolow>();
  cf->folowtofly = anchor;
  // After the camera has moved for the frame, so it clears the line it really looks along.
  cam->add<ViewClear>();

  // What the look-at point follows: a spot ahead of the runner.
  GameObject* aim = GameObject::create("camera_aim", runner);
  aim->transform.set_local_position({0, 0, kAimAhead});
  GameObject* look = GameObject::create("tagetlockat");
  look->transform.set_position(runner->transform.position() + glm::vec3(0, kAimHeight, kAimAhead));
  auto* lock = look->add<TagetLockAT>();
  lock->TAGETPLAYER = aim;
  lock->height = kAimHeight;
  cf->tagetlockat = look;
  return rig;
}

GameObject* build_chaser(GameObject* runner) {
  GameObject* chaser = GameObject::create("emty");
  const glm::vec3 r = runner->transform.position();
  // The follow places it 20 behind its target, feet on the ground.
  chaser->transform.set_position({r.x, r.y - 1, r.z - 20});
  auto* anim = chaser->add<engine::Animator>(chaser_controller());
  anim->set_apply_root_motion(false);
  GameObject* police = build_police(chaser);
  police->set_active(false);
  auto* e = chaser->add<emty>();
  e->side_offset = kChaserSideways;
  // The arrival test looks at the runner's own start line.
  e->playertaget = runner;
  auto* f = chaser->add<folow>();
  f->target = runner;
  f->height = -1;
  chaser->add<IkEmty>()->animationPlayer = anim;
  return chaser;
}

void build_reach_points(GameObject* runner, GameObject* chaser) {
  IkEmty* ik = chaser ? chaser->get<IkEmty>() : nullptr;
  for (size_t i = 0; i < managerdata::kCharacters.size(); ++i) {
    GameObject* model = runner->find_child(managerdata::kCharacters[i]);
    if (!model) continue;
    GameObject* torso = model->find_descendant("torso");
    GameObject* holder = torso ? torso : model;
    // Between the shoulder blades, where a hand on his back lands.
    GameObject* grab = kit::node(holder, "catch_point", {0, 0.32f, -0.16f});
    if (ik) ik->positionmangnetl[i] = grab;
    auto* reach = model->add<IKanimation>();
    reach->animationPlayer = model->get<engine::Animator>();
    reach->positionmangnetl = kit::node(holder, "magnet_handle", {0.22f, 0.3f, 0.32f});
    reach->positionRighHand = kit::node(holder, "grip_r", {0.2f, 0.4f, 0.2f});
    reach->positionLeftHand = kit::node(holder, "grip_l", {-0.2f, 0.4f, 0.2f});
  }
}

// ---------------------------------------------------------------------------------------------

int SmoothRunnerDraw::hook() {
  auto* body = game_object()->get<engine::Rigidbody>();
  if (!body) return 0;
  renderers_.clear();
  game_object()->get_all_in_children(renderers_, true);
  children_seen_ = game_object()->child_count();
  int hooked = 0;
  for (engine::MeshRenderer* r : renderers_) {
    if (r->draw_pose) continue;
    engine::Ref<engine::Rigidbody> b(body);
    // The renderer owns this function, so `r` outlives every call.
    r->draw_pose = [r, b]() -> glm::mat4 {
      glm::mat4 m = r->transform().local_to_world();
      if (!b || !b->interpolate()) return m;
      const engine::PhysicsWorld* w = engine::physics();
      const float alpha = w ? w->interpolation_alpha() : 1.0f;
      // The body's own motion since the last step is drawn a step late and evenly spread;
      // whatever game code moved by hand (the run forward) is drawn where it is.
      const glm::vec3 lag = b->interpolated_pose(alpha).position - b->current_pose().position;
      m[3] += glm::vec4(lag, 0.0f);
      return m;
    };
    ++hooked;
  }
  return hooked;
}

void SmoothRunnerDraw::start() { hook(); }

void SmoothRunnerDraw::late_update() {
  // Gear shown later (a gun, a board) may bring renderers of its own.
  if (Playermuving::isplay && game_object()->child_count() != children_seen_) hook();
}

void ChaseStandIn::late_update() {
  if (UImanager::uimanager) {
    set_enabled(false);
    return;
  }
  if (!Playermuving::isplay || Perencamera::isfolowwenstartnew || !Perencamera::managerscen) return;
  Perencamera::managerscen->playallgame();
}

}  // namespace game::level
