/*
 * Moves the camera rig after the runner each frame and runs the timed hand-over from the intro
 * animation to that following. playallgame starts it: checkstart opens the gate that late_update
 * tests, while delaydisball slows time, starts folowTaget and later switches the animator off.
 * folowTaget changes the speed, distance and z damping that late_update reads on later frames, so
 * the view shifts gradually rather than in one cut.
 */
#include "game/chase/Perencamera.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/store/store.h"
#include "game/chase/Camerafolow.h"
#include "game/chase/emty.h"
#include "game/runner/Playermuving.h"
#include "game/screens/UImanager.h"
#include "game/screens/mapitro.h"

namespace game {

using engine::Routine;
using engine::wait_seconds;

namespace {
// The clamp stops a long frame from overshooting the goal: rate 25 over 0.1 s gives 2.5, held to
// 1, which lands exactly on it.
float follow_factor(float rate) { return std::clamp(rate * static_cast<float>(engine::time::delta()), 0.0f, 1.0f); }
}  // namespace

void Perencamera::awake() {
  managerscen = this;
  isfolowwenstartnew = false;
  distance = 5;
  isfolowsoll = true;
  alow = true;
  heightDamping2 = 3;
  amin = game_object()->get<engine::Animator>();
}

void Perencamera::late_update() {
  Playermuving* runner = Playermuving::player.get();
  if (!runner || !Playermuving::isplay || !target || !isfolowwenstartnew) return;
  // With baycoin or baylongcoin set, height is left alone. Otherwise below y = 4 the last value
  // stays: a runner who drops from 6 to 1 without a frame between 4 and 5 keeps 2.
  if (!ManageritemFlags::baycoin && !ManageritemFlags::baylongcoin) {
    const float y = runner->transform().position().y;
    if (y > 5) {
      height = 2;
    } else if (y >= 4) {
      height = 3;
    }
  }
  const glm::vec3 t = target->transform.position();
  wantedHeight = t.y + height;
  wantedHeight1 = t.x + height1;
  wantedHeight2 = t.z + height2;
  const glm::vec3 at = transform().position();
  currentHeight1 = at.x + (wantedHeight1 - at.x) * follow_factor(heightDamping1);
  currentHeight = at.y + (wantedHeight - at.y) * follow_factor(heightDamping);
  currentHeight2 = at.z + (wantedHeight2 - at.z) * follow_factor(heightDamping2);
  const float z = isfolowsoll ? currentHeight2 : t.z - distance;
  // Locking z onto the runner jumps the rig forward by what the soft follow lagged: the camera
  // eases over it.
  if (was_soft_ && !isfolowsoll && Camerafolow::camfolowplayer)
    Camerafolow::camfolowplayer->absorb_jump({0, 0, z - at.z});
  was_soft_ = isfolowsoll;
  transform().set_position({currentHeight1, currentHeight, z});
}

void Perencamera::playallgame() {
  // Ignores repeat calls until delaydisball sets alow again after its 1.5 s wait, so two
  // hand-overs can't start together.
  if (!alow) return;
  ++hand_overs_;
  height = 3;
  amin = game_object()->get<engine::Animator>();
  if (Playermuving::player) Playermuving::player->intheplaysceenmain();
  if (Camerafolow::camfolowplayer) Camerafolow::camfolowplayer->begin_hand_over();
  if (emty::emtyplayer) emty::emtyplayer->start_routine(emty::emtyplayer->animationrunplay());
  start_routine(delaydisball());
  start_routine(checkstart());
  alow = false;
}

Routine Perencamera::delaydisball() {
  engine::time::set_scale(engine::store().has_key("hd") ? 0.8f : 0.6f);
  start_routine(folowTaget());
  UImanager::coinforuplv = 1000;
  co_await wait_seconds(1.5);
  if (amin) amin->set_enabled(false);
  alow = true;
  co_await wait_seconds(3);
}

Routine Perencamera::checkstart() {
  isfolowwenstartnew = true;
  co_return;
}

Routine Perencamera::folowTaget() {
  Playermuving* runner = Playermuving::player.get();
  // A runner already at z 10 or more skips the speed ramp: both are moved back, and distance
  // shrinks from 15 to about 5 in 100 steps. It only shows while z is locked.
  if (runner && runner->transform().position().z >= 10) {
    runner->transform().translate({0, 0, -5});
    transform().translate({0, 0, -7});
    distance = 15;
    for (int i = 0; i < 100; ++i) {
      co_await wait_seconds(0.001);
      distance -= 0.1f;
    }
    co_return;
  }
  for (int i = 0; i < 100; ++i) {
    co_await wait_seconds(0.002);
    if (Playermuving::speedmuving <= 15) Playermuving::speedmuving += 1;
    if (heightDamping2 <= 25) {
      heightDamping2 += 1;
      // Starting from awake's 3, whole steps reach exactly 20 on the 17th pass. Soft z following
      // ends there, and late_update holds the rig at distance behind the target.
      if (heightDamping2 == 20) {
        isfolowsoll = false;
        co_return;
      }
    }
  }
}

void Perencamera::GetItemFly() { heightDamping = 1; }

void Perencamera::DeleteIItemFly() { start_routine(delay()); }

// Holds the slow vertical rate for two more seconds before tightening: in a 0.02 s frame, rate 1
// closes 2% of the gap and rate 5 closes 10%.
Routine Perencamera::delay() {
  co_await wait_seconds(2);
  heightDamping = 5;
}

void Perencamera::ShowEffcts(bool on) {
  if (EffctsFly) EffctsFly->set_active(on);
}

void Perencamera::locktheagain() {
  if (amin) amin->set_bool("again", false);
}

void Perencamera::OpenUIAnimation() {
  if (!UImanager::uimanager) return;
  if (auto* a = UImanager::uimanager->game_object()->get<engine::Animator>()) a->set_enabled(true);
}

void Perencamera::HidemapItro() {
  if (mapitro::instance) mapitro::instance->HidemapItro();
}

}  // namespace game
