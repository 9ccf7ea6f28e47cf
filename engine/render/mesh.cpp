/*
 * Builds triangle meshes on the CPU and packs their vertices into a compact form. The shape
 * functions collect full-precision vertices in a Builder, which settles the winding from the
 * normals, and its done() hands them to a Mesh that packs them and finds its bounds. merge bakes
 * several placed and tinted meshes into one, unpacking and packing each vertex again. Shapes are
 * centred on the origin with y as their axis, and they share no state, so their calls need no
 * order. Only the destructor touches GL.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl.h"
#include "engine/scene/transform.h"

namespace engine {

// Sets the level of detail of a copy; a friend, so that meshes stay immutable once handed out.
std::shared_ptr<const Mesh> mesh_with_lod(const std::shared_ptr<const Mesh>& detailed,
                                          std::shared_ptr<const Mesh> simpler, float distance);

namespace {

// Stores -1..1 as a signed whole number in the low `bits` bits, in two's complement. With 10 bits
// the top is 511, so 1 becomes 511 and -1 becomes -511, kept as 513. The mask clears the sign bits
// above the field, which would otherwise spill into its neighbours once the fields are combined.
uint32_t pack_unit(float x, int bits) {
  const float top = static_cast<float>((1 << (bits - 1)) - 1);
  const int q = static_cast<int>(std::lround(std::clamp(x, -1.0f, 1.0f) * top));
  return static_cast<uint32_t>(q) & ((1u << bits) - 1u);
}

float unpack_unit(uint32_t bits10) {
  // Sign-extend the 10 bits.
  const int q = static_cast<int>(bits10 << 22) >> 22;
  // The lowest 10-bit value, -512, would come out just below -1; the limit keeps the range
  // symmetric.
  return std::max(static_cast<float>(q) / 511.0f, -1.0f);
}

}  // namespace

MeshVertex::MeshVertex(const Vertex& v) : position(v.position) {
  // x takes the lowest 10 bits, y the next and z the third group; the top two bits stay 0.
  // normal() reads the same layout.
  packed_normal = pack_unit(v.normal.x, 10) | pack_unit(v.normal.y, 10) << 10 | pack_unit(v.normal.z, 10) << 20;
  packed_color = 0;
  for (int k = 0; k < 4; ++k) {
    const uint32_t c = static_cast<uint32_t>(std::lround(std::clamp(v.color[k], 0.0f, 1.0f) * 255.0f));
    // Red ends in the lowest byte and alpha in the highest. Channels are limited to 0..1 first, so
    // brighter colours are cut off: 0.5 is stored as 128, and 1.5 as 255.
    packed_color |= c << (8 * k);
  }
}

glm::vec3 MeshVertex::normal() const {
  const glm::vec3 n(unpack_unit(packed_normal & 1023u), unpack_unit((packed_normal >> 10) & 1023u),
                    unpack_unit((packed_normal >> 20) & 1023u));
  // Rounding to 10 bits leaves the length slightly off 1, so it is restored here. A zero normal is
  // returned as it is, because dividing by its length would give NaN.
  const float len = glm::length(n);
  return len > 0 ? n / len : n;
}

glm::vec4 MeshVertex::color() const {
  glm::vec4 c;
  for (int k = 0; k < 4; ++k) c[k] = static_cast<float>((packed_color >> (8 * k)) & 255u) / 255.0f;
  return c;
}

Mesh::Mesh(const std::vector<Vertex>& vertices, std::vector<uint32_t> indices, std::string name)
    : name_(std::move(name)), indices_(std::move(indices)) {
  vertices_.reserve(vertices.size());
  for (const Vertex& v : vertices) vertices_.emplace_back(v);
  find_bounds();
}

Mesh::Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices, std::string name)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)) {
  find_bounds();
}

void Mesh::find_bounds() {
  if (vertices_.empty()) return;
  // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
  // An empty mesh keeps its default bounds.
  bounds_.min = bounds_.max = vertices_[0].position;
  for (const MeshVertex& v : vertices_) {
    bounds_.min = glm::min(bounds_.min, v.position);
    bounds_.max = glm::max(bounds_.max, v.position);
  }
}

Mesh::~Mesh() {
  // Names from a context that has gone are already freed with it.
  if (gpu.context != 0 && gpu.context == gl::context_serial()) {
    // The names are deleted only while their own context is current, because the same numbers in
    // another context may belong to unrelated objects.
    glDeleteVertexArrays(1, &gpu.vao);
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
  }
}

namespace mesh {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Vertex and index lists under construction. Indices count from the start of `v`, so several grids
// and caps can be added one after another to the same mesh.
struct Builder {
  std::vector<Vertex> v;
  std::vector<uint32_t> i;
  uint32_t add(glm::vec3 p, glm::vec3 n, glm::vec4 c) {
    v.push_back({p, n, c});
    return static_cast<uint32_t>(v.size() - 1);
  }
  // Keeps every triangle counter-clockwise seen from the side its normals face.
  void tri(uint32_t a, uint32_t b, uint32_t c) {
    // The cross product points to the side from which a, b, c run counter-clockwise; if that is
    // against the summed normals, two corners are swapped. Shapes can therefore list corners in
    // either direction, but their normals must be right. A triangle without area gives 0 and keeps
    // its order.
    const glm::vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    const glm::vec3 avg = v[a].normal + v[b].normal + v[c].normal;
    if (glm::dot(n, avg) < 0) std::swap(b, c);
    i.insert(i.end(), {a, b, c});
  }
  // The corners must go round the outline, not zigzag, because the quad is split along the
  // diagonal from a to c.
  void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    tri(a, b, c);
    tri(a, c, d);
  }
  // A grid of (cols+1) x (rows+1) vertices made by `at`, stitched into quads.
  template <typename F>
  void grid(int cols, int rows, F at) {
    // `at` must add exactly one vertex per call, since the index formula relies on row-by-row
    // order. With 2 columns a row has 3 vertices, so column 1 of row 1 is base + 4.
    const uint32_t base = static_cast<uint32_t>(v.size());
    for (int r = 0; r <= rows; ++r) {
      for (int c = 0; c <= cols; ++c) at(c, r);
    }
    const auto idx = [&](int c, int r) { return base + static_cast<uint32_t>(r * (cols + 1) + c); };
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) quad(idx(c, r), idx(c + 1, r), idx(c + 1, r + 1), idx(c, r + 1));
    }
  }
  // Moves both lists into the mesh and leaves the builder spent, so this is the last call on it.
  MeshHandle done(std::string name) { return std::make_shared<Mesh>(std::move(v), std::move(i), std::move(name)); }
};

}  // namespace

// Each face gets four vertices of its own, 24 in all, because corners shared between faces would
// need a single normal and the edges would shade as if round.
MeshHandle box(glm::vec3 size, glm::vec4 color) {
  Builder b;
  const glm::vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis) {
    for (int sign = -1; sign <= 1; sign += 2) {
      glm::vec3 n(0.0f);
      n[axis] = static_cast<float>(sign);
      const int u = (axis + 1) % 3, w = (axis + 2) % 3;
      uint32_t q[4];
      for (int k = 0; k < 4; ++k) {
        glm::vec3 p(0.0f);
        p[axis] = h[axis] * static_cast<float>(sign);
        // For k = 0..3 the signs along (u, w) run (-,-), (+,-), (+,+), (-,+), which goes round the
        // face as quad needs.
        p[u] = (k == 1 || k == 2) ? h[u] : -h[u];
        p[w] = (k >= 2) ? h[w] : -h[w];
        q[k] = b.add(p, n, color);
      }
      b.quad(q[0], q[1], q[2], q[3]);
    }
  }
  return b.done("box");
}

MeshHandle bevelled_box(glm::vec3 size, float bevel, glm::vec4 color, int steps) {
  const glm::vec3 h = size * 0.5f;
  // A bevel larger than half the shortest side would turn the inner box inside out, so it stops
  // there; a cube with the full bevel becomes a sphere.
  bevel = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
  steps = std::max(steps, 1);
  if (bevel <= 0.0f) return box(size, color);
  const glm::vec3 inner = h - glm::vec3(bevel);
  // Grid lines on a face: the bevel zone gets `steps` rows at each end, the flat middle one.
  auto coords = [&](float half) {
    std::vector<float> c;
    // For half = 1, bevel = 0.2 and steps = 2 the lines fall at -1, -0.9, -0.8, 0.8, 0.9 and 1.
    // The flat middle needs no lines of its own, being one quad wide.
    for (int s = 0; s <= steps; ++s) c.push_back(-half + bevel * static_cast<float>(s) / static_cast<float>(steps));
    for (int s = steps; s >= 0; --s) c.push_back(half - bevel * static_cast<float>(s) / static_cast<float>(steps));
    return c;
  };
  Builder b;
  for (int axis = 0; axis < 3; ++axis) {
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    const std::vector<float> cu = coords(h[u]), cw = coords(h[w]);
    for (int sign = -1; sign <= 1; sign += 2) {
      const int cols = static_cast<int>(cu.size()) - 1, rows = static_cast<int>(cw.size()) - 1;
      b.grid(cols, rows, [&](int c, int r) {
        glm::vec3 q(0.0f);
        q[axis] = h[axis] * static_cast<float>(sign);
        q[u] = cu[static_cast<size_t>(c)];
        q[w] = cw[static_cast<size_t>(r)];
        // Push the surface point out from the inner box: flat faces, rounded edges and corners.
        const glm::vec3 core = glm::clamp(q, -inner, inner);
        // With half = 1 and bevel = 0.2, the face's middle (1, 0, 0) has its core at (0.8, 0, 0)
        // and stays in place. The corner (1, 1, 1) has its core at 0.8 on each axis and is drawn
        // in to about 0.915. Neighbouring faces compute the same points along their common edge,
        // so no gap opens.
        glm::vec3 n = q - core;
        const float len = glm::length(n);
        n = len > 1e-6f ? n / len : glm::vec3(0.0f);
        if (len <= 1e-6f) n[axis] = static_cast<float>(sign);
        b.add(core + n * bevel, n, color);
      });
    }
  }
  return b.done("bevelled_box");
}

MeshHandle cylinder(float radius, float height, glm::vec4 color, int segments) {
  segments = std::max(segments, 3);
  Builder b;
  const float hh = height * 0.5f;
  // The side has segments + 1 columns: the last lies on the first again and closes the ring.
  b.grid(segments, 1, [&](int c, int r) {
    const float a = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(segments);
    const glm::vec3 n(std::sin(a), 0.0f, std::cos(a));
    b.add(glm::vec3(n.x * radius, r == 0 ? -hh : hh, n.z * radius), n, color);
  });
  for (int cap = -1; cap <= 1; cap += 2) {
    const glm::vec3 n(0.0f, static_cast<float>(cap), 0.0f);
    // Caps have their own vertices, since their normals point along y while the side's point
    // outward. That keeps the rim a hard edge.
    const uint32_t centre = b.add(glm::vec3(0.0f, hh * static_cast<float>(cap), 0.0f), n, color);
    const uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int c = 0; c < segments; ++c) {
      const float a = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(segments);
      b.add(glm::vec3(std::sin(a) * radius, hh * static_cast<float>(cap), std::cos(a) * radius), n, color);
    }
    for (int c = 0; c < segments; ++c) {
      // The modulo joins the last rim vertex to the first, so a cap needs no doubled vertex.
      b.tri(centre, first + static_cast<uint32_t>(c), first + static_cast<uint32_t>((c + 1) % segments));
    }
  }
  return b.done("cylinder");
}

namespace {
// A sphere's band of latitude from `lat0` to `lat1` (radians from the south pole), its centre
// moved by `lift` along y: capsules are two hemispheres apart.
void sphere_band(Builder& b, float radius, glm::vec4 color, int segments, int rings, float lat0, float lat1,
                 float lift) {
  b.grid(segments, rings, [&](int c, int r) {
    const float lat = lat0 + (lat1 - lat0) * static_cast<float>(r) / static_cast<float>(rings);
    const float lon = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(segments);
    // Latitude 0 gives (0, -1, 0), a quarter turn later the equator and kPi the north pole. At a
    // pole the whole row falls on one point, so half the triangles next to it have practically no
    // area.
    const glm::vec3 n(std::sin(lat) * std::sin(lon), -std::cos(lat), std::sin(lat) * std::cos(lon));
    b.add(n * radius + glm::vec3(0.0f, lift, 0.0f), n, color);
  });
}
}  // namespace

MeshHandle sphere(float radius, glm::vec4 color, int segments, int rings) {
  Builder b;
  sphere_band(b, radius, color, std::max(segments, 3), std::max(rings, 2), 0.0f, kPi, 0.0f);
  return b.done("sphere");
}

MeshHandle capsule(float radius, float height, glm::vec4 color, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 1);
  // `height` includes both round ends: height 2 and radius 0.5 leave a body from -0.5 to 0.5. When
  // the height is at most twice the radius the body shrinks to nothing, and the result is a sphere
  // of that radius.
  const float half_body = std::max(height * 0.5f - radius, 0.0f);
  Builder b;
  sphere_band(b, radius, color, segments, rings, 0.0f, kPi * 0.5f, -half_body);
  b.grid(segments, 1, [&](int c, int r) {
    const float a = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(segments);
    const glm::vec3 n(std::sin(a), 0.0f, std::cos(a));
    b.add(glm::vec3(n.x * radius, r == 0 ? -half_body : half_body, n.z * radius), n, color);
  });
  // The upper half starts at the equator, where its normals are horizontal like the body's, so the
  // shading runs on without a visible edge.
  sphere_band(b, radius, color, segments, rings, kPi * 0.5f, kPi, half_body);
  return b.done("capsule");
}

MeshHandle torus(float radius, float tube, glm::vec4 color, int segments, int sides) {
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  Builder b;
  b.grid(segments, sides, [&](int c, int r) {
    const float a = 2.0f * kPi * static_cast<float>(c) / static_cast<float>(segments);
    const float t = 2.0f * kPi * static_cast<float>(r) / static_cast<float>(sides);
    const glm::vec3 out(std::sin(a), 0.0f, std::cos(a));
    // `out` points from the axis to the tube's centre line, and t turns the normal around the
    // tube, from outward at 0 through up to inward at half a turn.
    const glm::vec3 n = out * std::cos(t) + glm::vec3(0.0f, std::sin(t), 0.0f);
    b.add(out * radius + n * tube, n, color);
  });
  return b.done("torus");
}

MeshHandle plane(glm::vec2 size, glm::vec4 color) {
  Builder b;
  const glm::vec3 n(0.0f, 1.0f, 0.0f);
  const float x = size.x * 0.5f, z = size.y * 0.5f;
  b.quad(b.add({-x, 0.0f, -z}, n, color), b.add({x, 0.0f, -z}, n, color), b.add({x, 0.0f, z}, n, color),
         b.add({-x, 0.0f, z}, n, color));
  return b.done("plane");
}

MeshHandle disc(float radius, glm::vec4 centre, glm::vec4 rim, int segments, float core) {
  segments = std::max(segments, 3);
  // Stopping short of 1 keeps the inner ring inside the rim, so the outer band always has some
  // width.
  core = std::clamp(core, 0.0f, 0.99f);
  Builder b;
  const glm::vec3 n(0.0f, 1.0f, 0.0f);
  const uint32_t mid = b.add(glm::vec3(0.0f), n, centre);
  // Two rings: the core's edge in the centre colour, then the rim.
  const auto ring = [&](float r, glm::vec4 c) {
    const uint32_t first = static_cast<uint32_t>(b.v.size());
    for (int k = 0; k < segments; ++k) {
      const float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
      b.add(glm::vec3(std::sin(a) * r, 0.0f, std::cos(a) * r), n, c);
    }
    return first;
  };
  // With no core the inner ring still sits at 1% of the radius, so it does not collapse onto the
  // middle vertex. Its colour is then 1% of the way to the rim, which keeps the fade even from the
  // centre out.
  const uint32_t inner = ring(radius * std::max(core, 0.01f), core > 0.0f ? centre : glm::mix(centre, rim, 0.01f));
  const uint32_t outer = ring(radius, rim);
  for (int k = 0; k < segments; ++k) {
    const uint32_t k0 = static_cast<uint32_t>(k), k1 = static_cast<uint32_t>((k + 1) % segments);
    b.tri(mid, inner + k0, inner + k1);
    b.quad(inner + k0, outer + k0, outer + k1, inner + k1);
  }
  return b.done("disc");
}

// The smallest even number of sides that keeps a circle within `tolerance` of its true outline,
// held between 6 and 32. The negated comparisons also catch NaN.
int segments_for(float radius, float tolerance) {
  if (!(radius > 0.0f) || !(tolerance > 0.0f)) return 6;
  if (tolerance >= radius) return 6;
  // A chord of a circle strays r (1 - cos(pi / n)) from the arc at its middle.
  const float n = kPi / std::acos(1.0f - tolerance / radius);
  // Halving, rounding up and doubling gives an even count: radius 1 and tolerance 0.01 give n of
  // about 22.2, which becomes 24.
  const int even = static_cast<int>(std::ceil(n * 0.5f)) * 2;
  return std::clamp(even, 6, 32);
}

// How many rows a rounded edge needs to stay within `tolerance`; 0 means a sharp edge would do.
// bevelled_box raises 0 to 1, so a caller who wants the sharp edge must choose box or a zero
// bevel.
int bevel_steps_for(float bevel, float tolerance) {
  if (!(bevel > 0.0f)) return 0;
  // A sharp corner stands (sqrt(2) - 1) r out from the rounded one.
  if (bevel * 0.4142f <= tolerance) return 0;
  for (int steps = 1; steps < 4; ++steps) {
    // Each step spans a quarter turn divided by `steps`, and the error is that of the chord's
    // middle. For bevel 0.1 and tolerance 0.01, one step strays 0.029 and two stray 0.0076, so the
    // answer is 2. Four is the limit, taken without a test.
    if (bevel * (1.0f - std::cos(kPi / (4.0f * static_cast<float>(steps)))) <= tolerance) return steps;
  }
  return 4;
}

// Parts without a mesh are skipped in both passes, the first of which only counts so that the
// lists are allocated once.
MeshHandle merge(const std::vector<Part>& parts, std::string name) {
  std::vector<MeshVertex> v;
  std::vector<uint32_t> idx;
  size_t vertex_count = 0, index_count = 0;
  for (const Part& p : parts) {
    if (!p.mesh) continue;
    vertex_count += p.mesh->vertices().size();
    index_count += p.mesh->indices().size();
  }
  v.reserve(vertex_count);
  idx.reserve(index_count);
  for (const Part& p : parts) {
    if (!p.mesh) continue;
    // Read from right to left: a part is scaled in its own axes, then turned, then moved.
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(quat_from_euler(p.euler)) *
                        glm::scale(glm::mat4(1.0f), p.scale);
    // Normals go through the inverse transpose, so squashed parts still shade right.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    // Taken before the part's vertices are added, this shifts its indices past those of the parts
    // before it.
    const uint32_t base = static_cast<uint32_t>(v.size());
    for (const MeshVertex& src : p.mesh->vertices()) {
      v.emplace_back(Vertex{glm::vec3(m * glm::vec4(src.position, 1.0f)), glm::normalize(nm * src.normal()),
                            src.color() * p.color});
    }
    // A mirrored part turns its triangles inside out; swap two corners to keep them facing out.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    const auto& si = p.mesh->indices();
    for (size_t k = 0; k + 2 < si.size(); k += 3) {
      idx.push_back(base + si[k]);
      // With base 24, corners 0, 1, 2 become 24, 25, 26, or 24, 26, 25 in a mirrored part.
      idx.push_back(base + si[mirrored ? k + 2 : k + 1]);
      idx.push_back(base + si[mirrored ? k + 1 : k + 2]);
    }
  }
  return std::make_shared<Mesh>(std::move(v), std::move(idx), std::move(name));
}

MeshHandle with_lod(const MeshHandle& detailed, MeshHandle simpler, float distance) {
  return mesh_with_lod(detailed, std::move(simpler), distance);
}

}  // namespace mesh

std::shared_ptr<const Mesh> mesh_with_lod(const std::shared_ptr<const Mesh>& detailed,
                                          std::shared_ptr<const Mesh> simpler, float distance) {
  if (!detailed) return nullptr;
  // Works on a full copy, so holders of `detailed` see no change and the same mesh can be given
  // different simpler versions or distances. The new mesh also has its own vertex data, apart from
  // the original's.
  auto m = std::make_shared<Mesh>(detailed->vertices(), detailed->indices(), detailed->name());
  m->lod_ = std::move(simpler);
  m->lod_distance_ = distance;
  return m;
}

}  // namespace engine
