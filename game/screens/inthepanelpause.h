#pragma once
// The pause menu: freezes game time and the music, and hands over to the 3-2-1 countdown on
// resume. Settings can be opened over it.
#include "engine/scene/game_object.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

class inthepanelpause : public engine::Behaviour {
 public:
  static inline engine::Ref<inthepanelpause> pauses;
  static inline float datatime = 1.0f;  // the time scale the pause found
  static inline bool ispause = false;   // settings were opened from the pause menu

  engine::Ref<engine::GameObject> panelpause, panelshowitem, showtextwhait;
  engine::Ref<engine::Animator> amindelay;
  engine::Ref<engine::Text> delaysecon;
  int delaysecons = 3;
  engine::Ref<engine::GameObject> panelmain, panelseting;
  engine::Ref<engine::GameObject> btnMe, btnbuyvan, btnsetinginthemain, btnopenshopinthemain, tabplaymain;

  void awake() override;
  void start() override;

  void pause();
  void Resume();
  void OnenMenuSetting();
  void closemenuseting();
  void showdelaytext();
};

}  // namespace game
