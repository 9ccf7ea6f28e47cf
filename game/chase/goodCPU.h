#pragma once
// The main sensor volume around the runner. What enters it ahead of him wakes up: coins start
// their behaviour and show their model (and a lane marker moves to them), items start turning,
// the coins an obstacle hid come back. What leaves it behind him goes: coins and items are
// destroyed, and once the run is under way an obstacle's section is switched off until the
// track generator places it again.
#include "engine/scene/game_object.h"

namespace engine {
class BoxCollider;
}

namespace game {

class goodCPU : public engine::Behaviour {
 public:
  static inline engine::Ref<goodCPU> intance;
  // Behind this z the passed obstacles' sections are switched off.
  static constexpr float kSwitchOffFrom = 30.0f;

  // --- scene values: markers moved to each coin that enters, by its lane ---
  engine::Ref<engine::GameObject> bum, bumleft, bumright;

  void awake() override;
  void on_trigger_enter(engine::Collider& other) override;
  void on_trigger_exit(engine::Collider& other) override;

  // The sensor volume on or off. Turned off when the revive offer runs out and on again when
  // the next run begins, so a run after a play again wakes and clears the track like the first.
  void GetStartrotay(bool on);
  bool volume_on() const;

  // The sections that are never switched off: the special stretch, the start and the tutorial.
  static bool keeps_section(const engine::GameObject& section);

 private:
  engine::BoxCollider* volume() const;
};

}  // namespace game
