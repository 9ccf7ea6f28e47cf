// The scenery sections the track generator lays end to end: the city, the station, the suburb
// pieces, the river bridge, the tunnel and the cutting where no obstacles stand. Each section's
// origin is its start; it runs 80 units along +z (a suburb piece 40) with the same three-lane
// bed, a floor to run on and walls on both sides, and its own surroundings.
#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "game/level/kit_detail.h"
#include "game/level/sky.h"
#include "game/level/track_parts.h"
#include "game/runner/run_state.h"

namespace game::level {

using engine::GameObject;
using namespace kit;
using glm::vec3;
using glm::vec4;

namespace {

constexpr float kChunk = 20.0f;

// A small repeatable scatter, so every copy of a section looks the same.
struct Scatter {
  unsigned seed;
  float next() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  }
  float between(float a, float b) { return a + (b - a) * next(); }
};

// Twenty units of bed: ballast, the three tracks with sleepers and rails. Near, pebbles lie
// on the ballast; from 10 units on they are under a pixel or two and left out; from 60 on,
// where a sleeper is a few pixels across, only its top is drawn.
enum class BedDetail { near, plain, tops };

Look bed_chunk(BedDetail detail) {
  Look l;
  constexpr vec4 ballast = rgb(0x8A847C), bed = rgb(0x6E6862), sleeper = rgb(0x7A5A3E), rail = rgb(0xC3CBD3),
                 foot = rgb(0x6F767E);
  const engine::MeshHandle top = cached("unit_plane", [] { return engine::mesh::plane({1.0f, 1.0f}); });
  l.solid.push_back(block({0, -0.06f, 0}, {kWallX * 2.0f, 0.1f, kChunk}, ballast));
  for (float x : lanes::kCentres) {
    l.solid.push_back(block({x, -0.015f, 0}, {2.3f, 0.02f, kChunk}, bed));
    for (int k = 0; k < 25; ++k) {
      const vec3 at{x, -0.01f, -kChunk * 0.5f + 0.4f + static_cast<float>(k) * 0.8f};
      const vec3 size{2.0f, 0.07f, 0.26f};
      if (detail == BedDetail::tops) {
        l.solid.push_back(shape(top, at + vec3(0, size.y * 0.5f, 0), sleeper, {}, {size.x, 1.0f, size.z}));
      } else {
        l.solid.push_back(block(at, size, sleeper));
      }
    }
    for (float side : {-0.72f, 0.72f}) {
      l.solid.push_back(block({x + side, 0.035f, 0}, {0.16f, 0.03f, kChunk}, foot));
      l.solid.push_back(block({x + side, 0.085f, 0}, {0.08f, 0.1f, kChunk}, rail));
    }
  }
  if (detail == BedDetail::near) {
    // Flat pebbles: a few pixels each even up close, so six sides are round enough.
    const engine::MeshHandle pebble = sphere_for(0.02f);
    Scatter s{777u};
    for (int k = 0; k < 60; ++k) {
      const float x = s.between(-kWallX + 0.3f, kWallX - 0.3f), z = s.between(-kChunk * 0.5f, kChunk * 0.5f);
      const vec3 radii{0.05f + s.next() * 0.06f, 0.015f, 0.04f + s.next() * 0.05f};
      l.solid.push_back(shape(pebble, {x, -0.012f, z}, mix(ballast, rgb(0x55504A), s.next()), {}, radii));
    }
  }
  return l;
}

// Low concrete walls along both sides of a chunk.
Look wall_chunk(vec4 concrete, float height) {
  Look l;
  const vec4 cap = concrete * 0.88f;
  for (float s : {-1.0f, 1.0f}) {
    l.solid.push_back(block({s * kWallX, height * 0.5f - 0.1f, 0}, {0.4f, height, kChunk}, concrete));
    l.solid.push_back(block({s * kWallX, height - 0.07f, 0}, {0.5f, 0.1f, kChunk}, cap, 0.02f));
  }
  return l;
}

engine::MeshHandle mesh_of(const std::string& key, const std::function<Look()>& make) {
  return cached(key, [&] { return merged_with_detail(make().solid, key); });
}

// The bed is the one piece of scenery repeated all the way to the horizon (see bed_chunk).
engine::MeshHandle bed_mesh() {
  return cached("track/bed20", [] {
    using engine::mesh::merge;
    using engine::mesh::with_lod;
    return with_lod(merge(bed_chunk(BedDetail::near).solid, "track/bed20"),
                    with_lod(merge(bed_chunk(BedDetail::plain).solid, "track/bed20_plain"),
                             merge(bed_chunk(BedDetail::tops).solid, "track/bed20_tops"), 60.0f),
                    10.0f);
  });
}

// The bed, the floor and the walls of a section `length` long; `wall_height` 0 leaves the
// drawn walls out (the section draws its own), the wall colliders are always there.
void base(GameObject* root, float length, float wall_height, vec4 wall_colour, const std::string& wall_key) {
  const auto bed = bed_mesh();
  engine::MeshHandle walls;
  if (wall_height > 0)
    walls = mesh_of("track/walls20/" + wall_key, [&] { return wall_chunk(wall_colour, wall_height); });
  const int chunks = static_cast<int>(length / kChunk);
  for (int k = 0; k < chunks; ++k) {
    GameObject* piece = GameObject::create("bed", root);
    piece->transform.set_local_position({0, kTrackGround + 0.005f, (static_cast<float>(k) + 0.5f) * kChunk});
    piece->add<engine::MeshRenderer>(bed, engine::Material::opaque());
    if (walls) {
      GameObject* w = GameObject::create("walls", root);
      w->transform.set_local_position({0, kTrackGround, (static_cast<float>(k) + 0.5f) * kChunk});
      w->add<engine::MeshRenderer>(walls, engine::Material::opaque());
    }
  }
  tagged_box(root, "floor", "mai", {0, kTrackFloor - 0.5f, length * 0.5f}, {kWallX * 2.0f + 4.0f, 1.0f, length});
  // The walls stop the runner well above their drawn top, so a jump never clears them; their
  // inner faces stand where an outward lane change from an outer lane must stop him.
  for (float s : {-1.0f, 1.0f}) {
    tagged_box(root, s < 0 ? "wall_l" : "wall_r", "wall",
               {s * (kWallInnerX + kWallColliderThickness * 0.5f), kTrackFloor + 2.5f, length * 0.5f},
               {kWallColliderThickness, 5.0f, length});
  }
}

// Surroundings hung as one merged look under `root`, in pieces of 20 units so the far ones are
// culled.
void surroundings(GameObject* root, const std::string& key, float length, const std::function<Look(int)>& piece) {
  const int chunks = static_cast<int>(length / kChunk);
  for (int k = 0; k < chunks; ++k) {
    GameObject* holder = node(root, "around", {0, 0, (static_cast<float>(k) + 0.5f) * kChunk});
    dress(holder, "look", key + "/" + std::to_string(k), piece(k));
  }
}

void grass(Look& l, vec4 colour, float from_x, float width) {
  for (float s : {-1.0f, 1.0f})
    l.solid.push_back(block({s * (from_x + width * 0.5f), kTrackGround - 0.05f, 0}, {width, 0.1f, kChunk}, colour));
}

// A block of flats facing the track: its wall, rows of windows and a roof edge.
void building(Look& l, float side, float x0, float z, float depth, float width, float height, vec4 colour, Scatter& s) {
  const float cx = side * (x0 + depth * 0.5f);
  l.solid.push_back(block({cx, height * 0.5f + kTrackGround, z}, {depth, height, width}, colour, 0.05f));
  l.solid.push_back(block({cx, height + kTrackGround + 0.15f, z}, {depth + 0.3f, 0.3f, width + 0.3f}, colour * 0.8f));
  const vec4 glass = mix(rgb(0x27405C), rgb(0x6C8FB5), s.next() * 0.5f);
  const float face = side * (x0 - 0.02f);
  for (float y = 2.2f; y < height - 1.0f; y += 2.6f) {
    for (float dz = -width * 0.5f + 1.2f; dz < width * 0.5f - 0.8f; dz += 2.2f) {
      l.solid.push_back(block({face, y + kTrackGround, z + dz + 0.5f}, {0.06f, 1.3f, 1.1f}, glass));
    }
  }
  if (s.next() < 0.35f) {
    // A water tank or a sign on the roof.
    l.solid.push_back(rod({cx, height + kTrackGround + 0.3f, z}, 0.9f, 1.6f, rgb(0x8C7A66)));
  }
}

Look city_piece(int k) {
  Look l;
  Scatter s{1000u + static_cast<unsigned>(k) * 31u};
  grass(l, rgb(0x8E8A84), kWallX + 0.2f, 3.5f);
  const vec4 palette[] = {rgb(0xD9A066), rgb(0xB8B2A7), rgb(0xC96E5A), rgb(0x9FB7C7), rgb(0xE3D3B0), rgb(0x8C9C7A)};
  for (float side : {-1.0f, 1.0f}) {
    float z = -kChunk * 0.5f;
    while (z < kChunk * 0.5f - 2.0f) {
      const float width = s.between(5.0f, 8.0f);
      const float height = s.between(7.0f, 22.0f);
      building(l, side, kWallX + 3.8f + s.between(0.0f, 1.5f), z + width * 0.5f, s.between(6.0f, 10.0f), width - 0.4f,
               height, palette[static_cast<int>(s.next() * 5.99f)], s);
      z += width;
    }
    // Street lamps along the wall.
    for (float dz : {-5.0f, 5.0f}) {
      l.solid.push_back(block({side * (kWallX + 0.9f), 2.3f, dz}, {0.12f, 4.8f, 0.12f}, rgb(0x3E4349)));
      l.solid.push_back(block({side * (kWallX + 0.5f), 4.7f, dz}, {0.9f, 0.1f, 0.2f}, rgb(0x3E4349)));
      l.glow.push_back(block({side * (kWallX + 0.2f), 4.6f, dz}, {0.3f, 0.08f, 0.3f}, rgb(0xFFE9A8)));
    }
  }
  if (k == 1) {
    // A billboard over the left wall.
    l.solid.push_back(block({-(kWallX + 2.0f), 6.5f, 0}, {0.3f, 3.0f, 8.0f}, rgb(0xF4F1EA)));
    l.solid.push_back(block({-(kWallX + 1.83f), 6.5f, 0}, {0.05f, 2.4f, 7.4f}, rgb(0xE8593A)));
    l.solid.push_back(block({-(kWallX + 1.8f), 6.5f, -1.5f}, {0.05f, 1.2f, 2.4f}, rgb(0xF2C230)));
    for (float dz : {-3.0f, 3.0f})
      l.solid.push_back(block({-(kWallX + 2.0f), 2.5f, dz}, {0.25f, 5.0f, 0.25f}, rgb(0x52575D)));
  }
  return l;
}

Look station_piece(int k) {
  Look l;
  const vec4 platform = rgb(0xBDB6AA), edge = rgb(0xF2C230), roof = rgb(0x3E6E8E), pillar = rgb(0xE9E6DF),
             bench = rgb(0x9B5B35);
  for (float side : {-1.0f, 1.0f}) {
    // The platform beside the wall, its yellow edge and the canopy over it.
    l.solid.push_back(block({side * (kWallX + 3.0f), 0.45f, 0}, {5.6f, 1.1f, kChunk}, platform));
    l.solid.push_back(block({side * (kWallX + 0.45f), 1.02f, 0}, {0.5f, 0.04f, kChunk}, edge));
    l.solid.push_back(block({side * (kWallX + 3.2f), 5.6f, 0}, {6.6f, 0.25f, kChunk}, roof, 0.03f));
    l.solid.push_back(block({side * (kWallX + 0.1f), 5.35f, 0}, {0.2f, 0.5f, kChunk}, roof * 0.8f));
    for (float dz : {-7.0f, 0.0f, 7.0f}) {
      l.solid.push_back(rod({side * (kWallX + 3.5f), 1.0f, dz}, 0.16f, 4.6f, pillar));
      l.glow.push_back(block({side * (kWallX + 2.0f), 5.42f, dz}, {0.25f, 0.06f, 2.4f}, rgb(0xFFF1C8)));
    }
    for (float dz : {-3.5f, 3.5f}) {
      l.solid.push_back(block({side * (kWallX + 4.6f), 1.45f, dz}, {0.6f, 0.1f, 2.2f}, bench));
      l.solid.push_back(block({side * (kWallX + 4.9f), 1.8f, dz}, {0.1f, 0.6f, 2.2f}, bench));
    }
    // The station building behind the platform.
    l.solid.push_back(block({side * (kWallX + 10.0f), 3.5f, 0}, {8.0f, 7.0f, kChunk},
                            k % 2 == 0 ? rgb(0xD9C7A5) : rgb(0xCDB992), 0.05f));
    for (float dz : {-7.5f, -2.5f, 2.5f, 7.5f}) {
      l.solid.push_back(block({side * (kWallX + 5.98f), 3.6f, dz}, {0.06f, 2.6f, 1.8f}, rgb(0x2E4A66)));
    }
    l.solid.push_back(block({side * (kWallX + 10.0f), 7.2f, 0}, {8.6f, 0.4f, kChunk}, rgb(0x8E4A3A)));
  }
  if (k == 1 || k == 2) {
    // Name boards hanging from the canopies.
    for (float side : {-1.0f, 1.0f}) {
      l.solid.push_back(block({side * (kWallX + 0.9f), 4.6f, 0}, {0.12f, 0.8f, 3.6f}, rgb(0x1F4E8C)));
      l.solid.push_back(block({side * (kWallX + 0.83f), 4.6f, 0}, {0.02f, 0.3f, 2.8f}, rgb(0xF4F1EA)));
    }
  }
  return l;
}

Look suburb_piece(int k) {
  Look l;
  Scatter s{5000u + static_cast<unsigned>(k) * 17u};
  grass(l, rgb(0x7CC45A), kWallX + 0.2f, 40.0f);
  const vec4 fence = rgb(0xE9E6DF), trunk = rgb(0x6B4A2E), leaves = rgb(0x3F9B48);
  for (float side : {-1.0f, 1.0f}) {
    for (int p = 0; p < 10; ++p) {
      l.solid.push_back(block({side * (kWallX + 0.9f), 0.5f, -kChunk * 0.5f + 1.0f + static_cast<float>(p) * 2.0f},
                              {0.1f, 1.0f, 0.1f}, fence));
    }
    l.solid.push_back(block({side * (kWallX + 0.9f), 0.8f, 0}, {0.06f, 0.1f, kChunk}, fence));
    for (int t = 0; t < 3; ++t) {
      const float x = side * s.between(kWallX + 2.5f, kWallX + 5.0f), z = s.between(-9.0f, 9.0f);
      const float h = s.between(2.0f, 3.5f);
      l.solid.push_back(rod({x, kTrackGround, z}, 0.18f, h, trunk));
      l.solid.push_back(
          ball({x, kTrackGround + h + 0.9f, z}, {1.5f, 1.4f, 1.5f}, mix(leaves, rgb(0x6FB84A), s.next())));
    }
    // A house with a pitched roof.
    const float hx = side * (kWallX + 11.0f), hz = s.between(-4.0f, 4.0f);
    const vec4 house = s.next() < 0.5f ? rgb(0xF0E2C0) : rgb(0xD8E4EE);
    l.solid.push_back(block({hx, 1.8f, hz}, {6.0f, 3.8f, 7.0f}, house, 0.03f));
    for (float r : {-1.0f, 1.0f}) {
      l.solid.push_back(block({hx + r * 1.6f, 4.5f, hz}, {3.8f, 0.25f, 7.6f}, rgb(0xB5473A), 0.0f, {0, 0, -r * 32.0f}));
    }
    l.solid.push_back(block({hx - side * 3.02f, 1.2f, hz}, {0.06f, 2.2f, 1.2f}, rgb(0x7A5A3E)));
    l.solid.push_back(block({hx - side * 3.02f, 2.3f, hz + 2.2f}, {0.06f, 1.1f, 1.3f}, rgb(0x2E4A66)));
  }
  return l;
}

Look bridge_piece(int k) {
  Look l;
  const vec4 water = rgb(0x3C8CC2), steel = rgb(0x7E3B2E), deck = rgb(0x8E8A84);
  l.solid.push_back(block({0, -6.0f, 0}, {160.0f, 0.2f, kChunk}, water));
  l.solid.push_back(block({0, -2.0f, 0}, {kWallX * 2.0f + 1.2f, 3.6f, kChunk}, deck));
  if (k == 1 || k == 3) {
    // River piers.
    l.solid.push_back(block({0, -4.0f, 0}, {6.0f, 4.2f, 3.0f}, rgb(0xA9A39A), 0.1f));
  }
  // The truss girders either side: chords, verticals and diagonals.
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (kWallX + 0.5f);
    l.solid.push_back(block({x, 0.3f, 0}, {0.4f, 0.5f, kChunk}, steel));
    l.solid.push_back(block({x, 6.2f, 0}, {0.4f, 0.4f, kChunk}, steel));
    for (int p = 0; p < 4; ++p) {
      const float z = -kChunk * 0.5f + static_cast<float>(p) * 5.0f;
      l.solid.push_back(block({x, 3.2f, z}, {0.3f, 6.0f, 0.3f}, steel));
      l.solid.push_back(block({x, 3.2f, z + 2.5f}, {0.2f, 7.6f, 0.2f}, steel, 0.0f,
                              {static_cast<float>((p % 2) * 2 - 1) * 39.0f, 0, 0}));
    }
  }
  // No cross beams overhead: at the girders' height they crossed the camera's path behind a
  // runner jumping or climbing onto a roof.
  // Far banks.
  for (float side : {-1.0f, 1.0f})
    l.solid.push_back(block({side * 60.0f, -3.0f, 0}, {50.0f, 6.0f, kChunk}, rgb(0x6FA84E)));
  return l;
}

Look tunnel_piece(int k) {
  Look l;
  const vec4 concrete = rgb(0x9A958C), dark = rgb(0x5E5A54), light = rgb(0xFFF1C8);
  for (float side : {-1.0f, 1.0f}) {
    l.solid.push_back(block({side * (kWallX + 0.3f), 3.3f, 0}, {0.6f, 7.0f, kChunk}, concrete));
    l.solid.push_back(block({side * (kWallX - 0.05f), 0.5f, 0}, {0.1f, 1.2f, kChunk}, dark));
    for (float dz : {-5.0f, 5.0f})
      l.glow.push_back(block({side * (kWallX - 0.05f), 5.2f, dz}, {0.08f, 0.2f, 2.5f}, light));
  }
  l.solid.push_back(block({0, 7.1f, 0}, {kWallX * 2.0f + 1.2f, 0.6f, kChunk}, concrete * 0.9f));
  for (float dz : {-7.5f, -2.5f, 2.5f, 7.5f})
    l.solid.push_back(block({0, 6.7f, dz}, {kWallX * 2.0f, 0.25f, 0.4f}, dark));
  if (k == 0) {
    // The portal and the hill the tunnel runs into.
    l.solid.push_back(block({0, 8.5f, -kChunk * 0.5f + 0.5f}, {kWallX * 2.0f + 8.0f, 3.4f, 1.0f}, rgb(0xB8B2A7), 0.1f));
    for (float side : {-1.0f, 1.0f})
      l.solid.push_back(
          block({side * (kWallX + 3.0f), 3.5f, -kChunk * 0.5f + 0.5f}, {4.8f, 7.4f, 1.0f}, rgb(0xB8B2A7), 0.1f));
    l.solid.push_back(block({0, 10.4f, -kChunk * 0.5f + 0.4f}, {5.0f, 0.6f, 0.3f}, rgb(0xF2C230)));
  }
  // The hill over the whole tunnel: its underside stays inside the roof slab (it hung down into
  // the tunnel, across the camera's path), its top under a flight's feet.
  l.solid.push_back(ball({0, 10.2f, 0}, {22.0f, 3.0f, 12.0f}, rgb(0x5DA745)));
  return l;
}

Look cutting_piece(int k) {
  Look l;
  const vec4 brick = rgb(0x9C5A44), mortar = rgb(0x7E4636), top = rgb(0xB8B2A7);
  for (float side : {-1.0f, 1.0f}) {
    l.solid.push_back(block({side * (kWallX + 0.3f), 3.8f, 0}, {0.6f, 8.0f, kChunk}, brick));
    for (float y = 0.9f; y < 7.5f; y += 1.4f)
      l.solid.push_back(block({side * (kWallX - 0.01f), y, 0}, {0.04f, 0.08f, kChunk}, mortar));
    l.solid.push_back(block({side * (kWallX + 0.3f), 7.9f, 0}, {0.9f, 0.3f, kChunk}, top));
    l.solid.push_back(block({side * (kWallX + 12.0f), 7.6f, 0}, {23.0f, 0.4f, kChunk}, rgb(0x7CC45A)));
  }
  if (k == 1 || k == 3) {
    // A road bridge over the cutting.
    l.solid.push_back(block({0, 8.4f, 0}, {kWallX * 2.0f + 2.0f, 1.0f, 6.0f}, rgb(0xC9C4BA), 0.05f));
    l.solid.push_back(block({0, 9.1f, -2.9f}, {kWallX * 2.0f + 2.0f, 0.5f, 0.2f}, rgb(0x5A6068)));
    l.solid.push_back(block({0, 9.1f, 2.9f}, {kWallX * 2.0f + 2.0f, 0.5f, 0.2f}, rgb(0x5A6068)));
  }
  return l;
}

// One of the three looks of the cutting's walls, chosen anew each time the cutting comes round.
Look cutting_dressing(int variant) {
  Look l;
  Scatter s{9000u + static_cast<unsigned>(variant) * 101u};
  const vec4 sets[3][3] = {{rgb(0xE8593A), rgb(0xF2C230), rgb(0x2F6FB7)},
                           {rgb(0x8E44AD), rgb(0x1ABC9C), rgb(0xF4F1EA)},
                           {rgb(0x2E8B57), rgb(0xF08A24), rgb(0x25272B)}};
  for (float side : {-1.0f, 1.0f}) {
    for (int p = 0; p < 9; ++p) {
      const float z = 4.0f + static_cast<float>(p) * 8.5f + s.between(-1.0f, 1.0f);
      const float h = s.between(1.2f, 2.6f), w = s.between(2.5f, 5.0f);
      l.solid.push_back(block({side * (kWallX - 0.03f), s.between(1.5f, 3.5f), z}, {0.04f, h, w}, sets[variant][p % 3],
                              0.0f, {s.between(-8.0f, 8.0f), 0, 0}));
      l.solid.push_back(ball({side * (kWallX - 0.05f), s.between(2.0f, 4.5f), z + w * 0.4f}, {0.05f, 0.5f, 0.7f},
                             sets[variant][(p + 1) % 3]));
    }
  }
  if (variant == 1) {
    // Hanging lanterns across the cutting.
    for (int p = 0; p < 6; ++p) {
      const float z = 8.0f + static_cast<float>(p) * 12.0f;
      l.solid.push_back(block({0, 7.6f, z}, {kWallX * 2.0f, 0.03f, 0.03f}, rgb(0x2A2D31)));
      for (float x : {-3.0f, -1.0f, 1.0f, 3.0f})
        l.glow.push_back(ball({x, 7.2f, z}, 0.22f, sets[1][(p + static_cast<int>(x + 3)) % 3]));
    }
  } else if (variant == 2) {
    // Crates and barrels stacked on ledges along the walls.
    for (int p = 0; p < 8; ++p) {
      const float side = p % 2 == 0 ? -1.0f : 1.0f;
      const float z = 6.0f + static_cast<float>(p) * 9.0f;
      l.solid.push_back(block({side * (kWallX + 0.9f), 8.5f, z}, {1.2f, 1.0f, 1.2f}, rgb(0x9B6B3E), 0.03f));
      l.solid.push_back(rod({side * (kWallX + 0.9f), 9.0f, z + 1.4f}, 0.45f, 1.0f, rgb(0x3C6E8E)));
    }
  }
  return l;
}

GameObject* section_root(const std::string& name, const std::string& tag) {
  GameObject* root = GameObject::create(name);
  root->set_tag(tag);
  return root;
}

}  // namespace

void track_sky() { sunny_sky(70.0f, 240.0f); }

GameObject* build_city_section(const std::string& name) {
  GameObject* root = section_root(name, "map");
  base(root, kSectionLength, 1.1f, rgb(0xD4D0C8), "city");
  surroundings(root, "track/city", kSectionLength, city_piece);
  return root;
}

GameObject* build_station_section(const std::string& name) {
  GameObject* root = section_root(name, "map");
  base(root, kSectionLength, 1.0f, rgb(0xBDB6AA), "station");
  surroundings(root, "track/station", kSectionLength, station_piece);
  return root;
}

GameObject* build_bridge_section(const std::string& name) {
  GameObject* root = section_root(name, "map");
  base(root, kSectionLength, 1.0f, rgb(0x7E3B2E), "bridge");
  surroundings(root, "track/bridge", kSectionLength, bridge_piece);
  return root;
}

GameObject* build_tunnel_section(const std::string& name) {
  GameObject* root = section_root(name, "map");
  base(root, kSectionLength, 0.0f, {}, "tunnel");
  surroundings(root, "track/tunnel", kSectionLength, tunnel_piece);
  return root;
}

GameObject* build_special_section(const std::string& name) {
  GameObject* root = section_root(name, "map4");
  base(root, kSectionLength, 0.0f, {}, "cutting");
  surroundings(root, "track/cutting", kSectionLength, cutting_piece);
  const char* variants[] = {"tha1", "th2", "th3"};
  for (int v = 0; v < 3; ++v) {
    GameObject* d = GameObject::create(variants[v], root);
    dress(d, "look", std::string("track/cutting_") + variants[v], cutting_dressing(v));
    d->set_active(v == 0);
  }
  // The way down into the cutting lowers the camera, and it stays low along the cutting.
  trigger_box(root, "dip", "dowleft", {0, 3.0f, 6.0f}, {kWallX * 2.0f, 8.0f, 12.0f});
  trigger_box(root, "low", "backmap", {0, 3.0f, 45.0f}, {kWallX * 2.0f, 8.0f, 62.0f});
  return root;
}

GameObject* build_start_stretch() {
  GameObject* root = build_station_section("StartStation");
  root->set_tag("mainmap");
  root->transform.set_position({0, 0, -kSectionLength});
  return root;
}

GameObject* build_howtoplay() {
  GameObject* root = section_root("MapHowToPlay", "maphd");
  // Three boards over the track showing the moves: a side step, a jump, a roll.
  const vec4 frame = rgb(0x2F6FB7), arrow = rgb(0xF2C230);
  for (int b = 0; b < 3; ++b) {
    Look l;
    // High enough that the camera behind the runner on the ground (up to about 6.3 after a
    // jump) passes under them.
    constexpr float kBoardY = 7.4f;
    l.solid.push_back(block({0, kBoardY, 0}, {kWallX * 2.0f, 1.4f, 0.15f}, frame, 0.05f));
    for (float s : {-1.0f, 1.0f})
      l.solid.push_back(block({s * (kWallX - 0.2f), kBoardY * 0.5f, 0}, {0.2f, kBoardY, 0.2f}, rgb(0x52575D)));
    const float turn = b == 0 ? -90.0f : (b == 1 ? 0.0f : 180.0f);
    for (float x : lanes::kCentres) {
      l.glow.push_back(cone({x, kBoardY - 0.35f, -0.12f}, 0.4f, 0.75f, arrow, {0, 0, turn}));
    }
    GameObject* board = node(root, "board", {0, 0, 25.0f + static_cast<float>(b) * 25.0f});
    dress(board, "look", "track/howto" + std::to_string(b), l);
  }
  root->set_active(false);
  return root;
}

void register_scenery_templates(engine::Engine& eng) {
  eng.register_template(kSuburbPiece, [] {
    GameObject* root = section_root("makesupwaymap3", "map");
    base(root, 40.0f, 1.1f, rgb(0xD4D0C8), "suburb");
    surroundings(root, "track/suburb", 40.0f, suburb_piece);
    return root;
  });
}

}  // namespace game::level
