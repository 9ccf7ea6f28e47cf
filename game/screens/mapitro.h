#pragma once
// The intro scenery at the start of the track: a parked train and the chaser waiting beside it.
#include "engine/scene/game_object.h"

namespace game {

class mapitro : public engine::Behaviour {
 public:
  static inline engine::Ref<mapitro> instance;
  engine::Ref<engine::GameObject> muvingship;  // the intro train; its clip pulls it away
  engine::Ref<engine::GameObject> CSSidie;     // the chaser waiting in the scenery
  engine::Ref<engine::GameObject> mapitroativer;

  void start() override;
  void Muvingship();
  void HidemapItro();
};

}  // namespace game
