#pragma once
// Scene changes bound to buttons: load the scene a button names, or quit.
#include <string>

#include "engine/scene/game_object.h"

namespace game {

class ButtonControl : public engine::Behaviour {
 public:
  void PlayGameBtn(const std::string& sceneName);
  void ExitBtn();
};

}  // namespace game
