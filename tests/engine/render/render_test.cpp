// Frames drawn offscreen on llvmpipe, read back pixel by pixel.
#include <gtest/gtest.h>

#include <filesystem>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/scene/game_object.h"
#include "engine/ui/widgets.h"
#include "tests/engine/render/gl_support.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Material;
using engine::MeshRenderer;
using gl_support::Rgb;

// Each has one strong channel and two weak ones, which leaves a wide margin for the colour tests
// that ask for more than twice the others.
constexpr glm::vec4 kRed{0.9f, 0.1f, 0.1f, 1.0f};
constexpr glm::vec4 kGreen{0.1f, 0.9f, 0.1f, 1.0f};
constexpr glm::vec4 kBlue{0.1f, 0.1f, 0.9f, 1.0f};

// Builds small scenes and measures the picture instead of comparing it with a stored one: a test
// places a camera and boxes, draws a frame, then looks at one pixel or at where a colour lies.
// Lighting or rounding may shift a little without breaking such checks.
class RenderTest : public gl_support::GlTest {
 protected:
  // With the default angles the camera looks along +z, so an object at a positive z is in front of
  // it.
  Camera* camera(glm::vec3 at = glm::vec3(0.0f), glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* o = GameObject::create("Camera");
    o->transform.set_position(at);
    o->transform.set_euler_angles(euler);
    return o->add<Camera>();
  }
  // Every call makes its own mesh, which matters for the draw counts: two boxes from here are not
  // two instances of one mesh. The renderer is returned so that a test can change its material or
  // move its object between draws.
  MeshRenderer* box(glm::vec3 at, Material m, float size = 1.0f, int layer = 0) {
    GameObject* o = GameObject::create("Box");
    o->set_layer(layer);
    o->transform.set_position(at);
    return o->add<MeshRenderer>(engine::mesh::box(glm::vec3(size)), m);
  }
  // Where the pixels of colour `pred` are: their mean position and how many there are.
  template <typename F>
  static std::pair<glm::vec2, int> find(const engine::Picture& p, F pred) {
    glm::vec2 sum(0.0f);
    int n = 0;
    // Rows count from the bottom of the picture, so a larger mean y is higher on the screen.
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (pred(at(p, x, y))) {
          sum += glm::vec2(static_cast<float>(x), static_cast<float>(y));
          ++n;
        }
      }
    }
    // With no match the position is -1, -1 rather than a division by zero. That still counts as
    // left and low, so callers check the number of pixels before trusting the position.
    return {n ? sum / static_cast<float>(n) : glm::vec2(-1.0f), n};
  }
  // Mirrors `reddish`. White fails it, since 255 is not more than twice 255.
  static bool greenish(Rgb c) { return c.g > 120 && c.g > c.r * 2 && c.g > c.b * 2; }
};

TEST_F(RenderTest, LitRedBoxInFrontShowsRedAtTheCentreAndSkyAtACorner) {
  camera();
  // Drawn before the box exists, to learn the colour of the bare sky at the pixel compared later.
  const engine::Picture empty = draw();
  const Rgb sky = at(empty, 2, kHeight - 3);

  MeshRenderer* b = box({0, 0, 5}, Material::opaque(kRed));
  const engine::Picture lit = draw();
  const Rgb centre = at(lit, kWidth / 2, kHeight / 2);
  EXPECT_TRUE(reddish(centre)) << centre.r << " " << centre.g << " " << centre.b;
  const Rgb corner = at(lit, 2, kHeight - 3);
  // Exact equality is fair here: both frames compute the same sky at this pixel, and the box does
  // not reach it.
  EXPECT_EQ(corner.r, sky.r);
  EXPECT_EQ(corner.g, sky.g);
  EXPECT_EQ(corner.b, sky.b);
  EXPECT_GT(sky.b, sky.r) << "the sky is blue";

  // The sun makes the difference: without it the same face is darker.
  engine::renderer().environment().light_color = glm::vec3(0.0f);
  // Only the sunlight is gone; the ambient light stays, so the face is compared with its lit self
  // and not with black. The 30 levels keep rounding from deciding the result.
  const Rgb unlit = at(draw(), kWidth / 2, kHeight / 2);
  EXPECT_LT(unlit.r + 30, centre.r);
  (void)b;
}

// Where a box stands for a given camera angle, and the side of the picture it has to appear on.
struct SideCase {
  const char* name;
  glm::vec3 camera_euler;
  glm::vec3 box;
  int side;  // 0 right, 1 left, 2 top, 3 bottom
};

class RenderSideTest : public RenderTest, public ::testing::WithParamInterface<SideCase> {};

TEST_P(RenderSideTest, LeftHandedWorldShowsEachSideWhereItBelongs) {
  const SideCase& c = GetParam();
  camera(glm::vec3(0.0f), c.camera_euler);
  box(c.box, Material::emissive(kRed, 1.0f));  // unlit, so any face reads red
  const auto [centroid, count] = find(draw(), reddish);
  // Without this an empty picture would pass the left and the bottom case, since its position of
  // -1 is below both limits.
  ASSERT_GT(count, 20) << "the box is in view";
  // The limits leave a band around the middle that counts as neither side: x from 108 to 162 of
  // 270 and y from 192 to 288 of 480.
  switch (c.side) {
    case 0:
      EXPECT_GT(centroid.x, kWidth * 0.6f);
      break;
    case 1:
      EXPECT_LT(centroid.x, kWidth * 0.4f);
      break;
    case 2:
      EXPECT_GT(centroid.y, kHeight * 0.6f);
      break;
    case 3:
      EXPECT_LT(centroid.y, kHeight * 0.4f);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Sides, RenderSideTest,
                         ::testing::Values(SideCase{"plus_x_is_right", {0, 0, 0}, {2, 0, 8}, 0},
                                           SideCase{"minus_x_is_left", {0, 0, 0}, {-2, 0, 8}, 1},
                                           SideCase{"plus_y_is_up", {0, 0, 0}, {0, 3, 8}, 2},
                                           SideCase{"minus_y_is_down", {0, 0, 0}, {0, -3, 8}, 3},
                                           // Yawed 90 degrees the camera looks along +x, and -z is on its right.
                                           SideCase{
                                               "yawed_camera_keeps_right_on_the_right", {0, 90, 0}, {8, 0, -2}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A draw distance for layer 10, a far plane for the whole camera, and which of two boxes at the
// same depth should be left.
struct DistanceCase {
  const char* name;
  float layer10_distance;
  float far_plane;
  bool layer0_drawn, layer10_drawn;
};

class DrawDistanceTest : public RenderTest, public ::testing::WithParamInterface<DistanceCase> {};

// Both boxes have their centre 20 units ahead. The red one is on layer 0, which has no distance of
// its own, so it answers to the far plane alone; the green one on layer 10 answers to both limits.
TEST_P(DrawDistanceTest, LayerDistanceCullsByDepthAndTheFarPlaneCapsEveryLayer) {
  const DistanceCase& c = GetParam();
  Camera* cam = camera();
  cam->far_plane = c.far_plane;
  cam->layer_distances[10] = c.layer10_distance;
  box({-1.5f, 0, 20}, Material::opaque(kRed), 1.0f, 0);
  box({1.5f, 0, 20}, Material::opaque(kGreen), 1.0f, 10);
  const engine::Picture p = draw();
  EXPECT_EQ(find(p, reddish).second > 0, c.layer0_drawn);
  EXPECT_EQ(find(p, greenish).second > 0, c.layer10_drawn);
  // A box that is not seen must also be counted as culled, which shows that the renderer dropped
  // it before drawing.
  EXPECT_EQ(engine::renderer().stats().culled, (c.layer0_drawn ? 0 : 1) + (c.layer10_drawn ? 0 : 1));
}

// In the last case the near faces are at 20 - 0.5 = 19.5, closer than the far plane at 19.8.
// Clipping alone would still show them, so the boxes vanish only if the centre decides.
INSTANTIATE_TEST_SUITE_P(Distances, DrawDistanceTest,
                         ::testing::Values(DistanceCase{"layer_distance_below_the_object", 15, 1000, true, false},
                                           DistanceCase{"zero_means_the_far_plane", 0, 1000, true, true},
                                           DistanceCase{"layer_distance_beyond_the_object", 30, 1000, true, true},
                                           // The boxes' faces reach past the far plane; their centres do not.
                                           DistanceCase{"far_plane_caps_a_longer_layer_distance", 30, 19.8f, false,
                                                        false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, RepeatedMeshIsOneInstancedDrawWhateverTheColours) {
  camera({0, 0, -20});
  const engine::MeshHandle cube = engine::mesh::box();
  // Fifty cubes in rows of ten, x from -5 to 4 and y from -2.5 to 1.5, 30 units in front of the
  // camera.
  for (int i = 0; i < 50; ++i) {
    GameObject* o = GameObject::create("Coin");
    o->transform.set_position({static_cast<float>(i % 10) - 5.0f, static_cast<float>(i / 10) - 2.5f, 10.0f});
    // All share one mesh handle but no two share a colour. If colour split the batch, there would
    // be fifty draws instead of one.
    o->add<MeshRenderer>(cube, Material::emissive({static_cast<float>(i) / 50.0f, 0.5f, 0.2f, 1.0f}));
  }
  draw();
  const engine::RenderStats& s = engine::renderer().stats();
  EXPECT_EQ(s.instances, 50);
  EXPECT_EQ(s.draw_calls, 2) << "the sky and one draw of every cube";

  // The same kind of shape, but a new mesh object, so it cannot join the cubes' batch: sky, cubes
  // and this box make three.
  box({0, 4, 10}, Material::opaque(kRed));  // a second mesh is a second draw
  draw();
  EXPECT_EQ(engine::renderer().stats().draw_calls, 3);
}

// The switch is set at 20 units, so the ball is drawn at 10 and at 30 and the triangle count tells
// which mesh was used. The exact match also means that the sky adds no triangles to that figure.
TEST_F(RenderTest, FarObjectsDrawTheirSimplerMesh) {
  camera();
  const engine::MeshHandle near_mesh = engine::mesh::sphere(0.5f, glm::vec4(1.0f), 32, 16);
  const engine::MeshHandle far_mesh = engine::mesh::box();
  const engine::MeshHandle m = engine::mesh::with_lod(near_mesh, far_mesh, 20.0f);
  GameObject* o = GameObject::create("Ball");
  o->add<MeshRenderer>(m, Material::opaque(kRed));
  // The statistics describe the last frame, so the ball has to be moved and drawn before they are
  // read.
  const auto triangles_at = [&](float z) {
    o->transform.set_position({0, 0, z});
    draw();
    return engine::renderer().stats().triangles;
  };
  EXPECT_EQ(triangles_at(10), static_cast<int>(near_mesh->triangle_count()));
  EXPECT_EQ(triangles_at(30), static_cast<int>(far_mesh->triangle_count()));
  EXPECT_EQ(m->bounds().size(), near_mesh->bounds().size());
}

struct LayerCase {
  const char* name;
  float alpha;
  bool red_shows_through;
};

class TransparencyTest : public RenderTest, public ::testing::WithParamInterface<LayerCase> {};

// The red box lies behind the blue one in the middle of the picture, so the centre pixel shows red
// only if the front one lets it through.
TEST_P(TransparencyTest, SeeThroughBlendsOverWhatIsBehind) {
  camera();
  box({0, 0, 10}, Material::opaque(kRed), 2.0f);
  // The material kind follows from alpha, so the case at 1.0 goes through the opaque path and not
  // through blending with full cover.
  const Material front = GetParam().alpha < 1.0f ? Material::transparent({kBlue.x, kBlue.y, kBlue.z, GetParam().alpha})
                                                 : Material::opaque(kBlue);
  box({0, 0, 5}, front, 1.0f);
  const Rgb c = at(draw(), kWidth / 2, kHeight / 2);
  // Blue has to show in both cases. The opaque blue holds only 0.1 of red, which stays below 60;
  // half of the red box behind lifts it above.
  EXPECT_GT(c.b, 60);
  EXPECT_EQ(c.r > 60, GetParam().red_shows_through) << c.r << " " << c.g << " " << c.b;
}

INSTANTIATE_TEST_SUITE_P(Alphas, TransparencyTest,
                         ::testing::Values(LayerCase{"half_transparent", 0.5f, true}, LayerCase{"opaque", 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, EmissiveShinesWhereTheLightDoesNotReach) {
  camera();
  engine::Environment& env = engine::renderer().environment();
  env.light_direction = {0, 0, -1};  // from behind the boxes: their faces toward us are in shadow
  // With the ambient light off as well, nothing lights the faces turned to the camera, and only
  // emission can make one bright.
  env.ambient_sky = env.ambient_ground = glm::vec3(0.0f);
  box({-1.2f, 0, 6}, Material::opaque(kRed));
  box({1.2f, 0, 6}, Material::emissive(kRed, 1.0f));
  const engine::Picture p = draw();
  // Searched over the whole picture. If the left box were bright too, the mean would fall near the
  // middle and fail the check on x below.
  const auto left = find(p, [](Rgb c) { return c.r > 150; });
  ASSERT_GT(left.second, 20);
  EXPECT_GT(left.first.x, kWidth * 0.5f) << "only the emissive box on the right is bright";
  // 135 - 83 = 52, a column on the left box. This tells a dark face from a box that is missing a
  // bright one for other reasons.
  EXPECT_LT(at(p, kWidth / 2 - 83, kHeight / 2).r, 40) << "the opaque box's face is dark";
}

TEST_F(RenderTest, OrthographicKeepsSizeWithDistancePerspectiveShrinksIt) {
  Camera* cam = camera();
  MeshRenderer* b = box({0, 0, 10}, Material::opaque(kRed));
  // The number of red pixels stands for the area of the box on the screen at that depth.
  const auto area_at = [&](float z) {
    b->transform().set_position({0, 0, z});
    return find(draw(), reddish).second;
  };
  const int near_persp = area_at(10), far_persp = area_at(20);
  // Twice the distance halves both width and height, so the area falls to about a quarter. Asking
  // for a factor of 3 leaves room for edge pixels and for the near face being closer than the
  // centre.
  EXPECT_GT(near_persp, far_persp * 3) << "a quarter of the area at twice the distance";
  cam->orthographic = true;
  // Half the height of the view: 3 shows 6 units over 480 pixels, 80 pixels a unit. The box's face
  // should cover about 80 * 80 = 6400 pixels at either depth.
  cam->orthographic_size = 3.0f;
  const int near_ortho = area_at(10), far_ortho = area_at(20);
  EXPECT_NEAR(near_ortho, far_ortho, near_ortho * 0.05);
  EXPECT_NEAR(near_ortho, 1.0 / 6.0 * kHeight * (1.0 / 6.0 * kHeight), near_ortho * 0.15)
      << "one unit of six in height";
}

TEST_F(RenderTest, FogSwallowsFarObjectsUnlessTheMaterialOptsOut) {
  camera();
  engine::Environment& env = engine::renderer().environment();
  env.fog_start = 5;
  env.fog_end = 30;
  env.fog_color = {0.2f, 0.8f, 0.2f};
  // Six units wide, so its near face is at 40 - 3 = 37, past the fog's end at 30. Nothing of its
  // own colour may be left.
  MeshRenderer* b = box({0, 0, 40}, Material::opaque(kRed), 6.0f);
  Rgb c = at(draw(), kWidth / 2, kHeight / 2);
  // The fog colour must arrive unchanged by light: 0.2 * 255 = 51 and 0.8 * 255 = 204.
  EXPECT_NEAR(c.r, 51, 3);
  EXPECT_NEAR(c.g, 204, 3);
  // Changed on the live renderer; the next frame has to take it up without the object being made
  // again.
  b->material.fog = false;
  c = at(draw(), kWidth / 2, kHeight / 2);
  EXPECT_TRUE(reddish(c));
}

// Compares one spot on the ground with the shadow flag off and then on, so the ground's own
// shading cancels out.
TEST_F(RenderTest, BlobShadowDarkensTheGroundUnderAFlaggedObject) {
  Camera* cam = camera({0, 6, -6});
  cam->transform().look_at({0, 0, 0});
  GameObject* ground = GameObject::create("Ground");
  ground->add<MeshRenderer>(engine::mesh::plane({40, 40}), Material::opaque(glm::vec4(0.9f)));
  MeshRenderer* ball = box({0, 1.0f, 0}, Material::opaque(kRed), 0.3f);
  // Set while the flag is still off, so the first picture also shows that a radius alone casts
  // nothing.
  ball->shadow_radius = 1.5f;
  // A ground point 0.7 from the middle is inside the shadow's radius of 1.5 and clear of the box,
  // which reaches only 0.15. Projecting at the picture's size gives pixel coordinates counted from
  // the bottom left, as `at` expects.
  const glm::vec3 spot = cam->world_to_screen({0.7f, 0, 0}, {kWidth, kHeight});
  const auto ground_at_spot = [&] { return at(draw(), static_cast<int>(spot.x), static_cast<int>(spot.y)); };
  const Rgb bare = ground_at_spot();
  ball->cast_shadow = true;
  const Rgb shaded = ground_at_spot();
  EXPECT_LT(shaded.r + 20, bare.r);
  EXPECT_LT(shaded.g + 20, bare.g);
}

TEST_F(RenderTest, DrawPoseHookMovesThePictureNotTheObject) {
  camera();
  MeshRenderer* b = box({-2, 0, 8}, Material::opaque(kRed));
  // The hook gives the complete pose, not an offset. Added to the object's own place it would put
  // the box at x = 0, in the middle of the picture, and the 0.6 limit below would fail.
  b->draw_pose = [] { return glm::translate(glm::mat4(1.0f), glm::vec3(2, 0, 8)); };
  const auto [centroid, count] = find(draw(), reddish);
  ASSERT_GT(count, 20);
  EXPECT_GT(centroid.x, kWidth * 0.6f);
  // Drawing must not write the hook's pose back, or game logic reading the transform would see a
  // moved object.
  EXPECT_FLOAT_EQ(b->transform().position().x, -2.0f);
}

TEST_F(RenderTest, ParticleBurstsAreDrawnInOneCallAndDieOut) {
  camera({0, 1, -6});
  engine::BurstSettings s = engine::BurstSettings::sparkles(kRed);
  s.count = 30;
  engine::Ref<GameObject> a = engine::spawn_burst(s, {-1, 1, 0});
  engine::Ref<GameObject> b = engine::spawn_burst(s, {1, 1, 0});
  const engine::Picture p = draw();
  EXPECT_GT(find(p, [](Rgb c) { return c.r > 150 && c.g < 120; }).second, 0);
  // Two bursts of 30 particles. They share one draw call, which with the sky makes the two counted
  // next.
  EXPECT_EQ(engine::renderer().stats().instances, 60);
  EXPECT_EQ(engine::renderer().stats().draw_calls, 2);
  // Long enough for the longest-lived particle at 60 frames a second; the two extra frames make up
  // for the fraction the cast cuts off. Both references must then read as empty.
  fx->frames(static_cast<int>(s.life_max * 60.0f) + 2);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

// A picture-in-picture: the overlay camera draws its own layer into the top-right quarter, over
// the UI, leaving the rest of that quarter as the main view and the UI drew it.
TEST_F(RenderTest, OverlayCameraDrawsItsLayerIntoItsRectOverTheUi) {
  camera();
  box({0, 0, 5}, Material::emissive(kRed, 1.0f), 1.0f);
  constexpr int kStage = 7;
  // 500 units below the main scene, far out of the main camera's view, with the overlay camera
  // placed at the same height.
  box({0, -500, 5}, Material::emissive(kGreen, 1.0f), 1.0f, kStage);  // only the overlay sees it
  box({0.6f, -500, 5}, Material::emissive(kBlue, 1.0f), 0.4f, 0);     // in its view, not its layer
  GameObject* canvas = engine::ui::canvas("Canvas");
  engine::ui::panel(canvas, "Card", engine::ui::Place::at({1, 1}, {0, 0}, {540, 960}, {1, 1}), {1, 1, 1, 1});
  Camera* pip = camera({0, -500, 0});
  pip->overlay = true;
  pip->depth = -5;  // overlays are never the main view, whatever their depth
  // One bit for each layer: bit 7 alone, so layer 0 with the blue box is left out.
  pip->culling_mask = 1u << kStage;
  // Fractions of the screen as x, y, width and height from the bottom left: columns from 135 and
  // rows from 240 up to the far corner.
  pip->viewport = {0.5f, 0.5f, 0.5f, 0.5f};
  pip->fov = 40;

  const engine::Picture p = draw();
  // Although the main camera is not named anywhere, an overlay must never be chosen for it.
  EXPECT_EQ(engine::renderer().main_camera()->overlay, false);
  const auto [green, n] = find(p, greenish);
  ASSERT_GT(n, 50) << "the overlay's model is drawn";
  // The green box is straight ahead of its camera, so it belongs in the middle of the quarter, at
  // 202.5, 360. Drawn over the full screen it would be at 135, 240.
  EXPECT_NEAR(green.x, kWidth * 0.75f, 4);
  EXPECT_NEAR(green.y, kHeight * 0.75f, 4);
  EXPECT_EQ(find(p, [](Rgb c) { return c.b > 120 && c.b > c.r * 2 && c.b > c.g * 2; }).second, 0)
      << "the overlay draws only its layers";
  const Rgb card = at(p, kWidth - 3, kHeight - 3);
  // White sums to 765. The blue sky or a cleared background painted under the overlay would bring
  // the corner below 700.
  EXPECT_GT(card.r + card.g + card.b, 700) << "no sky in the overlay: the white card stays";
  // Ten pixels left of and below the centre, just outside the overlay's quarter and still on the
  // red box.
  EXPECT_TRUE(reddish(at(p, kWidth / 2 - 10, kHeight / 2 - 10))) << "the main view is drawn as before";

  // Without the overlay flag the same camera is the whole view again, the highest depth wins.
  pip->overlay = false;
  // The viewport still names the quarter, yet the green box is expected in the middle of the full
  // width: the rectangle counts only for overlays.
  pip->depth = 5;
  // The white card would otherwise cover part of the green box and pull its mean position aside.
  canvas->set_active(false);
  const engine::Picture whole = draw();
  EXPECT_NEAR(find(whole, greenish).first.x, kWidth * 0.5f, 4);
}

TEST_F(RenderTest, ScreenshotWritesThePixelsOfTheFrameAsPng) {
  camera();
  box({0, 0, 5}, Material::opaque(kRed));
  const engine::Picture p = draw();
  const std::string path = (fx->dir.path() / "shot.png").string();
  ASSERT_TRUE(engine::renderer().write_screenshot(path));
  int w = 0, h = 0, n = 0;
  // The last argument asks for four channels whatever the file holds, so the offsets below can
  // count four bytes a pixel. The buffer belongs to the caller and is released at the end.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // PNG rows start at the top: the picture's top-left is the frame's top-left.
  const uint8_t* top_left = p.at_bottom_left(0, kHeight - 1);
  EXPECT_EQ(data[0], top_left[0]);
  EXPECT_EQ(data[1], top_left[1]);
  // Row 240 times 270 columns plus 135 is pixel 64935, which starts at byte 259740. The size_t
  // cast keeps the arithmetic unsigned and wide.
  const size_t mid = (static_cast<size_t>(kHeight / 2) * kWidth + kWidth / 2) * 4;
  EXPECT_TRUE(reddish({data[mid], data[mid + 1], data[mid + 2]}));
  stbi_image_free(data);

  // The folder does not exist and is not created; the failure comes back as false.
  EXPECT_FALSE(engine::write_png((fx->dir.path() / "missing" / "x.png").string(), p));
}

}  // namespace
