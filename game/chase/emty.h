#pragma once
// The inspector and his dog.
#include "engine/scene/game_object.h"

namespace game {

class emty : public engine::Behaviour {
 public:
  static inline engine::Ref<emty> emtyplayer;
  void jump();
  void ExitJump();
  void OnthePause();
  void OntheResume();
  void Agan();
};

class IkEmty : public engine::Behaviour {
 public:
  static inline engine::Ref<IkEmty> IKMAGNET;
  void sEttaget();
};

}  // namespace game
