// The camera rig and camera: the height band, the follow rates, the end of a flight, the shake,
// the run-start hand-over and its restart path, the intro's timing, the runner's smooth drawing.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/store/store.h"
#include "game/chase/ViewClear.h"
#include "tests/game/chase/chase_fixture.h"

namespace {

using chase_test::ChaseFixture;
using game::ManageritemFlags;
using game::Perencamera;
using game::Playermuving;

struct RigTest : ChaseFixture {
  void following() {
    Playermuving::isplay = true;
    Playermuving::speedmuving = 0;
    Perencamera::isfolowwenstartnew = true;
  }
};

TEST_F(RigTest, AltitudeBandSetsHeightOffFlights) {
  struct Case {
    float y;
    bool jetpack, longflight;
    float expected;
  } cases[] = {
      {4.5f, false, false, 3}, {6.0f, false, false, 2}, {3.5f, false, false, 7},
      {4.0f, false, false, 3}, {6.0f, true, false, 7},  {4.5f, false, true, 7},
  };
  build();
  following();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "y " << c.y << " jetpack " << c.jetpack << " long " << c.longflight);
    ManageritemFlags::baycoin = c.jetpack;
    ManageritemFlags::baylongcoin = c.longflight;
    rig->height = 7;
    // Rising, so the camera's flight-end rule leaves the flags alone.
    hover({0, c.y, 0}, {0, 0.0f, 0});
    frames(1);
    EXPECT_EQ(rig->height, c.expected);
  }
}

TEST_F(RigTest, RateOfOneHundredFollowsInTheSameFrame) {
  build();
  following();
  hover({1.0f, 2.3f, 0});
  rig->height = 3;
  Perencamera::heightDamping = 100;
  frames(1);
  const glm::vec3 r = p->transform().position();
  EXPECT_NEAR(rig->transform().position().y, r.y + 3, 1e-5);
  // x keeps its own rate of 2: a frame moves it only part of the way.
  EXPECT_LT(rig->transform().position().x, r.x - 0.5f);
  Perencamera::heightDamping = 2;
  hover({1.0f, 5.3f, 0});
  frames(1);
  EXPECT_LT(rig->transform().position().y, p->transform().position().y + 3 - 1);
}

TEST_F(RigTest, FlightEndsWhenTheRunnerComesBackDownFalling) {
  struct Case {
    bool longflight;
    float y, vy;
    bool ends;
  } cases[] = {
      {false, 4.0f, -2.0f, true}, {false, 4.2f, -2.0f, false}, {false, 4.0f, -0.5f, false},
      {true, 4.0f, -2.0f, true},  {true, 4.2f, -2.0f, false},
  };
  build();
  following();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "long " << c.longflight << " y " << c.y << " vy " << c.vy);
    ManageritemFlags::baycoin = !c.longflight;
    ManageritemFlags::baylongcoin = c.longflight;
    ManageritemFlags::giay = true;
    hover({0, c.y + 0.02f * -c.vy, 0}, {0, c.vy, 0});
    frames(1);
    EXPECT_EQ(ManageritemFlags::baycoin, !c.longflight && !c.ends);
    EXPECT_EQ(ManageritemFlags::baylongcoin, c.longflight && !c.ends);
    // No sneakers in the air.
    EXPECT_FALSE(ManageritemFlags::giay);
  }
}

TEST_F(RigTest, LongFlightHighUpKeepsTheCameraTurnedItsWay) {
  build();
  following();
  engine::Transform& t = cam->transform();
  for (float y : {13.0f, 8.0f}) {
    SCOPED_TRACE(y);
    // The camera settled over him on the flight, then turned a little off its aim (he stays well
    // in the picture).
    ManageritemFlags::baylongcoin = true;
    hover({0, y, 0});
    seconds(3);
    hover({0, y, 0}, {0, 5, 0});
    t.set_rotation(glm::angleAxis(glm::radians(5.0f), glm::vec3(0, 1, 0)) * t.rotation());
    const glm::vec3 before = t.forward();
    frames(1);
    const bool kept = glm::length(t.forward() - before) < 1e-5f;
    EXPECT_EQ(kept, y >= 12);
  }
}

TEST_F(RigTest, ShakeLeavesTheCameraExactlyWhereItWas) {
  build();
  engine::Transform& t = cam->transform();
  t.set_position({0.37f, 3.91f, -4.13f});
  t.set_euler_angles({13, 37, 5});
  const glm::vec3 start = t.position();
  cam->start_routine(cam->Effect());
  float moved = 0;
  for (int i = 0; i < 30; ++i) {
    frames(1);
    moved = std::max(moved, glm::length(t.position() - start));
  }
  EXPECT_GT(moved, 0.2f);
  EXPECT_EQ(t.position(), start);
}

TEST_F(RigTest, LayerTenIsDrawnOnlyNearTheCamera) {
  build();
  auto* camera = cam->game_object()->get<engine::Camera>();
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->draw_distance(10), 15);
  EXPECT_EQ(camera->draw_distance(0), camera->far_plane);
  EXPECT_EQ(camera->draw_distance(11), camera->far_plane);
  cam->ShowShop3D();
  EXPECT_TRUE(camera->orthographic);
  cam->HideShop3D();
  EXPECT_FALSE(camera->orthographic);
}

TEST_F(RigTest, HandOverFixesTheTimeScaleByTutorialKey) {
  build();
  for (bool tutorial_done : {false, true, false}) {
    SCOPED_TRACE(tutorial_done);
    if (tutorial_done) {
      engine::store().set_int("hd", 1);
    } else {
      engine::store().delete_key("hd");
    }
    engine::store().flush();
    engine::time::set_scale(1);
    ASSERT_TRUE(rig->alow);
    rig->playallgame();
    EXPECT_FLOAT_EQ(engine::time::scale(), tutorial_done ? 0.8f : 0.6f);
    // Until the hand-over lets go (1.5 s of game time).
    seconds(2.6);
  }
}

TEST_F(RigTest, HandOverRampsTheSpeedAndLocksTheGapAfterSeventeenSteps) {
  build();
  Playermuving::isplay = true;
  Playermuving::speedmuving = 5;
  rig->playallgame();
  EXPECT_TRUE(Perencamera::isfolowwenstartnew);
  EXPECT_FALSE(rig->alow);
  EXPECT_EQ(game::UImanager::coinforuplv, 1000);
  frames(16);
  EXPECT_TRUE(rig->isfolowsoll);
  EXPECT_EQ(Perencamera::heightDamping2, 19);
  frames(1);
  EXPECT_FALSE(rig->isfolowsoll);
  EXPECT_EQ(Perencamera::heightDamping2, 20);
  EXPECT_EQ(Playermuving::speedmuving, 16);
  frames(1);
  EXPECT_FLOAT_EQ(rig->transform().position().z, p->transform().position().z - 5);
  // A second call before the release does nothing; 1.5 s of game time (at 0.6) later the
  // animation lets go.
  rig->playallgame();
  EXPECT_EQ(Perencamera::heightDamping2, 20);
  seconds(2.6);
  EXPECT_TRUE(rig->alow);
  ASSERT_TRUE(rig->amin);
  EXPECT_FALSE(rig->amin->enabled());
}

TEST_F(RigTest, RestartPastTheLineSlidesTheGapInsteadOfRamping) {
  build(false, {0, 0.8f, 12});
  Playermuving::isplay = true;
  Playermuving::speedmuving = 5;
  const float rig_z = rig->transform().position().z;
  rig->playallgame();
  EXPECT_FLOAT_EQ(p->transform().position().z, 7);
  EXPECT_FLOAT_EQ(rig->transform().position().z, rig_z - 7);
  EXPECT_EQ(rig->distance, 15);
  frames(50);
  EXPECT_NEAR(rig->distance, 10, 1e-3);
  frames(50);
  EXPECT_NEAR(rig->distance, 5, 1e-3);
  EXPECT_TRUE(rig->isfolowsoll);
  EXPECT_EQ(Playermuving::speedmuving, 5);
}

TEST_F(RigTest, IntroEndsBeforeTheRunnerReachesTheRestartLine) {
  build();
  play_from_menu();
  float z_at_handover = -1;
  for (int i = 0; i < 240 && z_at_handover < 0; ++i) {
    frames(1);
    if (Perencamera::isfolowwenstartnew) z_at_handover = p->transform().position().z;
  }
  ASSERT_GE(z_at_handover, 0) << "the intro never handed over";
  EXPECT_LT(z_at_handover, 10);
  seconds(1);
  EXPECT_EQ(Playermuving::speedmuving, 16);
  EXPECT_FALSE(rig->isfolowsoll);
}

TEST_F(RigTest, RunnerIsDrawnEvenlyBetweenPhysicsSteps) {
  build();
  engine::GameObject* mark = engine::GameObject::create("mark", p->game_object());
  auto* r = mark->add<engine::MeshRenderer>();
  auto* smooth = p->game_object()->add<game::level::SmoothRunnerDraw>();
  frames(1);
  EXPECT_GE(smooth->hook() + (r->draw_pose ? 1 : 0), 1);
  ASSERT_TRUE(r->draw_pose);
  hover({-2.5f, 2, 0}, {9, 0, 0});
  frames(3);
  float last_drawn = r->world_matrix()[3].x, last_stepped = p->transform().position().x;
  int still_frames = 0;
  for (int i = 0; i < 20; ++i) {
    frames(1);
    const float drawn = r->world_matrix()[3].x, stepped = p->transform().position().x;
    if (stepped == last_stepped) ++still_frames;
    EXPECT_NEAR(drawn - last_drawn, 9.0f / 60.0f, 0.01f) << "frame " << i;
    last_drawn = drawn;
    last_stepped = stepped;
  }
  // The body itself moves only at steps: some frames see no step at all.
  EXPECT_GT(still_frames, 0);
}

TEST_F(RigTest, HandOverIsEasedNotCut) {
  build();
  play_from_menu();
  engine::Transform& eye = cam->transform();
  glm::vec3 last = eye.position();
  float worst = 0;
  bool handed_over = false;
  for (int i = 0; i < 180; ++i) {
    frames(1);
    const glm::vec3 now = eye.position();
    // From the last frame of the intro on, the camera glides: no frame moves it by a cut's
    // worth (1.3 up and 0.6 back at the switch, 1.4 ahead when the rig locks on).
    handed_over |= Perencamera::isfolowwenstartnew;
    if (handed_over) worst = std::max(worst, glm::length(now - last));
    last = now;
  }
  ASSERT_TRUE(handed_over);
  EXPECT_TRUE(cam->settled());
  EXPECT_LT(worst, 0.6f);
}

// Where the box round the hero's body lies in the picture: [left, bottom, right, top], 0 to 1.
glm::vec4 body_on_screen(const engine::Camera& c, const Playermuving& p, glm::vec2 screen) {
  const glm::vec3 mid = game::ViewClear::body_centre(p), half = game::ViewClear::body_half_size(p);
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int k = 0; k < 8; ++k) {
    const glm::vec3 corner = mid + half * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
    const glm::vec2 at = glm::vec2(c.world_to_screen(corner, screen)) / screen;
    lo = glm::min(lo, at);
    hi = glm::max(hi, at);
  }
  return {lo, hi};
}

TEST_F(RigTest, TheRunViewHoldsAllThreeLanesAndTheWholeHeroAtEveryShape) {
  build();
  following();
  // As the hand-over leaves it.
  rig->height = 3;
  const engine::Camera* c = cam->game_object()->get<engine::Camera>();
  ASSERT_TRUE(c);
  for (glm::ivec2 size :
       {glm::ivec2(540, 960), glm::ivec2(1080, 1920), glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
    eng.set_screen_size(size.x, size.y);
    seconds(3.0);
    const glm::vec2 screen(size);
    // The hero's lane and both others, with half a unit to spare, at the hero's distance.
    for (float x : {-4.25f, 4.25f}) {
      const glm::vec3 at = c->world_to_screen({x, 0.8f, p->transform().position().z}, screen);
      EXPECT_GT(at.x, 0.0f) << x;
      EXPECT_LT(at.x, screen.x) << x;
    }
    const glm::vec4 body = body_on_screen(*c, *p, screen);
    EXPECT_GT(body.x, 0.0f);
    EXPECT_GT(body.y, 0.0f);
    EXPECT_LT(body.z, 1.0f);
    EXPECT_LT(body.w, 1.0f);
    // Not a speck in a wide view: in portrait no more than the lanes and their margin across.
    EXPECT_GT(body.w - body.y, size.x < size.y ? 0.11f : 0.18f);
  }
}

TEST_F(RigTest, AfterADropFromARoofTheWholeHeroStaysInTheLandscapePicture) {
  build();
  following();
  rig->height = 3;
  eng.set_screen_size(1280, 720);
  const engine::Camera* c = cam->game_object()->get<engine::Camera>();
  // On a roof long enough for the camera and its aim to settle up there.
  hover({0, 4.0f, 0});
  seconds(3);
  // Down to the track in one step; the camera and the look-at come down at their damped rates.
  hover({0, 0.8f, p->transform().position().z});
  for (int i = 0; i < 120; ++i) {
    frames(1);
    const glm::vec4 body = body_on_screen(*c, *p, {1280, 720});
    ASSERT_GE(body.y, 0.0f) << "frame " << i;
    ASSERT_LE(body.w, 1.0f) << "frame " << i;
    ASSERT_GE(body.x, 0.0f) << "frame " << i;
    ASSERT_LE(body.z, 1.0f) << "frame " << i;
  }
}

TEST_F(RigTest, WhatStandsBetweenTheLensAndTheHeroFadesWhileInTheWay) {
  build();
  following();
  seconds(1);
  const glm::vec3 eye = cam->transform().position();
  const glm::vec3 chest = game::ViewClear::chest(*p);
  // A board hung across the line of sight, and one beside it.
  auto board = [&](const char* name, glm::vec3 at) {
    engine::GameObject* o = engine::GameObject::create(name);
    o->transform.set_position(at);
    return o->add<engine::MeshRenderer>(engine::mesh::box({3, 0.5f, 0.2f}), engine::Material::opaque());
  };
  engine::MeshRenderer* in_way = board("in_way", (eye + chest) * 0.5f);
  engine::MeshRenderer* aside = board("aside", (eye + chest) * 0.5f + glm::vec3(0, 3, 0));
  EXPECT_EQ(game::ViewClear::first_blocking(eye, *p), in_way);
  frames(1);
  EXPECT_EQ(in_way->material.kind, engine::Material::Kind::transparent);
  EXPECT_LT(in_way->material.color.w, 0.5f);
  EXPECT_EQ(aside->material.kind, engine::Material::Kind::opaque);
  // Faded, it no longer counts as hiding him.
  EXPECT_EQ(game::ViewClear::first_blocking(cam->transform().position(), *p), nullptr);
  // Out of the way again, it is drawn as it was.
  in_way->transform().set_position(in_way->transform().position() + glm::vec3(0, 5, 0));
  seconds(0.5);
  EXPECT_EQ(in_way->material.kind, engine::Material::Kind::opaque);
  EXPECT_EQ(in_way->material.color.w, 1.0f);
}

TEST_F(RigTest, ACoinHeHasRunPastIsPutAwayWhenItComesBetweenTheLensAndHim) {
  build();
  following();
  rig->height = 3;
  seconds(1);
  const glm::vec3 eye = cam->transform().position(), chest = game::ViewClear::chest(*p);
  // Coins as the track lays them: a tagged root with its glowing model under it.
  auto coin = [&](glm::vec3 at) {
    engine::GameObject* root = engine::GameObject::create("coin");
    root->set_tag("coin");
    root->transform.set_position(at);
    engine::GameObject* model = engine::GameObject::create("Coincon", root);
    model->add<engine::MeshRenderer>(engine::mesh::box({0.8f, 0.8f, 0.1f}), engine::Material::emissive(glm::vec4(1)));
    return model;
  };
  engine::GameObject* passed = coin(glm::mix(eye, chest, 0.6f));
  EXPECT_EQ(game::ViewClear::first_blocking(eye, *p), passed->get<engine::MeshRenderer>());
  frames(1);
  EXPECT_FALSE(passed->active_self());
  EXPECT_EQ(game::ViewClear::first_blocking(cam->transform().position(), *p), nullptr);
  // One still within his reach is left for him to take.
  engine::GameObject* close = coin(glm::mix(eye, chest, 0.95f));
  frames(1);
  EXPECT_TRUE(close->active_self());
}

TEST_F(RigTest, WhatTheLensWouldCutIsFadedBeforeItIsDrawn) {
  build();
  following();
  rig->height = 3;
  seconds(1);
  const engine::Camera* c = cam->game_object()->get<engine::Camera>();
  const glm::vec3 eye = cam->transform().position(), ahead = cam->transform().forward();
  const glm::vec3 side = cam->transform().right();
  auto piece = [&](const char* name, engine::MeshHandle mesh, glm::vec3 at) {
    engine::GameObject* o = engine::GameObject::create(name);
    o->transform.set_position(at);
    return o->add<engine::MeshRenderer>(std::move(mesh), engine::Material::opaque());
  };
  // A wire across the view through the near plane, a slab the eye sits inside without touching
  // a face (a hill's inside), and a beam half a unit to the side of the lens.
  engine::MeshRenderer* wire = piece("wire", engine::mesh::box({6, 0.03f, 0.03f}), eye + ahead * c->near_plane);
  engine::MeshRenderer* hill = piece("hill", engine::mesh::sphere(3), eye + glm::vec3(0, 0.5f, 0));
  engine::MeshRenderer* beside = piece("beside", engine::mesh::box({0.1f, 3, 3}), eye + side * 0.8f);
  std::vector<engine::MeshRenderer*> cut;
  game::ViewClear::cut_by_lens(*c, 540.0f / 960.0f, 0, cut);
  const auto has = [&](const engine::MeshRenderer* r) { return std::find(cut.begin(), cut.end(), r) != cut.end(); };
  EXPECT_TRUE(has(wire));
  EXPECT_TRUE(has(hill));
  EXPECT_FALSE(has(beside));
  // Within the margin it is faded already; clear of it, drawn as it was.
  frames(1);
  EXPECT_EQ(wire->material.kind, engine::Material::Kind::transparent);
  EXPECT_EQ(hill->material.kind, engine::Material::Kind::transparent);
  EXPECT_EQ(beside->material.kind, engine::Material::Kind::opaque);
  wire->game_object()->set_active(false);
  hill->transform().set_position(eye + glm::vec3(0, 10, 0));
  seconds(0.5);
  EXPECT_EQ(hill->material.kind, engine::Material::Kind::opaque);
}

}  // namespace
