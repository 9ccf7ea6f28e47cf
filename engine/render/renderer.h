#pragma once
// The 3D view and the UI over it, drawn with OpenGL 3.3 core. Without a GL context (headless
// runs) it still keeps its lists and runs the particle bursts, so a game plays the same with or
// without a picture; it just draws nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/render/ui_draw.h"

namespace engine {

class Camera;
class MeshRenderer;
class ParticleBurst;

struct Environment {
  glm::vec3 light_direction = glm::normalize(glm::vec3(-0.55f, -0.75f, 0.38f));  // the way sunlight travels
  glm::vec3 light_color{1.0f, 0.96f, 0.88f};
  glm::vec3 ambient_sky{0.52f, 0.58f, 0.70f};
  glm::vec3 ambient_ground{0.30f, 0.27f, 0.25f};
  glm::vec3 sky_top{0.24f, 0.50f, 0.88f};
  glm::vec3 sky_horizon{0.78f, 0.88f, 0.97f};
  glm::vec3 sky_bottom{0.62f, 0.66f, 0.70f};
  bool fog = true;
  glm::vec3 fog_color{0.78f, 0.88f, 0.97f};
  float fog_start = 40.0f, fog_end = 140.0f;  // linear, in world units from the eye
  float shadow_strength = 0.6f;
};

// What the last frame drew (or, counting without GL, would have drawn).
struct RenderStats {
  int draw_calls = 0;  // the sky and the UI's batches included
  int instances = 0;   // meshes drawn, particles and shadows included
  int culled = 0;      // renderers left out by draw distance or the view
  int triangles = 0;   // of the 3D view
  int ui_quads = 0;
};

// One instanced draw of the last frame.
struct DrawRecord {
  const Mesh* mesh;
  int instances;
};

class Renderer : public Subsystem {
 public:
  Renderer();
  ~Renderer() override;

  // The current engine's renderer, or null when the set-up added none.
  static Renderer* find();

  // Needs the GL 3.3 context current; false (and a log line) when the shaders are refused.
  bool attach_gl();
  void detach_gl();
  bool gl_ready() const { return gl_ready_; }
  // Headless screenshot runs draw only their last frame.
  void set_enabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }

  Environment& environment() { return env_; }
  const RenderStats& stats() const { return stats_; }
  // The 3D draws of the last frame, in draw order (the sky and the UI left out).
  const std::vector<DrawRecord>& last_draws() const { return draws_; }
  // Without GL (headless runs) the frame is still culled, sorted and batched and its stats
  // counted, as if it were drawn: tests hold the game to its budget this way.
  void set_count_without_gl(bool on) { count_without_gl_ = on; }
  // The camera that draws the view: the active one of highest depth that is not an overlay, the
  // first of those on a tie.
  Camera* main_camera() const;

  // What is drawn over the 3D view each frame (the UI); null: nothing. It must outlive its use
  // here or be unset first.
  void set_overlay(DrawListSource* source) { overlay_ = source; }
  // While true the overlay cameras draw nothing (a full-screen advert covers the screen).
  bool overlays_hidden = false;

  // Height of the ground under a point for blob shadows; without one the ground is y = 0.
  void set_ground_probe(std::function<float(const glm::vec3&)> probe) { ground_probe_ = std::move(probe); }

  // Draws a frame now into the default framebuffer (the engine calls this at step 7).
  void render() override;
  void late_pass() override;

  // The pixels of the frame just drawn, read before the swap.
  Picture read_pixels() const;
  bool write_screenshot(const std::string& path) const;

  // Lists of what is active; components keep themselves in them.
  void add_mesh_renderer(MeshRenderer* r);
  void remove_mesh_renderer(MeshRenderer* r);
  void add_camera(Camera* c);
  void remove_camera(Camera* c);
  void add_burst(ParticleBurst* b);
  void remove_burst(ParticleBurst* b);
  size_t mesh_renderer_count() const { return renderers_.size(); }
  const std::vector<MeshRenderer*>& mesh_renderers() const { return renderers_; }

 private:
  struct Instance {
    glm::mat4 model;
    glm::vec4 color;
    glm::vec4 params;  // x: emission, y: 1 fades alpha with fog instead of tinting, z: fog on
  };
  struct Item {
    const Mesh* mesh;
    uint32_t instance;
    float depth;
  };
  void plan_scene(const Camera& cam, int w, int h);
  void submit_scene();
  void count_draw(const Mesh* m, size_t count);
  void draw_sky(const glm::mat4& view_proj, const glm::vec3& eye, bool ortho);
  void plan_ui();
  void submit_ui(int w, int h);
  void draw_overlays(int w, int h, bool drawing);
  void gather(const Camera& cam, const glm::mat4& view_proj);
  bool upload(const Mesh& m);
  bool upload(const Texture& t);
  void bind_instances(size_t first);

  // Slices of the solid pass flushed one by one on a CPU rasteriser (see submit_scene): about
  // eight kept it busiest in the drawn benchmark, at two threads as at four.
  static constexpr size_t kRasterSlices = 8;
  bool gl_ready_ = false;
  bool cpu_raster_ = false;
  bool enabled_ = true;
  bool count_without_gl_ = false;
  Environment env_;
  RenderStats stats_;
  std::vector<DrawRecord> draws_;
  std::function<float(const glm::vec3&)> ground_probe_;
  uint32_t random_state_ = 0x9e3779b9u;

  std::vector<MeshRenderer*> renderers_;
  std::vector<Camera*> cameras_;
  std::vector<Camera*> overlays_;  // this frame's, in drawing order
  std::vector<ParticleBurst*> bursts_;

  // Per-frame work lists, kept so that steady frames do not allocate.
  std::vector<Instance> instances_;
  std::vector<Item> opaque_, transparent_;
  struct Group {
    size_t begin, end;
    float nearest;
  };
  std::vector<Group> groups_;
  std::vector<Instance> staging_;
  std::vector<uint16_t> short_indices_;  // a mesh's indices on their way up
  size_t shadow_count_ = 0;
  glm::mat4 view_proj_{1.0f};
  glm::vec3 eye_{0.0f};
  bool ortho_ = false;
  bool sky_ = true;
  UiDrawList ui_;
  DrawListSource* overlay_ = nullptr;

  MeshHandle shadow_mesh_, particle_meshes_[3];
  unsigned lit_program_ = 0, sky_program_ = 0, ui_program_ = 0;
  unsigned instance_vbo_ = 0, sky_vao_ = 0, ui_vao_ = 0, ui_vbo_ = 0, ui_ibo_ = 0;
  size_t instance_capacity_ = 0, ui_quad_capacity_ = 0;
  uint64_t context_ = 0;
  struct LitUniforms {
    int view_proj, eye, light_dir, light_color, ambient_sky, ambient_ground, fog_color, fog_range;
  } lit_u_{};
  struct SkyUniforms {
    int inv_view_proj, eye, top, horizon, bottom, sun, ortho;
  } sky_u_{};
  int ui_screen_u_ = -1, ui_tex_u_ = -1;
};

// The current engine's renderer. Without one (a set-up that forgot it) the log says so once and
// the caller gets a renderer that nothing draws with.
Renderer& renderer();

}  // namespace engine
