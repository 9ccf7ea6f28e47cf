#pragma once
// The game level's screen controller. Its class-level values are read and written all over the
// run (the score, the coins of the run, whether the hoverboard may be activated); the panels and
// flows come with the screens themselves.
#include "engine/scene/game_object.h"

namespace game {

struct UImanagerShared {
  static inline int coinmuving = 0;      // score of the run
  static inline int coin_ = 0;           // coins of the run
  static inline bool getvan = false;     // the hoverboard may be activated by input
  static inline bool selectkey = false;  // use-keys tapped
  static inline int coinforuplv = 0;     // speed-up threshold
};

class UImanager : public engine::Behaviour, public UImanagerShared {
 public:
  static inline engine::Ref<UImanager> uimanager;
  // The hoverboard's timer bar; comes with the power-up timers.
  engine::Routine delayslideritem() { co_return; }
};

}  // namespace game
