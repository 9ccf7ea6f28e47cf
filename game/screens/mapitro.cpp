/*
 * Hides the waiting chaser and starts the train's clip unless one is already playing, so a
 * repeated call does not restart it.
 */
#include "game/screens/mapitro.h"

#include "engine/anim/clip.h"

namespace game {

void mapitro::start() { instance = this; }

void mapitro::Muvingship() {
  if (CSSidie) CSSidie->set_active(false);
  if (!muvingship) return;
  if (auto* clip = muvingship->get<engine::ClipPlayer>()) {
    if (!clip->is_playing()) clip->play("pullaway");
  }
}

void mapitro::HidemapItro() {
  if (mapitroativer) mapitroativer->set_active(false);
}

}  // namespace game
