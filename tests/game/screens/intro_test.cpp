// The intro scenery before a run: the trains crossing the yard and the new-best sign.
#include "game/screens/NewHighscore.h"
#include "game/screens/ShipMuvinginItro.h"
#include "game/screens/mapitro.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {
namespace {

struct Crossing {
  const char* name;
  float travel;  // the sign of its motion along x
};

class IntroTrains : public ScreensFixture, public ::testing::WithParamInterface<Crossing> {};

// Each train leads with its cab and comes round again over the same hundred units.
TEST_P(IntroTrains, RunNoseFirstAndComeRoundAgain) {
  const Crossing& c = GetParam();
  engine::GameObject* train = engine::find_object(c.name);
  ASSERT_NE(train, nullptr);
  engine::GameObject* model = train->find_child("Model");
  ASSERT_NE(model, nullptr);
  const float x0 = train->transform.position().x;
  frames(30);
  const float moved = train->transform.position().x - x0;
  EXPECT_NEAR(moved, c.travel * 10.0f * 0.5f, 0.05f) << "10 units a second";
  EXPECT_GT(model->transform.forward().x * c.travel, 0.99f) << "the cab leads";

  // Up to the end of the stretch it goes; one frame on, it is back at the other end.
  const float end = c.travel > 0 ? game::ShipMuvinginItro::kWrapEnd - 0.05f
                                 : game::ShipMuvinginItro::kWrapEnd - game::ShipMuvinginItro::kWrapLength + 0.05f;
  glm::vec3 p = train->transform.position();
  train->transform.set_position({end, p.y, p.z});
  frames(1);
  const float after = train->transform.position().x;
  EXPECT_NEAR(after, end + c.travel * (10.0f / 60.0f - 100.0f), 1e-3);
  EXPECT_NEAR(train->transform.position().z, p.z, 1e-4) << "height and depth stay";
}

INSTANTIATE_TEST_SUITE_P(Yard, IntroTrains,
                         ::testing::Values(Crossing{"Shipmuvingleft", 1.0f}, Crossing{"Shipmuvingright", -1.0f}),
                         [](const auto& i) { return std::string(i.param.name); });

// The sign stands by the start line: hiding the intro scenery leaves it, and it goes only once
// the runner is well past.
TEST_F(ScreensFixture, NewBestSignStaysUntilTheRunnerHasPassedIt) {
  engine::GameObject* sign = engine::find_object("NewHighscoreSign");
  ASSERT_NE(sign, nullptr);
  ASSERT_TRUE(game::mapitro::instance);
  game::mapitro::instance->HidemapItro();
  frames(1);
  EXPECT_TRUE(sign->active_in_hierarchy()) << "not hidden with the intro scenery";
  game::Playermuving* runner = game::Playermuving::player.get();
  const float z = sign->transform.position().z;
  struct {
    float runner_z;
    bool shown;
  } steps[] = {{z - 5, true}, {z + 2, true}, {z + game::NewHighscore::kPassedBy + 1, false}};
  for (auto& s : steps) {
    glm::vec3 p = runner->transform().position();
    runner->transform().set_position({p.x, p.y, s.runner_z});
    frames(1);
    EXPECT_EQ(sign->active_in_hierarchy(), s.shown) << "runner at " << s.runner_z;
  }
}

}  // namespace
}  // namespace screens_test
