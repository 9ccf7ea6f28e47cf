/*
 * Passes requests from the screens on to the chaser, camera rig, runner and track through their
 * static members, looked up afresh on each call so that no pointer is kept here. Requests that
 * need an object test for it first, while those that only write static fields take effect even
 * with no object in the scene. Longer effects are started as routines, and the caller does not
 * wait for them.
 */
#include "game/screens/run_links.h"

#include "engine/anim/animator.h"
#include "engine/render/camera.h"
#include "game/chase/Camerafolow.h"
#include "game/chase/IKanimation.h"
#include "game/chase/Perencamera.h"
#include "game/chase/emty.h"
#include "game/chase/folow.h"
#include "game/chase/goodCPU.h"
#include "game/runner/Playermuving.h"
#include "game/track/Makesupway.h"

namespace game::links {

namespace {
engine::Camera* follow_camera() {
  if (!Camerafolow::camfolowplayer) return nullptr;
  return Camerafolow::camfolowplayer->game_object()->get<engine::Camera>();
}
Playermuving* runner() { return PlayermuvingShared::player.get(); }
}  // namespace

void chaser_entry() {
  if (emty* e = emty::emtyplayer.get()) e->start_routine(e->intheplay());
}

void chaser_gap(float d) { folow::distance = d; }

void chaser_arm() {
  emty::isactac = true;
  emty::die = 1;
}

void chaser_reset() {
  if (emty::emtyplayer) emty::emtyplayer->ResutTranformemty();
}

void hands_down() {
  IkEmty::iklegth = 0;
  IkEmty::iklegth1 = 0;
  IKanimation::iklegth = 0;
}

engine::Animator* rig_animator() {
  Perencamera* rig = Perencamera::managerscen.get();
  if (!rig) return nullptr;
  // An animator assigned to the rig wins; otherwise the one on the rig's own object is used, which
  // may be missing too.
  if (rig->amin) return rig->amin.get();
  return rig->game_object()->get<engine::Animator>();
}

void rig_playallgame() {
  if (Perencamera::managerscen) Perencamera::managerscen->playallgame();
}

int run_serial() { return Perencamera::run_serial(); }

void rig_height(float h) {
  if (Perencamera::managerscen) Perencamera::managerscen->height = h;
}

void camera_effect() {
  if (Camerafolow::camfolowplayer) Camerafolow::camfolowplayer->Intanceectff();
}

std::optional<float> camera_far() {
  engine::Camera* c = follow_camera();
  // An empty result keeps a missing camera apart from any real distance.
  if (!c) return std::nullopt;
  return c->far_plane;
}

void set_camera_far(float f) {
  if (engine::Camera* c = follow_camera()) c->far_plane = f;
}

void sensors_rotation(bool on) {
  if (goodCPU* g = goodCPU::intance.get()) g->GetStartrotay(on);
}

void runner_enter_die_quietly() {
  if (Playermuving* p = runner()) p->Enterdieinfart();
}

void runner_flash() {
  if (Playermuving* p = runner()) p->start_routine(p->EffectWenHavaeItem());
}

void runner_back_to_die() {
  if (Playermuving* p = runner()) p->backtodie();
}

void runner_back_to_ship() {
  if (Playermuving* p = runner()) p->backnowmuvingship = true;
}

void track_clear_for_revive() {
  // The routine is started on the generator itself, not on the screen that asked.
  if (Makesupway* m = Makesupway::makemap.get()) m->start_routine(m->MuvingbackAllemtyWenhaveitemVan(false));
}

// This also ends the swipe hints: howtoplay::update starts one only while the flag is true.
void track_tutorial_done() { Makesupway::isnewgame = false; }

}  // namespace game::links
