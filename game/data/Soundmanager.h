#pragma once
// The game's sound player: the music and every effect, obeying the sound switch.
#include "engine/scene/game_object.h"

namespace game {

class Soundmanager : public engine::Behaviour {
 public:
  static inline engine::Ref<Soundmanager> soundmanager;
  void PlaySwipe();
};

}  // namespace game
