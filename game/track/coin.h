#pragma once
// The simpler coin, for coins that are part of the scenery rather than laid by the generator:
// it spins, and it goes away when the run is over.
#include "engine/scene/game_object.h"

namespace game {

class coin : public engine::Behaviour {
 public:
  bool rotaychidcoi = false;
  engine::Ref<engine::GameObject> rotaychidcoimian;  // the spinning model (set in the level)

  void start() override;
  void update() override;
  engine::Routine delayrotay();
};

}  // namespace game
