/*
 * Reveals an item's children when the item enters this trigger and destroys the item when it
 * leaves, with one tag list deciding what counts as an item.
 */
#include "game/chase/GoddCPUshow.h"

#include <array>
#include <string_view>

#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "game/runner/run_state.h"

namespace game {

namespace {

constexpr std::array<std::string_view, 9> kShown = {tags::bay,    tags::baycao, tags::iteamgiay,
                                                    tags::hopqua, tags::key,    tags::namcham,
                                                    tags::van,    tags::x2coin, tags::gun};

// Both handlers ask this, so a tag added to the list is revealed on entry and also destroyed on
// exit.
bool shown_item(std::string_view tag) {
  for (std::string_view t : kShown) {
    if (t == tag) return true;
  }
  return false;
}

}  // namespace

void GoddCPUshow::on_trigger_enter(engine::Collider& other) {
  engine::GameObject& o = *other.game_object();
  if (!shown_item(o.tag())) return;
  // Only direct children are switched on; the item's own active state isn't touched.
  for (engine::GameObject* c : o.children()) c->set_active(true);
}

void GoddCPUshow::on_trigger_exit(engine::Collider& other) {
  engine::GameObject& o = *other.game_object();
  // Double coins left behind are not removed here.
  if (o.tag() == tags::x2coin || !shown_item(o.tag())) return;
  engine::destroy(&o);
}

}  // namespace game
