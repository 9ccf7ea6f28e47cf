#pragma once
// How finely the kit's round shapes are cut, and the simpler looks of models seen from afar. A
// CPU rasteriser, like a phone's GPU, pays for every triangle, so each shape gets the segments
// its size on screen needs: up close, an outline at most about a pixel off the true curve at
// the nearest the camera comes (5 units); farther away, as far off as a pixel is wide there,
// and parts smaller than a pixel or two left out.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

namespace game::level::kit {

// The most a near shape's outline strays from the curve, in world units.
inline constexpr float kNearTolerance = 0.006f;

// The unit sphere and the unit cylinder (radius 1) cut for a shape of `radius` once scaled.
engine::MeshHandle sphere_for(float radius, float tolerance = kNearTolerance);
engine::MeshHandle cylinder_for(float radius, float tolerance = kNearTolerance);
// A box of `size` with its edges rounded by `bevel`: a plain box where the rounding is too
// small to show.
engine::MeshHandle rounded_box_for(glm::vec3 size, float bevel, float tolerance = kNearTolerance);
// The plain unit box.
engine::MeshHandle unit_box();

// The parts merged into one mesh that carries its far looks: the same parts cut coarser and
// without those too small to see, each drawn from its own distance on.
engine::MeshHandle merged_with_detail(const std::vector<engine::mesh::Part>& parts, const std::string& name);

}  // namespace game::level::kit
