#include "engine/physics/sphere_box.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#pragma GCC diagnostic pop
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>

namespace engine::detail {

namespace {

// Closer to the box than this, the centre counts as inside and the way out is along a face.
constexpr btScalar kInside = 1e-5f;

struct Touch {
  btVector3 on_box;  // box frame
  btVector3 normal;  // from the box toward the sphere, box frame
  btScalar separation;
};

// The centre p of a sphere of radius r against the box of half extents h.
Touch touch(const btVector3& p, const btVector3& h, btScalar r) {
  const btVector3 q(std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()),
                    std::clamp(p.z(), -h.z(), h.z()));
  const btVector3 diff = p - q;
  const btScalar d = diff.length();
  if (d >= kInside) return {q, diff / d, d - r};
  // Inside: out through the nearest face.
  Touch best{q, btVector3(0, 1, 0), -BT_LARGE_FLOAT};
  btScalar best_push = BT_LARGE_FLOAT;
  for (int i = 0; i < 3; ++i) {
    for (int sign : {1, -1}) {
      const btScalar push = h[i] - p[i] * static_cast<btScalar>(sign);
      if (push < best_push) {
        best_push = push;
        btVector3 n(0, 0, 0);
        n[i] = static_cast<btScalar>(sign);
        btVector3 face = p;
        face[i] = h[i] * static_cast<btScalar>(sign);
        best = {face, n, -(push + r)};
      }
    }
  }
  return best;
}

}  // namespace

void SphereBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                          const btDispatcherInfo&, btManifoldResult* result) {
  if (!manifold_) return;
  result->setPersistentManifold(manifold_);
  const btCollisionObjectWrapper* sphere_wrap = swapped_ ? body1 : body0;
  const btCollisionObjectWrapper* box_wrap = swapped_ ? body0 : body1;
  const auto* sphere = static_cast<const btSphereShape*>(sphere_wrap->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(box_wrap->getCollisionShape());

  const btTransform& box_tr = box_wrap->getWorldTransform();
  const btVector3 p = box_tr.invXform(sphere_wrap->getWorldTransform().getOrigin());
  const btScalar r = sphere->getRadius();
  const Touch t = touch(p, box->getHalfExtentsWithMargin(), r);
  const btVector3 n = box_tr.getBasis() * t.normal;
  if (!swapped_) {
    // Bullet wants the normal on the second shape (the box) and the point on it.
    result->addContactPoint(n, box_tr(t.on_box), t.separation);
  } else {
    result->addContactPoint(-n, box_tr(t.on_box + t.normal * (t.separation)), t.separation);
  }
  if (own_manifold_) result->refreshContactPoints();
}

}  // namespace engine::detail
