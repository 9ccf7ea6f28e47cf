/*
 * Runs the chaser: one behaviour counts stumbles and drives his model and animator flags, the
 * other aims his hands. His place behind the runner is steered through the statics folow::distance
 * and folow::height1, which folow applies on its own update. When startatact brings die to 2,
 * OnanimationCash sets the gap, the turn and a hand weight, and IkEmty passes that weight on in
 * its IK callback. ResutTranformemty undoes this pose before another chase.
 */
#include "game/chase/emty.h"

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "game/chase/folow.h"
#include "game/data/managerdata.h"
#include "game/runner/Playermuving.h"
#include "game/screens/UImanager.h"

namespace game {

using engine::Routine;
using engine::wait_seconds;

void emty::awake() {
  emtyplayer = this;
  alowcallhere = true;
  isactac = false;
  con = game_object()->find_child("police");
  // Starting at 1 makes the first stumble of the opening a catch; animationrunplay sets 0 once the
  // close phase ends, and from then on it takes two.
  die = 1;
  amin = game_object()->get<engine::Animator>();
  set_side(side_offset);
}

void emty::update() {
  if (!isactac || !playertaget) return;
  if (transform().position().z >= playertaget->transform.position().z - 2) {
    set_flag("play", false);
    isactac = false;
  }
}

Routine emty::intheplay() {
  show_model(true);
  set_flag("play", true);
  // From folow's starting gap of 20 this takes about 90 steps of 0.2; the cap of 100 ends the loop
  // even if the gap is reset meanwhile.
  for (int i = 0; i < 100 && folow::distance > 2; ++i) {
    folow::distance -= 0.2f;
    co_await wait_seconds(0.0001);
  }
}

Routine emty::animationrunplay() {
  show_model(true);
  for (int i = 0; i < 100 && folow::distance > 2; ++i) {
    folow::distance -= 0.2f;
    co_await wait_seconds(0.0001);
  }
  set_flag("play", true);
  int i = 0;
  co_await wait_seconds(0.2);
  // Counts 31 waits of 0.2 s, about 6.2 s, and looks at isplay only when the count is full.
  for (;;) {
    if (i >= 31 && PlayermuvingShared::isplay) break;
    ++i;
    // The run stopped before the close phase was through: nothing more to do.
    if (i > 31) co_return;
    co_await wait_seconds(0.2);
  }
  die = 0;
  co_await wait_seconds(2);
  // Only a reset puts the gap back to 10; otherwise this runs out after a second.
  for (int k = 0; k < 100 && folow::distance < 10; ++k) co_await wait_seconds(0.01);
  if (PlayermuvingShared::isplay) show_model(false);
}

void emty::startatact() {
  // Only a count of exactly 2 goes on. With van set the catch is still staged, but the loss and
  // the runner's death are skipped.
  die += 1;
  if (die != 2) return;
  OnanimationCash();
  if (!ManageritemFlags::van) {
    if (UImanager::uimanager) UImanager::uimanager->Lost();
    if (Playermuving* p = PlayermuvingShared::player.get()) {
      p->enterthedie();
      p->start_routine(p->DelaytoFixAnimation());
    }
  }
  die = 0;
}

// startatact doesn't test this flag itself, so callers have to check it to keep reports 0.1 s
// apart.
Routine emty::alowcalltheactact() {
  alowcallhere = false;
  co_await wait_seconds(0.1);
  alowcallhere = true;
}

void emty::OnanimationCash() {
  set_flag("cut", true);
  set_side(0);
  Playermuving* p = PlayermuvingShared::player.get();
  if (p) p->start_routine(p->OntheCasth());
  folow::distance = 0.5f;
  // The lane picks the reaching hand, side and turn: x = -2.5 uses the right hand with offset 0.5,
  // x = 0 the left with -1.3.
  const bool left_lane = p && p->transform().position().x <= -2;
  if (left_lane) {
    IkEmty::iklegth1 = 1;
    folow::height1 = 0.5f;
  } else {
    IkEmty::iklegth = 1;
    folow::height1 = -1.3f;
  }
  if (p) p->Inthecatch();
  transform().set_euler_angles({0, left_lane ? -160.0f : 120.0f, 0});
}

void emty::exittheactack() {
  die = 0;
  show_model(false);
}

void emty::ResutTranformemty() {
  // A gap of 10 also ends the last wait in animationrunplay early.
  folow::distance = 10;
  IkEmty::iklegth = 0;
  IkEmty::iklegth1 = 0;
  folow::height1 = 0;
  transform().set_euler_angles({0, 0, 0});
  set_flag("cut", false);
  set_side(side_offset);
}

void emty::Agan() {
  transform().translate({0, 0, -10});
  isactac = true;
  alowcallhere = true;
  die = 1;
}

void emty::jump() { set_flag("jump", true); }
void emty::ExitJump() { set_flag("jump", false); }

void emty::OnthePause() {
  if (amin) amin->set_enabled(false);
}

void emty::OntheResume() {
  if (amin) amin->set_enabled(true);
}

void emty::actac() { isactac = true; }
void emty::actacisfolowplayer() { set_flag("play", true); }

void emty::set_flag(const char* name, bool value) {
  if (amin) amin->set_bool(name, value);
}

void emty::show_model(bool on) {
  if (con) con->set_active(on);
}

// Shifts only the model's local x, so the root that folow moves stays on its line.
void emty::set_side(float x) {
  if (!con) return;
  glm::vec3 p = con->transform.local_position();
  p.x = x;
  con->transform.set_local_position(p);
}

// ---------------------------------------------------------------------------------------------

void IkEmty::awake() {
  IKMAGNET = this;
  if (!animationPlayer) animationPlayer = game_object()->get<engine::Animator>();
  sEttaget();
}

void IkEmty::on_animator_ik(int /*layer*/) {
  if (!animationPlayer) return;
  animationPlayer->set_ik_weight(engine::IkGoal::left_hand, iklegth);
  animationPlayer->set_ik_weight(engine::IkGoal::right_hand, iklegth1);
  if (!maintaget) return;
  // Both hands get the same point; the weights decide which one reaches for it.
  const glm::vec3 at = maintaget->transform.position();
  animationPlayer->set_ik_position(engine::IkGoal::left_hand, at);
  animationPlayer->set_ik_position(engine::IkGoal::right_hand, at);
}

void IkEmty::sEttaget() {
  if (!managerdata::manager) return;
  if (const std::optional<int> i = managerdata::character_index(managerdata::manager->Getnowcharacter()))
    maintaget = positionmangnetl[static_cast<size_t>(*i)];
}

}  // namespace game
