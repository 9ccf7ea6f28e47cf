#include "game/effects/autoscale.h"

#include "engine/ui/text.h"
#include "game/runner/Playermuving.h"

namespace game {

std::string autoscale::distance_zeros(size_t length) {
  if (length <= 2) return "0000";
  if (length == 3) return "000";
  if (length == 4) return "00";
  if (length == 5) return "0";
  return "";
}

std::string autoscale::coin_zeros(size_t length) {
  if (length <= 1) return "000";
  if (length == 2) return "00";
  if (length <= 4) return "0";
  return "";
}

void autoscale::awake() { atsc = this; }

void autoscale::update() {
  if (PlayermuvingShared::isplay) toscale();
}

void autoscale::toscale() {
  // Whatever the display holds is padded by its own length, so a text padded before is padded
  // again: a distance settles at six characters and coins at five.
  if (engine::Text* t = distance.get()) t->text = distance_zeros(t->text.size()) + t->text;
  if (engine::Text* t = valuecointxt.get()) t->text = coin_zeros(t->text.size()) + t->text;
}

}  // namespace game
