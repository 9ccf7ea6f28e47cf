// Generated meshes: right size, unit normals, and every triangle facing out (a wrong winding
// shows as holes once back faces are culled).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/render/mesh.h"

namespace {

using engine::MeshHandle;
namespace mesh = engine::mesh;

// One generated shape and what to expect of it. `size` is the full extent of its bounds, not half
// of it.
struct ShapeCase {
  const char* name;
  // A function rather than a mesh, so that the shape is built when its test runs and not when the
  // cases are listed.
  std::function<MeshHandle()> make;
  glm::vec3 size;
  // The point the surface bulges away from for each vertex (the centre, or the tube's core).
  std::function<glm::vec3(glm::vec3)> core;
};

// The core for convex shapes centred on the origin, where outward simply means away from the
// middle.
glm::vec3 origin(glm::vec3) { return glm::vec3(0.0f); }

class MeshShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Outward is judged against the shape's core: both the stored normals and the normals implied by
// the winding must point away from it. The two are checked apart because a mesh can have good
// normals for lighting and still be wound the wrong way.
TEST_P(MeshShapeTest, HasItsSizeUnitNormalsAndOutwardTriangles) {
  const ShapeCase& c = GetParam();
  const MeshHandle m = c.make();
  ASSERT_GT(m->triangle_count(), 0u);
  const glm::vec3 size = m->bounds().size();
  EXPECT_NEAR(size.x, c.size.x, 1e-3f);
  EXPECT_NEAR(size.y, c.size.y, 1e-3f);
  EXPECT_NEAR(size.z, c.size.z, 1e-3f);
  EXPECT_NEAR(glm::length(m->bounds().center()), 0.0f, 1e-3f);
  for (const auto& v : m->vertices()) {
    ASSERT_NEAR(glm::length(v.normal()), 1.0f, 1e-3f);
    // The small negative margin admits rounding where a normal is nearly at right angles to the
    // direction from the core.
    ASSERT_GE(glm::dot(v.normal(), v.position - c.core(v.position)), -1e-4f) << "normal points inward";
  }
  const auto& vs = m->vertices();
  const auto& ix = m->indices();
  ASSERT_EQ(ix.size() % 3, 0u);
  int facing_out = 0, degenerate = 0;
  for (size_t k = 0; k < ix.size(); k += 3) {
    const glm::vec3 a = vs[ix[k]].position, b = vs[ix[k + 1]].position, d = vs[ix[k + 2]].position;
    // The order of the corners sets the sign: swapping any two of them turns this vector round.
    // Its length is twice the triangle's area.
    const glm::vec3 n = glm::cross(b - a, d - a);
    // A triangle without area has no direction to test.
    if (glm::length(n) < 1e-7f) {
      ++degenerate;  // the poles of a sphere
      continue;
    }
    // The core is taken again at the triangle's middle, since for the capsule and the torus it
    // changes from place to place.
    const glm::vec3 mid = (a + b + d) / 3.0f;
    ASSERT_GT(glm::dot(n, mid - c.core(mid)), 0.0f) << "triangle " << k / 3 << " faces inward";
    ++facing_out;
  }
  // Keeps a mesh made mostly of collapsed triangles from passing because they were skipped above.
  EXPECT_GT(facing_out, degenerate);
}

// The nearest point on the ring of radius 2 that runs through the middle of the tube. For 1.5, 0,
// 0 on the inner side it gives 2, 0, 0, so outward there points towards the hole. The radius is
// fixed here and must match the one given to the torus case.
glm::vec3 torus_core(glm::vec3 p) {
  const glm::vec2 flat(p.x, p.z);
  const float len = glm::length(flat);
  // On the axis no ring point is nearest, and dividing by the length would divide by zero.
  return len < 1e-6f ? glm::vec3(0.0f) : glm::vec3(flat.x / len * 2.0f, 0.0f, flat.y / len * 2.0f);
}

// Expected sizes follow from the arguments. The torus is 2 * (2 + 0.5) = 5 across and 2 * 0.5 = 1
// high. The capsule is 3 high with radius 0.5, so its core is the segment from y = -1 to 1, where
// the round caps begin.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshShapeTest,
    ::testing::Values(
        ShapeCase{"box",
                  [] {
                    return mesh::box({2, 3, 4});
                  },
                  {2, 3, 4},
                  origin},
        ShapeCase{"bevelled_box",
                  [] {
                    return mesh::bevelled_box({2, 3, 4}, 0.3f);
                  },
                  {2, 3, 4},
                  origin},
        ShapeCase{"chamfered_box",
                  [] {
                    return mesh::bevelled_box({1, 1, 1}, 0.2f, glm::vec4(1.0f), 1);
                  },
                  {1, 1, 1},
                  origin},
        // A bevel bigger than the box is cut to what fits: a rounded cube, still its own size.
        ShapeCase{"bevel_clamped",
                  [] {
                    return mesh::bevelled_box({1, 2, 1}, 5.0f);
                  },
                  {1, 2, 1},
                  origin},
        ShapeCase{"cylinder", [] { return mesh::cylinder(0.5f, 2.0f, glm::vec4(1.0f), 32); }, {1, 2, 1}, origin},
        ShapeCase{"sphere", [] { return mesh::sphere(1.5f, glm::vec4(1.0f), 24, 16); }, {3, 3, 3}, origin},
        ShapeCase{"capsule",
                  [] { return mesh::capsule(0.5f, 3.0f, glm::vec4(1.0f), 24, 8); },
                  {1, 3, 1},
                  [](glm::vec3 p) { return glm::vec3(0.0f, glm::clamp(p.y, -1.0f, 1.0f), 0.0f); }},
        ShapeCase{"torus", [] { return mesh::torus(2.0f, 0.5f, glm::vec4(1.0f), 32, 16); }, {5, 1, 5}, torus_core}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshMerge, PartsKeepTheirPlaceColourAndOutwardFaces) {
  const glm::vec4 red{1, 0, 0, 1};
  // The second part is mirrored: its triangles must be turned to keep facing out.
  const MeshHandle m = mesh::merge({{mesh::box(), {-2, 0, 0}, {}, glm::vec3(1.0f), red},
                                    {mesh::box(), {2, 0, 0}, {0, 0, 90}, {-1, 2, 1}, glm::vec4(1.0f)}});
  // A single box as the measure: merging copies every part's vertices and joins none.
  const MeshHandle one = mesh::box();
  ASSERT_EQ(m->vertices().size(), 2 * one->vertices().size());
  // The first box reaches half a unit left of -2. The second is scaled to 2 along y and then
  // turned by 90 degrees, so it reaches one unit right of 2. Turning before scaling would leave it
  // 1 wide and end at 2.5.
  EXPECT_NEAR(m->bounds().min.x, -2.5f, 1e-4f);
  EXPECT_NEAR(m->bounds().max.x, 3.0f, 1e-4f) << "the rotated part is 2 wide along x";
  // Parts are laid down in the order given, so the first vertex is from the red part and the last
  // from the white one.
  EXPECT_EQ(m->vertices().front().color(), red);
  EXPECT_EQ(m->vertices().back().color(), glm::vec4(1.0f));
  const auto& vs = m->vertices();
  const auto& ix = m->indices();
  for (size_t k = 0; k < ix.size(); k += 3) {
    const glm::vec3 a = vs[ix[k]].position, b = vs[ix[k + 1]].position, c = vs[ix[k + 2]].position;
    const glm::vec3 mid = (a + b + c) / 3.0f;
    // The parts lie on either side of x = 0, from -2.5 to -1.5 and from 1 to 3, so the sign of x
    // tells whose centre to measure from.
    const glm::vec3 centre(mid.x < 0 ? -2.0f : 2.0f, 0, 0);
    // A negative scale on one axis reverses the winding. Without a swap of corners, every triangle
    // of the second part would fail here.
    ASSERT_GT(glm::dot(glm::cross(b - a, c - a), mid - centre), 0.0f) << "triangle " << k / 3;
    ASSERT_GT(glm::dot(vs[ix[k]].normal(), mid - centre), 0.0f) << "normal of triangle " << k / 3;
  }
}

TEST(MeshMerge, EmptyPartsAreSkipped) {
  // A part without a mesh adds nothing, which leaves the plane's two triangles. Merging no parts
  // at all gives an empty mesh, not a null handle.
  const MeshHandle m = mesh::merge({{nullptr}, {mesh::plane({1, 1})}});
  EXPECT_EQ(m->triangle_count(), 2u);
  EXPECT_TRUE(mesh::merge({})->vertices().empty());
}

}  // namespace

namespace {

// A mesh keeps its vertices packed: normals come back within a fraction of a degree (signs
// included, the axes and the diagonals), colours within half a step of 1/255, out-of-range
// colours clamped.
TEST(MeshVertexPacking, NormalsAndColoursComeBackClose) {
  struct Case {
    glm::vec3 normal;
    glm::vec4 color, expected_color;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {{-1, 0, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}},
      {{0, -1, 0}, {0.5f, 0.25f, 0.75f, 1}, {0.5f, 0.25f, 0.75f, 1}},
      {{0, 0, -1}, {0.2f, 0.4f, 0.6f, 0.8f}, {0.2f, 0.4f, 0.6f, 0.8f}},
      {glm::normalize(glm::vec3(-1, 1, -1)), {1.5f, -0.5f, 1, 1}, {1, 0, 1, 1}},
      {glm::normalize(glm::vec3(0.3f, -0.9f, 0.1f)), {0.01f, 0.99f, 0.5f, 0.02f}, {0.01f, 0.99f, 0.5f, 0.02f}},
  };
  for (const Case& c : cases) {
    // The position must come back exactly, as the check below allows no rounding; only normal and
    // colour may lose precision.
    const engine::MeshVertex v(engine::Vertex{{1, -2, 3}, c.normal, c.color});
    EXPECT_EQ(v.position, glm::vec3(1, -2, 3));
    const glm::vec3 n = v.normal();
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    // The dot product of two unit vectors is the cosine of the angle between them, so it must stay
    // above cos 0.3°, about 0.999986.
    EXPECT_GT(glm::dot(n, c.normal), std::cos(glm::radians(0.3f)))
        << c.normal.x << " " << c.normal.y << " " << c.normal.z << " came back " << n.x << " " << n.y << " " << n.z;
    // Rounding to 255 steps is off by half a step at most. 0.5 is the worst case, 127.5 steps, and
    // needs the extra 1e-6 for float error.
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(v.color()[k], c.expected_color[k], 0.5f / 255.0f + 1e-6f) << k;
  }
}

}  // namespace
