#pragma once
// A stand-alone train spawner: lays groups of one, three or five trains along the first stretch
// of a level that places it.
#include <glm/vec3.hpp>

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"

namespace game {

class Makeship : public engine::Behaviour {
 public:
  static inline engine::Ref<Makeship> makeshipinstan;
  engine::Template ship;
  glm::vec3 locationship{0};
  int randumlocation = 0;
  int locationz = 0;
  float datalocation = 0;

  void start() override;
  engine::Routine laying(int count);

 private:
  void lay_group();
  void lay_train();
};

}  // namespace game
