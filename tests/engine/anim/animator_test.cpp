// Animation controllers: flags choose states, events fire once per pass, disabled controllers
// hold still, re-activation restarts, crossfades, layers, root motion and IK.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/anim/humanoid.h"
#include "engine/core/log.h"
#include "tests/support/support.h"

using namespace engine;

namespace {

const BoneId kArm = bone_id("arm");
const BoneId kLeg = bone_id("leg");

// Arm pitch in degrees, in (-180, 180].
float pitch(const GameObject* o) {
  const float x = euler_from_quat(o->transform.local_rotation()).x;
  // Folds the upper half of the circle down: an arm turned by -45 may read back as 315, and 315 -
  // 360 gives -45 again.
  return x > 180.0f ? x - 360.0f : x;
}

// A state whose pose is the same at any time, so the angle read from a bone tells which state, or
// what blend of states, is showing. With `leg_deg` at 0 the leg is left out of the pose
// altogether, not posed at zero.
AnimState pose_state(std::string name, float arm_deg, float leg_deg = 0.0f, bool loop = true, float length = 1.0f) {
  AnimState s;
  s.name = std::move(name);
  s.loop = loop;
  s.length = length;
  // Captured by value: the pose function is called long after this call has returned.
  s.pose = [arm_deg, leg_deg](PoseContext& c) {
    c.rotate(kArm, {arm_deg, 0, 0});
    if (leg_deg != 0) c.rotate(kLeg, {leg_deg, 0, 0});
  };
  return s;
}

struct AnimFixture : testing_support::EngineFixture {
  // Registered in the constructor, so the system is in place before a test makes its first rig or
  // runs a frame.
  AnimFixture() { engine->add_system<Animation>(); }

  // A root with an arm and a leg, the smallest rig.
  GameObject* rig(const char* name = "rig") {
    // The child names are the strings behind kArm and kLeg; renaming one would leave the poses
    // without that bone to turn.
    GameObject* root = GameObject::create(name);
    GameObject::create("arm", root)->transform.set_local_position({0.3f, 1.4f, 0});
    GameObject::create("leg", root)->transform.set_local_position({0.1f, 0.9f, 0});
    return root;
  }
  GameObject* arm(GameObject* root) { return root->find_child("arm"); }
};

// idle (entry, looping) ⇄ jump (one-shot, an event halfway) on the flag "jumping".
struct Counter {
  int calls = 0;
};
// The event keeps `peak` as a raw pointer, so the counter has to outlive the last frame that is
// run. `flags` holds the starting values of the flags, which a reactivated animator goes back to.
std::shared_ptr<AnimatorController> jump_controller(Counter* peak,
                                                    std::vector<std::pair<std::string, bool>> flags = {}) {
  auto c = std::make_shared<AnimatorController>();
  AnimLayer L;
  AnimState idle = pose_state("idle", 0);
  idle.pose = [](PoseContext& p) { p.rotate(kArm, {40.0f * p.time, 0, 0}); };  // moves, so a frozen pose shows
  L.states.push_back(idle);
  AnimState jump = pose_state("jump", 90, 0, false, 0.5f);
  // The time is a fraction of the length here: 0.5 of 0.5 s is 0.25 s, or 15 frames at 60 a
  // second.
  jump.events.push_back({0.5f, true, "peak", [peak](GameObject&) { ++peak->calls; }});
  L.states.push_back(jump);
  // The "*" also matches while the jump itself is playing. With the flag still up, that must not
  // start the jump again, or the peak would be counted more than once.
  L.transitions.push_back({"*", "jump", {{"jumping", true}}, 0.0f});
  L.transitions.push_back({"jump", "idle", {{"jumping", false}}, 0.0f});
  c->layers.push_back(L);
  c->flags = std::move(flags);
  return c;
}

}  // namespace

TEST(Animator, SettingAFlagSelectsItsStateAndFiresItsEventOnce) {
  AnimFixture f;
  Counter peak;
  GameObject* root = f.rig();
  auto* a = root->add<Animator>(jump_controller(&peak));
  int named = 0;
  // A second way to hear the same event, by its name. It has to fire alongside the callback stored
  // in the event, hence the two counters.
  a->on_event("peak", [&] { ++named; });
  f.frames(10);
  EXPECT_TRUE(a->is_in_state("idle"));

  a->set_bool("jumping", true);
  f.frames(14);  // 14/60 s into a 0.5 s jump: the event at its middle is still ahead
  EXPECT_TRUE(a->is_in_state("jump"));
  EXPECT_EQ(peak.calls, 0);
  f.frames(2);
  EXPECT_EQ(peak.calls, 1);
  EXPECT_EQ(named, 1);
  f.frames(120);  // the one-shot holds its end while the flag stays up: no second pass
  EXPECT_TRUE(a->is_in_state("jump"));
  EXPECT_EQ(peak.calls, 1);
  EXPECT_NEAR(pitch(f.arm(root)), 90.0f, 0.01f);

  a->set_bool("jumping", false);
  f.frames(1);
  EXPECT_TRUE(a->is_in_state("idle"));
  a->set_bool("jumping", true);
  // 30 frames are 0.5 s, well past the peak at 0.25 s, so the second pass has had time to count.
  f.frames(30);
  EXPECT_EQ(peak.calls, 2);  // a fresh pass through the jump
}

TEST(Animator, TheFirstTransitionFromAnyStateThatHoldsKeepsItsStateWhileBothFlagsAreUp) {
  AnimFixture f;
  Counter peak;
  auto c = jump_controller(&peak);
  c->layers[0].states.push_back(pose_state("side", -45));
  // Listed after the jump: while both flags are up the jump wins, frame after frame.
  c->layers[0].transitions.push_back({"*", "side", {{"sidestep", true}}, 0.0f});
  auto* a = f.rig()->add<Animator>(c);
  f.frames(2);
  // Side is entered first, so the jump has to take over from a state whose own flag stays up.
  a->set_bool("sidestep", true);
  f.frames(1);
  EXPECT_TRUE(a->is_in_state("side"));
  a->set_bool("jumping", true);
  int changes = 0;
  // Starts as "side", so the one change allowed is side to jump. If the two "*" transitions took
  // turns, nearly every one of the 30 frames would count.
  std::string last = a->current_state();
  for (int i = 0; i < 30; ++i) {
    f.frames(1);
    if (a->current_state() != last) ++changes;
    last = a->current_state();
  }
  EXPECT_TRUE(a->is_in_state("jump"));
  EXPECT_EQ(changes, 1);
}

TEST(Animator, ALoopingStateFiresItsEventOncePerCycleEvenInALongFrame) {
  AnimFixture f;
  auto c = std::make_shared<AnimatorController>();
  AnimLayer L;
  // The event sits in the middle of the 0.1 s cycle, away from the wrap, so rounding at a cycle's
  // end can't add or lose a call: it falls at 0.05, 0.15 and so on up to 0.95 s.
  AnimState spin = pose_state("spin", 10, 0, true, 0.1f);
  int calls = 0;
  spin.events.push_back({0.05f, false, "", [&](GameObject&) { ++calls; }});  // in seconds
  L.states.push_back(spin);
  c->layers.push_back(L);
  f.rig()->add<Animator>(c);
  f.frames(60);  // 1 s: ten cycles
  EXPECT_EQ(calls, 10);
  // The time goes from 1.0 to 1.3 s in one step and crosses 1.05, 1.15 and 1.25, so the event has
  // to fire three times, not once for the frame.
  f.engine->frame(0.3);  // three cycles in one frame
  EXPECT_EQ(calls, 13);
}

TEST(Animator, FlagsAreStoredEvenWhenNoStateReadsThem) {
  AnimFixture f;
  Counter peak;
  auto* a = f.rig()->add<Animator>(jump_controller(&peak, {{"grounded", true}}));
  EXPECT_TRUE(a->get_bool("grounded"));
  // A transition names this flag but nobody has given it a value; it reads as false, just like a
  // name the controller has not heard of.
  EXPECT_FALSE(a->get_bool("jumping"));
  a->set_bool("holding_gun", true);
  EXPECT_TRUE(a->get_bool("holding_gun"));
  EXPECT_FALSE(a->get_bool("never_set"));
  a->set_bool("holding_gun", false);
  EXPECT_FALSE(a->get_bool("holding_gun"));
  f.frames(3);
  EXPECT_TRUE(a->is_in_state("idle"));
}

namespace {
// Notes the layer of each IK callback; the size of the list tells how many passes reached the
// behaviours.
struct IkSpy : Behaviour {
  std::vector<int> layers;
  void on_animator_ik(int layer) override { layers.push_back(layer); }
};
}  // namespace

TEST(Animator, DisabledKeepsPoseTimeAndFlagsAndFiresNothing) {
  AnimFixture f;
  Counter peak;
  GameObject* root = f.rig();
  auto* a = root->add<Animator>(jump_controller(&peak));
  auto* spy = root->add<IkSpy>();
  // Half a second of idle at 40 degrees a second puts the arm near 20, clear of the bound of 10
  // below. One layer gives one IK callback a frame, hence 30.
  f.frames(30);
  const float angle = pitch(f.arm(root));
  const float t = a->state_time();
  EXPECT_GT(angle, 10.0f);
  const size_t ik_calls = spy->layers.size();
  EXPECT_EQ(ik_calls, 30u);

  a->set_enabled(false);
  a->set_bool("jumping", true);  // stored while disabled
  // A second is four times what the jump needs to reach its peak, so a pass that still ran would
  // show in the state, the angle and the count.
  f.frames(60);
  EXPECT_FLOAT_EQ(pitch(f.arm(root)), angle);
  EXPECT_FLOAT_EQ(a->state_time(), t);
  EXPECT_TRUE(a->is_in_state("idle"));
  EXPECT_TRUE(a->get_bool("jumping"));
  EXPECT_EQ(peak.calls, 0);
  EXPECT_EQ(spy->layers.size(), ik_calls);

  a->set_enabled(true);
  // 20 frames are about 0.33 s: enough for the stored flag to start the jump and for its peak at
  // 0.25 s to pass once.
  f.frames(20);
  EXPECT_TRUE(a->is_in_state("jump"));
  EXPECT_EQ(peak.calls, 1);
}

TEST(Animator, ReactivationRestartsInTheEntryStateWithDefaultFlags) {
  // The object itself, or an ancestor, going away and coming back.
  for (const bool via_parent : {false, true}) {
    SCOPED_TRACE(via_parent ? "parent hidden" : "object hidden");
    AnimFixture f;
    Counter peak;
    GameObject* holder = GameObject::create("holder");
    GameObject* root = f.rig();
    root->set_parent(holder);
    auto* a = root->add<Animator>(jump_controller(&peak, {{"grounded", true}}));
    // Three kinds of flag: one without a default, one moved away from its default of true, and one
    // the controller does not know. The first and last must read false afterwards, the middle one
    // true.
    a->set_bool("jumping", true);
    a->set_bool("grounded", false);
    a->set_bool("extra", true);
    f.frames(30);
    ASSERT_TRUE(a->is_in_state("jump"));

    GameObject* hide = via_parent ? holder : root;
    hide->set_active(false);
    f.frames(5);
    hide->set_active(true);
    // No frame is run between showing the object and these checks, so the reset has to be complete
    // by then and can't wait for the next pass.
    EXPECT_TRUE(a->is_in_state("idle"));
    EXPECT_FLOAT_EQ(a->state_time(), 0.0f);
    EXPECT_FALSE(a->get_bool("jumping"));
    EXPECT_TRUE(a->get_bool("grounded"));
    EXPECT_FALSE(a->get_bool("extra"));
    // Had the jumping flag survived anywhere, the "*" transition would take the animator out of
    // idle within these frames.
    f.frames(5);
    EXPECT_TRUE(a->is_in_state("idle"));
  }
}

TEST(Animator, AnEventThatHidesItsObjectEndsThePassCleanly) {
  AnimFixture f;
  auto c = std::make_shared<AnimatorController>();
  AnimLayer L;
  AnimState s = pose_state("s", 30, 0, true, 0.2f);
  int later = 0;
  // Fires at 0.02 s, a tenth of 0.2 s, and hides the object while the events are still being
  // walked through. The next one, due at 0.1 s, must then stay silent.
  s.events.push_back({0.1f, true, "", [](GameObject& o) { o.set_active(false); }});
  s.events.push_back({0.5f, true, "", [&](GameObject&) { ++later; }});
  L.states.push_back(s);
  c->layers.push_back(L);
  GameObject* root = f.rig();
  auto* a = root->add<Animator>(c);
  f.engine->frame(0.3);  // both event times fall in this one frame
  EXPECT_FALSE(root->active_self());
  EXPECT_EQ(later, 0);
  root->set_active(true);
  // Time the interrupted pass had already covered must not carry over into the new start.
  EXPECT_FLOAT_EQ(a->state_time(), 0.0f);
}

TEST(Animator, CrossfadesBlendLocalTransforms) {
  AnimFixture f;
  auto c = std::make_shared<AnimatorController>();
  AnimLayer L;
  L.states = {pose_state("a", 0), pose_state("b", 80)};
  L.transitions.push_back({"a", "b", {{"b", true}}, 0.2f});
  L.transitions.push_back({"b", "a", {{"b", false}}, 0.2f});
  c->layers.push_back(L);
  GameObject* root = f.rig();
  auto* a = root->add<Animator>(c);
  f.frames(2);
  EXPECT_NEAR(pitch(f.arm(root)), 0.0f, 1e-3f);

  a->set_bool("b", true);
  // The fade of 0.2 s takes 12 frames, so six of them give half of 80 degrees. An even fade moves
  // about 6.7 degrees a frame, which makes the tolerance of 3 tight enough to notice a fade
  // running one frame early or late.
  f.frames(6);  // halfway through the fade
  EXPECT_TRUE(a->in_transition());
  EXPECT_NEAR(pitch(f.arm(root)), 40.0f, 3.0f);
  // 18 frames in all, beyond the 12 of the fade.
  f.frames(12);
  EXPECT_FALSE(a->in_transition());
  EXPECT_NEAR(pitch(f.arm(root)), 80.0f, 1e-3f);

  // Turning back halfway fades from where the arm is, without a jump.
  a->set_bool("b", false);
  f.frames(6);
  const float mid = pitch(f.arm(root));
  a->set_bool("b", true);
  f.frames(1);
  // The arm is near 40 here. A fade that restarted from either end pose would throw it some 40
  // degrees in one frame, far outside the 8 allowed.
  EXPECT_NEAR(pitch(f.arm(root)), mid, 8.0f);
  f.frames(30);
  EXPECT_NEAR(pitch(f.arm(root)), 80.0f, 1e-3f);
}

TEST(Animator, PlayJumpsAtOnceAndUnknownStatesAreRefused) {
  AnimFixture f;
  auto c = std::make_shared<AnimatorController>();
  AnimLayer L;
  L.states = {pose_state("a", 0), pose_state("b", 80, 0, true, 2.0f)};
  c->layers.push_back(L);
  GameObject* root = f.rig();
  auto* a = root->add<Animator>(c);
  f.frames(2);
  EXPECT_TRUE(a->play("b", 0, 0.5f));
  // The third argument is a fraction of the length: 0.5 of 2 s is 1 s. It can be read at once,
  // before a frame has run.
  EXPECT_FLOAT_EQ(a->state_time(), 1.0f);
  f.frames(1);
  EXPECT_NEAR(pitch(f.arm(root)), 80.0f, 1e-3f);
  EXPECT_FALSE(a->in_transition());

  // Emptied first, so the message found below can only come from the refused calls.
  log::clear_recent();
  EXPECT_FALSE(a->play("nope"));
  // State "a" does exist on layer 0, so the layer index, out of range here, is the reason for the
  // refusal.
  EXPECT_FALSE(a->play("a", 3));
  EXPECT_TRUE(log::recent_contains("no state 'nope'"));
  EXPECT_TRUE(a->is_in_state("b"));
}

TEST(Animator, UpperLayersBlendOverTheBaseOnlyOnTheBonesTheyPose) {
  struct Case {
    float weight, arm, leg;
  };
  // The arm goes from the base's 0 toward the wave's 90 by the weight, so 0.5 gives 45. The leg is
  // expected at 30 throughout, because the wave's pose does not touch it.
  for (const Case& k : {Case{1.0f, 90.0f, 30.0f}, Case{0.5f, 45.0f, 30.0f}, Case{0.0f, 0.0f, 30.0f}}) {
    SCOPED_TRACE(k.weight);
    AnimFixture f;
    auto c = std::make_shared<AnimatorController>();
    AnimLayer base;
    base.states = {pose_state("run", 0, 30)};
    AnimLayer wave;
    wave.name = "wave";
    AnimState up;
    up.name = "up";
    up.pose = [](PoseContext& p) { p.rotate(kArm, {90, 0, 0}); };
    wave.states = {up};
    c->layers = {base, wave};
    GameObject* root = f.rig();
    auto* a = root->add<Animator>(c);
    // Index 1 is the wave, second in the list; the base layer is 0.
    a->set_layer_weight(1, k.weight);
    f.frames(2);
    EXPECT_NEAR(pitch(f.arm(root)), k.arm, 0.01f);
    EXPECT_NEAR(pitch(root->find_child("leg")), k.leg, 0.01f);
  }
}

TEST(Animator, RootMotionOffKeepsTheRootWhereItIs) {
  for (const bool root_motion : {false, true}) {
    SCOPED_TRACE(root_motion ? "on" : "off");
    AnimFixture f;
    auto clip = std::make_shared<Clip>("lunge", false);
    // The root travels 5 units along the clip's z in one second, while the arm turns to 60
    // degrees.
    clip->position("", {{0.0f, {0, 0, 0}}, {1.0f, {0, 0, 5}}});
    clip->euler("arm", {{0.0f, {0, 0, 0}}, {1.0f, {60, 0, 0}}});
    auto c = std::make_shared<AnimatorController>();
    AnimLayer L;
    AnimState s;
    s.name = "lunge";
    s.clip = clip;
    L.states = {s};
    c->layers.push_back(L);
    GameObject* root = f.rig();
    root->transform.set_position({2, 0, 0});
    root->transform.set_euler_angles({0, 90, 0});  // facing +x
    auto* a = root->add<Animator>(c);
    a->set_apply_root_motion(root_motion);
    EXPECT_EQ(a->apply_root_motion(), root_motion);
    f.frames(30);
    // Half a second is half of 60 degrees. A frame is worth one degree here, the same as the
    // tolerance.
    EXPECT_NEAR(pitch(f.arm(root)), 30.0f, 1.0f);  // parts below the root always move
    const glm::vec3 p = root->transform.position();
    // Half of the 5 units is 2.5. With the root turned by 90 degrees, its forward is +x, so it
    // ends near x = 4.5.
    if (root_motion) {
      // Moved by what the clip moved, from where it stood, along its own forward.
      EXPECT_NEAR(glm::distance(p, glm::vec3(2 + 2.5f * std::sin(glm::radians(90.0f)), 0, 0)), 0.0f, 0.05f);
    } else {
      // Compared exactly: with root motion off, the root's position must not be written at all.
      EXPECT_EQ(p, glm::vec3(2, 0, 0));
    }
  }
}

TEST(Animator, ThePassRunsInCreationOrder) {
  AnimFixture f;
  std::vector<std::string> order;
  auto make = [&](const char* name) {
    auto c = std::make_shared<AnimatorController>();
    AnimLayer L;
    AnimState s = pose_state("s", 10);
    // Due at time 0, so the very first pass fires it and a single frame is enough to record the
    // order.
    s.events.push_back({0.0f, true, "", [&order, name](GameObject&) { order.push_back(name); }});
    L.states = {s};
    c->layers.push_back(L);
    return c;
  };
  GameObject* first = f.rig("first");
  GameObject* second = f.rig("second");
  // Components added the other way round: creation order of the animators is what counts.
  second->add<Animator>(make("second"));
  first->add<Animator>(make("first"));
  f.frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"second", "first"}));
}

// ---- IK ---------------------------------------------------------------------------------------

namespace {

// Hands its goal and weight to the animator from inside the IK callback, so a test can change the
// fields between frames and see the effect in the next pass. Calls are counted before the layer
// check, so they cover all layers.
struct Reacher : Behaviour {
  glm::vec3 goal{0.0f};
  float weight = 0;
  int calls = 0;
  void on_animator_ik(int layer) override {
    ++calls;
    if (layer != 0) return;
    auto* a = game_object()->get<Animator>();
    a->set_ik_position(IkGoal::left_hand, goal);
    a->set_ik_weight(IkGoal::left_hand, weight);
  }
};

// The pose does not depend on time, so each pass lays the same angles and hand positions taken in
// different frames can be compared.
std::shared_ptr<AnimatorController> arms_forward() {
  auto c = std::make_shared<AnimatorController>();
  AnimLayer L;
  AnimState s;
  s.name = "hold";
  s.pose = [](PoseContext& p) {
    p.rotate(humanoid::arm_l, {-50, 0, -10});
    p.rotate(humanoid::forearm_l, {-40, 0, 0});
  };
  L.states = {s};
  c->layers.push_back(L);
  return c;
}

}  // namespace

TEST(AnimatorIk, WeightZeroLeavesTheHandWhereThePosePutIt) {
  AnimFixture f;
  // Two identical rigs side by side; only one has a behaviour setting IK goals.
  GameObject* posed = GameObject::create("posed");
  humanoid::build_skeleton(posed);
  posed->add<Animator>(arms_forward());
  GameObject* ik = GameObject::create("ik");
  humanoid::build_skeleton(ik);
  ik->add<Animator>(arms_forward());
  auto* reacher = ik->add<Reacher>();
  // Three units ahead, far from where the pose holds the hand, so even a small pull toward the
  // goal would break the exact comparison below.
  reacher->goal = {0.5f, 0.2f, 3.0f};
  reacher->weight = 0.0f;
  f.frames(3);
  const glm::vec3 want = posed->find_descendant("hand_l")->transform.position();
  // Exact equality can hold because both rigs stand at the same default place and go through the
  // same pose.
  EXPECT_EQ(ik->find_descendant("hand_l")->transform.position(), want);
  // The callback still comes in each of the three frames, although its weight is 0.
  EXPECT_EQ(reacher->calls, 3);
}

TEST(AnimatorIk, WeightOnePutsTheHandOnAReachableGoal) {
  AnimFixture f;
  GameObject* root = GameObject::create("hero");
  // Moved and turned on purpose: the goal is a world position, and a solver that took it as
  // relative to the root would miss it.
  root->transform.set_position({1, 0, 4});
  root->transform.set_euler_angles({0, 30, 0});
  humanoid::build_skeleton(root);
  root->add<Animator>(arms_forward());
  auto* reacher = root->add<Reacher>();
  // The weight is still 0 in this frame, so it lays the plain pose from which the hand and
  // shoulder positions are taken.
  f.frames(1);
  GameObject* hand = root->find_descendant("hand_l");
  const glm::vec3 posed = hand->transform.position();
  const glm::vec3 shoulder = root->find_descendant("arm_l")->transform.position();
  reacher->goal = shoulder + glm::vec3(0.15f, -0.2f, 0.35f);
  // The offset is about 0.43 long, against a bound of 0.56 for the stretched arm. It is an ASSERT
  // because, with the goal out of reach, the distance check below would mean nothing.
  ASSERT_LT(glm::length(reacher->goal - shoulder), 0.29f + 0.27f);
  reacher->weight = 1.0f;
  f.frames(2);
  EXPECT_LT(glm::distance(hand->transform.position(), reacher->goal), 1e-3f);
  // The pose is laid again every pass: IK does not pile up, and weight 0 gives the pose back.
  reacher->weight = 0.0f;
  f.frames(1);
  EXPECT_LT(glm::distance(hand->transform.position(), posed), 1e-4f);
}
