#include "engine/physics/physics_world.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstring>

#include "engine/physics/bullet_convert.h"
#include "engine/physics/capsule_box.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_box.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace detail {
// Whether Bullet's memory comes from the engine's free lists (bullet_memory.cpp).
bool bullet_memory_pooled();
}  // namespace detail

using detail::to_bt;
using detail::to_glm;

namespace {

// Bullet objects carry a pointer back to us; the index says what it points at.
constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;

Pose world_pose(const Transform& t) { return {t.position(), t.rotation()}; }

// The version to remember for a transform, read once its pose is fresh: a transform left stale
// would not report its next move through a parent.
uint64_t settled_version(const Transform& t) {
  t.local_to_world();
  return t.version();
}

// Bit for bit on purpose: any change at all (even -0 to 0) counts as a move to push to Bullet.
bool same_pose(const Pose& a, const Pose& b) {
  // NOLINTBEGIN(bugprone-suspicious-memory-comparison)
  return std::memcmp(&a.position, &b.position, sizeof a.position) == 0 &&
         std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation) == 0;
  // NOLINTEND(bugprone-suspicious-memory-comparison)
}

Pose pose_of(const btTransform& x) { return {to_glm(x.getOrigin()), glm::normalize(to_glm(x.getRotation()))}; }

// The narrow phase after the step: pairs with a dynamic body only (see physics_step).
void moved_pairs_only(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return;
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool live(const Collider* c) { return c->in_world() && !c->game_object()->destroying(); }

bool pair_before(const Collider* a1, const Collider* b1, const Collider* a2, const Collider* b2) {
  if (a1->serial() != a2->serial()) return a1->serial() < a2->serial();
  return b1->serial() < b2->serial();
}

}  // namespace

struct PhysicsWorld::Bullet {
  // Decides which pairs Bullet should look at closely; everything else never reaches the
  // narrowphase (scenery against scenery above all).
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return PhysicsWorld::may_pair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                    static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  };

  detail::CapsuleBoxAlgorithm::CreateFunc capsule_box{false}, box_capsule{true};
  detail::SphereBoxAlgorithm::CreateFunc sphere_box{false}, box_sphere{true};
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  Filter filter;
};

PhysicsWorld* physics() {
  Engine* e = Engine::current();
  return e ? e->system<PhysicsWorld>() : nullptr;
}

PhysicsWorld::PhysicsWorld() : bt_((detail::bullet_memory_pooled(), std::make_unique<Bullet>())) {
  bt_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->filter);
  bt_->dispatcher.registerCollisionCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &bt_->capsule_box);
  bt_->dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE, &bt_->box_capsule);
  bt_->dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &bt_->sphere_box);
  bt_->dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &bt_->box_sphere);
  btDiscreteDynamicsWorld& w = bt_->world;
  w.setGravity(to_bt(gravity_));
  // Scenery that stood still keeps its bounding box; we refresh only what moved.
  w.setForceUpdateAllAabbs(false);
  // Nor does its tree need tidying every step: scenery moves little and rarely.
  bt_->broadphase.m_fupdates = 0;
  btContactSolverInfo& info = w.getSolverInfo();
  // Every overlap is pushed apart by position alone: a hero teleported into a wall stops at it
  // instead of being flung back or up by the correction.
  info.m_splitImpulse = 1;
  info.m_splitImpulsePenetrationThreshold = BT_LARGE_FLOAT;
  info.m_erp2 = 1.0f;  // all of it in one step: what is left would be met again by the next teleport
  info.m_linearSlop = 0;

  // Room for a busy level from the start, so that no step of play grows a list.
  constexpr size_t kRoom = 1024;
  fixed_.reserve(4 * kRoom);
  pending_colliders_.reserve(kRoom);
  for (auto* list : {&dirty_, &scratch_, &reattach_}) list->reserve(kRoom / 4);
  pending_bodies_.reserve(kRoom / 4);
  bodies_.reserve(kRoom / 4);
  // The pair lists' room is over three times the most pairs seen in a step of the 5-minute benchmark
  // (about 590, a magnet pulling a row of coins past a train); untouched, it costs no memory.
  touching_.reserve(2 * kRoom);
  next_.reserve(2 * kRoom);
  queue_.reserve(2 * kRoom);

  // Colliders made before the world existed join it now.
  if (Engine* e = Engine::current()) {
    for (const auto& o : e->objects()) {
      if (!o->active_in_hierarchy() || o->destroying()) continue;
      for (const auto& comp : o->components()) {
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && !c->world_) {
          c->world_ = this;
          collider_activated(c);
        } else if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && !b->world_) {
          b->world_ = this;
          body_activated(b);
        }
      }
    }
  }
}

PhysicsWorld::~PhysicsWorld() {
  // The engine frees its objects before its subsystems, so normally nothing is left; whatever
  // is, is cut loose so that it never reaches a dead world.
  if (Engine* e = Engine::current()) {
    for (const auto& o : e->objects()) {
      for (const auto& comp : o->components()) {
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->world_ == this) {
          collider_gone(c);
          c->world_ = nullptr;
        }
      }
    }
    for (const auto& o : e->objects()) {
      for (const auto& comp : o->components()) {
        if (auto* b = dynamic_cast<Rigidbody*>(comp.get()); b && b->world_ == this) {
          body_gone(b);
          b->world_ = nullptr;
        }
      }
    }
  }
}

void PhysicsWorld::set_gravity(const glm::vec3& g) {
  gravity_ = g;
  bt_->world.setGravity(to_bt(g));
}

float PhysicsWorld::interpolation_alpha() const {
  Engine* e = Engine::current();
  if (!e) return 1.0f;
  const double a = (e->time().time - e->time().fixed_time) / Engine::kPhysicsStep;
  return static_cast<float>(a < 0 ? 0 : (a > 1 ? 1 : a));
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
  Stats s = stats_;
  const auto& objs = bt_->world.getCollisionObjectArray();
  s.objects = static_cast<size_t>(objs.size());
  s.active_objects = 0;
  for (int i = 0; i < objs.size(); ++i) {
    if (objs[i]->isActive()) ++s.active_objects;
  }
  s.broadphase_pairs = static_cast<size_t>(bt_->broadphase.getOverlappingPairCache()->getNumOverlappingPairs());
  s.touching_pairs = touching_.size();
  return s;
}

// ---- membership -------------------------------------------------------------------

bool PhysicsWorld::wants_world(const Collider* c) {
  const GameObject* o = c->game_object();
  return c->enabled_ && o && o->active_in_hierarchy() && !o->destroying();
}

bool PhysicsWorld::wants_world(const Rigidbody* b) {
  const GameObject* o = b->game_object();
  return o && o->active_in_hierarchy() && !o->destroying();
}

void PhysicsWorld::collider_activated(Collider* c) {
  if (c->in_world_ || c->pending_ || !wants_world(c)) return;
  prepare(c);
  // Joins at the next step, once every body of its tree is known, whatever order the
  // components woke in.
  c->pending_ = true;
  pending_colliders_.push_back(c);
}

void PhysicsWorld::prepare(Collider* c) {
  // Its Bullet parts are made the first time it is shown, and kept: a pooled copy built ahead
  // carries them into play, where joining the world then allocates nothing.
  if (!c->shape_) c->rebuild_shape(glm::abs(c->game_object()->transform.lossy_scale()));
  if (!c->object_) {
    c->object_ = std::make_unique<btCollisionObject>();
    c->object_->setUserPointer(c);
    c->object_->setUserIndex(kColliderTag);
  }
}

void PhysicsWorld::scene_loaded() {
  // Scenery parked hidden at the load (sections shown later, far down the track) gets its
  // Bullet parts now rather than when play first shows it.
  Engine* e = Engine::current();
  if (!e) return;
  for (const auto& o : e->objects()) {
    for (const auto& comp : o->components()) {
      if (auto* c = dynamic_cast<Collider*>(comp.get())) prepare(c);
    }
  }
}

void PhysicsWorld::collider_deactivated(Collider* c) {
  if (c->pending_) {
    c->pending_ = false;
    pending_colliders_.erase(std::remove(pending_colliders_.begin(), pending_colliders_.end(), c),
                             pending_colliders_.end());
  }
  if (c->in_world_) remove_collider(c);
}

void PhysicsWorld::collider_gone(Collider* c) {
  collider_deactivated(c);
  if (c->dirty_) {
    c->dirty_ = false;
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), c), dirty_.end());
  }
}

void PhysicsWorld::collider_changed(Collider* c) {
  if (!c->in_world_ || c->dirty_) return;
  c->dirty_ = true;
  dirty_.push_back(c);
}

void PhysicsWorld::collider_mode_changed(Collider* c) {
  if (!c->in_world_) return;
  remove_collider(c);
  collider_activated(c);
}

void PhysicsWorld::body_activated(Rigidbody* b) {
  if (b->in_world_ || b->pending_ || !wants_world(b)) return;
  b->pending_ = true;
  pending_bodies_.push_back(b);
}

void PhysicsWorld::body_deactivated(Rigidbody* b) {
  if (b->pending_) {
    b->pending_ = false;
    pending_bodies_.erase(std::remove(pending_bodies_.begin(), pending_bodies_.end(), b), pending_bodies_.end());
  }
  if (b->in_world_) remove_body(b);
}

void PhysicsWorld::body_gone(Rigidbody* b) { body_deactivated(b); }

void PhysicsWorld::body_kinematic_changed(Rigidbody* b) {
  if (!b->in_world_) return;
  btRigidBody* rb = b->body_.get();
  bt_->world.removeRigidBody(rb);
  b->apply_mass();
  // A kinematic body gets its velocity from how far it moved; it starts from rest.
  rb->setInterpolationWorldTransform(rb->getWorldTransform());
  if (b->kinematic_) {
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
  }
  bt_->world.addRigidBody(rb);
  rb->setActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::flush_pending() {
  // Bodies first, so that every collider finds the body it belongs to.
  for (size_t i = 0; i < pending_bodies_.size(); ++i) {
    Rigidbody* b = pending_bodies_[i];
    if (!b->pending_) continue;
    b->pending_ = false;
    if (wants_world(b)) add_body(b);
  }
  pending_bodies_.clear();
  for (size_t i = 0; i < pending_colliders_.size(); ++i) {
    Collider* c = pending_colliders_[i];
    if (!c->pending_) continue;
    c->pending_ = false;
    if (wants_world(c)) add_collider(c);
  }
  pending_colliders_.clear();
}

void PhysicsWorld::add_body(Rigidbody* b) {
  b->world_ = this;
  if (!b->body_) {
    b->compound_ = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo ci(b->mass_, nullptr, b->compound_.get(), btVector3(0, 0, 0));
    b->body_ = std::make_unique<btRigidBody>(ci);
    b->body_->setUserPointer(b);
    b->body_->setUserIndex(kBodyTag);
  }
  btRigidBody* rb = b->body_.get();
  const Transform& t = b->game_object()->transform;
  const Pose p = world_pose(t);
  rb->setWorldTransform(to_bt(p.position, p.rotation));
  rb->setInterpolationWorldTransform(rb->getWorldTransform());
  rb->setLinearVelocity(to_bt(b->velocity_));
  rb->setAngularVelocity(to_bt(b->angular_velocity_));
  rb->setSleepingThresholds(0, 0);
  rb->forceActivationState(DISABLE_DEACTIVATION);
  b->in_world_ = true;
  b->apply_material();
  b->apply_mass();
  b->set_freeze_rotation(b->freeze_.x, b->freeze_.y, b->freeze_.z);
  bt_->world.addRigidBody(rb);
  b->index_ = static_cast<uint32_t>(bodies_.size());
  bodies_.push_back(b);
  b->seen_version_ = settled_version(t);
  b->prev_ = b->cur_ = b->written_ = p;

  // Colliders below it that were static, or rode on a body further up, now ride on this one.
  scratch_.clear();
  b->game_object()->get_all_in_children<Collider>(scratch_, false);
  for (Collider* c : scratch_) {
    if (c->in_world_ && c->body_ != b && c->game_object()->get_in_parent<Rigidbody>() == b) {
      remove_collider(c);
      add_collider(c);
    }
  }
}

void PhysicsWorld::remove_body(Rigidbody* b) {
  // Its colliders are looked at again at the next step: those still shown become static or
  // join a body further up.
  while (!b->children_.empty() || !b->followers_.empty()) {
    Collider* c = !b->children_.empty() ? b->children_.back() : b->followers_.back();
    remove_collider(c);
    collider_activated(c);
  }
  btRigidBody* rb = b->body_.get();
  b->velocity_ = to_glm(rb->getLinearVelocity());
  b->angular_velocity_ = to_glm(rb->getAngularVelocity());
  bt_->world.removeRigidBody(rb);
  const uint32_t i = b->index_;
  bodies_[i] = bodies_.back();
  bodies_[i]->index_ = i;
  bodies_.pop_back();
  b->in_world_ = false;
}

void PhysicsWorld::add_collider(Collider* c) {
  c->world_ = this;
  GameObject* o = c->game_object();
  Rigidbody* b = o->get_in_parent<Rigidbody>();
  if (b && !b->in_world_) {
    if (wants_world(b)) {
      body_deactivated(b);  // out of the pending list, if it was there
      add_body(b);
    } else {
      b = nullptr;
    }
  }
  const Transform& t = o->transform;
  c->seen_version_ = settled_version(t);
  c->body_ = b;
  const glm::vec3 scale = glm::abs(t.lossy_scale());
  if (!c->shape_ || scale != c->built_scale_) c->rebuild_shape(scale);
  c->in_world_ = true;
  if (b && !c->trigger_) {
    c->mode_ = Collider::Mode::child;
    auto at = std::upper_bound(b->children_.begin(), b->children_.end(), c,
                               [](const Collider* x, const Collider* y) { return x->serial_ < y->serial_; });
    b->children_.insert(at, c);
    rebuild_compound(b);
    return;
  }
  prepare(c);
  btCollisionObject* obj = c->object_.get();
  obj->setCollisionShape(c->shape_.get());
  int flags = c->trigger_ ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (b) {
    c->mode_ = Collider::Mode::follower;
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->followers_.push_back(c);
  } else {
    c->mode_ = Collider::Mode::fixed;
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    c->fixed_index_ = static_cast<uint32_t>(fixed_.size());
    fixed_.push_back({c, &o->transform, c->seen_version_});
  }
  obj->setCollisionFlags(flags);
  // A pair's friction and restitution are the product of both sides': scenery passes the
  // body's own values through.
  obj->setFriction(1);
  obj->setRestitution(1);
  place_object(c);
  bt_->world.addCollisionObject(obj, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Sleeping scenery is skipped by Bullet's per-step bounding-box refresh; triggers riding on a
  // body stay awake and are refreshed with it.
  obj->forceActivationState(b ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void PhysicsWorld::remove_collider(Collider* c) {
  switch (c->mode_) {
    case Collider::Mode::fixed: {
      bt_->world.removeCollisionObject(c->object_.get());
      const uint32_t i = c->fixed_index_;
      fixed_[i] = fixed_.back();
      fixed_[i].collider->fixed_index_ = i;
      fixed_.pop_back();
      break;
    }
    case Collider::Mode::follower: {
      bt_->world.removeCollisionObject(c->object_.get());
      auto& f = c->body_->followers_;
      f.erase(std::remove(f.begin(), f.end(), c), f.end());
      break;
    }
    case Collider::Mode::child: {
      auto& ch = c->body_->children_;
      ch.erase(std::remove(ch.begin(), ch.end(), c), ch.end());
      // Now, not at the next step: the compound must not keep a shape that may be freed.
      rebuild_compound(c->body_);
      break;
    }
    case Collider::Mode::none:
      break;
  }
  c->mode_ = Collider::Mode::none;
  c->in_world_ = false;
  c->body_ = nullptr;
  c->child_index_ = -1;
  if (c->dirty_) {
    c->dirty_ = false;
    dirty_.erase(std::remove(dirty_.begin(), dirty_.end(), c), dirty_.end());
  }
  drop_pairs(c);
}

void PhysicsWorld::drop_pairs(const Collider* c) {
  // A pair ended by hiding, disabling or destroying sends nothing more, not even an exit.
  touching_.erase(
      std::remove_if(touching_.begin(), touching_.end(), [c](const Pair& p) { return p.a == c || p.b == c; }),
      touching_.end());
}

// ---- shapes and poses ---------------------------------------------------------------

namespace {
btTransform child_transform(const Collider* c, const Rigidbody* b) {
  const Transform& ct = c->game_object()->transform;
  const glm::vec3 offset = c->center() * ct.lossy_scale();
  if (c->game_object() == b->game_object()) return btTransform(btQuaternion::getIdentity(), to_bt(offset));
  const Transform& bt = b->game_object()->transform;
  const glm::quat inv = glm::inverse(bt.rotation());
  const glm::quat rel_rot = inv * ct.rotation();
  const glm::vec3 rel_pos = inv * (ct.position() - bt.position()) + rel_rot * offset;
  return to_bt(rel_pos, rel_rot);
}
}  // namespace

void PhysicsWorld::rebuild_compound(Rigidbody* b) {
  btCompoundShape* cs = b->compound_.get();
  for (int i = cs->getNumChildShapes() - 1; i >= 0; --i) cs->removeChildShapeByIndex(i);
  for (size_t i = 0; i < b->children_.size(); ++i) {
    Collider* c = b->children_[i];
    const Transform& t = c->game_object()->transform;
    const glm::vec3 scale = glm::abs(t.lossy_scale());
    if (scale != c->built_scale_) c->rebuild_shape(scale);
    c->seen_version_ = settled_version(t);
    c->child_index_ = static_cast<int>(i);
    cs->addChildShape(child_transform(c, b), c->shape_.get());
  }
  cs->recalculateLocalAabb();
  b->compound_dirty_ = false;
  if (b->in_world_) b->apply_mass();
}

void PhysicsWorld::place_object(Collider* c) {
  const Transform& t = c->game_object()->transform;
  const glm::quat rot = t.rotation();
  const glm::vec3 pos = t.position() + rot * (c->center_ * t.lossy_scale());
  c->object_->setWorldTransform(to_bt(pos, rot));
}

void PhysicsWorld::reshape_object(Collider* c, const glm::vec3& scale) {
  c->rebuild_shape(scale);
  btCollisionObject* obj = c->object_.get();
  obj->setCollisionShape(c->shape_.get());
  // Algorithms made for the old shape are dropped; the pairs themselves stay, so a resized
  // collider that still touches keeps its stay.
  if (btBroadphaseProxy* proxy = obj->getBroadphaseHandle()) {
    bt_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &bt_->dispatcher);
  }
}

void PhysicsWorld::refresh_child(Collider* c) {
  Rigidbody* b = c->body_;
  const Transform& t = c->game_object()->transform;
  c->seen_version_ = settled_version(t);
  if (glm::abs(t.lossy_scale()) != c->built_scale_) {
    b->compound_dirty_ = true;
    return;
  }
  const btTransform x = child_transform(c, b);
  btCompoundShape* cs = b->compound_.get();
  const btTransform& old = cs->getChildTransform(c->child_index_);
  if (!(x.getOrigin() == old.getOrigin()) || !(x.getRotation() == old.getRotation())) {
    cs->updateChildTransform(c->child_index_, x, true);
  }
}

void PhysicsWorld::refresh_dirty() {
  for (Collider* c : dirty_) {
    c->dirty_ = false;
    if (!c->in_world_) continue;
    if (c->mode_ == Collider::Mode::child) {
      c->body_->compound_dirty_ = true;
    } else {
      reshape_object(c, glm::abs(c->game_object()->transform.lossy_scale()));
      place_object(c);
      bt_->world.updateSingleAabb(c->object_.get());
    }
  }
  dirty_.clear();
}

void PhysicsWorld::push_bodies() {
  for (Rigidbody* b : bodies_) {
    btRigidBody* rb = b->body_.get();
    const Transform& t = b->game_object()->transform;
    if (t.version() != b->seen_version_) {
      const Pose p = world_pose(t);
      b->seen_version_ = t.version();
      if (b->kinematic_) {
        // Its moves are its motion: drawn from where it was to where it is now. Bullet gives it
        // the velocity from its last pose to this one, unless it is placed: then there is no
        // last pose to come from.
        const btTransform x = to_bt(p.position, p.rotation);
        rb->setWorldTransform(x);
        if (b->kinematic_motion_ == KinematicMotion::place) rb->setInterpolationWorldTransform(x);
        b->prev_ = b->cur_;
        b->cur_ = p;
      } else {
        // Moved by game code (or with its parent): a teleport, velocity kept, nothing to draw
        // in between.
        rb->setCenterOfMassTransform(to_bt(p.position, p.rotation));
        b->prev_ = b->cur_ = b->written_ = p;
      }
    } else {
      b->prev_ = b->cur_;
    }
    if (!b->kinematic_) {
      if (b->force_ != glm::vec3(0.0f) || b->acceleration_ != glm::vec3(0.0f)) {
        rb->applyCentralForce(to_bt(b->force_ + b->acceleration_ * b->mass_));
      }
      if (b->impulse_ != glm::vec3(0.0f)) rb->applyCentralImpulse(to_bt(b->impulse_));
      if (b->velocity_change_ != glm::vec3(0.0f)) {
        rb->setLinearVelocity(rb->getLinearVelocity() + to_bt(b->velocity_change_));
      }
      if (glm::any(b->freeze_)) {
        btVector3 w = rb->getAngularVelocity();
        if (b->freeze_.x) w.setX(0);
        if (b->freeze_.y) w.setY(0);
        if (b->freeze_.z) w.setZ(0);
        rb->setAngularVelocity(w);
      }
      b->step_velocity_ = to_glm(rb->getLinearVelocity());
    }
    b->force_ = b->acceleration_ = b->impulse_ = b->velocity_change_ = glm::vec3(0.0f);

    for (Collider* c : b->children_) {
      if (c->game_object()->transform.version() == c->seen_version_) continue;
      if (moved_between_bodies(c)) continue;
      refresh_child(c);
    }
    if (b->compound_dirty_) rebuild_compound(b);
    for (Collider* c : b->followers_) {
      const Transform& ct = c->game_object()->transform;
      if (ct.version() != c->seen_version_ && moved_between_bodies(c)) continue;
      c->seen_version_ = settled_version(ct);
      const glm::vec3 scale = glm::abs(ct.lossy_scale());
      if (scale != c->built_scale_) reshape_object(c, scale);
      place_object(c);
    }
  }
}

bool PhysicsWorld::moved_between_bodies(Collider* c) {
  // A move may be a new parent, and so a new body; the collider joins it before this step.
  if (c->game_object()->get_in_parent<Rigidbody>() == c->body_) return false;
  if (std::find(reattach_.begin(), reattach_.end(), c) == reattach_.end()) reattach_.push_back(c);
  return true;
}

void PhysicsWorld::reattach() {
  for (Collider* c : reattach_) {
    if (!c->in_world_) continue;
    remove_collider(c);
    add_collider(c);
  }
  reattach_.clear();
}

void PhysicsWorld::push_fixed() {
  stats_.static_pose_updates = 0;
  for (Fixed& f : fixed_) {
    if (f.transform->version() == f.seen) continue;
    Collider* c = f.collider;
    if (moved_between_bodies(c)) continue;
    f.seen = settled_version(*f.transform);
    const glm::vec3 scale = glm::abs(f.transform->lossy_scale());
    if (scale != c->built_scale_) reshape_object(c, scale);
    place_object(c);
    bt_->world.updateSingleAabb(c->object_.get());
    ++stats_.static_pose_updates;
  }
}

void PhysicsWorld::pull_bodies() {
  for (Rigidbody* b : bodies_) {
    btRigidBody* rb = b->body_.get();
    if (b->kinematic_) {
      b->step_velocity_ = to_glm(rb->getLinearVelocity());
      continue;
    }
    const Pose p = pose_of(rb->getWorldTransform());
    b->cur_ = p;
    // A body that did not move leaves its transform (and everything below it) untouched.
    if (same_pose(p, b->written_)) continue;
    b->written_ = p;
    Transform& t = b->game_object()->transform;
    t.set_position(p.position);
    t.set_rotation(p.rotation);
    b->seen_version_ = settled_version(t);
    // Its colliders moved with it, but not relative to it.
    for (Collider* c : b->children_) c->seen_version_ = settled_version(c->game_object()->transform);
    for (Collider* c : b->followers_) place_object(c);
  }
}

// ---- pairs and events ---------------------------------------------------------------

bool PhysicsWorld::may_pair(const btCollisionObject* x, const btCollisionObject* y) {
  struct Side {
    const Rigidbody* body;
    bool trigger;
    bool dynamic;
  };
  auto side = [](const btCollisionObject* o) -> Side {
    if (o->getUserIndex() == kBodyTag) {
      const auto* b = static_cast<const Rigidbody*>(o->getUserPointer());
      return {b, false, !b->kinematic_};
    }
    const auto* c = static_cast<const Collider*>(o->getUserPointer());
    return {c->body_, c->trigger_, false};
  };
  const Side a = side(x), b = side(y);
  if (a.body == b.body) return false;  // one body's own colliders, or scenery against scenery
  // Collisions need a dynamic body; triggers need a body of any kind, which we have by now.
  return a.trigger || b.trigger || a.dynamic || b.dynamic;
}

Collider* PhysicsWorld::collider_of(const btCollisionObject* o, int child) const {
  if (o->getUserIndex() == kBodyTag) {
    const auto* b = static_cast<const Rigidbody*>(o->getUserPointer());
    if (child >= 0 && static_cast<size_t>(child) < b->children_.size()) return b->children_[child];
    return b->children_.size() == 1 ? b->children_[0] : nullptr;
  }
  if (o->getUserIndex() == kColliderTag) return static_cast<Collider*>(o->getUserPointer());
  return nullptr;
}

namespace {
// Keeps the deepest points once a pair has as many as a contact carries.
template <class PairT>
void add_point(PairT& p, const ContactPoint& cp) {
  if (p.point_count < Contact::kMaxPoints) {
    p.points[p.point_count++] = cp;
    return;
  }
  int shallow = 0;
  for (int k = 1; k < Contact::kMaxPoints; ++k) {
    if (p.points[k].separation > p.points[shallow].separation) shallow = k;
  }
  if (cp.separation < p.points[shallow].separation) p.points[shallow] = cp;
}
}  // namespace

PhysicsWorld::Pair& PhysicsWorld::pair_for(Collider* a, Collider* b, bool may_repeat, size_t& last) {
  if (last < next_.size() && next_[last].a == a && next_[last].b == b) return next_[last];
  if (may_repeat) {
    for (size_t k = 0; k < next_.size(); ++k) {
      if (next_[k].a == a && next_[k].b == b) {
        last = k;
        return next_[k];
      }
    }
  }
  last = next_.size();
  Pair& p = next_.emplace_back();
  p.a = a;
  p.b = b;
  return p;
}

void PhysicsWorld::collect_manifold(const btPersistentManifold* m) {
  // Two single colliders meet in one manifold only, so their pair is new to this step; only
  // a body's compound can bring the same pair of colliders back in another manifold. A
  // sensor overlapping hundreds of coins would otherwise search the whole list per point.
  const bool may_repeat = m->getBody0()->getUserIndex() == kBodyTag || m->getBody1()->getUserIndex() == kBodyTag;
  size_t last = next_.size();  // this manifold's latest pair, none yet
  const int n = m->getNumContacts();
  for (int j = 0; j < n; ++j) {
    const btManifoldPoint& pt = m->getContactPoint(j);
    if (pt.getDistance() > kTouchDistance) continue;
    Collider* c0 = collider_of(m->getBody0(), pt.m_index0);
    Collider* c1 = collider_of(m->getBody1(), pt.m_index1);
    if (!c0 || !c1 || c0 == c1 || !live(c0) || !live(c1)) continue;
    const bool flip = c1->serial_ < c0->serial_;
    Pair& p = pair_for(flip ? c1 : c0, flip ? c0 : c1, may_repeat, last);
    // Bullet's normal points from body1 toward body0.
    const glm::vec3 normal = to_glm(pt.m_normalWorldOnB) * (flip ? -1.0f : 1.0f);
    add_point(p,
              ContactPoint{to_glm((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f), normal, pt.getDistance()});
  }
}

void PhysicsWorld::collect_pairs() {
  next_.clear();
  btCollisionDispatcher& d = bt_->dispatcher;
  const int manifolds = d.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) collect_manifold(d.getManifoldByIndexInternal(i));
  stats_.most_pairs = std::max(stats_.most_pairs, next_.size());
  auto velocity = [](const Collider* c) { return c->body_ ? c->body_->step_velocity_ : glm::vec3(0.0f); };
  auto dynamic = [](const Collider* c) { return c->body_ && !c->body_->kinematic_; };
  next_.erase(std::remove_if(next_.begin(), next_.end(),
                             [&](const Pair& p) {
                               const bool trigger = p.a->trigger_ || p.b->trigger_;
                               if (p.a->body_ == p.b->body_) return true;
                               return !trigger && !dynamic(p.a) && !dynamic(p.b);
                             }),
              next_.end());
  for (Pair& p : next_) {
    p.trigger = p.a->trigger_ || p.b->trigger_;
    p.relative_velocity = velocity(p.a) - velocity(p.b);
  }
  std::sort(next_.begin(), next_.end(), [](const Pair& x, const Pair& y) { return pair_before(x.a, x.b, y.a, y.b); });
}

void PhysicsWorld::queue_events() {
  queue_.clear();
  auto kind = [](const Pair& p, Event trig, Event coll) { return p.trigger ? trig : coll; };
  size_t i = 0, j = 0;
  while (i < touching_.size() || j < next_.size()) {
    const Pair* old = i < touching_.size() ? &touching_[i] : nullptr;
    const Pair* now = j < next_.size() ? &next_[j] : nullptr;
    if (old && (!now || pair_before(old->a, old->b, now->a, now->b))) {
      // Parted by motion. One whose object is being destroyed ends quietly.
      if (live(old->a) && live(old->b))
        queue_.push_back({kind(*old, Event::trigger_exit, Event::collision_exit), *old});
      ++i;
    } else if (!old || pair_before(now->a, now->b, old->a, old->b)) {
      queue_.push_back({kind(*now, Event::trigger_enter, Event::collision_enter), *now});
      ++j;
    } else {
      queue_.push_back({kind(*now, Event::trigger_stay, Event::collision_stay), *now});
      ++i;
      ++j;
    }
  }
  for (Queued& q : queue_) {
    if (q.event == Event::trigger_exit || q.event == Event::collision_exit) {
      q.pair.point_count = 0;
    }
  }
  stats_.most_events = std::max(stats_.most_events, queue_.size());
  touching_.swap(next_);
}

void PhysicsWorld::dispatch() {
  static constexpr Event kOrder[] = {Event::trigger_exit,   Event::trigger_enter,   Event::trigger_stay,
                                     Event::collision_exit, Event::collision_enter, Event::collision_stay};
  for (Event e : kOrder) {
    for (size_t i = 0; i < queue_.size(); ++i) {
      if (queue_[i].event == e) deliver(queue_[i]);
    }
  }
}

void PhysicsWorld::deliver(const Queued& q) {
  const Pair& p = q.pair;
  auto to_side = [&](Collider* self, Collider* other, bool flip) {
    if (!live(self) || !live(other)) return;
    Contact ct;
    const bool trigger = q.event <= Event::trigger_stay;  // the trigger events come first in Event
    if (!trigger) {
      ct.collider = other;
      ct.other = other->game_object();
      ct.rigidbody = other->body_;
      ct.this_collider = self;
      ct.relative_velocity = flip ? -p.relative_velocity : p.relative_velocity;
      ct.point_count = p.point_count;
      for (int k = 0; k < p.point_count; ++k) {
        ct.points[k] = p.points[k];
        if (flip) ct.points[k].normal = -ct.points[k].normal;
      }
    }
    GameObject* receivers[2] = {self->game_object(), nullptr};
    if (self->body_ && self->body_->game_object() != receivers[0]) receivers[1] = self->body_->game_object();
    for (GameObject* r : receivers) {
      if (!r) continue;
      // Walk by index: a handler may add components.
      for (size_t k = 0; k < r->components().size(); ++k) {
        // A handler may hide or destroy what comes after it in this dispatch.
        if (!r->active_in_hierarchy() || r->destroying() || !live(self) || !live(other)) break;
        Behaviour* beh = r->components()[k]->as_behaviour();
        if (!beh) continue;
        switch (q.event) {
          case Event::trigger_exit:
            beh->on_trigger_exit(*other);
            break;
          case Event::trigger_enter:
            beh->on_trigger_enter(*other);
            break;
          case Event::trigger_stay:
            beh->on_trigger_stay(*other);
            break;
          case Event::collision_exit:
            beh->on_collision_exit(ct);
            break;
          case Event::collision_enter:
            beh->on_collision_enter(ct);
            break;
          case Event::collision_stay:
            beh->on_collision_stay(ct);
            break;
        }
      }
    }
  };
  to_side(p.a, p.b, false);
  to_side(p.b, p.a, true);
}

// ---- the step -----------------------------------------------------------------------

void PhysicsWorld::physics_step(float dt) {
  if (!(dt > 0)) return;
  flush_pending();
  refresh_dirty();
  push_bodies();
  push_fixed();
  reattach();
  // One step of exactly dt: no sub-stepping, no interpolation inside Bullet.
  bt_->world.stepSimulation(dt, 0, dt);
  pull_bodies();
  // Bullet found its contacts where the bodies stood before the step; we report them where the
  // step left them, so a landing is told in the step that lands, with the speed it hit at. Only
  // dynamic bodies moved in the step, so only their pairs are looked at again: every other
  // pair's contacts, found inside the step, still hold. Collision detection runs once a step for
  // everything but what the step itself moved.
  btDiscreteDynamicsWorld& w = bt_->world;
  w.updateAabbs();
  w.computeOverlappingPairs();
  bt_->dispatcher.setNearCallback(moved_pairs_only);
  bt_->dispatcher.dispatchAllCollisionPairs(bt_->broadphase.getOverlappingPairCache(), w.getDispatchInfo(),
                                            &bt_->dispatcher);
  bt_->dispatcher.setNearCallback(btCollisionDispatcher::defaultNearCallback);
  collect_pairs();
  queue_events();
  dispatch();
}

}  // namespace engine
