#pragma once
// The holder of the power-up flags: one live object in the level. The flags themselves are
// class-level values (see run_state.h); this object clears them when it comes to life and when
// a run ends, and is reached through `mngitem`.
#include "engine/scene/behaviour.h"
#include "game/runner/run_state.h"

namespace game {

class Manageritem : public engine::Behaviour, public ManageritemFlags {
 public:
  void awake() override;
  void start() override;

  // Every power-up off except a collected mystery box, which the end of the run still opens.
  void DeleteAllItemWendie();
};

}  // namespace game
