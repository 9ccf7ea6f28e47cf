// The runner is a dynamic body resting on the track while game code teleports it forward every
// frame. A jump (velocity set straight up) must lift it off whatever the teleports did to its
// contact with the floor.
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

struct Slider : Behaviour {
  float speed = 16;
  void update() override { transform().translate({0, 0, speed / 60.0f}, Space::world); }
};

TEST(TeleportSlide, UpwardVelocityOnAFloorSurvivesForwardTeleports) {
  testing_support::EngineFixture fx;
  fx.engine->add_system<PhysicsWorld>();
  GameObject* floor = GameObject::create("floor");
  floor->transform.set_position({0, -0.665f, 500});
  floor->add<BoxCollider>(glm::vec3(20, 1, 1200));
  GameObject* r = GameObject::create("runner");
  r->transform.set_position({0, 0.8f, 5});
  auto* rb = r->add<Rigidbody>();
  rb->set_freeze_rotation(true);
  r->add<CapsuleCollider>(0.46f, 1.77f, glm::vec3(0, -0.08f, 0));
  r->add<Slider>();
  fx.frames(30);
  // Sliding along by teleports pushes it neither sideways nor up.
  for (int i = 0; i < 60; ++i) {
    fx.frames(1);
    ASSERT_NEAR(r->transform.position().x, 0.0f, 1e-3f) << "frame " << i;
    ASSERT_NEAR(r->transform.position().y, 0.8f, 0.01f) << "frame " << i;
  }
  for (int attempt = 0; attempt < 6; ++attempt) {
    const float y0 = r->transform.position().y;
    r->transform.translate({0, 0, 0.2f});
    rb->set_velocity({0, 15, 0});
    fx.frames(3);
    EXPECT_GT(r->transform.position().y, y0 + 0.3f) << "attempt " << attempt;
    EXPECT_GT(rb->velocity().y, 10.0f) << "attempt " << attempt;
    fx.frames(120);  // land again
  }
}

}  // namespace
}  // namespace physics_test
