#pragma once
// Shows the chosen character among the models under `allplayer` (the menu's and the end of the
// run's): the one named like "nowcharacter", every other one hidden, again each time it shows.
#include <vector>

#include "engine/scene/game_object.h"

namespace game {

class ShowCharacterinmenulost : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> allplayer;
  std::vector<engine::Ref<engine::GameObject>> Allplayer;

  void start() override;
  void on_enable() override;
  void Getcharacter();
};

}  // namespace game
