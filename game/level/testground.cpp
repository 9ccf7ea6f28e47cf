/*
 * Builds two scenes' worth of objects: a long straight railway to run on and a staged line-up of
 * the characters. The railway repeats two cached chunk meshes along z under one parent lowered to
 * the drawn ground height, while its collision is three long boxes placed separately in world
 * coordinates. Changing the look therefore doesn't move what the runner touches, and the two must
 * be kept in step by hand. Both scenes set the shared sky first, and the line-up then tightens its
 * fog.
 */
#include "game/level/testground.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "game/level/characters.h"
#include "game/level/model_kit.h"
#include "game/level/sky.h"
#include "game/runner/run_state.h"

namespace game::level {

namespace {

using engine::GameObject;
using namespace kit;

// The patterns below are counted to tile over this length: 25 sleepers at 0.8 and 4 wall joints at
// 5.0 both make 20. Change it and those counts must change too.
constexpr float kChunk = 20.0f;
constexpr float kWallHeight = 1.1f, kWallThickness = 0.4f;

// One stretch of track, the same for every chunk so the whole line is a single instanced mesh.
Look track_chunk() {
  Look l;
  constexpr glm::vec4 ballast = rgb(0x8A847C), bed = rgb(0x6E6862), sleeper = rgb(0x7A5A3E), rail = rgb(0xC3CBD3),
                      foot = rgb(0x6F767E), concrete = rgb(0xD4D0C8), cap = rgb(0xB8B3AA);
  // The inner face of the wall: 4.5 - 0.2 = 4.3, so the ballast is 8.6 wide.
  const float inner = kTestgroundWallX - kWallThickness * 0.5f;
  // Tops are stepped so the layers don't flicker against each other: ballast -0.01, bed -0.005,
  // sleepers 0.025, rail foot 0.05, rail 0.135.
  l.solid.push_back(block({0.0f, -0.06f, 0.0f}, {inner * 2.0f, 0.1f, kChunk}, ballast));
  for (float x : lanes::kCentres) {
    l.solid.push_back(block({x, -0.015f, 0.0f}, {2.3f, 0.02f, kChunk}, bed));
    // Sleepers run from z = -9.6 to 9.6, which leaves the same 0.8 step to the first one of the
    // next chunk.
    for (int k = 0; k < 25; ++k) {
      l.solid.push_back(block({x, -0.01f, -kChunk * 0.5f + 0.4f + static_cast<float>(k) * 0.8f}, {2.0f, 0.07f, 0.26f},
                              sleeper, 0.015f));
    }
    for (float side : {-0.72f, 0.72f}) {
      l.solid.push_back(block({x + side, 0.035f, 0.0f}, {0.16f, 0.03f, kChunk}, foot));
      l.solid.push_back(block({x + side, 0.085f, 0.0f}, {0.08f, 0.1f, kChunk}, rail));
    }
  }
  // A scatter of darker stones, so the ballast reads as gravel at speed.
  unsigned seed = 12345u;
  // The unsigned product wraps by design. The top 24 bits are scaled to 0 up to but not including
  // 1, and they fit a float exactly.
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int k = 0; k < 70; ++k) {
    // Keeps stone centres within 4.1 of the middle, clear of the walls.
    const float x = (next() * 2.0f - 1.0f) * (inner - 0.2f);
    const float z = (next() - 0.5f) * kChunk;
    l.solid.push_back(ball({x, -0.012f, z}, {0.05f + next() * 0.06f, 0.015f, 0.04f + next() * 0.05f},
                           mix(ballast, rgb(0x55504A), next()), {0.0f, next() * 180.0f, 0.0f}));
  }
  for (float s : {-1.0f, 1.0f}) {
    l.solid.push_back(block({s * kTestgroundWallX, kWallHeight * 0.5f - 0.1f, 0.0f},
                            {kWallThickness, kWallHeight, kChunk}, concrete));
    l.solid.push_back(
        block({s * kTestgroundWallX, kWallHeight - 0.07f, 0.0f}, {kWallThickness + 0.1f, 0.1f, kChunk}, cap, 0.02f));
    // Joints sit at -10, -5, 0 and 5; the one at +10 belongs to the next chunk, so none is drawn
    // twice.
    for (int k = 0; k < 4; ++k) {
      l.solid.push_back(block({s * (kTestgroundWallX - kWallThickness * 0.5f), kWallHeight * 0.45f,
                               -kChunk * 0.5f + static_cast<float>(k) * 5.0f},
                              {0.02f, kWallHeight * 0.9f, 0.05f}, cap));
    }
  }
  return l;
}

// Grass and a row of bushes outside the walls.
Look verge_chunk() {
  Look l;
  constexpr glm::vec4 grass = rgb(0x7CC45A), deep = rgb(0x5DA745), bush = rgb(0x3F9B48);
  for (float s : {-1.0f, 1.0f}) {
    l.solid.push_back(block({s * (kTestgroundWallX + 20.2f), -0.06f, 0.0f}, {40.0f, 0.1f, kChunk}, grass));
    l.solid.push_back(block({s * (kTestgroundWallX + 1.2f), -0.008f, 0.0f}, {1.6f, 0.01f, kChunk}, deep));
    for (int k = 0; k < 4; ++k) {
      // Bushes stand every 5 units, with the +x side shifted by 1.5 so the two rows don't mirror
      // each other.
      const float z = -kChunk * 0.5f + 2.5f + static_cast<float>(k) * 5.0f + (s > 0 ? 1.5f : 0.0f);
      l.solid.push_back(ball({s * (kTestgroundWallX + 2.4f), 0.35f, z}, {0.8f, 0.6f, 0.8f}, bush));
      l.solid.push_back(
          ball({s * (kTestgroundWallX + 2.9f), 0.5f, z + 0.9f}, {0.7f, 0.7f, 0.7f}, mix(bush, grass, 0.3f)));
    }
  }
  return l;
}

void testground_sky() { sunny_sky(60.0f, 220.0f); }

// An invisible box: `centre` is in world space and `size` is the full extent, not half.
GameObject* collider_box(const std::string& name, const std::string& tag, glm::vec3 centre, glm::vec3 size) {
  GameObject* o = GameObject::create(name);
  o->set_tag(tag);
  o->transform.set_position(centre);
  o->add<engine::BoxCollider>(size);
  return o;
}

// The cast in two rows facing the camera, each with its home-screen prop.
void build_characters_lineup() {
  testground_sky();
  engine::Environment& env = engine::renderer().environment();
  // Must follow testground_sky, which writes its own fog distances; the small stage needs the haze
  // closer.
  env.fog_start = 40.0f;
  env.fog_end = 120.0f;
  GameObject* stage = GameObject::create("Stage");
  stage->add<engine::MeshRenderer>(
      cached("lineup/stage",
             [] {
               return engine::mesh::merge({block({0.0f, -0.05f, -1.5f}, {15.5f, 0.1f, 6.5f}, rgb(0x9C8A66), 0.03f),
                                           block({0.0f, -0.06f, -1.5f}, {60.0f, 0.1f, 60.0f}, rgb(0x86C95F))},
                                          "stage");
             }),
      engine::Material::opaque());
  const int per_row = 8;
  const float spacing = 1.65f;
  for (size_t i = 0; i < kCharacterKeys.size(); ++i) {
    // Laid out for two rows: index 8 opens the back one. A third row would also land at z = -2.6,
    // among the second.
    const int row = static_cast<int>(i) / per_row, col = static_cast<int>(i) % per_row;
    // The camera looks back along -z, so +x is on the left of the picture: count from the right.
    // The back row sits in the gaps of the front one.
    const float x = ((per_row - 1) * 0.5f - static_cast<float>(col) + (row == 1 ? 0.5f : 0.0f)) * spacing;
    GameObject* c = build_character(kCharacterKeys[i], nullptr);
    c->transform.set_position({x, 0.0f, row == 0 ? 0.0f : -2.6f});
  }
  GameObject* cam = GameObject::create("Camera");
  cam->transform.set_position({0.2f, 3.9f, 8.9f});
  cam->transform.look_at({0.2f, 0.75f, -1.3f});
  auto* c = cam->add<engine::Camera>();
  c->fov = 46.0f;
  c->far_plane = 200.0f;
}

}  // namespace

void build_testground() {
  testground_sky();
  // 2020 units over 20 make 101 chunks; rounding up covers a length that doesn't divide evenly.
  const int chunks = static_cast<int>(std::ceil((kTestgroundEnd - kTestgroundStart) / kChunk));
  const auto track =
      cached("testground/track", [] { return engine::mesh::merge(track_chunk().solid, "testground_track"); });
  const auto verge =
      cached("testground/verge", [] { return engine::mesh::merge(verge_chunk().solid, "testground_verge"); });
  GameObject* ground = GameObject::create("Testground");
  // The runner's body rests at y = 0.8 with its feet drawn 1 below it: the ground sits there.
  ground->transform.set_position({0.0f, kGroundTop, 0.0f});
  for (int k = 0; k < chunks; ++k) {
    // Chunk meshes are centred on their origin, hence the half: chunk 0 sits at z = -10 and covers
    // -20 to 0, and the last ends at 2000.
    const float z = kTestgroundStart + (static_cast<float>(k) + 0.5f) * kChunk;
    GameObject* piece = GameObject::create("TrackChunk", ground);
    piece->transform.set_local_position({0.0f, 0.0f, z});
    piece->add<engine::MeshRenderer>(track, engine::Material::opaque());
    GameObject* side = GameObject::create("VergeChunk", ground);
    side->transform.set_local_position({0.0f, 0.0f, z});
    side->add<engine::MeshRenderer>(verge, engine::Material::opaque());
  }
  const float length = kTestgroundEnd - kTestgroundStart;
  const float mid = (kTestgroundStart + kTestgroundEnd) * 0.5f;
  // The box is 1 thick, so its centre lies half a unit under kFloorTop. One box spans the whole
  // length, leaving no joints for the runner to catch on, and it reaches 2 units past each wall's
  // centre.
  collider_box("Floor", "mai", {0.0f, kFloorTop - 0.5f, mid}, {kTestgroundWallX * 2.0f + 4.0f, 1.0f, length});
  // The walls stop the runner well above their visible top, so a jump never clears them.
  for (float s : {-1.0f, 1.0f}) {
    // Rises from the floor's top to y = 3.835, while the drawn cap ends near 0.91.
    collider_box(s < 0 ? "WallLeft" : "WallRight", "wall", {s * kTestgroundWallX, kFloorTop + 2.0f, mid},
                 {kWallThickness, 4.0f, length});
  }
}

// Registers only the line-up; build_testground is called by the scene that adds the runner and
// camera.
void register_level_scenes(engine::Engine& eng) { eng.register_scene("characters", build_characters_lineup); }

}  // namespace game::level
