// What the lens itself would cut: scenery reaching into the thin box between the eye and the near
// plane. Drawn as it is, such a piece shows as a slab of one flat colour or as an open, cut-away
// inside; faded, the hero and the track show through it.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/camera.h"
#include "engine/render/line_of_sight.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "game/chase/ViewClear.h"

namespace game {

namespace {

bool drawn(const engine::MeshRenderer& r) {
  return r.visible && r.mesh && r.game_object() && !r.game_object()->destroying() &&
         r.game_object()->active_in_hierarchy();
}

float max_scale(const glm::mat4& m) {
  return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

// Whether the triangle overlaps the box of half-size `h` round the origin: the separating-axis
// test over the box's faces, the triangle's plane and the nine edge-by-edge crossings.
bool triangle_meets_box(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& h) {
  for (int i = 0; i < 3; ++i) {
    if (std::min({a[i], b[i], c[i]}) > h[i] || std::max({a[i], b[i], c[i]}) < -h[i]) return false;
  }
  const glm::vec3 e[3] = {b - a, c - b, a - c};
  const glm::vec3 n = glm::cross(e[0], e[1]);
  const float reach = h.x * std::fabs(n.x) + h.y * std::fabs(n.y) + h.z * std::fabs(n.z);
  if (std::fabs(glm::dot(n, a)) > reach) return false;
  for (int i = 0; i < 3; ++i) {
    for (const glm::vec3& edge : e) {
      glm::vec3 axis(0.0f);
      axis[(i + 1) % 3] = -edge[(i + 2) % 3];
      axis[(i + 2) % 3] = edge[(i + 1) % 3];
      const float pa = glm::dot(axis, a), pb = glm::dot(axis, b), pc = glm::dot(axis, c);
      const float r = h.x * std::fabs(axis.x) + h.y * std::fabs(axis.y) + h.z * std::fabs(axis.z);
      if (std::min({pa, pb, pc}) > r || std::max({pa, pb, pc}) < -r) return false;
    }
  }
  return true;
}

}  // namespace

void ViewClear::cut_by_lens(const engine::Camera& cam, float aspect, float margin,
                            std::vector<engine::MeshRenderer*>& out) {
  out.clear();
  engine::Renderer* rr = engine::Renderer::find();
  if (!rr || cam.orthographic) return;
  const engine::Transform& t = cam.transform();
  const glm::quat rot = t.rotation();
  const float near = cam.near_plane;
  const float hh = near * std::tan(glm::radians(cam.fov) * 0.5f), hw = hh * std::max(aspect, 0.01f);
  const glm::vec3 half = glm::vec3(hw, hh, near * 0.5f) + glm::vec3(margin);
  const glm::vec3 centre = t.position() + t.forward() * (near * 0.5f);
  const float box_radius = glm::length(half);
  const glm::mat4 world_to_box = glm::mat4_cast(glm::inverse(rot)) * glm::translate(glm::mat4(1.0f), -centre);
  // The box's own extent along the world axes, for the cheap test against each piece's bounds.
  const glm::mat3 axes = glm::mat3_cast(rot);
  const glm::vec3 box_half = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
  for (engine::MeshRenderer* r : rr->mesh_renderers()) {
    if (!drawn(*r)) continue;
    const engine::Mesh& m = *r->mesh;
    // Most scenery stands still: the world bounds the renderer keeps for culling are still good.
    const bool cached =
        !r->draw_pose && r->cached_mesh == &m && r->cached_version == r->game_object()->transform.version();
    if (cached) {
      if (glm::any(glm::greaterThan(glm::abs(r->cached_centre - centre), r->cached_half + box_half))) continue;
    }
    const glm::mat4 world = r->world_matrix();
    if (!cached) {
      const glm::vec3 c = glm::vec3(world * glm::vec4(m.bounds().center(), 1.0f));
      if (glm::length(c - centre) > m.bounds().radius() * max_scale(world) + box_radius) continue;
    }
    const glm::mat4 to_box = world_to_box * world;
    // The box in the mesh's own frame, as bounds to pass over the triangles far from it.
    const glm::mat4 from_box = glm::inverse(to_box);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int k = 0; k < 8; ++k) {
      const glm::vec3 corner = half * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
      const glm::vec3 local = glm::vec3(from_box * glm::vec4(corner, 1.0f));
      lo = glm::min(lo, local);
      hi = glm::max(hi, local);
    }
    const engine::Bounds& mb = m.bounds();
    if (glm::any(glm::greaterThan(lo, mb.max)) || glm::any(glm::lessThan(hi, mb.min))) continue;
    // Whose piece it is (a walk up its parents) only for what reaches the box.
    if (!is_scenery(*r)) continue;
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    bool cut = false;
    for (size_t i = 0; i + 2 < idx.size() && !cut; i += 3) {
      const glm::vec3& a = v[idx[i]].position;
      const glm::vec3& b = v[idx[i + 1]].position;
      const glm::vec3& d = v[idx[i + 2]].position;
      const glm::vec3 tlo = glm::min(a, glm::min(b, d)), thi = glm::max(a, glm::max(b, d));
      if (tlo.x > hi.x || thi.x < lo.x || tlo.y > hi.y || thi.y < lo.y || tlo.z > hi.z || thi.z < lo.z) continue;
      cut = triangle_meets_box(glm::vec3(to_box * glm::vec4(a, 1.0f)), glm::vec3(to_box * glm::vec4(b, 1.0f)),
                               glm::vec3(to_box * glm::vec4(d, 1.0f)), half);
    }
    if (!cut) {
      // Wholly inside a solid (a hill, a roof slab): straight up from the eye, the first face met
      // is one seen from behind.
      const glm::vec3 eye = glm::vec3(from_box * glm::vec4(glm::vec3(0, 0, -near * 0.5f), 1.0f));
      const auto& b = m.bounds();
      if (glm::all(glm::greaterThanEqual(eye, b.min)) && glm::all(glm::lessThanEqual(eye, b.max))) {
        const glm::vec3 up = glm::vec3(glm::inverse(world) * glm::vec4(0, 1, 0, 0));
        float nearest = 1e30f;
        float facing = 0;
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
          const engine::MeshVertex &a = v[idx[i]], &bb = v[idx[i + 1]], &d = v[idx[i + 2]];
          const float hit = engine::ray_triangle(eye, up, a.position, bb.position, d.position);
          if (hit < 0 || hit >= nearest) continue;
          nearest = hit;
          facing = glm::dot(a.normal() + bb.normal() + d.normal(), up);
        }
        cut = nearest < 1e30f && facing > 0;
      }
    }
    if (cut) out.push_back(r);
  }
}

}  // namespace game
