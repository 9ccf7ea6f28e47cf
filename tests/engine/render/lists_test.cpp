// What the renderer keeps without any GL: the list of active renderers, cameras, bursts.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "tests/support/support.h"

namespace {

using engine::GameObject;
using engine::MeshRenderer;

// The count must follow set_active at once, with no frame run in between, and a renderer must
// never be listed twice or removed twice.
TEST(RendererLists, OnlyRenderersOfActiveObjectsAreListed) {
  testing_support::EngineFixture fx;
  fx.add_view();
  GameObject* street = GameObject::create("Street");
  const auto cube = engine::mesh::box();
  std::vector<MeshRenderer*> all;
  // All hundred hang under one parent, so a single set_active on the street has to reach every
  // child.
  for (int i = 0; i < 100; ++i) all.push_back(GameObject::create("House", street)->add<MeshRenderer>(cube));
  engine::Renderer& r = engine::renderer();
  EXPECT_EQ(r.mesh_renderer_count(), 100u);

  street->set_active(false);
  EXPECT_EQ(r.mesh_renderer_count(), 0u) << "a hidden street costs nothing";
  all[3]->on_deactivated();  // a second goodbye without a hello in between is harmless
  street->set_active(true);
  EXPECT_EQ(r.mesh_renderer_count(), 100u);
  // This renderer is already listed; a second entry would make the count 101.
  all[5]->on_activated();
  EXPECT_EQ(r.mesh_renderer_count(), 100u);

  // Destroyed ones leave the list at the end of the frame; the rest stay and are still found.
  for (int i = 0; i < 100; i += 2) engine::destroy(all[static_cast<size_t>(i)]->game_object());
  // Destruction waits for the frame to end. The 50 even-numbered houses go, so all[1], an odd one,
  // is still a valid pointer below.
  fx.frames(1);
  EXPECT_EQ(r.mesh_renderer_count(), 50u);
  all[1]->game_object()->set_active(false);
  EXPECT_EQ(r.mesh_renderer_count(), 49u);
  // A slot of -1 marks a renderer that is not in the list.
  EXPECT_EQ(all[1]->slot, -1);
}

TEST(RendererLists, MainCameraIsTheActiveOneOfHighestDepth) {
  testing_support::EngineFixture fx;
  fx.add_view();
  auto* a = GameObject::create("A")->add<engine::Camera>();
  auto* b = GameObject::create("B")->add<engine::Camera>();
  b->depth = 2;
  EXPECT_EQ(engine::renderer().main_camera(), b);
  b->game_object()->set_active(false);
  EXPECT_EQ(engine::renderer().main_camera(), a);
  a->game_object()->set_active(false);
  EXPECT_EQ(engine::renderer().main_camera(), nullptr);
}

TEST(CameraMaths, WorldToScreenFollowsTheLeftHandedAxes) {
  testing_support::EngineFixture fx;
  fx.add_view();
  GameObject* o = GameObject::create("Camera");
  o->transform.set_position({0, 1, -10});
  auto* cam = o->add<engine::Camera>();
  const glm::vec2 screen(540, 960);
  // The camera stands at z = -10 and looks along +z, so a point 10 units ahead at its own height
  // lands in the middle of the screen. The returned z is the depth along the view, negative behind
  // the camera.
  const glm::vec3 ahead = cam->world_to_screen({0, 1, 0}, screen);
  EXPECT_NEAR(ahead.x, 270, 1e-3);
  EXPECT_NEAR(ahead.y, 480, 1e-3);
  EXPECT_NEAR(ahead.z, 10, 1e-4);
  EXPECT_GT(cam->world_to_screen({1, 1, 0}, screen).x, 270);
  EXPECT_GT(cam->world_to_screen({0, 2, 0}, screen).y, 480);
  EXPECT_LT(cam->world_to_screen({0, 1, -20}, screen).z, 0) << "behind the camera";

  // The shorter of layer distance and far plane wins: 30 stays 30, while 3000 is cut to 500. A
  // layer with no distance set, and a number beyond the layers such as 99, fall back to the far
  // plane.
  cam->layer_distances[4] = 30;
  cam->layer_distances[5] = 3000;
  cam->far_plane = 500;
  EXPECT_FLOAT_EQ(cam->draw_distance(0), 500);
  EXPECT_FLOAT_EQ(cam->draw_distance(4), 30);
  EXPECT_FLOAT_EQ(cam->draw_distance(5), 500);
  EXPECT_FLOAT_EQ(cam->draw_distance(99), 500);
}

TEST(ParticleBursts, RunOnGameTimeAndRemoveTheirObject) {
  testing_support::EngineFixture fx;
  fx.add_view();
  engine::BurstSettings s = engine::BurstSettings::explosion();
  s.count = 12;
  // Equal limits give all twelve particles the same life, so the moment the burst ends is known:
  // 30 frames at 60 a second.
  s.life_min = s.life_max = 0.5f;
  engine::Ref<GameObject> o = engine::spawn_burst(s, {0, 2, 0});
  fx.frames(1);
  auto* burst = o->get<engine::ParticleBurst>();
  ASSERT_EQ(burst->particles().size(), 12u);
  const glm::vec3 first = burst->particles()[0].position;

  // 120 frames are four lifetimes, so a burst running on real time would be long gone.
  engine::time::set_scale(0.0f);
  fx.frames(120);
  ASSERT_TRUE(o) << "paused: the burst waits";
  EXPECT_EQ(burst->particles()[0].position, first);

  engine::time::set_scale(1.0f);
  // One frame ran before the pause, so this makes 28 of the 30 frames of life; the three after it
  // carry the burst past its end.
  fx.frames(27);
  ASSERT_TRUE(o);
  EXPECT_NE(burst->particles()[0].position, first);
  fx.frames(3);
  EXPECT_FALSE(o) << "gone when the last particle has";
}

}  // namespace
