/*
 * Builds the inspector and the dog as trees of named joints with meshes hung on them, and supplies
 * the poses that move those joints. Building and posing meet only through the joint names: the
 * bone ids used by the poses must spell the names given to the nodes. Each controller state runs
 * one pose for the man and one for the dog on the same phase, so the pair stays in step. The poses
 * keep nothing between calls and work everything out from the context they are given.
 */
#include "game/level/chase_models.h"

#include <cmath>
#include <string>

#include "engine/anim/humanoid.h"
#include "engine/scene/game_object.h"
#include "game/level/model_kit.h"

namespace game::level {

namespace {

using engine::GameObject;
using namespace kit;
namespace hu = engine::humanoid;

// One full turn in radians, so a sine of kTau * phase ends a cycle at the value it began with and
// looping poses have no seam.
constexpr float kTau = 6.2831853f;
constexpr glm::vec4 kUniform = rgb(0x1f2f5c), kTrousers = rgb(0x18223f), kSkin = rgb(0xe6b48f);
constexpr glm::vec4 kShoe = rgb(0x141414), kGold = rgb(0xf2c230), kCap = rgb(0x15203d), kWhite = rgb(0xf4f4f4);
constexpr glm::vec4 kFur = rgb(0x8a5a32), kFurDark = rgb(0x4a2e18), kNose = rgb(0x111111);

// Reads the bone's name straight away, so the bone must exist. Left and right limbs pass the same
// key, which works because their looks are identical.
void wear(GameObject* bone, const std::string& key, const Look& look) {
  dress(bone, bone->name() + "_mesh", "police:" + key, look);
}

Look limb_look(float length, float radius, glm::vec4 c) {
  Look l;
  l.solid.push_back(limb({0, 0, 0}, {0, -length, 0}, radius, c));
  return l;
}

// The skeleton has to come first, since the meshes are hung on bones looked up by name. Limb
// lengths are taken from the same proportions that placed the joints, so a change to them moves
// joints and meshes together.
void build_inspector(GameObject* police) {
  GameObject* man = node(police, "inspector");
  const hu::Proportions p;
  hu::build_skeleton(man, p);
  auto bone = [&](const char* n) { return man->find_descendant(n); };

  Look hips;
  hips.solid.push_back(block({0, 0, 0}, {0.34f, 0.2f, 0.22f}, kTrousers, 0.04f));
  hips.solid.push_back(block({0, 0.09f, 0}, {0.36f, 0.05f, 0.24f}, kShoe));  // belt
  // Details stand slightly proud of the surface behind them so they are not buried in it: the
  // belt's front is at z = 0.12 and this buckle reaches 0.127.
  hips.solid.push_back(block({0, 0.09f, 0.122f}, {0.07f, 0.045f, 0.01f}, kGold));
  wear(bone("hips"), "hips", hips);

  Look torso;
  torso.solid.push_back(block({0, 0.27f, 0}, {0.42f, 0.5f, 0.25f}, kUniform, 0.06f));
  torso.solid.push_back(block({0, 0.44f, 0.118f}, {0.14f, 0.1f, 0.02f}, kWhite));       // collar
  torso.solid.push_back(block({0, 0.34f, 0.13f}, {0.05f, 0.18f, 0.015f}, kTrousers));   // tie
  torso.solid.push_back(ball({-0.11f, 0.38f, 0.13f}, {0.04f, 0.045f, 0.012f}, kGold));  // badge
  for (float y : {0.16f, 0.26f}) torso.solid.push_back(ball({0.06f, y, 0.128f}, 0.014f, kGold));
  for (int s : {-1, 1}) torso.solid.push_back(block({s * 0.2f, 0.5f, 0}, {0.1f, 0.03f, 0.2f}, kGold));  // epaulettes
  wear(bone("torso"), "torso", torso);

  Look head;
  head.solid.push_back(limb({0, -0.1f, 0}, {0, 0.0f, 0}, 0.06f, kSkin));  // neck
  head.solid.push_back(ball({0, 0.12f, 0.01f}, {0.125f, 0.14f, 0.13f}, kSkin));
  head.solid.push_back(ball({0, 0.1f, 0.13f}, 0.025f, rgb(0xd99a76)));                           // nose
  head.solid.push_back(block({0, 0.065f, 0.12f}, {0.1f, 0.025f, 0.03f}, rgb(0x3b2616), 0.01f));  // moustache
  for (int s : {-1, 1}) head.solid.push_back(ball({s * 0.045f, 0.15f, 0.118f}, 0.016f, kNose));
  head.solid.push_back(shape(unit_dome(), {0, 0.2f, 0}, kCap, {}, {0.14f, 0.09f, 0.15f}));
  head.solid.push_back(rod({0, 0.2f, 0}, 0.145f, 0.05f, kCap));
  head.solid.push_back(block({0, 0.215f, 0.15f}, {0.22f, 0.018f, 0.1f}, kShoe, 0.008f));  // visor
  head.solid.push_back(ball({0, 0.255f, 0.14f}, {0.03f, 0.03f, 0.01f}, kGold));
  wear(bone("head"), "head", head);

  for (const char* side : {"_l", "_r"}) {
    const std::string s(side);
    wear(bone(("arm" + s).c_str()), "arm", limb_look(p.upper_arm, 0.058f, kUniform));
    wear(bone(("forearm" + s).c_str()), "forearm", limb_look(p.forearm, 0.05f, kUniform));
    Look hand;
    hand.solid.push_back(ball({0, -0.045f, 0}, {0.045f, 0.06f, 0.035f}, kWhite));  // gloves
    wear(bone(("hand" + s).c_str()), "hand", hand);
    wear(bone(("leg" + s).c_str()), "leg", limb_look(p.thigh, 0.075f, kTrousers));
    wear(bone(("shin" + s).c_str()), "shin", limb_look(p.shin, 0.065f, kTrousers));
    Look foot;
    foot.solid.push_back(block({0, -0.01f, 0.05f}, {0.11f, 0.07f, 0.24f}, kShoe, 0.03f));
    wear(bone(("foot" + s).c_str()), "foot", foot);
  }
}

// Heights add up through the parents: the body sits at 0.48, a leg joint 0.04 below it and a paw
// centre 0.42 below that, leaving the paw 0.02 above the ground. Changing one of these means
// adjusting the others.
void build_dog(GameObject* police) {
  GameObject* dog = node(police, "dog", {0.85f, 0, -0.35f});
  GameObject* body = node(dog, "dog_body", {0, 0.48f, 0});
  Look b;
  b.solid.push_back(ball({0, 0, 0}, {0.15f, 0.15f, 0.33f}, kFur));
  b.solid.push_back(ball({0, 0.05f, 0.12f}, {0.13f, 0.12f, 0.16f}, kFurDark));
  b.solid.push_back(rod({0, 0.1f, 0.24f}, 0.1f, 0.04f, rgb(0xc0392b), {-60, 0, 0}));  // collar
  dress(body, "dog_body_mesh", "police:dog_body", b);

  GameObject* head = node(body, "dog_head", {0, 0.14f, 0.3f});
  Look h;
  h.solid.push_back(ball({0, 0.05f, 0.04f}, {0.11f, 0.1f, 0.12f}, kFur));
  h.solid.push_back(ball({0, 0.01f, 0.16f}, {0.06f, 0.055f, 0.09f}, kFurDark));  // muzzle
  h.solid.push_back(ball({0, 0.035f, 0.245f}, 0.025f, kNose));
  for (int s : {-1, 1}) {
    h.solid.push_back(ball({s * 0.045f, 0.09f, 0.12f}, 0.018f, kNose));
    h.solid.push_back(cone({s * 0.07f, 0.11f, 0.0f}, 0.04f, 0.11f, kFurDark, {0, 0, s * -18.0f}));
  }
  dress(head, "dog_head_mesh", "police:dog_head", h);

  for (const char* leg : {"dog_leg_fl", "dog_leg_fr", "dog_leg_bl", "dog_leg_br"}) {
    const std::string n(leg);
    // The last two letters place the leg: "dog_leg_br" ends in r, giving x = 0.08, and has b
    // before it, giving z = -0.2.
    const float x = n.back() == 'l' ? -0.08f : 0.08f;
    const float z = n[n.size() - 2] == 'f' ? 0.2f : -0.2f;
    GameObject* j = node(body, n, {x, -0.04f, z});
    Look l;
    l.solid.push_back(limb({0, 0, 0}, {0, -0.4f, 0}, 0.04f, kFur));
    l.solid.push_back(ball({0, -0.42f, 0.03f}, {0.04f, 0.03f, 0.06f}, kFurDark));
    dress(j, n + "_mesh", "police:dog_leg", l);
  }
  GameObject* tail = node(body, "dog_tail", {0, 0.06f, -0.31f});
  Look t;
  t.solid.push_back(limb({0, 0, 0}, {0, 0.12f, -0.14f}, 0.025f, kFurDark));
  dress(tail, "dog_tail_mesh", "police:dog_tail", t);
}

const engine::BoneId kInspector = engine::bone_id("inspector");
const engine::BoneId kDogBody = engine::bone_id("dog_body");
const engine::BoneId kDogHead = engine::bone_id("dog_head");
const engine::BoneId kDogTail = engine::bone_id("dog_tail");
const engine::BoneId kLegFL = engine::bone_id("dog_leg_fl"), kLegFR = engine::bone_id("dog_leg_fr");
const engine::BoneId kLegBL = engine::bone_id("dog_leg_bl"), kLegBR = engine::bone_id("dog_leg_br");

// The inspector's grab: leaning in, both arms out toward the runner (the reaching hand is bent
// onto him by the hand goal).
void grab(engine::PoseContext& c) {
  const float s = std::sin(kTau * c.phase);
  // The catch turns the chaser and stands him beside the runner; the inspector steps in so
  // that the reaching shoulder ends up at the runner's back (left hand from the runner's left,
  // right hand when caught in the left lane).
  const bool left_reach = c.animator().ik_weight(engine::IkGoal::left_hand) > 0;
  c.offset(kInspector, left_reach ? glm::vec3(-0.51f, 0, 0.65f) : glm::vec3(0, 0, -0.27f));
  // Negative x angles swing a hanging limb forward. The head tips back 14 degrees against the
  // torso's lean of 16 to 20, keeping the face nearly level, and the arms sway in opposition: at s
  // = 1 the left is at -86 and the right at -66.
  c.rotate(hu::torso, {18 + 2 * s, 0, 0});
  c.rotate(hu::head, {-14, 0, 0});
  c.rotate(hu::arm_l, {-80 - 6 * s, 0, -8});
  c.rotate(hu::arm_r, {-72 + 6 * s, 0, 8});
  c.rotate(hu::forearm_l, {-20, 0, 0});
  c.rotate(hu::forearm_r, {-25, 0, 0});
  c.rotate(hu::leg_l, {-22, 0, -4});
  c.rotate(hu::leg_r, {16, 0, 4});
  c.rotate(hu::shin_l, {28, 0, 0});
  c.rotate(hu::shin_r, {18, 0, 0});
}

// The lambda copies the two function pointers, so the state stays valid after this call returns.
engine::AnimState both(const char* name, void (*man)(engine::PoseContext&), void (*dog)(engine::PoseContext&),
                       float length, bool loop) {
  engine::AnimState s;
  s.name = name;
  s.pose = [man, dog](engine::PoseContext& c) {
    man(c);
    dog(c);
  };
  s.length = length;
  s.loop = loop;
  return s;
}

engine::AnimTransition to(const char* state, std::initializer_list<engine::AnimCondition> when, float blend) {
  engine::AnimTransition t;
  t.from = "*";
  t.to = state;
  t.when = when;
  t.blend = blend;
  return t;
}

}  // namespace

void dog_run(engine::PoseContext& c) {
  // A gallop: the front pair and the back pair swing against each other.
  const float s = std::sin(kTau * c.phase);
  // Twice the leg frequency, so the body dips at both ends of the swing. At phase 0.25 the front
  // legs are at -38 and -30, the back ones at 34 and 26, and the body is 0.03 down; it is highest
  // at phases 0 and 0.5, as the legs pass under it.
  const float bob = std::cos(2 * kTau * c.phase);
  c.offset(kDogBody, {0, 0.03f * bob, 0});
  c.rotate(kDogBody, {4 * s, 0, 0});
  c.rotate(kDogHead, {-6 * s, 0, 0});
  c.rotate(kLegFL, {-38 * s, 0, 0});
  c.rotate(kLegFR, {-30 * s, 0, 0});
  c.rotate(kLegBL, {34 * s, 0, 0});
  c.rotate(kLegBR, {26 * s, 0, 0});
  c.rotate(kDogTail, {0, 25 * std::sin(2 * kTau * c.phase), 0});
}

void dog_jump(engine::PoseContext& c) {
  // Half a sine: 0 at take-off, 1 at phase 0.5, 0 on landing. The clamp holds the landed pose if
  // the phase runs past 1; at 1.2 the sine would otherwise be about -0.59 and sink the body by
  // 0.15.
  const float up = std::sin(3.14159265f * std::min(c.phase, 1.0f));
  c.offset(kDogBody, {0, 0.25f * up, 0});
  c.rotate(kDogBody, {-12 * up, 0, 0});
  c.rotate(kLegFL, {-60 * up, 0, 0});
  c.rotate(kLegFR, {-60 * up, 0, 0});
  c.rotate(kLegBL, {55 * up, 0, 0});
  c.rotate(kLegBR, {55 * up, 0, 0});
  c.rotate(kDogTail, {-30 * up, 0, 0});
}

void dog_catch(engine::PoseContext& c) {
  // Planted on its haunches, barking up at the runner.
  const float bark = std::fabs(std::sin(kTau * c.phase));
  c.offset(kDogBody, {0, -0.08f, 0});
  // The legs and head inherit this pitch. The front legs' 16 nearly cancels it, leaving them close
  // to upright, while the back legs end up at -68, folded forward under the body.
  c.rotate(kDogBody, {-18, 0, 0});
  c.rotate(kDogHead, {-10 - 14 * bark, 0, 0});
  c.rotate(kLegFL, {16, 0, 0});
  c.rotate(kLegFR, {16, 0, 0});
  c.rotate(kLegBL, {-50, 0, 0});
  c.rotate(kLegBR, {-50, 0, 0});
  c.rotate(kDogTail, {0, 35 * std::sin(2 * kTau * c.phase), 0});
}

GameObject* build_police(GameObject* parent) {
  GameObject* police = GameObject::create("police", parent);
  build_inspector(police);
  build_dog(police);
  return police;
}

std::shared_ptr<const engine::AnimatorController> chaser_controller() {
  // Built on the first call and shared by every later one, hence const: a change would reach all
  // users of the controller.
  static const std::shared_ptr<const engine::AnimatorController> controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimLayer base;
    base.states.push_back(both("run", hu::run, dog_run, 0.62f, true));
    base.states.push_back(both("jump", hu::jump, dog_jump, 0.75f, false));
    base.states.push_back(both("catch", grab, dog_catch, 0.6f, true));
    base.entry = "run";
    // The conditions do not overlap: cut leads to the catch whatever jump says, and the other two
    // both need cut to be false. With jump and cut both set, only the catch fits, so a jump cannot
    // interrupt it.
    base.transitions = {
        to("catch", {{"cut", true}}, 0.1f),
        to("jump", {{"jump", true}, {"cut", false}}, 0.08f),
        to("run", {{"jump", false}, {"cut", false}}, 0.12f),
    };
    c->layers.push_back(std::move(base));
    c->flags = {{"play", false}, {"cut", false}, {"jump", false}};
    return c;
  }();
  return controller;
}

}  // namespace game::level
