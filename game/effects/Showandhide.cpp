/*
 * Swaps the home screen for the 3D shop and back by switching objects, the runner and the camera
 * together. Opening saves the camera's far plane in far_before_, which also marks the shop as
 * open; closing restores the plane and clears the mark.
 */
#include "game/effects/Showandhide.h"

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "game/chase/Camerafolow.h"
#include "game/runner/Playermuving.h"

namespace game {

namespace {
void show(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->set_active(on);
}
}  // namespace

engine::Camera* Showandhide::camera() {
  // Looked up only while unset, then kept in cam for later calls.
  if (!cam && Camerafolow::camfolowplayer) cam = Camerafolow::camfolowplayer->game_object();
  return cam ? cam->get<engine::Camera>() : nullptr;
}

void Showandhide::backcameratobehigh() {
  show(MEnubuy, true);
  show(thismenu, false);
  if (Playermuving* p = PlayermuvingShared::player.get()) p->OpenMenu3D();
  show(map, false);
  if (auto* a = game_object()->get<engine::Animator>()) a->set_enabled(false);
  if (engine::Camera* c = camera()) {
    c->orthographic = true;
    // Saved on the first opening only: a repeated call would otherwise store 1.81, the shop's own
    // value.
    if (!far_before_) far_before_ = c->far_plane;
    c->far_plane = kShopFarPlane;
  }
}

void Showandhide::gotothemain() {
  show(thismenu, true);
  if (Playermuving* p = PlayermuvingShared::player.get()) p->loadinganimation();
  show(MEnubuy, false);
  show(map, true);
  if (engine::Camera* c = camera()) {
    c->orthographic = false;
    // Back to the camera's own far plane (the shop knows nothing of how far the level is drawn).
    if (far_before_) c->far_plane = *far_before_;
  }
  far_before_.reset();
  engine::GameObject* top = game_object();
  while (top->parent()) top = top->parent();
  if (auto* a = top->get<engine::Animator>()) a->set_enabled(true);
}

}  // namespace game
