/*
 * Finds the drawn meshes a segment crosses through ever dearer tests: bounding spheres in world
 * space, the caller's filter, then the mesh's box and its triangles in the mesh's own space. The
 * vertices stay untransformed; the segment is brought to them through the inverse world matrix.
 * Its fraction t is the same in both spaces, so hits on differently scaled objects can be sorted
 * together.
 */
#include "engine/render/line_of_sight.h"

#include <algorithm>
#include <cmath>

#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

bool drawn(const MeshRenderer& r) {
  return r.visible && r.mesh && r.game_object() && !r.game_object()->destroying() &&
         r.game_object()->active_in_hierarchy();
}

// Columns of the matrix are the scaled axes, so a scale of (1, 3, 1) gives 3 and the bounding
// sphere grows by its longest axis.
float max_scale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// Slab test of a segment p + d·t, t in [0, 1], against a box; the entry t, or -1.
float segment_box(const glm::vec3& p, const glm::vec3& d, const Bounds& b) {
  // The range starts as the whole segment, so one that begins inside the box returns 0. With p =
  // -2, d = 4 and a box from -1 to 1 on one axis, it narrows to 0.25..0.75.
  float lo = 0, hi = 1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this slab there is nothing to divide by: the segment is between the two planes
    // all along or misses the box.
    if (std::fabs(d[i]) < 1e-9f) {
      if (p[i] < b.min[i] || p[i] > b.max[i]) return -1;
      continue;
    }
    float t0 = (b.min[i] - p[i]) / d[i], t1 = (b.max[i] - p[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
    if (lo > hi) return -1;
  }
  return lo;
}

// Touching counts as overlap, since a triangle lying flat in an axis plane has a box without
// thickness.
bool overlaps(const glm::vec3& amin, const glm::vec3& amax, const glm::vec3& bmin, const glm::vec3& bmax) {
  return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
         amax.z >= bmin.z;
}

}  // namespace

float ray_triangle(const glm::vec3& p, const glm::vec3& d, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
  const glm::vec3 e1 = b - a, e2 = c - a;
  const glm::vec3 h = glm::cross(d, e2);
  const float det = glm::dot(e1, h);
  // The determinant vanishes when the ray runs parallel to the triangle or the triangle has no
  // area. Its sign is ignored, which is what lets both faces count.
  if (std::fabs(det) < 1e-12f) return -1;
  const float inv = 1.0f / det;
  const glm::vec3 s = p - a;
  const float u = glm::dot(s, h) * inv;
  if (u < 0 || u > 1) return -1;
  const glm::vec3 q = glm::cross(s, e1);
  const float v = glm::dot(d, q) * inv;
  if (v < 0 || u + v > 1) return -1;
  const float t = glm::dot(e2, q) * inv;
  // There is no upper limit here, so a caller with a segment must itself reject t above 1.
  return t >= 0 ? t : -1;
}

void line_hits(const glm::vec3& from, const glm::vec3& to, std::vector<LineHit>& out,
               const std::function<bool(const MeshRenderer&)>& skip) {
  out.clear();
  Renderer* rr = Renderer::find();
  if (!rr) return;
  const glm::vec3 seg = to - from;
  const float len = glm::length(seg);
  if (len <= 0) return;
  const glm::vec3 mid = (from + to) * 0.5f;
  for (MeshRenderer* r : rr->mesh_renderers()) {
    if (!drawn(*r)) continue;
    const Mesh& m = *r->mesh;
    const glm::mat4 world = r->world_matrix();
    // Cheap reject: the mesh's bounding sphere against the segment's. The caller's filter (which
    // may walk the object's parents) only for what is near the line at all.
    const glm::vec3 c = glm::vec3(world * glm::vec4(m.bounds().center(), 1.0f));
    const float radius = m.bounds().radius() * max_scale(world);
    if (glm::length(c - mid) > radius + len * 0.5f) continue;
    if (skip && skip(*r)) continue;
    const glm::mat4 inv = glm::inverse(world);
    const glm::vec3 p = glm::vec3(inv * glm::vec4(from, 1.0f));
    // Left unnormalised on purpose: t must stay a fraction of the whole segment, whatever the
    // object's scale.
    const glm::vec3 d = glm::vec3(inv * glm::vec4(to, 1.0f)) - p;
    if (segment_box(p, d, m.bounds()) < 0) continue;
    // Merged meshes have openings (arches, gaps between posts): only a triangle counts.
    float best = 2;
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    const glm::vec3 lo = glm::min(p, p + d), hi = glm::max(p, p + d);
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      const glm::vec3& a = v[idx[i]].position;
      const glm::vec3& b = v[idx[i + 1]].position;
      const glm::vec3& c3 = v[idx[i + 2]].position;
      if (!overlaps(glm::min(a, glm::min(b, c3)), glm::max(a, glm::max(b, c3)), lo, hi)) continue;
      const float t = ray_triangle(p, d, a, b, c3);
      if (t >= 0 && t < best) best = t;
    }
    // The starting value of 2 means no triangle was hit; values above 1 lie beyond `to`.
    if (best <= 1) out.push_back({r, best});
  }
  std::sort(out.begin(), out.end(), [](const LineHit& a, const LineHit& b) { return a.t < b.t; });
}

}  // namespace engine
