#pragma once
// Meshes are generated in code: the game's models are rigs of boxes, cylinders and spheres with
// vertex colours, so there is no model file anywhere. A mesh is immutable once made and shared
// by handle; the renderer uploads it on first draw.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// A vertex as the shapes are built.
struct Vertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec4 color;
};

// A vertex as a mesh keeps it, and as it goes to the GPU: half the size of a Vertex. The normal
// is packed in 10 bits a component (signed, normalised: GL_INT_2_10_10_10_REV), the colour in
// 8 bits a channel (clamped to 0..1), which is all the picture ever shows of either.
struct MeshVertex {
  glm::vec3 position;
  uint32_t packed_normal;
  uint32_t packed_color;  // r in the low byte

  MeshVertex() = default;
  explicit MeshVertex(const Vertex& v);
  glm::vec3 normal() const;  // of unit length
  glm::vec4 color() const;
};
static_assert(sizeof(MeshVertex) == 20);

struct Bounds {
  glm::vec3 min{0.0f}, max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  float radius() const { return glm::length(max - min) * 0.5f; }
};

class Mesh {
 public:
  Mesh(const std::vector<Vertex>& vertices, std::vector<uint32_t> indices, std::string name = "mesh");
  Mesh(std::vector<MeshVertex> vertices, std::vector<uint32_t> indices, std::string name);
  ~Mesh();
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  size_t triangle_count() const { return indices_.size() / 3; }
  const Bounds& bounds() const { return bounds_; }
  // A simpler mesh drawn instead when the nearest point of the object's box lies farther than
  // `lod_distance()` from the camera (see mesh::with_lod); none for most meshes.
  const std::shared_ptr<const Mesh>& lod() const { return lod_; }
  float lod_distance() const { return lod_distance_; }

  // GL objects, owned by the renderer's context of that serial; 16-bit indices where the
  // vertices allow.
  struct Gpu {
    unsigned vao = 0, vbo = 0, ibo = 0;
    uint64_t context = 0;
    bool short_indices = false;
  };
  mutable Gpu gpu;

 private:
  friend std::shared_ptr<const Mesh> mesh_with_lod(const std::shared_ptr<const Mesh>&, std::shared_ptr<const Mesh>,
                                                   float);
  std::string name_;
  std::vector<MeshVertex> vertices_;
  std::vector<uint32_t> indices_;
  Bounds bounds_;
  void find_bounds();
  std::shared_ptr<const Mesh> lod_;
  float lod_distance_ = 0;
};

using MeshHandle = std::shared_ptr<const Mesh>;

namespace mesh {

constexpr glm::vec4 kWhite{1.0f};

// Every shape is centred on the origin; round shapes stand along y; faces point outward.
MeshHandle box(glm::vec3 size = glm::vec3(1.0f), glm::vec4 color = kWhite);
// Edges rounded with `bevel` (clamped to half the smallest side); `steps` 1 gives a chamfer.
MeshHandle bevelled_box(glm::vec3 size, float bevel, glm::vec4 color = kWhite, int steps = 3);
MeshHandle cylinder(float radius, float height, glm::vec4 color = kWhite, int segments = 24);
MeshHandle sphere(float radius, glm::vec4 color = kWhite, int segments = 24, int rings = 16);
// `height` is end to end, caps included (at least 2 * radius).
MeshHandle capsule(float radius, float height, glm::vec4 color = kWhite, int segments = 20, int rings = 8);
// A ring in the xz plane around y: `radius` to the middle of the tube.
MeshHandle torus(float radius, float tube, glm::vec4 color = kWhite, int segments = 32, int sides = 14);
// A flat rectangle facing +y.
MeshHandle plane(glm::vec2 size, glm::vec4 color = kWhite);
// A flat disc facing +y whose colour runs from `centre` to `rim` (soft shadows, glows); the
// centre colour holds out to `core` of the radius before it fades.
MeshHandle disc(float radius, glm::vec4 centre, glm::vec4 rim, int segments = 24, float core = 0.0f);

// How many segments a circle of `radius` needs so that its outline strays at most `tolerance`
// from the true curve (even, 6 to 32): what a round shape should be cut into for its size on
// screen. A bevel of `radius` needs steps() of them per quarter turn; 0 steps: a sharp edge
// is close enough.
int segments_for(float radius, float tolerance);
int bevel_steps_for(float bevel, float tolerance);

// One part of a merged mesh: its colour multiplies the part's vertex colours.
struct Part {
  MeshHandle mesh;
  glm::vec3 position{0.0f};
  glm::vec3 euler{0.0f};  // degrees, applied z, x, y like every rotation of the world
  glm::vec3 scale{1.0f};
  glm::vec4 color{1.0f};
};
// Bakes several parts into one mesh, so a whole model is one instance in one draw.
MeshHandle merge(const std::vector<Part>& parts, std::string name = "merged");

// `detailed` as drawn up close, and `simpler` beyond `distance`: a CPU rasteriser pays for every
// vertex, and a far coin needs few. `simpler` may carry its own level of detail.
MeshHandle with_lod(const MeshHandle& detailed, MeshHandle simpler, float distance);

}  // namespace mesh
}  // namespace engine
