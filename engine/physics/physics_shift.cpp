#include <btBulletDynamicsCommon.h>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"

namespace engine {

// A shifted world is no motion: a kinematic body pushed there like any move would sweep through
// the world at the shift's size divided by one step, and an interpolated body would be drawn
// sliding back along the whole offset. Each body's own and last poses move with it instead, and
// its transform counts as seen.
void PhysicsWorld::on_world_shift(const glm::vec3& offset) {
  for (Rigidbody* b : bodies_) {
    btRigidBody* rb = b->body_.get();
    if (!rb) continue;
    const Transform& t = b->game_object()->transform;
    const btTransform now = detail::to_bt(t.position(), t.rotation());
    btTransform before = rb->getInterpolationWorldTransform();
    before.setOrigin(before.getOrigin() + detail::to_bt(offset));
    if (b->kinematic_) {
      rb->setWorldTransform(now);
    } else {
      rb->setCenterOfMassTransform(now);
    }
    rb->setInterpolationWorldTransform(before);
    b->prev_.position += offset;
    b->cur_.position += offset;
    b->written_.position += offset;
    t.local_to_world();
    b->seen_version_ = t.version();
  }
}

}  // namespace engine
