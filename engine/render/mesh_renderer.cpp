/*
 * Keeps a mesh renderer in the renderer's list while its object is active; a `slot` below zero
 * means not listed, which makes a repeated call do nothing.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace engine {

MeshRenderer::~MeshRenderer() { on_deactivated(); }

glm::mat4 MeshRenderer::world_matrix() const { return draw_pose ? draw_pose() : transform().local_to_world(); }

void MeshRenderer::on_activated() {
  if (slot >= 0) return;
  if (Renderer* r = Renderer::find()) r->add_mesh_renderer(this);
}

void MeshRenderer::on_deactivated() {
  if (slot < 0) return;
  if (Renderer* r = Renderer::find()) r->remove_mesh_renderer(this);
  slot = -1;
}

}  // namespace engine
