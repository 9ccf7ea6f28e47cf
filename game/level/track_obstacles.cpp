// The obstacle templates the track generator copies into its patterns: stopped trains in two
// liveries, the ramp that leads onto them, the moving train, three barriers, the footbridge and
// its two pier variants, and the power poles. Every object's origin is where the generator puts
// it (lane x, the kind's height, the row's z); the parts are measured down to the floor from
// there, so each kind stands on the ballast at its own height.
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "game/data/TrainHorn.h"
#include "game/level/track_parts.h"
#include "game/runner/run_state.h"
#include "game/track/Cotdien.h"
#include "game/track/Shipmuving.h"

namespace game::level {

using engine::GameObject;
using namespace kit;
using glm::vec3;
using glm::vec4;

GameObject* tagged_box(GameObject* parent, const std::string& name, const std::string& tag, vec3 centre, vec3 size,
                       vec3 euler) {
  GameObject* o = GameObject::create(name, parent);
  o->set_tag(tag);
  o->transform.set_local_position(centre);
  o->transform.set_local_euler_angles(euler);
  o->add<engine::BoxCollider>(size);
  return o;
}

GameObject* trigger_box(GameObject* parent, const std::string& name, const std::string& tag, vec3 centre, vec3 size) {
  GameObject* o = tagged_box(parent, name, tag, centre, size);
  o->get<engine::BoxCollider>()->set_trigger(true);
  return o;
}

namespace {

constexpr float kTrainLength = 8.0f;
constexpr float kTrainWidth = 2.2f;
constexpr float kTrainHeight = kRoofTop - kTrackFloor;

struct Livery {
  vec4 body, stripe, front, roof, skirt;
};
constexpr Livery kRed{rgb(0xC8322B), rgb(0xF2F0EA), rgb(0xF3C53A), rgb(0xB9BEC4), rgb(0x3A3D42)};
constexpr Livery kBlue{rgb(0x2F6FB7), rgb(0xF08A24), rgb(0xDDE3EA), rgb(0xA7B0BA), rgb(0x2E3238)};
constexpr Livery kExpress{rgb(0x2E8B57), rgb(0xF4D03F), rgb(0xF4D03F), rgb(0xC2C8CC), rgb(0x2B2F33)};

// A carriage standing on `g` (the floor in the object's frame), its front toward -z.
Look train_look(const Livery& c, float g) {
  Look l;
  const float half = kTrainLength * 0.5f;
  const vec4 glass = rgb(0x1F2B3A), wheel = rgb(0x22252A), door = c.body * 0.78f;
  // Running gear.
  l.solid.push_back(block({0, g + 0.32f, 0}, {1.7f, 0.44f, kTrainLength - 0.8f}, c.skirt));
  for (float z : {-2.9f, -2.0f, 2.0f, 2.9f}) {
    for (float x : {-0.82f, 0.82f}) l.solid.push_back(rod({x, g + 0.3f, z}, 0.3f, 0.16f, wheel, {0, 0, 90}));
  }
  // Body, skirt and roof.
  l.solid.push_back(block({0, g + 1.8f, 0.05f}, {kTrainWidth, 2.5f, kTrainLength - 0.1f}, c.body, 0.08f));
  l.solid.push_back(block({0, g + 0.62f, 0.05f}, {kTrainWidth - 0.06f, 0.2f, kTrainLength - 0.2f}, c.skirt));
  l.solid.push_back(
      block({0, kTrainHeight + g - 0.09f, 0.05f}, {kTrainWidth - 0.18f, 0.18f, kTrainLength - 0.3f}, c.roof, 0.05f));
  l.solid.push_back(block({0, g + 1.25f, 0.05f}, {kTrainWidth + 0.03f, 0.26f, kTrainLength - 0.08f}, c.stripe));
  for (float z : {-1.6f, 1.9f})
    l.solid.push_back(block({0, kTrainHeight + g + 0.08f, z}, {1.1f, 0.22f, 1.4f}, c.roof * 0.85f, 0.04f));
  // Windows and doors along both sides.
  for (float s : {-1.0f, 1.0f}) {
    for (float z : {-2.4f, -0.9f, 0.9f, 2.4f}) {
      l.solid.push_back(block({s * (kTrainWidth * 0.5f + 0.01f), g + 2.15f, z}, {0.04f, 0.72f, 1.05f}, glass));
    }
    l.solid.push_back(block({s * (kTrainWidth * 0.5f + 0.012f), g + 1.7f, 0.0f}, {0.03f, 1.95f, 0.62f}, door));
    l.solid.push_back(block({s * (kTrainWidth * 0.5f + 0.02f), g + 2.15f, 0.0f}, {0.03f, 0.6f, 0.4f}, glass));
  }
  // The front: a painted cab with its windscreen and lamps.
  l.solid.push_back(block({0, g + 1.75f, -half + 0.06f}, {kTrainWidth - 0.04f, 2.3f, 0.12f}, c.front, 0.04f));
  l.solid.push_back(block({0, g + 2.3f, -half - 0.01f}, {1.7f, 0.75f, 0.05f}, glass));
  l.solid.push_back(block({0, g + 0.75f, -half - 0.08f}, {kTrainWidth - 0.2f, 0.3f, 0.18f}, c.skirt));
  for (float x : {-0.7f, 0.7f}) l.glow.push_back(ball({x, g + 1.15f, -half - 0.02f}, 0.12f, rgb(0xFFF4C8)));
  l.glow.push_back(block({0, g + 2.85f, -half - 0.01f}, {0.9f, 0.16f, 0.04f}, rgb(0xFFB347)));
  return l;
}

// The tagged faces of a carriage: the deadly front, the sides that make the runner stumble, the
// roof to run on, a core that stops projectiles, and a drop marker behind it.
void train_faces(GameObject* o, float g) {
  const float half = kTrainLength * 0.5f;
  // The front stops short of the roof, so a runner crossing from one roof to the next one
  // never touches the front of the carriage behind.
  tagged_box(o, "front", "die", {0, g + 1.4f, -half + 0.15f}, {kTrainWidth, 2.8f, 0.3f});
  for (float s : {-1.0f, 1.0f}) {
    tagged_box(o, s < 0 ? "side_l" : "side_r", "ship", {s * (kTrainWidth * 0.5f - 0.1f), g + 1.5f, 0.2f},
               {0.2f, 3.0f, kTrainLength - 0.4f});
  }
  tagged_box(o, "roof", "headship", {0, g + kTrainHeight - 0.2f, 0}, {kTrainWidth, 0.4f, kTrainLength});
  tagged_box(o, "core", "taucat", {0, g + 1.5f, 0.2f}, {kTrainWidth - 0.6f, 2.4f, kTrainLength - 1.0f});
  trigger_box(o, "drop", "down", {0, g + kTrainHeight + 0.7f, half + 0.6f}, {kTrainWidth - 0.2f, 1.2f, 0.8f});
}

GameObject* stopped_train(const std::string& name, const Livery& c) {
  GameObject* o = GameObject::create(name);
  const float g = kTrackFloor - 1.6f;
  dress(o, "carriage", "track/" + name, train_look(c, g));
  train_faces(o, g);
  return o;
}

// The ramp in front of a carriage: it rises over one row from the ballast to the roof behind it.
GameObject* ramp() {
  GameObject* o = GameObject::create("makeemtyship");
  const float g = kTrackFloor - 0.6f;
  const float rise = kTrainHeight;
  const vec3 dir = glm::normalize(vec3(0, rise, kTrainLength));
  const vec3 normal = glm::normalize(vec3(0, kTrainLength, -rise));
  const float length = std::sqrt(rise * rise + kTrainLength * kTrainLength);
  const vec3 mid{0, g + rise * 0.5f, 0};
  const vec3 tilt = facing(dir);
  Look l;
  const vec4 steel = rgb(0x8E969E), dark = rgb(0x4A4F55), yellow = rgb(0xF2C230), black = rgb(0x25272B);
  l.solid.push_back(block(mid - normal * 0.2f, {2.1f, 0.4f, length + 0.1f}, steel, 0.03f, tilt));
  for (int k = 0; k < 6; ++k) {
    const float t = (static_cast<float>(k) + 0.5f) / 6.0f - 0.5f;
    l.solid.push_back(block(mid + dir * (t * length) + normal * 0.01f, {1.9f, 0.02f, 0.55f},
                            k % 2 == 0 ? yellow : black, 0.0f, tilt));
  }
  // Side frames under the slope, deepening toward the carriage.
  for (float s : {-1.0f, 1.0f}) {
    for (int k = 0; k < 4; ++k) {
      const float z = -kTrainLength * 0.5f + 1.0f + static_cast<float>(k) * 2.0f;
      const float h = rise * (z + kTrainLength * 0.5f) / kTrainLength;
      l.solid.push_back(block({s * 0.95f, g + h * 0.5f, z}, {0.12f, h, 0.2f}, dark));
    }
  }
  dress(o, "ramp", "track/ramp", l);
  tagged_box(o, "slope", "upcamera", mid - normal * 0.15f, {2.1f, 0.3f, length + 0.2f}, tilt);
  for (float s : {-1.0f, 1.0f}) {
    tagged_box(o, s < 0 ? "side_l" : "side_r", "shipnotdie", {s * 1.0f, g + 1.2f, 1.6f}, {0.15f, 2.2f, 4.8f});
  }
  return o;
}

GameObject* moving_train() {
  GameObject* o = GameObject::create("makeemtyshipdiemuving");
  o->add<Shipmuving>();
  o->add<TrainHorn>();
  GameObject* body = GameObject::create("tauchetdi", o);
  // One kinematic body for all its faces: as it rolls, Bullet moves one box in its broadphase
  // instead of re-placing five static ones every step. Placed, not swept: a runner meeting its
  // front stops against it and dies, as against a standing train, rather than being shoved
  // back at the train's speed.
  auto* rb = body->add<engine::Rigidbody>();
  rb->set_kinematic(true);
  rb->set_kinematic_motion(engine::KinematicMotion::place);
  rb->set_use_gravity(false);
  // The generator lifts a moving train to the height of the obstacle made before it (1.6 after
  // a carriage, 2.0 after a pole): the wheels reach down to the floor from 2.0, and from 1.6
  // they sink into the ballast. The faces go with the drawn carriage either way.
  constexpr float g = kTrackFloor - 2.0f;
  dress(body, "carriage", "track/train_moving", train_look(kExpress, g));
  train_faces(body, g);
  return o;
}

// Posts at the lane's edges and striped boards between them.
void barrier_posts(Look& l, float g, float top) {
  const vec4 post = rgb(0xE9E6DF), foot = rgb(0x52575D);
  for (float x : {-1.05f, 1.05f}) {
    l.solid.push_back(block({x, g + (top - g) * 0.5f, 0}, {0.14f, top - g, 0.14f}, post, 0.02f));
    l.solid.push_back(block({x, g + 0.06f, 0}, {0.4f, 0.12f, 0.6f}, foot));
  }
}

void striped_board(Look& l, float y, float height, vec4 a, vec4 b) {
  constexpr int kStripes = 7;
  const float w = 2.1f / kStripes;
  for (int k = 0; k < kStripes; ++k) {
    l.solid.push_back(
        block({-1.05f + w * (static_cast<float>(k) + 0.5f), y, 0}, {w, height, 0.12f}, k % 2 == 0 ? a : b));
  }
}

GameObject* barrier_low() {
  GameObject* o = GameObject::create("makeembars_smore");
  const float g = kTrackFloor - 0.5f;
  const float top = kLowBarrierTop - 0.5f;
  Look l;
  barrier_posts(l, g, top);
  striped_board(l, top - 0.2f, 0.36f, rgb(0xD93A30), rgb(0xF4F1EA));
  l.solid.push_back(block({0, g + 0.35f, 0}, {2.0f, 0.08f, 0.08f}, rgb(0x9AA0A6)));
  l.glow.push_back(ball({-1.05f, top + 0.08f, 0}, 0.08f, rgb(0xFF5A3C)));
  l.glow.push_back(ball({1.05f, top + 0.08f, 0}, 0.08f, rgb(0xFF5A3C)));
  dress(o, "barrier", "track/barrier_low", l);
  tagged_box(o, "front", "die", {0, (g + top) * 0.5f + 0.15f, 0}, {2.1f, top - g - 0.3f, 0.3f});
  for (float x : {-1.05f, 1.05f})
    tagged_box(o, x < 0 ? "post_l" : "post_r", "thanhchan", {x, (g + top) * 0.5f, 0}, {0.16f, top - g, 0.3f});
  return o;
}

// A barrier to roll under: the board hangs from `kRollGap` up to `top`, too tall to jump.
GameObject* barrier_overhead(const std::string& name, float origin_y, float top_world, bool gantry) {
  GameObject* o = GameObject::create(name);
  const float g = kTrackFloor - origin_y;
  const float bottom = kRollGap - origin_y, top = top_world - origin_y;
  Look l;
  barrier_posts(l, g, top);
  striped_board(l, bottom + 0.3f, 0.6f, rgb(0xF2C230), rgb(0x25272B));
  const vec4 sign = gantry ? rgb(0x2F6FB7) : rgb(0xE9E6DF);
  l.solid.push_back(block({0, (bottom + 0.6f + top) * 0.5f, 0.02f}, {2.0f, top - bottom - 0.6f, 0.08f}, sign, 0.03f));
  if (gantry) {
    // The beam sits inside the sign's height: the camera passes half a unit over the top.
    l.solid.push_back(block({0, top - 0.1f, 0}, {2.5f, 0.2f, 0.3f}, rgb(0x52575D)));
    l.solid.push_back(block({0, (bottom + 0.6f + top) * 0.5f, -0.03f}, {1.1f, 0.7f, 0.03f}, rgb(0xF4F1EA)));
    l.glow.push_back(ball({-0.7f, top - 0.2f, -0.05f}, 0.1f, rgb(0xFF5A3C)));
    l.glow.push_back(ball({0.7f, top - 0.2f, -0.05f}, 0.1f, rgb(0xFF5A3C)));
  } else {
    l.solid.push_back(block({0, (bottom + 0.6f + top) * 0.5f, -0.03f}, {0.5f, 0.5f, 0.03f}, rgb(0xD93A30)));
  }
  dress(o, "barrier", "track/" + name, l);
  tagged_box(o, "front", "die", {0, (bottom + top) * 0.5f, 0}, {2.1f, top - bottom, 0.3f});
  for (float x : {-1.05f, 1.05f})
    tagged_box(o, x < 0 ? "post_l" : "post_r", "thanhchan", {x, (g + top) * 0.5f, 0}, {0.16f, top - g, 0.3f});
  return o;
}

// A footbridge over all three lanes, high above any jump; the variants add a pier standing in
// the left or the right lane.
GameObject* bridge(const std::string& name, int pier) {
  GameObject* o = GameObject::create(name);
  const float origin_y = 2.4f;
  const float g = kTrackFloor - origin_y;
  // Underside of the deck: over the camera behind a runner on the ground (up to about 6.3 after
  // a jump), and the railings under the camera behind a runner on a roof (8.6).
  const float deck = 6.8f - origin_y;
  const vec4 concrete = rgb(0xC9C4BA), rail = rgb(0x5A6068), stair = rgb(0xA9A39A), pier_c = rgb(0xB5AFA5);
  Look l;
  l.solid.push_back(block({0, deck + 0.3f, 0}, {13.0f, 0.6f, 3.0f}, concrete, 0.04f));
  for (float z : {-1.4f, 1.4f}) {
    l.solid.push_back(block({0, deck + 1.15f, z}, {13.0f, 0.08f, 0.08f}, rail));
    for (int k = 0; k < 14; ++k)
      l.solid.push_back(block({-6.3f + static_cast<float>(k) * 0.97f, deck + 0.85f, z}, {0.06f, 0.55f, 0.06f}, rail));
  }
  for (float s : {-1.0f, 1.0f}) {
    l.solid.push_back(block({s * 5.8f, (g + deck) * 0.5f, 0}, {0.9f, deck - g, 1.2f}, pier_c, 0.04f));
    // Stairs running down beside the track.
    for (int k = 0; k < 10; ++k) {
      const float h = deck + 0.6f - static_cast<float>(k) * 0.5f;
      l.solid.push_back(block({s * 7.2f, h - 0.15f, 1.6f + static_cast<float>(k) * 0.55f}, {1.6f, 0.3f, 0.55f}, stair));
    }
  }
  if (pier != 0) {
    const float x = pier < 0 ? lanes::kLeft : lanes::kRight;
    l.solid.push_back(block({x, (g + deck) * 0.5f, 0}, {2.0f, deck - g, 1.6f}, pier_c, 0.06f));
    // Hazard stripes on the pier's face.
    Look stripe;
    striped_board(stripe, g + 0.9f, 0.5f, rgb(0xF2C230), rgb(0x25272B));
    l.add(stripe, {x, 0, -0.86f});
  }
  dress(o, "bridge", "track/" + name, l);
  tagged_box(o, "deck", "cau", {0, deck + 0.3f, 0}, {13.0f, 0.6f, 3.0f});
  for (float s : {-1.0f, 1.0f})
    tagged_box(o, s < 0 ? "pillar_l" : "pillar_r", "cau", {s * 5.8f, (g + deck) * 0.5f, 0}, {0.9f, deck - g, 1.2f});
  if (pier != 0) {
    const float x = pier < 0 ? lanes::kLeft : lanes::kRight;
    tagged_box(o, "pier", "cau", {x, (g + deck) * 0.5f, 0.1f}, {2.0f, deck - g, 1.4f});
    tagged_box(o, "pier_front", "die", {x, (g + deck) * 0.5f, -0.7f}, {2.0f, deck - g, 0.2f});
  }
  return o;
}

// Two catenary masts standing between two lanes with the wires over the track; the lamps on
// top ("cd") blink.
GameObject* power_poles() {
  GameObject* o = GameObject::create("powerpoles");
  o->add<Cotdien>();
  const float g = kTrackFloor - 2.0f;
  // The wires and arms hang over the camera behind a runner on the ground, the lamps under the
  // camera behind a runner on a roof.
  const float top = 7.5f - 2.0f;
  const vec4 mast = rgb(0x6E757C), arm = rgb(0x8A9199), insulator = rgb(0x7FB0A0), wire = rgb(0x2A2D31);
  Look l;
  for (float z : {-2.0f, 2.0f}) {
    l.solid.push_back(block({0, (g + top) * 0.5f, z}, {0.28f, top - g, 0.28f}, mast));
    l.solid.push_back(block({0, g + 0.15f, z}, {0.6f, 0.3f, 0.6f}, rgb(0xA9A39A)));
    l.solid.push_back(block({0, top - 0.4f, z}, {4.6f, 0.14f, 0.14f}, arm));
    for (float x : {-1.25f, 1.25f}) l.solid.push_back(rod({x, top - 0.75f, z}, 0.07f, 0.3f, insulator));
  }
  for (float x : {-1.25f, 1.25f}) l.solid.push_back(block({x, top - 0.8f, 0}, {0.03f, 0.03f, 9.0f}, wire));
  dress(o, "masts", "track/powerpoles", l);
  GameObject* cd = GameObject::create("cd", o);
  Look lamp;
  for (float z : {-2.0f, 2.0f}) lamp.glow.push_back(ball({0, top + 0.12f, z}, 0.16f, rgb(0xFF3B2F)));
  lamp.glow_strength = 1.0f;
  dress(cd, "lamp", "track/powerpoles_lamp", lamp);
  for (float z : {-2.0f, 2.0f})
    tagged_box(o, z < 0 ? "mast_front" : "mast_back", "shipnotdie", {0, (g + top) * 0.5f, z}, {0.32f, top - g, 0.32f});
  return o;
}

}  // namespace

void register_obstacle_templates(engine::Engine& eng) {
  eng.register_template(obstacle::kTrainRed, [] { return stopped_train("makeemtyshipdie1", kRed); });
  eng.register_template(obstacle::kTrainBlue, [] { return stopped_train("makeemtyshipdie2", kBlue); });
  eng.register_template(obstacle::kRamp, [] { return ramp(); });
  eng.register_template(obstacle::kMovingTrain, [] { return moving_train(); });
  eng.register_template(obstacle::kBarLow, [] { return barrier_low(); });
  eng.register_template(obstacle::kBarHigh, [] { return barrier_overhead("makeembars_big", 1.4f, 3.3f, false); });
  eng.register_template(obstacle::kBarTallest, [] { return barrier_overhead("makeembars_biger", 2.0f, 4.6f, true); });
  eng.register_template(obstacle::kBridge, [] { return bridge("makeembridge", 0); });
  eng.register_template(obstacle::kBridgeLeft, [] { return bridge("makeembridgeleft", -1); });
  eng.register_template(obstacle::kBridgeRight, [] { return bridge("makeembridgerigh", 1); });
  eng.register_template(obstacle::kPoles, [] { return power_poles(); });
}

}  // namespace game::level
