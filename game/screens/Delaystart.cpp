/*
 * The label is written before the count drops, so three calls show 3, 2 and 1, and the third
 * resumes the game and hides the object.
 */
#include "game/screens/Delaystart.h"

#include "engine/anim/clip.h"
#include "engine/core/engine.h"
#include "engine/ui/text.h"
#include "game/runner/Playermuving.h"
#include "game/screens/inthepanelpause.h"

namespace game {

void Delaystart::start() {
  Getvalue();
  delaysecons = 3;
}

void Delaystart::Getvalue() {
  if (delaysecon) delaysecon->text = std::to_string(delaysecons);
}

void Delaystart::showdelaytext() {
  Getvalue();
  delaysecons -= 1;
  if (delaysecons > 0) return;
  // The count is static and outlives this object, so it is reset here.
  delaysecons = 3;
  if (auto* clip = game_object()->get<engine::ClipPlayer>()) clip->stop();
  engine::time::set_scale(inthepanelpause::datatime);
  if (PlayermuvingShared::player) PlayermuvingShared::player->ExitPause();
  game_object()->set_active(false);
}

}  // namespace game
