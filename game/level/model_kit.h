#pragma once
// The little kit of primitives every model of the game is put together from: unit shapes and
// turned outlines, parts placed and coloured, looks of lit and glowing parts, and the objects
// that show them. Models are merged meshes with vertex colours, cached by name, so a second copy
// of a board or a character costs no new geometry.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {
class GameObject;
}

namespace game::level::kit {

constexpr glm::vec4 rgb(unsigned hex, float alpha = 1.0f) {
  return {static_cast<float>((hex >> 16) & 255u) / 255.0f, static_cast<float>((hex >> 8) & 255u) / 255.0f,
          static_cast<float>(hex & 255u) / 255.0f, alpha};
}

// One mesh per name for the life of the program: the first caller builds it.
engine::MeshHandle cached(const std::string& name, const std::function<engine::MeshHandle()>& make);

// White unit shapes, coloured by the part that uses them. Spheres and cylinders have radius 1
// (cylinders are 1 tall), cones stand on their base at y = 0 with the tip at y = 1.
engine::MeshHandle unit_sphere();
engine::MeshHandle unit_cylinder();
engine::MeshHandle unit_cone();
engine::MeshHandle unit_dome();  // the upper half of the unit sphere, closed underneath
// Shapes whose rounding must not stretch, cached by their sizes.
engine::MeshHandle capsule(float radius, float height);
engine::MeshHandle rounded_box(glm::vec3 size, float bevel);
engine::MeshHandle ring(float radius, float tube);
// A bent tube in the xz plane, `sweep` degrees of a circle centred on +z.
engine::MeshHandle arc(float radius, float tube, float sweep);
// A five-pointed star, radius 1 and 1 thick, lying flat (faces +y and -y), one point toward -z.
engine::MeshHandle unit_star();
// A shape turned around y from a (radius, y) outline listed bottom to top; a point listed twice
// is a sharp edge. A `sweep` short of 360 degrees turns only that much, centred on +z (capes,
// shells), and `two_sided` shows such open pieces from inside as well.
engine::MeshHandle lathe(const std::string& name, const std::vector<glm::vec2>& outline, int segments = 28,
                         float sweep = 360.0f, bool two_sided = false);

using engine::mesh::Part;
Part ball(glm::vec3 at, glm::vec3 radii, glm::vec4 color, glm::vec3 euler = {});
Part ball(glm::vec3 at, float radius, glm::vec4 color);
// A capsule from `a` to `b`.
Part limb(glm::vec3 a, glm::vec3 b, float radius, glm::vec4 color);
Part block(glm::vec3 at, glm::vec3 size, glm::vec4 color, float bevel = 0.0f, glm::vec3 euler = {});
Part rod(glm::vec3 at, float radius, float height, glm::vec4 color, glm::vec3 euler = {});
Part cone(glm::vec3 base, float radius, float height, glm::vec4 color, glm::vec3 euler = {});
// A shape cached elsewhere, placed and coloured.
Part shape(engine::MeshHandle m, glm::vec3 at, glm::vec4 color, glm::vec3 euler = {},
           glm::vec3 scale = glm::vec3(1.0f));

// The angles that turn +z to point along `dir`.
glm::vec3 facing(glm::vec3 dir);
// The angles that stand a y-up shape (capsule, cone, cylinder) along `dir`.
glm::vec3 standing(glm::vec3 dir);
// The parts moved as one: turned by `euler`, then shifted by `at`.
std::vector<Part> placed(const std::vector<Part>& parts, glm::vec3 at, glm::vec3 euler = {}, float scale = 1.0f);

// What one object of a model shows: a lit mesh and, where something glows, an emissive one.
struct Look {
  std::vector<Part> solid;
  std::vector<Part> glow;
  float glow_strength = 0.85f;
  void add(const Look& other);
  void add(const Look& other, glm::vec3 at, glm::vec3 euler = {}, float scale = 1.0f);
};

// An empty object under `parent`, placed in its parent's frame.
engine::GameObject* node(engine::GameObject* parent, const std::string& name, glm::vec3 at = {}, glm::vec3 euler = {});
// Hangs the look under `holder` as "<name>" (lit) and "<name>_glow", merged and cached under
// `cache_key`; returns the lit part (or the glowing one when there is nothing lit).
engine::GameObject* dress(engine::GameObject* holder, const std::string& name, const std::string& cache_key,
                          const Look& look);

}  // namespace game::level::kit
