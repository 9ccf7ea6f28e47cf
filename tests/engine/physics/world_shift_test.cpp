// Shifting the whole world: every root moves with its children, listeners hear of it, and bodies
// go on exactly as if nothing had happened (no sweep along the offset, no drawn slide back).
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/particles.h"
#include "engine/scene/world_shift.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

// The log belongs to the test, so several listeners can append to one list, and it has to outlive
// them. Nothing in the test registers a listener by hand: constructing one is enough for it to be
// told.
struct Heard : WorldShiftListener {
  std::vector<glm::vec3>* log;
  explicit Heard(std::vector<glm::vec3>* l) : log(l) {}
  void on_world_shift(const glm::vec3& offset) override { log->push_back(offset); }
};

using WorldShiftTest = PhysicsFixture;

TEST_F(WorldShiftTest, RootsMoveWithTheirChildrenListenersHearAndTheCountGoesUp) {
  GameObject* root = object("root", {1, 2, 700});
  GameObject* child = object("child", {1, 3, 705}, root);
  GameObject* screen = object("screen", {0, 0, 0});
  std::vector<glm::vec3> heard;
  Heard first(&heard), second(&heard);
  // Count and total outlive a single test, so they are read first and compared as differences.
  const uint64_t count = world_shift_count();
  const glm::dvec3 total = world_shift_total();

  // The predicate names what stays put: screen is still at 0 afterwards. The child must move once,
  // through its parent: 705 - 640 = 65 with its local offset of 5 kept. Moving it in its own right
  // too would put it at -575.
  shift_world({0, 0, -640}, [&](const GameObject& o) { return &o == screen; });

  EXPECT_EQ(root->transform.position(), glm::vec3(1, 2, 60));
  EXPECT_EQ(child->transform.position(), glm::vec3(1, 3, 65));
  EXPECT_EQ(child->transform.local_position(), glm::vec3(0, 1, 5));
  EXPECT_EQ(screen->transform.position(), glm::vec3(0));
  EXPECT_EQ(heard.size(), 2u);
  EXPECT_EQ(world_shift_count(), count + 1);
  EXPECT_EQ(world_shift_total().z, total.z - 640.0);

  // Made after the first shift, so only the second counts: 100 - 1280 = -1180.
  const HeldZ held(100.0f);
  shift_world({0, 0, -1280});
  EXPECT_EQ(held.get(), -1180.0f);
}

TEST_F(WorldShiftTest, ParticlesInFlightMoveWithTheWorld) {
  GameObject* o = object("sparkles", {0, 1, 700});
  auto* burst = o->add<ParticleBurst>(BurstSettings::sparkles(), false);
  uint32_t seed = 7;
  burst->step(0.1f, seed);
  // With no particles the loop below would check nothing and still pass.
  ASSERT_FALSE(burst->particles().empty());
  std::vector<glm::vec3> before;
  for (const Particle& q : burst->particles()) before.push_back(q.position);
  shift_world({0, 0, -640});
  ASSERT_EQ(burst->particles().size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    // At z around 700 the subtraction may round, hence the tolerance. The offset has no x part, so
    // x must stay exactly equal.
    EXPECT_NEAR(burst->particles()[i].position.z, before[i].z - 640, 1e-3f);
    EXPECT_EQ(burst->particles()[i].position.x, before[i].x);
  }
}

// What one run of the little world looks like after 60 steps, taken back by what was shifted.
struct Outcome {
  glm::vec3 runner, ball, plough, plough_velocity, runner_velocity;
  int ball_enters = 0, ball_exits = 0, runner_enters = 0, runner_exits = 0;
  float widest_drawn_step = 0;  // of the interpolated train, between two frames
};

// The shift comes just before the frame with index shift_at; -1 matches no frame and gives the
// undisturbed run to compare with. Each call builds its own engine, so runs share no bodies.
Outcome run_little_world(int shift_at) {
  testing_support::EngineFixture fx;
  Engine& eng = *fx.engine;
  eng.add_system<PhysicsWorld>();
  GameObject* ground = PhysicsFixture::box("ground", {0, -0.5f, 600}, {40, 1, 400});
  (void)ground;
  // A runner sliding sideways over the ground while he falls onto it, drawn interpolated.
  Rigidbody* runner = PhysicsFixture::capsule_body("runner", {0, 1.6f, 620});
  runner->set_interpolate(true);
  runner->set_velocity({3, 0, 0});
  auto* runner_rec = runner->game_object()->add<Recorder>();
  // A train coming down the track, drawn interpolated, pushing a ball before it.
  GameObject* plough = PhysicsFixture::object("plough", {5, 1, 600});
  plough->add<BoxCollider>();
  Rigidbody* train = plough->add<Rigidbody>();
  train->set_kinematic(true);
  train->set_interpolate(true);
  plough->add<Mover>(glm::vec3(0, 0, -6));
  Rigidbody* ball = PhysicsFixture::sphere_body("ball", {5, 1, 598});
  auto* ball_rec = ball->game_object()->add<Recorder>();

  // Zero until the shift happens, so subtracting it brings positions from before and after into
  // the same coordinates.
  glm::vec3 shifted{0.0f};
  Outcome out;
  glm::vec3 drawn_before = train->interpolated_pose(0).position;
  for (int i = 0; i < 60; ++i) {
    if (i == shift_at) {
      shift_world({0, 0, -640});
      shifted = {0, 0, -640};
    }
    eng.frame(Engine::kPhysicsStep);
    // Halfway between two poses, an error shows up at once: if only one of them had been shifted,
    // the drawn train would jump by 320.
    const glm::vec3 drawn = train->interpolated_pose(0.5f).position - shifted;
    out.widest_drawn_step = std::max(out.widest_drawn_step, glm::length(drawn - drawn_before));
    drawn_before = drawn;
  }
  out.runner = runner->transform().position() - shifted;
  out.ball = ball->transform().position() - shifted;
  out.plough = plough->transform.position() - shifted;
  // Velocities are not taken back, since an offset does not change them. A shift mistaken for
  // movement would show here as 640 units within one step.
  out.plough_velocity = plough->get<Rigidbody>()->velocity();
  out.runner_velocity = runner->velocity();
  out.ball_enters = ball_rec->collision_enters;
  out.ball_exits = ball_rec->collision_exits;
  out.runner_enters = runner_rec->collision_enters;
  out.runner_exits = runner_rec->collision_exits;
  return out;
}

TEST(WorldShiftBodies, AShiftInTheMiddleOfARunChangesNothingButWhereItAllIs) {
  const Outcome still = run_little_world(-1);
  // Three different moments: the runner still falling, about the time he has landed, and well into
  // his slide.
  for (int at : {1, 20, 45}) {
    SCOPED_TRACE(at);
    const Outcome moved = run_little_world(at);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(moved.runner[k], still.runner[k], 1e-3f);
      EXPECT_NEAR(moved.ball[k], still.ball[k], 1e-3f);
      EXPECT_NEAR(moved.plough[k], still.plough[k], 1e-3f);
      EXPECT_NEAR(moved.plough_velocity[k], still.plough_velocity[k], 1e-3f);
      EXPECT_NEAR(moved.runner_velocity[k], still.runner_velocity[k], 1e-3f);
    }
    // Dropping and remaking contacts during a shift would add an exit and a second enter, even if
    // the positions still agreed.
    EXPECT_EQ(moved.ball_enters, still.ball_enters);
    EXPECT_EQ(moved.ball_exits, still.ball_exits);
    EXPECT_EQ(moved.runner_enters, still.runner_enters);
    EXPECT_EQ(moved.runner_exits, still.runner_exits);
    EXPECT_LT(moved.widest_drawn_step, still.widest_drawn_step + 1e-3f);
  }
  // These two guard the comparison itself: if nothing had touched or moved, all the runs would
  // agree without proving anything. The ball starts at z 598.
  EXPECT_LT(still.ball.z, 594.0f);    // the train did push the ball
  EXPECT_EQ(still.runner_enters, 1);  // he landed, once
}

}  // namespace
}  // namespace physics_test
