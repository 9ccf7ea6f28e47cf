/*
 * Writes one fixed daylight setup into the renderer's shared environment, replacing the values it
 * touches; a caller wanting other values must set them afterwards.
 */
#include "game/level/sky.h"

#include <glm/glm.hpp>

#include "engine/render/renderer.h"

namespace game::level {

void sunny_sky(float fog_start, float fog_end) {
  engine::Environment& env = engine::renderer().environment();
  env.light_direction = glm::normalize(glm::vec3(-0.4f, -0.85f, 0.35f));
  env.light_color = {1.0f, 0.96f, 0.86f};
  env.ambient_sky = {0.56f, 0.62f, 0.74f};
  env.ambient_ground = {0.34f, 0.31f, 0.27f};
  env.sky_top = {0.22f, 0.52f, 0.92f};
  env.sky_horizon = {0.80f, 0.90f, 0.98f};
  env.sky_bottom = {0.64f, 0.70f, 0.74f};
  env.fog = true;
  // Same colour as sky_horizon, so fogged scenery melts into the sky.
  env.fog_color = {0.80f, 0.90f, 0.98f};
  env.fog_start = fog_start;
  env.fog_end = fog_end;
}

}  // namespace game::level
