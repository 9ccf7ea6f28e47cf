/*
 * Passes the shared hand weights and target positions to the animator on each IK callback, so a
 * hand reaches only while its weight is above zero.
 */
#include "game/chase/IKanimation.h"

#include "engine/anim/animator.h"
#include "game/runner/run_state.h"

namespace game {

void IKanimation::awake() {
  IKMAGNET = this;
  if (!animationPlayer) animationPlayer = game_object()->get<engine::Animator>();
}

// Only the shown character animates, so the one shown last is the live one.
void IKanimation::on_enable() { IKMAGNET = this; }

void IKanimation::on_animator_ik(int /*layer*/) {
  if (!animationPlayer) return;
  animationPlayer->set_ik_weight(engine::IkGoal::right_hand, iklegth);
  animationPlayer->set_ik_weight(engine::IkGoal::left_hand, iklegth1);
  // Without a target the weight above is still applied; only the position is left as it was.
  if (positionRighHand)
    animationPlayer->set_ik_position(engine::IkGoal::right_hand, positionRighHand->transform.position());
  if (positionLeftHand)
    animationPlayer->set_ik_position(engine::IkGoal::left_hand, positionLeftHand->transform.position());
}

void IKanimation::SetIKnamCham() { positionRighHand = positionmangnetl; }

void IKanimation::Deleteikbay() {
  // While hutcoin is set the right hand keeps its weight; the left lets go either way.
  if (!ManageritemFlags::hutcoin) iklegth = 0;
  iklegth1 = 0;
}

}  // namespace game
