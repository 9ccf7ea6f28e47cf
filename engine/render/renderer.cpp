/*
 * Plans each frame on the CPU, then submits the plan to GL. render() takes the main camera, then
 * the UI, then the overlay cameras; for a camera, plan_scene() gathers and culls the listed
 * objects and lays their instances out in draw order, and submit_scene() uploads and draws them in
 * that order. Planning makes no GL calls, so it can run for its counts alone. The plan lives in
 * shared members, so one camera's plan must be submitted before the next is made. GL objects are
 * tied to the serial of the context that made them.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/gl.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/shaders.h"
#include "engine/scene/game_object.h"

namespace engine {

namespace {

// Six planes of the view volume from the clip matrix; a sphere outside any of them is unseen.
struct Frustum {
  // The normal in xyz points into the view volume; w is the offset, so dot(xyz, point) + w is the
  // signed distance, positive inside.
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    // glm indexes by column first, so a row has to be picked out across the four columns. A point
    // is in view when -w <= x <= w in clip space, and likewise for y and z; each sum or difference
    // with r3 is one of those six inequalities.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    // Scaling by the length of the normal turns the plane's value into a distance in world units,
    // which sees() needs to compare it with a radius. The lower limit avoids dividing by zero.
    for (glm::vec4& p : planes) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
  }
  bool sees(const glm::vec3& c, float r) const {
    for (const glm::vec4& p : planes) {
      // Rejects a sphere when it lies wholly behind one plane. A sphere near a corner of the
      // volume can pass while out of sight, which costs a draw but loses nothing visible.
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    }
    return true;
  }
};

// Half of the world-space box around a mesh's local bounds.
glm::vec3 world_half_extents(const glm::mat4& m, const Bounds& b) {
  // Each world axis adds up how far the three local half sides reach along it, signs dropped. A
  // cube with half sides of 1 turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 along x and
  // z, and still 1 along y.
  const glm::vec3 e = b.size() * 0.5f;
  glm::vec3 out(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    for (int j = 0; j < 3; ++j) out[axis] += std::abs(m[j][axis]) * e[j];
  }
  return out;
}

float max_scale(const glm::mat4& m) {
  // The columns are the local axes as they land in the world, so the longest one is the largest
  // stretch. Comparing squared lengths leaves a single square root.
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

template <typename T>
void swap_remove(std::vector<T*>& list, T* item, int& slot) {
  // `slot` refers to the item's own field. An item that is not where its slot says is left alone,
  // so a second removal cannot take out another one.
  if (slot < 0 || static_cast<size_t>(slot) >= list.size() || list[static_cast<size_t>(slot)] != item) return;
  list[static_cast<size_t>(slot)] = list.back();
  list[static_cast<size_t>(slot)]->slot = slot;
  list.pop_back();
  // Has to come last: when the item was itself at the back, the step that renumbers the moved
  // element has just written the old slot into it.
  slot = -1;
}

}  // namespace

Renderer::Renderer() {
  // A disc of radius 1, which plan_scene() scales to the size of each shadow. Making these meshes
  // needs no GL context; upload() sends them when they are first drawn.
  shadow_mesh_ = mesh::disc(1.0f, {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, 24, 0.45f);
  // The places in this array follow the values of BurstSettings::Shape, since gather() uses the
  // shape as the index. The merge of a single part is there to bake the stretch into the vertices.
  particle_meshes_[0] = mesh::merge({{mesh::sphere(0.5f, mesh::kWhite, 4, 2), {}, {}, {0.8f, 1.4f, 0.8f}}}, "diamond");
  particle_meshes_[1] = mesh::box();
  particle_meshes_[2] = mesh::sphere(0.5f, mesh::kWhite, 10, 6);
}

Renderer::~Renderer() {
  // Has to run while the GL context is still current; without it the GL objects are simply
  // dropped.
  detach_gl();
  // Components may outlive the renderer only in odd teardown orders; make them forget it.
  for (MeshRenderer* r : renderers_) r->slot = -1;
  for (ParticleBurst* b : bursts_) b->slot = -1;
}

Renderer* Renderer::find() {
  // Null when no engine is current or it has no such system, so callers have to check.
  Engine* e = Engine::current();
  return e ? e->system<Renderer>() : nullptr;
}

Renderer& renderer() {
  if (Renderer* r = Renderer::find()) return *r;
  static bool told = false;
  if (!told) log::error("the engine has no renderer; nothing will be drawn");
  told = true;
  // A stand-alone renderer made on first need, so callers get a valid reference and settings made
  // on it do no harm. The error is logged once, not at each call.
  static Renderer detached;
  return detached;
}

// ---- lists ---------------------------------------------------------------------

void Renderer::add_mesh_renderer(MeshRenderer* r) {
  // An item with a slot is already listed; adding it again would leave two entries and one slot,
  // and removal would miss one of them.
  if (r->slot >= 0) return;
  r->slot = static_cast<int>(renderers_.size());
  renderers_.push_back(r);
}

void Renderer::remove_mesh_renderer(MeshRenderer* r) { swap_remove(renderers_, r, r->slot); }

void Renderer::add_burst(ParticleBurst* b) {
  if (b->slot >= 0) return;
  b->slot = static_cast<int>(bursts_.size());
  bursts_.push_back(b);
}

void Renderer::remove_burst(ParticleBurst* b) { swap_remove(bursts_, b, b->slot); }

void Renderer::add_camera(Camera* c) {
  // Cameras carry no slot, so duplicates are found by searching. Their order is kept on removal
  // too, as it decides between cameras of equal depth.
  if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
}

void Renderer::remove_camera(Camera* c) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

Camera* Renderer::main_camera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_) {
    if (c->game_object()->destroying() || c->overlay) continue;
    // A strict comparison: of two cameras with the same depth, the one added first stays the main
    // one.
    if (!best || c->depth > best->depth) best = c;
  }
  return best;
}

void Renderer::late_pass() {
  // Bursts move with the game's clock, so they stop when the game is paused.
  const float dt = static_cast<float>(time::delta());
  for (size_t i = 0; i < bursts_.size();) {
    ParticleBurst* b = bursts_[i];
    if (b->game_object()->destroying()) {
      ++i;
      continue;
    }
    b->step(dt, random_state_);
    // Stepping may end the burst and take it off the list, which moves the last burst into this
    // place. The index then stays, so the newcomer gets its step: with A, B, C, removing A at 0
    // puts C there, and C is stepped next. Skipped bursts that are being destroyed must advance
    // the index themselves, or the loop would not end.
    if (i < bursts_.size() && bursts_[i] == b) ++i;
  }
}

// ---- GL setup ------------------------------------------------------------------------

bool Renderer::attach_gl() {
  if (gl_ready_ && context_ == gl::context_serial()) return true;
  // Stays false until the whole setup has succeeded, so a failure halfway leaves the renderer
  // counted as having no GL.
  gl_ready_ = false;
  if (gl::context_serial() == 0) {
    log::error("renderer: no GL context to draw with");
    return false;
  }
  context_ = gl::context_serial();
  // glGetString may return null, and building a std::string from null is undefined.
  const auto* gpu_name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string gpu = gpu_name ? gpu_name : "";
  // These names belong to software rasterisers. The flag makes submit_scene() flush the solid pass
  // in slices.
  cpu_raster_ = gpu.find("llvmpipe") != std::string::npos || gpu.find("softpipe") != std::string::npos ||
                gpu.find("SwiftShader") != std::string::npos;
  std::string err;
  lit_program_ = gl::make_program(shaders::kLitVertex, shaders::kLitFragment, err);
  if (!lit_program_) {
    log::error("renderer: the mesh shader was refused: {}", err);
    return false;
  }
  sky_program_ = gl::make_program(shaders::kSkyVertex, shaders::kSkyFragment, err);
  // Tried only after the sky program has linked, so that `err` still describes the sky shader when
  // that was the one refused.
  ui_program_ = sky_program_ ? gl::make_program(shaders::kUiVertex, shaders::kUiFragment, err) : 0;
  if (!sky_program_ || !ui_program_) {
    log::error("renderer: a shader was refused: {}", err);
    return false;
  }
  auto lu = [&](const char* n) { return glGetUniformLocation(lit_program_, n); };
  // The values are assigned by position, so this order must match the order of the fields in
  // `lit_u_`. The same goes for `sky_u_`.
  lit_u_ = {lu("u_view_proj"),      lu("u_eye"),       lu("u_light_dir"), lu("u_light_color"), lu("u_ambient_sky"),
            lu("u_ambient_ground"), lu("u_fog_color"), lu("u_fog_range")};
  auto su = [&](const char* n) { return glGetUniformLocation(sky_program_, n); };
  sky_u_ = {su("u_inv_view_proj"), su("u_eye"), su("u_top"),  su("u_horizon"),
            su("u_bottom"),        su("u_sun"), su("u_ortho")};
  ui_screen_u_ = glGetUniformLocation(ui_program_, "u_screen");
  ui_tex_u_ = glGetUniformLocation(ui_program_, "u_tex");

  glGenBuffers(1, &instance_vbo_);
  // The new buffer has no storage yet; a capacity of zero makes the first submit_scene() allocate
  // it.
  instance_capacity_ = 0;
  // It gets no attributes, but a core profile refuses to draw without a vertex array bound.
  glGenVertexArrays(1, &sky_vao_);

  glGenVertexArrays(1, &ui_vao_);
  glGenBuffers(1, &ui_vbo_);
  glGenBuffers(1, &ui_ibo_);
  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  // The vertex array remembers this binding, which is why submit_ui() can fill the index buffer
  // after binding only `ui_vao_`. The GL_ARRAY_BUFFER binding is not remembered that way and is
  // made again there.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ibo_);
  const GLsizei stride = sizeof(UiVertex);
  const size_t offsets[6] = {offsetof(UiVertex, position), offsetof(UiVertex, uv),    offsetof(UiVertex, color),
                             offsetof(UiVertex, rect),     offsetof(UiVertex, style), offsetof(UiVertex, outline)};
  const GLint sizes[6] = {2, 2, 4, 4, 4, 4};
  for (GLuint a = 0; a < 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsets[a]));
  }
  glBindVertexArray(0);
  // Zero, so that the first UI drawn in this context fills the new index buffer.
  ui_quad_capacity_ = 0;
  gl_ready_ = true;
  return true;
}

void Renderer::detach_gl() {
  if (!gl_ready_) return;
  gl_ready_ = false;
  if (context_ != gl::context_serial()) return;  // the context went first and took everything
  glDeleteProgram(lit_program_);
  glDeleteProgram(sky_program_);
  glDeleteProgram(ui_program_);
  glDeleteBuffers(1, &instance_vbo_);
  glDeleteVertexArrays(1, &sky_vao_);
  glDeleteVertexArrays(1, &ui_vao_);
  glDeleteBuffers(1, &ui_vbo_);
  glDeleteBuffers(1, &ui_ibo_);
  lit_program_ = sky_program_ = ui_program_ = 0;
}

bool Renderer::upload(const Mesh& m) {
  // The serial tells whether the mesh has been uploaded to this context. Nothing is sent again,
  // which relies on meshes not changing once made.
  if (m.gpu.context == context_) return m.gpu.vao != 0;
  // Names left from an earlier context mean nothing in this one, so they are forgotten without
  // being deleted. An empty mesh keeps serial 0 and is refused again at each call.
  m.gpu = {};
  if (m.vertices().empty() || m.indices().empty()) return false;
  m.gpu.context = context_;
  glGenVertexArrays(1, &m.gpu.vao);
  glGenBuffers(1, &m.gpu.vbo);
  glGenBuffers(1, &m.gpu.ibo);
  glBindVertexArray(m.gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices().size() * sizeof(MeshVertex)), m.vertices().data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.gpu.ibo);
  // Most meshes have fewer than 65536 vertices: their indices go up in half the room (a CPU
  // rasteriser keeps its copy in the process's memory).
  m.gpu.short_indices = m.vertices().size() <= 65536;
  if (m.gpu.short_indices) {
    // A member used as scratch space: clearing it keeps its memory for the next mesh.
    short_indices_.assign(m.indices().begin(), m.indices().end());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(short_indices_.size() * sizeof(uint16_t)),
                 short_indices_.data(), GL_STATIC_DRAW);
    short_indices_.clear();
  } else {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices().size() * sizeof(uint32_t)),
                 m.indices().data(), GL_STATIC_DRAW);
  }
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  // The packed format requires a size of 4 although the normal has three components. GL_TRUE asks
  // for the signed 10-bit values to be scaled to -1..1; the colour bytes below become 0..1 the
  // same way.
  glVertexAttribPointer(1, 4, GL_INT_2_10_10_10_REV, GL_TRUE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, packed_normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, packed_color)));
  // Attributes 3 to 8 advance once per instance instead of once per vertex. Their pointers are
  // left to bind_instances(), because they change with each draw.
  for (GLuint a = 3; a <= 8; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // Unbound so that a later index buffer binding cannot end up in this mesh's vertex array. The
  // recursion below also leaves zero bound, so a caller has to bind the mesh after upload(), not
  // before.
  glBindVertexArray(0);
  // Its simpler looks go up with it, so that the first time one is needed is no hitch.
  if (m.lod()) upload(*m.lod());
  return true;
}

bool Renderer::upload(const Texture& t) {
  // Both must match: the context because names die with it, the revision because the pixels may
  // have been changed since.
  if (t.gpu.context == context_ && t.gpu.revision == t.revision()) return t.gpu.id != 0;
  const bool fresh = t.gpu.context != context_ || t.gpu.id == 0;
  const bool mono = t.channels() == 1;
  const GLenum format = mono ? GL_RED : GL_RGBA;
  // The rows changed since the last upload, `to` excluded. A fresh texture replaces this range
  // with the rows in use, since nothing of it is on the GPU yet.
  int from = t.gpu.dirty_from, to = t.gpu.dirty_to;
  if (fresh) {
    t.gpu.id = 0;
    t.gpu.context = context_;
    glGenTextures(1, &t.gpu.id);
    glBindTexture(GL_TEXTURE_2D, t.gpu.id);
    // Storage for the whole picture, but only the rows drawn on go up: the rest of an atlas
    // stays zero and, on a CPU rasteriser, untouched memory.
    glTexImage2D(GL_TEXTURE_2D, 0, mono ? GL_R8 : GL_RGBA8, t.width(), t.height(), 0, format, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mono ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    from = 0;
    to = t.rows_used();
  } else {
    glBindTexture(GL_TEXTURE_2D, t.gpu.id);
  }
  if (to > from && !t.pixels().empty()) {
    const size_t row_bytes = static_cast<size_t>(t.width()) * static_cast<size_t>(t.channels());
    // GL assumes rows padded to 4 bytes by default. A one-channel picture 5 pixels wide has rows
    // of 5 bytes, and GL would step 8 and skew it.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, from, t.width(), to - from, format, GL_UNSIGNED_BYTE,
                    t.pixels().data() + static_cast<size_t>(from) * row_bytes);
  }
  // The minifying filter of colour textures reads mip levels, and without them the texture is
  // incomplete. So they are made for a fresh texture even when no row went up, and again after
  // each change.
  if (!mono && (fresh || to > from)) glGenerateMipmap(GL_TEXTURE_2D);
  t.gpu.revision = t.revision();
  // The range is emptied once sent, so the next change starts a new one.
  t.gpu.dirty_from = t.gpu.dirty_to = 0;
  return true;
}

void Renderer::bind_instances(size_t first) {
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  // Starts the pointers at instance `first`, which lets one buffer serve many draws without
  // needing a base-instance draw call. The mesh's vertex array must be bound before this, since
  // the pointers are recorded in it.
  const size_t base = first * sizeof(Instance);
  // A matrix attribute takes four locations, one per column: 3 to 6 here, each column 16 bytes
  // after the last.
  for (GLuint c = 0; c < 4; ++c) {
    glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(base + offsetof(Instance, model) + c * sizeof(glm::vec4)));
  }
  glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<const void*>(base + offsetof(Instance, color)));
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                        reinterpret_cast<const void*>(base + offsetof(Instance, params)));
}

// ---- the frame -------------------------------------------------------------------------

void Renderer::render() {
  if (!enabled_) return;
  if (gl_ready_ && context_ != gl::context_serial()) {
    // A new context (the window was made again): everything is uploaded afresh.
    gl_ready_ = false;
    if (!attach_gl()) return;
  }
  const bool drawing = gl_ready_;
  // Without GL the frame is still planned when counting is asked for: the statistics and the list
  // of draws are filled, and each submit step is skipped.
  if (!drawing && !count_without_gl_) return;
  Engine* e = Engine::current();
  // At least 1 each, because plan_scene() divides the width by the height.
  const int w = std::max(e->screen_width(), 1), h = std::max(e->screen_height(), 1);
  stats_ = {};
  draws_.clear();
  if (drawing) {
    glViewport(0, 0, w, h);
    // glClear obeys both the scissor box and the depth mask, so they are reset first; otherwise
    // part of the last frame could remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(env_.sky_horizon.x, env_.sky_horizon.y, env_.sky_horizon.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // With no main camera the frame is the horizon colour with the UI and overlay cameras on top.
  if (Camera* cam = main_camera()) {
    plan_scene(*cam, w, h);
    if (drawing) submit_scene();
  }
  // The UI is drawn before the overlay cameras, so what those draw covers it.
  plan_ui();
  if (drawing) submit_ui(w, h);
  draw_overlays(w, h, drawing);
  if (drawing) glBindVertexArray(0);
}

void Renderer::draw_overlays(int w, int h, bool drawing) {
  overlays_.clear();
  if (overlays_hidden) return;
  for (Camera* c : cameras_) {
    if (c->overlay && !c->game_object()->destroying()) overlays_.push_back(c);
  }
  if (overlays_.empty()) return;
  // Lower depths come first and end up underneath. Being stable, the sort leaves cameras of equal
  // depth in the order they were added.
  std::stable_sort(overlays_.begin(), overlays_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  for (Camera* c : overlays_) {
    const glm::vec4 v = glm::clamp(c->viewport, glm::vec4(0.0f), glm::vec4(1.0f));
    const int x = static_cast<int>(std::lround(v.x * static_cast<float>(w)));
    const int y = static_cast<int>(std::lround(v.y * static_cast<float>(h)));
    // Position and size are rounded separately and can overshoot by a pixel. Half of a width of
    // 101 rounds to 51 for both, which makes 102, so the size is cut to 50.
    const int vw = std::min(static_cast<int>(std::lround(v.z * static_cast<float>(w))), w - x);
    const int vh = std::min(static_cast<int>(std::lround(v.w * static_cast<float>(h))), h - y);
    if (vw <= 0 || vh <= 0) continue;
    // Overwrites the plan of the camera before, which has been submitted by now.
    plan_scene(*c, vw, vh);
    if (!drawing) continue;
    glViewport(x, y, vw, vh);
    // glClear ignores the viewport, so the scissor box is what confines the depth clear to this
    // camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, vw, vh);
    glDepthMask(GL_TRUE);
    // Depth is cleared so that the main scene cannot hide the overlay. Colour is kept, and the
    // picture below shows wherever the overlay draws nothing.
    glClear(GL_DEPTH_BUFFER_BIT);
    submit_scene();
    glDisable(GL_SCISSOR_TEST);
  }
  if (drawing) glViewport(0, 0, w, h);
}

void Renderer::gather(const Camera& cam, const glm::mat4& view_proj) {
  instances_.clear();
  opaque_.clear();
  transparent_.clear();
  const Frustum frustum(view_proj);
  const glm::vec3 eye = cam.transform().position();
  const glm::vec3 fwd = cam.transform().forward();
  const auto fog_on = [&](const Material& m) { return env_.fog && m.fog ? 1.0f : 0.0f; };

  for (MeshRenderer* r : renderers_) {
    if (!r->visible || !r->mesh) continue;
    GameObject* o = r->game_object();
    if (o->destroying() || !cam.draws_layer(o->layer())) continue;
    const Mesh* m = r->mesh.get();
    const glm::mat4 world = r->world_matrix();
    // An installed `draw_pose` can move the object without touching the transform's version, so
    // its bounds are worked out each time. The bounds do not depend on the camera, and several
    // cameras can share the cached values.
    if (r->draw_pose || r->cached_version != o->transform.version() || r->cached_mesh != m) {
      r->cached_version = o->transform.version();
      r->cached_mesh = m;
      r->cached_centre = glm::vec3(world * glm::vec4(m->bounds().center(), 1.0f));
      r->cached_radius = m->bounds().radius() * max_scale(world);
      r->cached_half = world_half_extents(world, m->bounds());
    }
    const glm::vec3 c = r->cached_centre;
    const float depth = glm::dot(c - eye, fwd);
    // Depth is measured along the view direction to the object's centre, not as the straight
    // distance, and it can be negative for a large object whose centre lies behind the eye.
    if (depth > cam.draw_distance(o->layer()) || !frustum.sees(c, r->cached_radius)) {
      ++stats_.culled;
      continue;
    }
    const Material& mat = r->material;
    // The level of detail goes by the distance to the nearest point of the object's box, so a
    // long piece of scenery that reaches up to the camera keeps its detail where it is close,
    // and a wide one beside the track does not count as near because of its width.
    if (m->lod()) {
      // Per axis, how far the eye is outside the box, or zero within its span. An eye 10 units
      // from the centre along x, with a half size of 4, is 6 away; an eye inside the box gives 0.
      // The loop then follows the chain of simpler meshes until one suits that distance.
      const float nearest = glm::length(glm::max(glm::abs(eye - c) - r->cached_half, glm::vec3(0.0f)));
      while (m->lod() && nearest > m->lod_distance()) m = m->lod().get();
    }
    if (m->triangle_count() == 0) continue;  // a level of detail that leaves the object out
    const float emission = mat.kind == Material::Kind::emissive ? mat.emission : 0.0f;
    instances_.push_back({world, mat.color, {emission, 0.0f, fog_on(mat), 0.0f}});
    // An index and not a pointer, because the vector may move its elements as it grows.
    const uint32_t idx = static_cast<uint32_t>(instances_.size() - 1);
    if (mat.kind == Material::Kind::transparent) {
      transparent_.push_back({m, idx, depth});
    } else {
      opaque_.push_back({m, idx, depth});
    }
  }

  for (ParticleBurst* b : bursts_) {
    if (b->game_object()->destroying() || !cam.draws_layer(b->game_object()->layer())) continue;
    const BurstSettings& s = b->settings;
    const Mesh* m = particle_meshes_[static_cast<int>(s.shape)].get();
    for (const Particle& p : b->particles()) {
      // A particle with no lifetime counts as at its end, which also avoids dividing by zero.
      const float t = p.life > 0 ? std::clamp(p.age / p.life, 0.0f, 1.0f) : 1.0f;
      const float size = glm::mix(s.size_start, s.size_end, t);
      // The default end size is 0, so a particle shrinks away; at zero or below there is nothing
      // to draw.
      if (size <= 0.0f) continue;
      // Read from the inside out: the scaled shape is turned about its own centre and only then
      // moved to its place.
      const glm::mat4 model = glm::scale(
          glm::rotate(glm::translate(glm::mat4(1.0f), p.position), glm::radians(p.angle), p.axis), glm::vec3(size));
      instances_.push_back(
          {model, glm::mix(s.color_start, s.color_end, t), {s.emission, 0.0f, env_.fog ? 1.0f : 0.0f, 0.0f}});
      // Particles join the solid pass, where blending is off, so the alpha of their colours does
      // not blend them with what is behind.
      opaque_.push_back({m, static_cast<uint32_t>(instances_.size() - 1), glm::dot(p.position - eye, fwd)});
    }
  }
}

void Renderer::count_draw(const Mesh* m, size_t count) {
  // Matches the meshes that upload() refuses, so the counts agree with what is really drawn.
  if (count == 0 || m->vertices().empty() || m->indices().empty()) return;
  ++stats_.draw_calls;
  stats_.instances += static_cast<int>(count);
  stats_.triangles += static_cast<int>(m->triangle_count() * count);
  draws_.push_back({m, static_cast<int>(count)});
}

void Renderer::plan_scene(const Camera& cam, int w, int h) {
  const float aspect = static_cast<float>(w) / static_cast<float>(h);
  view_proj_ = cam.view_projection(aspect);
  eye_ = cam.transform().position();
  ortho_ = cam.orthographic;
  // An overlay camera draws over an existing picture, and a sky would paint over it.
  sky_ = !cam.overlay;
  gather(cam, view_proj_);

  // Shadows: a dark disc on the ground under each flagged renderer within draw distance (one
  // just out of view may still cast into it), fainter and wider the higher the object is.
  const size_t shadow_first_instance = instances_.size();
  for (MeshRenderer* r : renderers_) {
    if (!r->cast_shadow || !r->visible || !r->mesh || r->game_object()->destroying()) continue;
    if (!cam.draws_layer(r->game_object()->layer())) continue;
    // The cached centre is up to date here: gather() has just refreshed it, before culling, for
    // each renderer that passes the same checks as above.
    if (glm::dot(r->cached_centre - eye_, cam.transform().forward()) > cam.draw_distance(r->game_object()->layer()))
      continue;
    const glm::mat4 world = r->world_matrix();
    const glm::vec3 half = world_half_extents(world, r->mesh->bounds());
    const glm::vec3 c = r->cached_centre;
    // Without a probe the ground is taken to lie at height 0.
    const float ground = ground_probe_ ? ground_probe_(c) : 0.0f;
    const float height = std::max(c.y - half.y - ground, 0.0f);
    // Fades out over 4 units between the object's underside and the ground: at a height of 1 the
    // strength is 0.75, at 2 it is 0.5, and from 4 on the shadow is left out.
    const float fade = std::clamp(1.0f - height / 4.0f, 0.0f, 1.0f);
    if (fade <= 0.0f) continue;
    // The footprint's ellipse, a little wider than the object and spreading as it rises.
    const float spread = 1.0f + height * 0.15f;
    // An explicit radius makes a circle; otherwise the box's width and depth make an ellipse 1.2
    // times as large. At a height of 2, `spread` widens either by 1.3.
    const glm::vec2 size = r->shadow_radius > 0 ? glm::vec2(r->shadow_radius) : glm::vec2(half.x, half.z) * 1.2f;
    // Lifted slightly so that the disc does not lie in the same plane as the ground and flicker
    // against it.
    const glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), {c.x, ground + 0.02f, c.z}),
                                       glm::vec3(size.x * spread, 1.0f, size.y * spread));
    instances_.push_back(
        {model, {1.0f, 1.0f, 1.0f, env_.shadow_strength * fade}, {1.0f, 1.0f, env_.fog ? 1.0f : 0.0f, 0.0f}});
  }
  // gather() has finished by now, so the shadows are one unbroken run at the end of `instances_`.
  shadow_count_ = instances_.size() - shadow_first_instance;

  // Everything goes to the GPU in draw order, in one upload: solid groups by mesh, nearest
  // group first and near to far inside each (hidden pixels are then rejected before shading,
  // which is what a CPU rasteriser spends its time on), the shadows, then the see-through
  // things back to front.
  std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) {
    // std::less gives a full order on unrelated pointers, which a plain < does not promise. Items
    // of one mesh become neighbours, nearest first.
    return a.mesh != b.mesh ? std::less<const Mesh*>()(a.mesh, b.mesh) : a.depth < b.depth;
  });
  groups_.clear();
  for (size_t i = 0; i < opaque_.size();) {
    size_t j = i + 1;
    while (j < opaque_.size() && opaque_[j].mesh == opaque_[i].mesh) ++j;
    // The first item of a run has the smallest depth in it, so that depth stands for the whole
    // group.
    groups_.push_back({i, j, opaque_[i].depth});
    i = j;
  }
  std::sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) { return a.nearest < b.nearest; });
  // Items at the same depth keep their order in the list, so they do not swap places through the
  // sort itself.
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const Item& a, const Item& b) { return a.depth > b.depth; });
  // submit_scene() finds its instances by their position here, so this order must stay in step
  // with it: the groups, then the shadows, then the transparent items.
  staging_.clear();
  for (const Group& g : groups_) {
    for (size_t i = g.begin; i < g.end; ++i) staging_.push_back(instances_[opaque_[i].instance]);
  }
  for (size_t i = 0; i < shadow_count_; ++i) staging_.push_back(instances_[shadow_first_instance + i]);
  for (const Item& it : transparent_) staging_.push_back(instances_[it.instance]);

  // What submit_scene will draw, counted the same way it draws it.
  for (const Group& g : groups_) count_draw(opaque_[g.begin].mesh, g.end - g.begin);
  if (sky_) ++stats_.draw_calls;
  count_draw(shadow_mesh_.get(), shadow_count_);
  // Only neighbours with the same mesh share a draw. Depth order comes first, so A, B, A takes
  // three draws.
  for (size_t i = 0; i < transparent_.size();) {
    size_t j = i + 1;
    while (j < transparent_.size() && transparent_[j].mesh == transparent_[i].mesh) ++j;
    count_draw(transparent_[i].mesh, j - i);
    i = j;
  }
}

void Renderer::submit_scene() {
  const glm::mat4& view_proj = view_proj_;
  const glm::vec3& eye = eye_;
  // With no instances there is nothing to upload, but the sky may still be due.
  if (staging_.empty()) {
    if (sky_) draw_sky(view_proj, eye, ortho_);
    return;
  }

  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  // Grows to at least double, so a slowly growing scene does not get a larger buffer each frame:
  // from 100, a need for 101 gives 200.
  if (staging_.size() > instance_capacity_) instance_capacity_ = std::max(staging_.size(), instance_capacity_ * 2);
  // Orphaning the buffer lets the driver hand out fresh memory instead of waiting on last frame.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instance_capacity_ * sizeof(Instance)), nullptr,
               GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(staging_.size() * sizeof(Instance)), staging_.data());

  glUseProgram(lit_program_);
  glUniformMatrix4fv(lit_u_.view_proj, 1, GL_FALSE, &view_proj[0][0]);
  glUniform3fv(lit_u_.eye, 1, &eye[0]);
  glUniform3fv(lit_u_.light_dir, 1, &env_.light_direction[0]);
  glUniform3fv(lit_u_.light_color, 1, &env_.light_color[0]);
  glUniform3fv(lit_u_.ambient_sky, 1, &env_.ambient_sky[0]);
  glUniform3fv(lit_u_.ambient_ground, 1, &env_.ambient_ground[0]);
  glUniform3fv(lit_u_.fog_color, 1, &env_.fog_color[0]);
  glUniform2f(lit_u_.fog_range, env_.fog_start, env_.fog_end);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind counter-clockwise in the left-handed world; the mirror in the view flips that.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);

  auto draw_run = [&](const Mesh* m, size_t first, size_t count) {
    // Comes before the binding below, because a first upload leaves no vertex array bound.
    if (!upload(*m)) return;
    glBindVertexArray(m->gpu.vao);
    bind_instances(first);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(m->indices().size()),
                            m->gpu.short_indices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
  };
  // Runs of one mesh in a list become one instanced draw.
  auto draw_list = [&](const std::vector<Item>& items, size_t base) {
    for (size_t i = 0; i < items.size();) {
      size_t j = i + 1;
      while (j < items.size() && items[j].mesh == items[i].mesh) ++j;
      draw_run(items[i].mesh, base + i, j - i);
      i = j;
    }
  };
  // A CPU rasteriser only starts on the pixels when the commands are flushed, and glFinish alone
  // would leave its threads idle while this one works out every triangle of the frame. Flushing
  // the solid pass in slices of about the same number of triangles keeps both at work at once.
  // (A tiled phone GPU would store and reload its tiles at each flush, so only there.)
  size_t slice_triangles = 0;
  if (cpu_raster_) {
    size_t total = 0;
    for (const Group& g : groups_) total += opaque_[g.begin].mesh->triangle_count() * (g.end - g.begin);
    // At least 1, since 0 is what turns the slicing off.
    slice_triangles = std::max<size_t>(total / kRasterSlices, 1);
  }
  size_t at = 0, unflushed = 0;
  for (const Group& g : groups_) {
    draw_run(opaque_[g.begin].mesh, at, g.end - g.begin);
    // Advances even when draw_run() refused an empty mesh, because the group's instances still
    // take up room in the buffer.
    at += g.end - g.begin;
    unflushed += opaque_[g.begin].mesh->triangle_count() * (g.end - g.begin);
    if (slice_triangles > 0 && unflushed >= slice_triangles) {
      glFlush();
      unflushed = 0;
    }
  }
  // Drawn after the solid things, so the depth test can reject the pixels they cover, and before
  // the see-through things, which have to blend with it.
  if (sky_) draw_sky(view_proj, eye, ortho_);
  // draw_sky() has changed the program and turned culling off, so both are set again. When there
  // was no sky this changes nothing.
  glUseProgram(lit_program_);
  glEnable(GL_CULL_FACE);

  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // See-through things are still tested against the solid ones, but leave no depth behind, so they
  // cannot cut holes in each other.
  glDepthMask(GL_FALSE);
  if (shadow_count_ > 0) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadows towards the camera in depth, as the small lift off the ground may be too
    // little far away.
    glPolygonOffset(-1.0f, -4.0f);
    // The shadows follow the solid instances in the buffer, and the transparent ones start after
    // both.
    draw_run(shadow_mesh_.get(), opaque_.size(), shadow_count_);
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  draw_list(transparent_, opaque_.size() + shadow_count_);
  // Put back on, because clearing depth depends on it.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void Renderer::draw_sky(const glm::mat4& view_proj, const glm::vec3& eye, bool ortho) {
  const glm::mat4 inv = glm::inverse(view_proj);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // The sky is tested against the scene but must not write depth, or it could hide what is drawn
  // later.
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glUseProgram(sky_program_);
  glUniformMatrix4fv(sky_u_.inv_view_proj, 1, GL_FALSE, &inv[0][0]);
  glUniform3fv(sky_u_.eye, 1, &eye[0]);
  glUniform3fv(sky_u_.top, 1, &env_.sky_top[0]);
  glUniform3fv(sky_u_.horizon, 1, &env_.sky_horizon[0]);
  glUniform3fv(sky_u_.bottom, 1, &env_.sky_bottom[0]);
  // The light's direction is the way it travels, so the sun is seen the opposite way.
  const glm::vec3 sun = -env_.light_direction;
  glUniform3fv(sky_u_.sun, 1, &sun[0]);
  glUniform1i(sky_u_.ortho, ortho ? 1 : 0);
  glBindVertexArray(sky_vao_);
  // No buffer stands behind these three vertices, so the vertex shader has to work out their
  // positions itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
}

void Renderer::plan_ui() {
  // Cleared even when there is no overlay, so submit_ui() finds no quads and returns, instead of
  // drawing the last frame's UI.
  ui_.clear();
  if (!overlay_) return;
  overlay_->build_draw_list(ui_);
  stats_.ui_quads = static_cast<int>(ui_.quad_count());
  // One draw for each batch that is not empty, the same rule submit_ui() follows.
  for (const UiBatch& b : ui_.batches) {
    if (b.quad_count > 0) ++stats_.draw_calls;
  }
}

void Renderer::submit_ui(int w, int h) {
  const size_t quads = ui_.quad_count();
  if (quads == 0) return;

  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui_.vertices.size() * sizeof(UiVertex)), ui_.vertices.data(),
               GL_STREAM_DRAW);
  // The index pattern depends only on a quad's number, so the buffer is rewritten only when it has
  // to grow.
  if (quads > ui_quad_capacity_) {
    ui_quad_capacity_ = std::max(quads, ui_quad_capacity_ * 2);
    std::vector<uint32_t> idx;
    idx.reserve(ui_quad_capacity_ * 6);
    for (uint32_t q = 0; q < ui_quad_capacity_; ++q) {
      // Each quad has four vertices in a row and shares two of them between its triangles: quad 2
      // gives 8, 9, 10 and 8, 10, 11.
      const uint32_t b = q * 4;
      idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
  }

  // The UI is flat and stacked in the order of its batches, so depth and facing play no part.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(ui_program_);
  glUniform2f(ui_screen_u_, static_cast<float>(w), static_cast<float>(h));
  glUniform1i(ui_tex_u_, 0);
  // Selected before the loop, because upload() binds the texture to whichever unit is active.
  glActiveTexture(GL_TEXTURE0);
  for (const UiBatch& b : ui_.batches) {
    if (b.quad_count == 0) continue;
    if (b.texture && upload(*b.texture)) {
      glBindTexture(GL_TEXTURE_2D, b.texture->gpu.id);
    }
    if (b.clip) {
      glEnable(GL_SCISSOR_TEST);
      // GL rejects a negative width or height and would keep the old box; zero hides the batch
      // instead.
      glScissor(b.scissor.x, b.scissor.y, std::max(b.scissor.z, 0), std::max(b.scissor.w, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // With an index buffer bound, the last argument is an offset in bytes: a batch starting at
    // quad 5 begins at 5 * 6 * 4 = 120.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quad_count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(b.first_quad) * 6 * sizeof(uint32_t)));
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// ---- pixels ----------------------------------------------------------------------------

Picture Renderer::read_pixels() const {
  Picture img;
  // The empty picture, with no pixels, stands for nothing drawn.
  if (!gl_ready_) return img;
  Engine* e = Engine::current();
  img.width = std::max(e->screen_width(), 1);
  img.height = std::max(e->screen_height(), 1);
  std::vector<uint8_t> raw(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Reads the framebuffer as it is now, so call it after render() and before the window swaps its
  // buffers, when the contents become undefined.
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  // GL counts rows from the bottom, PNG from the top.
  img.rgba.resize(raw.size());
  const size_t row = static_cast<size_t>(img.width) * 4;
  for (int y = 0; y < img.height; ++y) {
    std::copy_n(raw.data() + static_cast<size_t>(y) * row, row,
                img.rgba.data() + static_cast<size_t>(img.height - 1 - y) * row);
  }
  // Blending leaves its own alpha values in the framebuffer; setting them to 255 keeps the saved
  // picture from being partly see-through.
  for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

bool Renderer::write_screenshot(const std::string& path) const {
  // Checked here so that the caller gets a clear reason and no empty picture is passed on to be
  // written.
  if (!gl_ready_) {
    log::error("screenshot '{}' not written: nothing was drawn (no GL context)", path);
    return false;
  }
  return write_png(path, read_pixels());
}

}  // namespace engine
