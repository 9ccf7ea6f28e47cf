#pragma once
// The runner's own hand reach: the magnet handle and the jetpack grips.
#include "engine/scene/game_object.h"

namespace engine {
class Animator;
}

namespace game {

class IKanimation : public engine::Behaviour {
 public:
  static inline engine::Ref<IKanimation> IKMAGNET;
  static inline float iklegth = 0;   // right hand
  static inline float iklegth1 = 0;  // left hand

  // --- scene values ---
  engine::Ref<engine::Animator> animationPlayer;
  engine::Ref<engine::GameObject> positionmangnetl;
  engine::Ref<engine::GameObject> positionRighHand, positionLeftHand;

  void awake() override;
  void on_enable() override;
  void on_animator_ik(int layer) override;

  void SetIKnamCham();
  void Deleteikbay();
};

}  // namespace game
