#pragma once
// Sphere against box contacts, worked out exactly in the box's own frame. Bullet leaves this
// pair to its general convex test, whose penetration search is slow for a sphere deep inside a
// box, and that is the usual case for the coins and items lying inside a sensor volume that
// reaches hundreds of units along the track: every one of them is such a pair at every step.
#include "engine/physics/box_pair.h"

namespace engine::detail {

class SphereBoxAlgorithm : public BoxPairAlgorithm {
 public:
  using BoxPairAlgorithm::BoxPairAlgorithm;
  using CreateFunc = BoxPairAlgorithm::CreateFunc<SphereBoxAlgorithm>;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
};

}  // namespace engine::detail
