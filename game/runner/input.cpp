/*
 * Watches for the double tap, or Space, that asks for the hoverboard, and holds a separate swipe
 * reader in Swipe() and compare(). Each frame of a run without a board, update() lets
 * getinputitemvan() advance its clock and tap flags; a quick second press leads through
 * start_activation() to a routine on the runner. reset_later() then clears the flags for the next
 * pair of taps.
 */
#include "game/runner/input.h"

#include <cmath>

#include "engine/core/engine.h"
#include "game/runner/Playermuving.h"
#include "game/screens/UImanager.h"

namespace game {

using engine::Routine;

void input::update() {
  Playermuving* p = Playermuving::player.get();
  if (!p) return;
  if (Playermuving::isplay && !ManageritemFlags::van) {
    getinputitemvan();
    // Space asks for the board as a double tap does, under the same conditions.
    if (engine::input().key_went_down(engine::Key::space) && p->transform().position().z > 1 &&
        Playermuving::speedmuving > 10 && !hoverboard_blocked()) {
      start_activation();
    }
  }
}

// A missing runner counts as blocked, and so does a frame in which no time passes.
bool input::hoverboard_blocked() const {
  Playermuving* p = Playermuving::player.get();
  if (!p) return true;
  const glm::vec3 pos = p->transform().position();
  return ManageritemFlags::van || ManageritemFlags::baycoin || pos.y >= 11 || pos.z <= -2 || !UImanager::getvan ||
         engine::time::delta() == 0;
}

void input::getinputitemvan() {
  delaytimerforitemvan += static_cast<float>(engine::time::delta());
  if (hoverboard_blocked()) return;
  const engine::Input& in = engine::input();
  const bool down = in.pointer_went_down();
  // Worked out before alow is set below, so the first press can't count as its own second. With
  // presses at 3.00 and 3.15 the gap of 0.15 is within 0.2 and activates; at 3.30 it doesn't, but
  // the reset is started either way.
  const bool second_press = down && alow == 1 && alow1 == 1;
  if (down && alow == 0) {
    alow = 1;
    lasttimer = delaytimerforitemvan;
  }
  if (in.pointer_released() && alow1 == 0) alow1 = 1;
  if (second_press) {
    secontme = delaytimerforitemvan;
    if (delaytimerforitemvan - lasttimer <= 0.2f && !ManageritemFlags::baycoin) start_activation();
    start_routine(reset_later());
  }
}

void input::start_activation() { start_routine(activate_next_frame()); }

Routine input::activate_next_frame() {
  co_await engine::next_frame();
  // The runner is looked up again because it may have gone during the wait.
  if (Playermuving* p = Playermuving::player.get()) p->start_routine(p->delayfordestroiitemmain());
}

Routine input::reset_later() {
  co_await engine::wait_seconds(1.0);
  alow = 0;
  alow1 = 0;
}

void input::Swipe() {
  const engine::Input& in = engine::input();
  const glm::vec2 pos = in.pointer_position();
  const int h = engine::screen_height();
  // At height 1920 this keeps y between 240 and 1680, leaving out the top and bottom eighths.
  if (!(pos.y > static_cast<float>(h - 7 * (h / 8)) && pos.y < static_cast<float>(h - h / 8))) return;
  if (in.pointer_went_down() && checkgetmosechange == 0) {
    firstPressPos = pos;
    checkgetmosechange = 1;
    start_routine(compare());
  } else if (checkgetmosechange == 1) {
    start_routine(compare());
  }
}

Routine input::compare() {
  secondPressPos = engine::input().pointer_position();
  // Equal points would make the length below zero and the division invalid.
  if (secondPressPos != firstPressPos) {
    const glm::vec2 d = secondPressPos - firstPressPos;
    currentSwipe = d / std::sqrt(d.x * d.x + d.y * d.y);
    Playermuving* p = Playermuving::player.get();
    // A unit vector with one part under 0.5 lies within 30 degrees of the other axis. A drag of
    // (10, 40) becomes about (0.24, 0.97) and jumps; (30, 40) becomes (0.6, 0.8), matches nothing
    // and leaves the press armed for the next call.
    const glm::vec2 s = currentSwipe;
    if (p && s.y > 0 && s.x > -0.5f && s.x < 0.5f) {
      p->Jump();
      checkgetmosechange = 0;
    }
    if (p && s.y < 0 && s.x > -0.5f && s.x < 0.5f) {
      p->start_routine(p->Muvingdow());
      checkgetmosechange = 0;
    }
    if (p && s.x < 0 && s.y > -0.5f && s.y < 0.5f) {
      p->start_routine(p->Muvingright());
      checkgetmosechange = 0;
    }
    if (p && s.x > 0 && s.y > -0.5f && s.y < 0.5f) {
      p->start_routine(p->Muvingleft());
      checkgetmosechange = 0;
    }
  }
  co_await engine::wait_seconds(0.005);
}

}  // namespace game
