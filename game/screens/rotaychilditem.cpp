#include "game/screens/rotaychilditem.h"

#include "game/screens/Canvatbuyshop.h"

namespace game {

// `istrue` starts false and is not cleared here: the card first comes to life as the shop opens,
// after the shop's own centre check may already have set it.
void rotaychilditem::awake() {
  if (!child) child = game_object()->find_child("item");
}

void rotaychilditem::update() {
  if (!istrue || !child) return;
  const float degrees = Canvatbuyshop::openshopcharacter ? kCharacterDegrees : kBoardDegrees;
  child->transform.rotate_around_axis({0, 0, 1}, degrees, engine::Space::self);
}

}  // namespace game
