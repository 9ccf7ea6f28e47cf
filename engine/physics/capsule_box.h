#pragma once
// Capsule against box contacts, worked out exactly in the box's own frame. Bullet's general
// convex test loses precision against a box hundreds of units long (the track's floors): normals
// tilt and even flip, and a hero resting on the floor drifts sideways or sinks. This one finds
// the closest points of the capsule's axis and the box directly, so a flat face gives a flat
// normal wherever on the face the hero stands.
#include "engine/physics/box_pair.h"

namespace engine::detail {

class CapsuleBoxAlgorithm : public BoxPairAlgorithm {
 public:
  using BoxPairAlgorithm::BoxPairAlgorithm;
  using CreateFunc = BoxPairAlgorithm::CreateFunc<CapsuleBoxAlgorithm>;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
};

}  // namespace engine::detail
