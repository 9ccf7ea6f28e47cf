#pragma once
// How a mesh's vertex colours become pixels. Materials are plain values: renderers with the same
// mesh and kind share one instanced draw whatever their colour, so a field of coins is one call.
#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

struct Material {
  enum class Kind : uint8_t {
    opaque,       // lit by the sun and the sky
    transparent,  // lit, blended by colour alpha, drawn back to front after everything solid
    emissive,     // glows: `emission` of its colour ignores the light (coins, power-ups, sparks)
  };
  Kind kind = Kind::opaque;
  glm::vec4 color{1.0f};  // multiplies the vertex colours
  float emission = 0.6f;  // emissive only; 1 is unlit
  bool fog = true;        // far things sink into the fog colour

  static Material opaque(glm::vec4 c = glm::vec4(1.0f)) { return {Kind::opaque, c, 0.0f, true}; }
  static Material transparent(glm::vec4 c) { return {Kind::transparent, c, 0.0f, true}; }
  static Material emissive(glm::vec4 c, float emission = 0.6f) { return {Kind::emissive, c, emission, true}; }
};

}  // namespace engine
