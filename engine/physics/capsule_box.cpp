#include "engine/physics/capsule_box.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#pragma GCC diagnostic pop
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// Closer to the box than this, the axis counts as inside and the way out is along a face.
constexpr btScalar kInside = 1e-5f;

btVector3 clamp_to_box(const btVector3& p, const btVector3& h) {
  return {std::clamp(p.x(), -h.x(), h.x()), std::clamp(p.y(), -h.y(), h.y()), std::clamp(p.z(), -h.z(), h.z())};
}

btScalar distance2_to_box(const btVector3& p, const btVector3& h) { return (p - clamp_to_box(p, h)).length2(); }

// Where on the segment a..b it comes closest to the box. The squared distance from a point
// sliding along a line to a box is convex, so a golden-section search finds it with no special
// cases for edges, corners or a segment lying flat on a face; 30 rounds narrow it to 1e-6.
btScalar closest_t(const btVector3& a, const btVector3& b, const btVector3& h) {
  constexpr btScalar kGolden = 0.381966f;
  const btVector3 d = b - a;
  auto f = [&](btScalar t) { return distance2_to_box(a + d * t, h); };
  btScalar lo = 0, hi = 1;
  btScalar m1 = kGolden, m2 = 1 - kGolden;
  btScalar f1 = f(m1), f2 = f(m2);
  for (int i = 0; i < 30; ++i) {
    if (f1 <= f2) {
      hi = m2;
      m2 = m1;
      f2 = f1;
      m1 = lo + (hi - lo) * kGolden;
      f1 = f(m1);
    } else {
      lo = m1;
      m1 = m2;
      f1 = f2;
      m2 = hi - (hi - lo) * kGolden;
      f2 = f(m2);
    }
  }
  return (lo + hi) / 2;
}

struct Touch {
  btVector3 on_axis;  // the point of the capsule's axis, box frame
  btVector3 normal;   // from the box toward the capsule, box frame
  btScalar separation;
};

// The axis point p (radius r) against the box, if p lies outside it.
bool outside_touch(const btVector3& p, const btVector3& h, btScalar r, Touch& out) {
  const btVector3 q = clamp_to_box(p, h);
  const btVector3 diff = p - q;
  const btScalar d = diff.length();
  if (d < kInside) return false;
  out = {p, diff / d, d - r};
  return true;
}

// The axis runs into the box: out through the face that needs the shortest push.
Touch inside_touch(const btVector3& a, const btVector3& b, const btVector3& h, btScalar r) {
  Touch best{a, btVector3(0, 1, 0), -BT_LARGE_FLOAT};
  btScalar best_push = BT_LARGE_FLOAT;
  for (int i = 0; i < 3; ++i) {
    for (int sign : {1, -1}) {
      const btScalar ea = a[i] * sign, eb = b[i] * sign;
      const btScalar push = h[i] + r - std::min(ea, eb);
      if (push < best_push) {
        best_push = push;
        btVector3 n(0, 0, 0);
        n[i] = static_cast<btScalar>(sign);
        best = {ea <= eb ? a : b, n, -push};
      }
    }
  }
  return best;
}

}  // namespace

void CapsuleBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
  if (!manifold_) return;
  result->setPersistentManifold(manifold_);
  const btCollisionObjectWrapper* cap_wrap = swapped_ ? body1 : body0;
  const btCollisionObjectWrapper* box_wrap = swapped_ ? body0 : body1;
  const auto* capsule = static_cast<const btCapsuleShape*>(cap_wrap->getCollisionShape());
  const auto* box = static_cast<const btBoxShape*>(box_wrap->getCollisionShape());

  const btTransform& box_tr = box_wrap->getWorldTransform();
  const btTransform to_box = box_tr.inverse() * cap_wrap->getWorldTransform();
  btVector3 up(0, 0, 0);
  up[capsule->getUpAxis()] = capsule->getHalfHeight();
  const btVector3 a = to_box(-up), b = to_box(up);
  const btVector3 h = box->getHalfExtentsWithMargin();
  const btScalar r = capsule->getRadius();

  auto add = [&](const Touch& t) {
    const btVector3 n = box_tr.getBasis() * t.normal;
    if (!swapped_) {
      // Bullet wants the normal on the second shape (the box) and the point on it.
      result->addContactPoint(n, box_tr(t.on_axis - t.normal * (t.separation + r)), t.separation);
    } else {
      result->addContactPoint(-n, box_tr(t.on_axis - t.normal * r), t.separation);
    }
  };

  const btScalar t = closest_t(a, b, h);
  Touch main;
  if (outside_touch(a + (b - a) * t, h, r, main)) {
    add(main);
    // The ends too, so that a capsule lying along a face rests on two points, not one.
    Touch end;
    if (t > 0.01f && outside_touch(a, h, r, end)) add(end);
    if (t < 0.99f && outside_touch(b, h, r, end)) add(end);
  } else {
    add(inside_touch(a, b, h, r));
  }
  if (own_manifold_) result->refreshContactPoints();
}

}  // namespace engine::detail
