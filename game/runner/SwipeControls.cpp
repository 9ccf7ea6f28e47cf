/*
 * Turns a pointer drag into at most one runner command, with the arrow keys as a second source.
 * While a touch is armed, update() passes the displacement since the press through
 * swipeDirection() to classify() each frame, and issue() turns a result into a call on the live
 * runner. The command therefore fires as soon as the drag is long enough, not on release. Nothing
 * is read unless the run is on, the runner is past z 1 and the speed is above 10.
 */
#include "game/runner/SwipeControls.h"

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "game/runner/Playermuving.h"

namespace game {

using D = SwipeControls::SwipeDirection;

void SwipeControls::awake() {
  fInitialX = fInitialY = fFinalX = fFinalY = inputX = inputY = 0;
  iTouchStateFlag = 0;
  sSwipeDirection = D::Null;
}

// The drag must be longer than width / sensitivity: 1080 / 15 gives 72 pixels. A drag of (30, 90)
// is about 95 long with slope 3, so it is Jump. A slope of exactly 1 or -1 fits no branch and
// gives Null.
D SwipeControls::classify(float dx, float dy, float width, float sensitivity) {
  // The slope of a vertical drag is an infinity of the sign of dy, as float division gives.
  const float s = dx != 0 ? dy / dx
                          : (dy > 0 ? std::numeric_limits<float>::infinity()
                                    : (dy < 0 ? -std::numeric_limits<float>::infinity() : 0.0f));
  const float dist = std::sqrt(dx * dx + dy * dy);
  if (dist <= width / sensitivity) return D::Null;
  if (dy > 0 && ((dx >= 0 && s > 1) || (dx <= 0 && s < -1))) return D::Jump;
  if (dx > 0 && ((dy >= 0 && s >= 0 && s < 1) || (dy <= 0 && s > -1 && s <= 0))) return D::Right;
  if (dx < 0 && ((dy >= 0 && s > -1 && s <= 0) || (dy <= 0 && s >= 0 && s < 1))) return D::Left;
  if (dy < 0 && ((dx >= 0 && s < -1) || (dx <= 0 && s > 1))) return D::Duck;
  return D::Null;
}

D SwipeControls::swipeDirection() {
  // These members only record the last measurement; classify() works out slope and distance again
  // from the displacement.
  inputX = fFinalX - fInitialX;
  inputY = fFinalY - fInitialY;
  slope = inputX != 0
              ? inputY / inputX
              : (inputY >= 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity());
  fDistance = std::sqrt(inputX * inputX + inputY * inputY);
  return classify(inputX, inputY, static_cast<float>(engine::screen_width()), fSensitivity);
}

D SwipeControls::getSwipeDirection() {
  const D d = sSwipeDirection;
  if (d != D::Null) sSwipeDirection = D::Null;
  return d;
}

void SwipeControls::issue(D d) {
  Playermuving* p = Playermuving::player.get();
  if (!p) return;
  switch (d) {
    case D::Jump:
      p->Jump();
      break;
    case D::Duck:
      p->start_routine(p->Muvingdow());
      break;
    case D::Right:
      // The routine names run opposite to the drag; compare() in input.cpp pairs them the same
      // way.
      p->start_routine(p->Muvingleft());
      break;
    case D::Left:
      p->start_routine(p->Muvingright());
      break;
    case D::Null:
      break;
  }
}

void SwipeControls::update() {
  Playermuving* p = Playermuving::player.get();
  if (!Playermuving::isplay || !p || !(p->transform().position().z > 1) || !(Playermuving::speedmuving > 10)) return;
  const engine::Input& in = engine::input();
  const glm::vec2 pos = in.pointer_position();
  const int h = engine::screen_height();
  // A release anywhere ends the touch, so a drag let go over the top of the screen leaves
  // nothing armed for the next tap.
  if (iTouchStateFlag == 1 && in.pointer_released() && !(pos.y > 0 && pos.y < static_cast<float>(h - h / 8)))
    iTouchStateFlag = 0;
  // Only the part below the top eighth counts: at height 1920, y must lie between 0 and 1680.
  if (pos.y > 0 && pos.y < static_cast<float>(h - h / 8)) {
    // Every press starts a new swipe from where it lands.
    if (in.pointer_went_down()) {
      fInitialX = pos.x;
      fInitialY = pos.y;
      iTouchStateFlag = 1;
      sSwipeDirection = D::Null;
    }
    if (iTouchStateFlag == 1) {
      fFinalX = pos.x;
      fFinalY = pos.y;
      sSwipeDirection = swipeDirection();
      // Disarming here keeps one drag to one command, however far it goes on; the next needs a new
      // press.
      if (sSwipeDirection != D::Null) {
        iTouchStateFlag = 2;
        iTouchStateFlag = 0;
      }
    }
    // Checked after the classification, so movement in the release frame still counts.
    if (iTouchStateFlag != 2 && in.pointer_released()) iTouchStateFlag = 0;
  }
  if (sSwipeDirection != D::Null) {
    const D d = sSwipeDirection;
    sSwipeDirection = D::Null;
    issue(d);
  }
  // The desktop's second way to steer, under the same gates.
  if (in.key_went_down(engine::Key::up)) issue(D::Jump);
  if (in.key_went_down(engine::Key::down)) issue(D::Duck);
  if (in.key_went_down(engine::Key::right)) issue(D::Right);
  if (in.key_went_down(engine::Key::left)) issue(D::Left);
}

}  // namespace game
