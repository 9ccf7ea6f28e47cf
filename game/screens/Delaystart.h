#pragma once
// The 3-2-1 countdown after a pause. Its animation runs on real time (game time is frozen) and
// calls Getvalue and showdelaytext; the third count gives the game its time back.
#include "engine/scene/game_object.h"

namespace engine {
class Text;
}

namespace game {

class Delaystart : public engine::Behaviour {
 public:
  static inline int delaysecons = 3;  // 3: no countdown is running
  engine::Ref<engine::Text> delaysecon;

  void start() override;
  void showdelaytext();
  void Getvalue();
};

}  // namespace game
