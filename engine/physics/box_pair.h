#pragma once
// What the exact "shape against box" contact tests share: a manifold of their own while Bullet
// says the pair needs one, no time of impact (nothing here moves fast enough to tunnel), and a
// creation function that lays the algorithm out in the dispatcher's pool.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <new>

namespace engine::detail {

class BoxPairAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  BoxPairAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                   const btCollisionObjectWrapper* body1, bool swapped)
      : btActivatingCollisionAlgorithm(ci, body0, body1), swapped_(swapped) {
    const btCollisionObject* o0 = body0->getCollisionObject();
    const btCollisionObject* o1 = body1->getCollisionObject();
    if (m_dispatcher->needsCollision(o0, o1)) {
      manifold_ = m_dispatcher->getNewManifold(o0, o1);
      own_manifold_ = true;
    }
  }
  ~BoxPairAlgorithm() override {
    if (own_manifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
  }

  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& out) override {
    if (own_manifold_ && manifold_) out.push_back(manifold_);
  }

  // swapped: the box is the first of the pair.
  template <class Algorithm>
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    explicit CreateFunc(bool swapped) { m_swapped = swapped; }
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
      void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
      return new (mem) Algorithm(ci, body0, body1, m_swapped);
    }
  };

 protected:
  btPersistentManifold* manifold_ = nullptr;
  bool own_manifold_ = false;
  bool swapped_;
};

}  // namespace engine::detail
