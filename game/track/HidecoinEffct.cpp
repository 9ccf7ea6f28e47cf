/*
 * Filters touched objects by tag and deactivates them instead of destroying them, so they can be
 * shown again.
 */
#include "game/track/HidecoinEffct.h"

#include "engine/physics/collider.h"
#include "game/runner/run_state.h"

namespace game {

void HidecoinEffct::on_trigger_enter(engine::Collider& other) {
  engine::GameObject* o = other.game_object();
  if (o && o->compare_tag(tags::hidecoin)) o->set_active(false);
}

}  // namespace game
