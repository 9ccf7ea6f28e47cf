#pragma once
// Shows the character beside the end-of-run panel while that panel is up.
#include "engine/scene/game_object.h"

namespace game {

class ShowCcterlost : public engine::Behaviour {
 public:
  void on_enable() override;
  void on_disable() override;

 private:
  bool seen_ = false;  // the activation of the scene's creation does not count
};

}  // namespace game
