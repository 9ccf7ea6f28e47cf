#pragma once
// The track generator.
#include "engine/scene/game_object.h"

namespace game {

class Makesupway : public engine::Behaviour {
 public:
  static inline engine::Ref<Makesupway> makemap;
  int backtobehigh = 1;
  float checkshowx = 0;
  void randumtheemty();
  engine::Routine MuvingbackAllemtyWendie();
};

}  // namespace game
