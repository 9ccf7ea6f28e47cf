#include "game/level/kit_detail.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>

#include "game/level/model_kit.h"

namespace game::level::kit {

using engine::MeshHandle;
using engine::mesh::Part;

namespace {

// What each mesh made here is, so that a part using it can be cut again more coarsely.
struct Shape {
  enum class Kind { sphere, cylinder, rounded_box } kind;
  glm::vec3 size{1.0f};  // rounded boxes
  float bevel = 0.0f;
};

std::mutex& shapes_guard() {
  static std::mutex m;
  return m;
}

std::map<const engine::Mesh*, Shape>& shapes() {
  static std::map<const engine::Mesh*, Shape> s;
  return s;
}

MeshHandle noted(MeshHandle m, Shape shape) {
  std::lock_guard lock(shapes_guard());
  shapes().emplace(m.get(), shape);
  return m;
}

std::optional<Shape> shape_of(const engine::Mesh* m) {
  std::lock_guard lock(shapes_guard());
  auto it = shapes().find(m);
  if (it == shapes().end()) return std::nullopt;
  return it->second;
}

// The kit's shapes never get finer than they were first drawn with.
constexpr int kMostSegments = 24;

std::string sized(const char* what, std::initializer_list<float> sizes) {
  std::string s = what;
  char buf[32];
  for (float f : sizes) {
    std::snprintf(buf, sizeof buf, ":%.4f", static_cast<double>(f));
    s += buf;
  }
  return s;
}

float largest(glm::vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// The same part for a coarser tolerance, or nothing when it is smaller than `smallest`.
std::optional<Part> coarser(const Part& p, float tolerance, float smallest) {
  if (!p.mesh) return std::nullopt;
  if (largest(p.mesh->bounds().size() * p.scale) < smallest) return std::nullopt;
  const std::optional<Shape> shape = shape_of(p.mesh.get());
  if (!shape) return p;
  Part out = p;
  switch (shape->kind) {
    case Shape::Kind::sphere:
      out.mesh = sphere_for(largest(p.scale), tolerance);
      break;
    case Shape::Kind::cylinder:
      out.mesh = cylinder_for(std::max(std::abs(p.scale.x), std::abs(p.scale.z)), tolerance);
      break;
    case Shape::Kind::rounded_box:
      // Scaled with the part, a bevel grows with it.
      out.mesh = rounded_box_for(shape->size, shape->bevel, tolerance / std::max(largest(p.scale), 1e-6f));
      break;
  }
  return out;
}

}  // namespace

MeshHandle unit_box() {
  return cached("unit_box", [] { return engine::mesh::box(glm::vec3(1.0f)); });
}

MeshHandle sphere_for(float radius, float tolerance) {
  const int n = std::min(engine::mesh::segments_for(radius, tolerance), kMostSegments);
  const int rings = std::max(n * 2 / 3, 4);
  if (n == kMostSegments) return noted(unit_sphere(), {Shape::Kind::sphere});
  return cached("unit_sphere:" + std::to_string(n), [&] {
    return noted(engine::mesh::sphere(1.0f, engine::mesh::kWhite, n, rings), {Shape::Kind::sphere});
  });
}

MeshHandle cylinder_for(float radius, float tolerance) {
  const int n = std::min(engine::mesh::segments_for(radius, tolerance), kMostSegments);
  if (n == kMostSegments) return noted(unit_cylinder(), {Shape::Kind::cylinder});
  return cached("unit_cylinder:" + std::to_string(n), [&] {
    return noted(engine::mesh::cylinder(1.0f, 1.0f, engine::mesh::kWhite, n), {Shape::Kind::cylinder});
  });
}

MeshHandle rounded_box_for(glm::vec3 size, float bevel, float tolerance) {
  const int steps = std::min(engine::mesh::bevel_steps_for(bevel, tolerance), 2);
  return cached(sized("rbox", {size.x, size.y, size.z, bevel, static_cast<float>(steps)}), [&] {
    MeshHandle m =
        steps == 0 ? engine::mesh::box(size) : engine::mesh::bevelled_box(size, bevel, engine::mesh::kWhite, steps);
    return noted(std::move(m), {Shape::Kind::rounded_box, size, bevel});
  });
}

MeshHandle merged_with_detail(const std::vector<Part>& parts, const std::string& name) {
  // From each distance on: the outline may stray about a pixel there, and parts under about a
  // pixel and a half across go (a pixel is some 0.0012 units per unit of distance at 540x960).
  struct Level {
    float distance, tolerance, smallest;
  };
  static constexpr Level kLevels[] = {{20.0f, 0.024f, 0.036f}, {45.0f, 0.054f, 0.08f}, {90.0f, 0.11f, 0.16f}};
  std::vector<MeshHandle> meshes{engine::mesh::merge(parts, name)};
  std::vector<float> from;
  for (const Level& level : kLevels) {
    std::vector<Part> simpler;
    simpler.reserve(parts.size());
    for (const Part& p : parts) {
      if (std::optional<Part> q = coarser(p, level.tolerance, level.smallest)) simpler.push_back(*q);
    }
    MeshHandle m = engine::mesh::merge(simpler, name);
    // A far look saving little is not worth its memory.
    if (m->triangle_count() * 10 > meshes.back()->triangle_count() * 9) continue;
    meshes.push_back(std::move(m));
    from.push_back(level.distance);
  }
  MeshHandle chain = meshes.back();
  for (size_t i = meshes.size() - 1; i-- > 0;) chain = engine::mesh::with_lod(meshes[i], chain, from[i]);
  return chain;
}

}  // namespace game::level::kit
