#pragma once
// What stands in a line through the drawn scene, worked out on the CPU from the meshes the
// renderer would draw: no GL, so it answers the same headless, in tests and in a window.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class MeshRenderer;

struct LineHit {
  MeshRenderer* renderer = nullptr;
  float t = 0;  // where the line first enters the mesh, 0 at `from`, 1 at `to`
};

// Every drawn renderer (active, visible, with a mesh) whose triangles the segment from `from`
// to `to` crosses, nearest first, into `out` (cleared first; reused so steady callers do not
// allocate). `skip` leaves out renderers the caller does not count.
// Möller–Trumbore, both faces: the distance along `dir` (in units of its length) to the
// triangle abc, or -1 when the ray misses it.
float ray_triangle(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& a, const glm::vec3& b,
                   const glm::vec3& c);

void line_hits(const glm::vec3& from, const glm::vec3& to, std::vector<LineHit>& out,
               const std::function<bool(const MeshRenderer&)>& skip = {});

}  // namespace engine
