/*
 * Makes the kit's meshes in code and assembles them into models. Hand-built shapes go through
 * Builder, which sorts out triangle winding, and finished meshes are kept by name in one shared
 * store, so equal requests share a mesh. The part functions pair such a mesh with a position,
 * Euler angles, scale and colour, and a Look gathers parts into a solid and a glowing list. At the
 * end, dress merges each list into one mesh with its far looks and hangs it on a child object with
 * a renderer.
 */
#include "game/level/model_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/game_object.h"
#include "game/level/kit_detail.h"

namespace game::level::kit {

using engine::GameObject;
using engine::MeshHandle;
using engine::mesh::Part;

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Winds every triangle counter-clockwise seen from the side its normals face, the way the
// engine's own shapes do, so hand-made meshes survive back-face culling.
struct Builder {
  std::vector<engine::Vertex> v;
  std::vector<uint32_t> i;
  // Takes its vectors by value, so a caller may pass elements of v itself even though push_back
  // can move the storage.
  uint32_t add(glm::vec3 p, glm::vec3 n) {
    v.push_back({p, n, glm::vec4(1.0f)});
    return static_cast<uint32_t>(v.size() - 1);
  }
  // Compares the geometric normal with the sum of the corners' normals and swaps two corners when
  // they disagree. Callers may therefore list corners in either order, but the vertex normals must
  // already point outward.
  void tri(uint32_t a, uint32_t b, uint32_t c) {
    const glm::vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (glm::dot(n, n) < 1e-14f) return;  // the pinched corners at a pole
    if (glm::dot(n, v[a].normal + v[b].normal + v[c].normal) < 0) std::swap(b, c);
    i.insert(i.end(), {a, b, c});
  }
  // Moves the arrays into the mesh, so a Builder is spent after this call.
  MeshHandle done(std::string name) {
    return std::make_shared<engine::Mesh>(std::move(v), std::move(i), std::move(name));
  }
};

// Sizes enter the key with four decimals, as in "capsule:0.1000:0.5000", so sizes that round alike
// share one mesh.
std::string sized(const char* what, std::initializer_list<float> sizes) {
  std::string s = what;
  char buf[32];
  for (float f : sizes) {
    std::snprintf(buf, sizeof buf, ":%.4f", static_cast<double>(f));
    s += buf;
  }
  return s;
}

}  // namespace

// Runs make only when the name is new. Later calls get the stored mesh whatever their make would
// build, so a name has to stand for exactly one geometry.
MeshHandle cached(const std::string& name, const std::function<MeshHandle()>& make) {
  // Recursive because make runs under the lock and may ask for further cached meshes: dress does
  // so when merged_with_detail cuts coarser parts. A plain mutex would deadlock there.
  static std::recursive_mutex guard;
  static std::map<std::string, MeshHandle, std::less<>> meshes;
  std::lock_guard lock(guard);
  auto it = meshes.find(name);
  if (it != meshes.end()) return it->second;
  MeshHandle m = make();
  meshes.emplace(name, m);
  return m;
}

// Turns an outline of (radius, height) points about the y axis, with angle 0 on +z. Only the name
// forms the key, so another outline, segment count, sweep or sidedness needs another name. Normals
// face outward when the outline runs up the outer side, from bottom to top.
MeshHandle lathe(const std::string& name, const std::vector<glm::vec2>& outline, int segments, float sweep,
                 bool two_sided) {
  return cached("lathe:" + name, [&] {
    Builder b;
    const size_t n = outline.size();
    const int seg = std::max(segments, 3);
    const float turn = std::clamp(sweep, 1.0f, 360.0f) * kPi / 180.0f;
    // A partial sweep is centred on +z: 90 degrees runs from -45 to +45. A full turn simply starts
    // at +z.
    const float from = sweep >= 360.0f ? 0.0f : -0.5f * turn;
    for (size_t k = 0; k < n; ++k) {
      const glm::vec2 p = outline[k];
      // A neighbour equal to this point is ignored, so the tangent comes from the other side
      // alone. Listing a point twice thus gives it two normals and makes a hard edge; a point
      // listed once is shaded smoothly.
      const glm::vec2 prev = (k > 0 && outline[k - 1] != p) ? outline[k - 1] : p;
      const glm::vec2 next = (k + 1 < n && outline[k + 1] != p) ? outline[k + 1] : p;
      glm::vec2 t = next - prev;
      if (glm::dot(t, t) < 1e-12f) t = {0.0f, 1.0f};
      // The tangent turned a quarter clockwise: straight up (0, 1) gives (1, 0), away from the
      // axis.
      const glm::vec2 nrm = glm::normalize(glm::vec2(t.y, -t.x));
      // Each ring has seg + 1 vertices, the last lying on the first in a full turn; the index
      // arithmetic in at() relies on that count.
      for (int s = 0; s <= seg; ++s) {
        const float a = from + turn * static_cast<float>(s) / static_cast<float>(seg);
        const float sa = std::sin(a), ca = std::cos(a);
        b.add({p.x * sa, p.y, p.x * ca}, glm::normalize(glm::vec3(nrm.x * sa, nrm.y, nrm.x * ca)));
      }
    }
    const auto at = [&](size_t k, int s) {
      return static_cast<uint32_t>(k * static_cast<size_t>(seg + 1) + static_cast<size_t>(s));
    };
    for (size_t k = 0; k + 1 < n; ++k) {
      // The two copies of a doubled point have no surface between them.
      if (outline[k] == outline[k + 1]) continue;
      for (int s = 0; s < seg; ++s) {
        b.tri(at(k, s), at(k, s + 1), at(k + 1, s + 1));
        b.tri(at(k, s), at(k + 1, s + 1), at(k + 1, s));
      }
    }
    if (two_sided) {
      // The same surface again, facing the other way.
      const size_t count = b.v.size();
      // The copies need their own vertices because their normals are reversed; tri then winds them
      // by those normals. Both counts are taken before their loops, since the loops lengthen the
      // same arrays.
      for (size_t k = 0; k < count; ++k) b.add(b.v[k].position, -b.v[k].normal);
      const size_t tris = b.i.size();
      for (size_t k = 0; k < tris; k += 3) {
        const auto off = static_cast<uint32_t>(count);
        b.tri(b.i[k] + off, b.i[k + 2] + off, b.i[k + 1] + off);
      }
    }
    return b.done(name);
  });
}

// The 24 segments and 16 rings match the finest cut sphere_for can choose, which returns this mesh
// at its cap. Change them together with kMostSegments.
MeshHandle unit_sphere() {
  return cached("unit_sphere", [] { return engine::mesh::sphere(1.0f, engine::mesh::kWhite, 24, 16); });
}

// Its 24 segments are likewise the cap at which cylinder_for returns this mesh.
MeshHandle unit_cylinder() {
  return cached("unit_cylinder", [] { return engine::mesh::cylinder(1.0f, 1.0f, engine::mesh::kWhite, 24); });
}

// The base lies at y = 0 and the tip at y = 1. The doubled rim point keeps the flat base and the
// slope from being shaded into each other.
MeshHandle unit_cone() { return lathe("unit_cone", {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}}, 20); }

// A closed half sphere standing on y = 0. The first step of the loop gives (1, 0) again, which
// makes the rim a hard edge.
MeshHandle unit_dome() {
  std::vector<glm::vec2> outline{{0.0f, 0.0f}, {1.0f, 0.0f}};
  for (int k = 0; k <= 8; ++k) {
    const float a = 0.5f * kPi * static_cast<float>(k) / 8.0f;
    outline.push_back({std::cos(a), std::sin(a)});
  }
  return lathe("unit_dome", outline, 24);
}

MeshHandle capsule(float radius, float height) {
  return cached(sized("capsule", {radius, height}), [&] {
    return engine::mesh::capsule(radius, std::max(height, 2.0f * radius), engine::mesh::kWhite, 16, 6);
  });
}

// The key has four numbers where rounded_box_for adds the step count as a fifth, so the two never
// take each other's mesh.
MeshHandle rounded_box(glm::vec3 size, float bevel) {
  return cached(sized("rbox", {size.x, size.y, size.z, bevel}),
                [&] { return engine::mesh::bevelled_box(size, bevel, engine::mesh::kWhite, 2); });
}

MeshHandle ring(float radius, float tube) {
  return cached(sized("ring", {radius, tube}),
                [&] { return engine::mesh::torus(radius, tube, engine::mesh::kWhite, 28, 10); });
}

// Bends a tube around the y axis in the xz plane, centred on +z, with the sweep in degrees.
MeshHandle arc(float radius, float tube, float sweep) {
  return cached(sized("arc", {radius, tube, sweep}), [&] {
    Builder b;
    // About one segment per ten degrees, but at least six: 180 degrees gets 18, while 45 would get
    // 4 and is raised to 6.
    const int segs = std::max(6, static_cast<int>(sweep / 10.0f));
    const int sides = 10;
    const float total = sweep * kPi / 180.0f;
    for (int c = 0; c <= segs; ++c) {
      const float a = total * (static_cast<float>(c) / static_cast<float>(segs) - 0.5f);
      const glm::vec3 out(std::sin(a), 0.0f, std::cos(a));
      for (int r = 0; r <= sides; ++r) {
        const float t = 2.0f * kPi * static_cast<float>(r) / static_cast<float>(sides);
        const glm::vec3 n = out * std::cos(t) + glm::vec3(0.0f, std::sin(t), 0.0f);
        b.add(out * radius + n * tube, n);
      }
    }
    const auto at = [&](int c, int r) { return static_cast<uint32_t>(c * (sides + 1) + r); };
    for (int c = 0; c < segs; ++c) {
      for (int r = 0; r < sides; ++r) {
        b.tri(at(c, r), at(c + 1, r), at(c + 1, r + 1));
        b.tri(at(c, r), at(c + 1, r + 1), at(c, r + 1));
      }
    }
    // Flat caps close the two ends, so a bent tube never shows its hollow inside.
    for (int end = 0; end <= 1; ++end) {
      const float a = end == 0 ? -0.5f * total : 0.5f * total;
      const glm::vec3 out(std::sin(a), 0.0f, std::cos(a));
      // The direction of travel along the arc, reversed at the start so that both caps face away
      // from the tube.
      const glm::vec3 along = glm::vec3(std::cos(a), 0.0f, -std::sin(a)) * (end == 0 ? -1.0f : 1.0f);
      const uint32_t mid = b.add(out * radius, along);
      const uint32_t first = static_cast<uint32_t>(b.v.size());
      for (int r = 0; r < sides; ++r) {
        const float t = 2.0f * kPi * static_cast<float>(r) / static_cast<float>(sides);
        // The rim is added anew because the tube's vertices there carry sideways normals, which
        // would shade the flat cap as if it were round.
        b.add(out * radius + (out * std::cos(t) + glm::vec3(0.0f, std::sin(t), 0.0f)) * tube, along);
      }
      for (int r = 0; r < sides; ++r)
        b.tri(mid, first + static_cast<uint32_t>(r), first + static_cast<uint32_t>((r + 1) % sides));
    }
    return b.done("arc");
  });
}

// A flat five-pointed star of thickness 1 along y, its first tip towards -z. Tips at radius 1
// alternate with notches at 0.45.
MeshHandle unit_star() {
  return cached("unit_star", [] {
    Builder b;
    glm::vec3 rim[10];
    for (int k = 0; k < 10; ++k) {
      const float a = kPi + 2.0f * kPi * static_cast<float>(k) / 10.0f;
      const float r = k % 2 == 0 ? 1.0f : 0.45f;
      rim[k] = {std::sin(a) * r, 0.0f, std::cos(a) * r};
    }
    for (int side = -1; side <= 1; side += 2) {
      const glm::vec3 n(0.0f, static_cast<float>(side), 0.0f);
      const uint32_t mid = b.add(n * 0.5f, n);
      const uint32_t first = static_cast<uint32_t>(b.v.size());
      for (const glm::vec3& p : rim) b.add(p + n * 0.5f, n);
      for (uint32_t k = 0; k < 10; ++k) b.tri(mid, first + k, first + (k + 1) % 10);
    }
    for (int k = 0; k < 10; ++k) {
      const glm::vec3 a = rim[k], c = rim[(k + 1) % 10];
      // The cross product is level and square to the edge; a + c points from the centre to the
      // edge's middle, so a negative dot product means the normal faces inward and is flipped.
      const glm::vec3 n = glm::normalize(glm::cross(c - a, glm::vec3(0.0f, 1.0f, 0.0f))) *
                          (glm::dot(glm::cross(c - a, glm::vec3(0.0f, 1.0f, 0.0f)), a + c) < 0 ? -1.0f : 1.0f);
      const uint32_t q0 = b.add(a + glm::vec3(0, -0.5f, 0), n), q1 = b.add(c + glm::vec3(0, -0.5f, 0), n);
      const uint32_t q2 = b.add(c + glm::vec3(0, 0.5f, 0), n), q3 = b.add(a + glm::vec3(0, 0.5f, 0), n);
      b.tri(q0, q1, q2);
      b.tri(q0, q2, q3);
    }
    return b.done("star");
  });
}

// The unit sphere is cut for the largest radius, so a stretched ball is fine enough along its
// longest axis: radii 0.1, 0.3, 0.1 get the cut for 0.3.
Part ball(glm::vec3 at, glm::vec3 radii, glm::vec4 color, glm::vec3 euler) {
  return {sphere_for(std::max({radii.x, radii.y, radii.z})), at, euler, radii, color};
}

Part ball(glm::vec3 at, float radius, glm::vec4 color) { return ball(at, glm::vec3(radius), color); }

// Euler angles in degrees that turn +z along dir. Only ratios matter, so dir need not be of unit
// length. For a vertical direction the yaw is set to 0, as no heading can be read from it: (0, 1,
// 0) gives (-90, 0, 0).
glm::vec3 facing(glm::vec3 dir) {
  const float flat = std::sqrt(dir.x * dir.x + dir.z * dir.z);
  const float deg = 180.0f / kPi;
  return {-std::atan2(dir.y, flat) * deg, flat > 1e-6f ? std::atan2(dir.x, dir.z) * deg : 0.0f, 0.0f};
}

// The same for a shape whose long axis is y: (0, 1, 0) gives no turn at all, and (0, 0, 1) gives
// 90 about x.
glm::vec3 standing(glm::vec3 dir) {
  // Tip y onto +z first, then turn +z along the direction.
  glm::vec3 e = facing(dir);
  e.x += 90.0f;
  return e;
}

// Moves a group as one rigid model: offsets are scaled, then turned, then shifted. With scale 2,
// no turn and at (0, 5, 0), a part at (1, 0, 0) lands at (2, 5, 0) and doubles in size. The input
// parts stay unchanged.
std::vector<Part> placed(const std::vector<Part>& parts, glm::vec3 at, glm::vec3 euler, float scale) {
  const glm::quat q = engine::quat_from_euler(euler);
  std::vector<Part> out;
  out.reserve(parts.size());
  for (Part p : parts) {
    p.position = at + q * (p.position * scale);
    // Turns are combined as quaternions, because Euler angles of successive turns cannot simply be
    // added.
    p.euler = engine::euler_from_quat(q * engine::quat_from_euler(p.euler));
    p.scale *= scale;
    out.push_back(p);
  }
  return out;
}

// A capsule whose end spheres are centred on a and b, hence the extra two radii: points 1 apart
// with radius 0.1 give a length of 1.2. Coinciding points give an upright capsule. The length is
// built into the mesh, since scaling would flatten the round ends.
Part limb(glm::vec3 a, glm::vec3 b, float radius, glm::vec4 color) {
  const glm::vec3 d = b - a;
  const float len = glm::length(d);
  return {capsule(radius, len + 2.0f * radius), (a + b) * 0.5f,
          standing(len > 1e-6f ? d / len : glm::vec3(0.0f, 1.0f, 0.0f)), glm::vec3(1.0f), color};
}

// A bevelled block is built at its true size, because scaling a unit shape would stretch the bevel
// unevenly. Without a bevel, one unit box serves all sizes.
Part block(glm::vec3 at, glm::vec3 size, glm::vec4 color, float bevel, glm::vec3 euler) {
  if (bevel > 0.0f) return {rounded_box_for(size, bevel), at, euler, glm::vec3(1.0f), color};
  return {unit_box(), at, euler, size, color};
}

Part rod(glm::vec3 at, float radius, float height, glm::vec4 color, glm::vec3 euler) {
  return {cylinder_for(radius), at, euler, {radius, height, radius}, color};
}

// Placed by the middle of its base, not its centre, so turns swing the tip about that point.
Part cone(glm::vec3 base, float radius, float height, glm::vec4 color, glm::vec3 euler) {
  return {unit_cone(), base, euler, {radius, height, radius}, color};
}

Part shape(MeshHandle m, glm::vec3 at, glm::vec4 color, glm::vec3 euler, glm::vec3 scale) {
  return {std::move(m), at, euler, scale, color};
}

// other must be a different Look, as a vector cannot insert a range of its own elements.
void Look::add(const Look& other) {
  solid.insert(solid.end(), other.solid.begin(), other.solid.end());
  glow.insert(glow.end(), other.glow.begin(), other.glow.end());
}

void Look::add(const Look& other, glm::vec3 at, glm::vec3 euler, float scale) {
  Look moved;
  moved.solid = placed(other.solid, at, euler, scale);
  moved.glow = placed(other.glow, at, euler, scale);
  add(moved);
}

GameObject* node(GameObject* parent, const std::string& name, glm::vec3 at, glm::vec3 euler) {
  GameObject* o = GameObject::create(name, parent);
  o->transform.set_local_position(at);
  if (euler != glm::vec3(0.0f)) o->transform.set_local_euler_angles(euler);
  return o;
}

// Adds up to two children, the lit one and "_glow", and returns the lit one, else the glowing one,
// or nullptr for an empty look. The cache key must be unique to the look's parts: a second look
// under the same key would show the first one's mesh. Glow strength belongs to the material, so it
// may differ between calls sharing a key.
GameObject* dress(GameObject* holder, const std::string& name, const std::string& cache_key, const Look& look) {
  GameObject* lit = nullptr;
  if (!look.solid.empty()) {
    lit = GameObject::create(name, holder);
    lit->add<engine::MeshRenderer>(cached(cache_key, [&] { return merged_with_detail(look.solid, cache_key); }),
                                   engine::Material::opaque());
  }
  if (!look.glow.empty()) {
    GameObject* glow = GameObject::create(name + "_glow", holder);
    const std::string key = cache_key + ":glow";
    glow->add<engine::MeshRenderer>(cached(key, [&] { return merged_with_detail(look.glow, key); }),
                                    engine::Material::emissive(glm::vec4(1.0f), look.glow_strength));
    if (!lit) lit = glow;
  }
  return lit;
}

}  // namespace game::level::kit
