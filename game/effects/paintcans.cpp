/*
 * Switches PHUN on and off as colliders on objects named "pain" enter and leave; other colliders
 * and an unset PHUN change nothing.
 */
#include "game/effects/paintcans.h"

#include "engine/physics/collider.h"

namespace game {

namespace {

bool is_paint(engine::Collider& other) { return other.game_object() && other.game_object()->name() == "pain"; }

}  // namespace

void paintcans::on_trigger_enter(engine::Collider& other) {
  if (is_paint(other) && PHUN) PHUN->set_active(true);
}

void paintcans::on_trigger_exit(engine::Collider& other) {
  if (is_paint(other) && PHUN) PHUN->set_active(false);
}

}  // namespace game
