/*
 * Answers a trigger contact during a run by throwing the runner upward.
 */
#include "game/track/Onhaveitemgiay.h"

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "game/runner/Playermuving.h"

namespace game {

void Onhaveitemgiay::on_trigger_enter(engine::Collider& other) {
  engine::GameObject* o = other.game_object();
  if (!o || o->compare_tag(tags::coin) || o->tag() == game_object()->tag() || !Playermuving::isplay) return;
  Playermuving* p = Playermuving::player.get();
  // Replaces the whole velocity, so sideways and forward speed drop to zero.
  if (p && p->rb) p->rb->set_velocity({0, kUpSpeed, 0});
  // World-wide: other bodies under gravity fall faster too.
  if (engine::PhysicsWorld* w = engine::physics()) w->set_gravity({0, kGravity, 0});
}

}  // namespace game
