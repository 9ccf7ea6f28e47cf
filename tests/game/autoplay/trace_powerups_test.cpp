// What the trace and the dump say of coins, power-ups and the stock: a power-up shows with its
// clock counting down and goes when the clock ends; the stock is what is saved at that moment.
#include <nlohmann/json.hpp>

#include "game/autoplay/hooks.h"
#include "tests/game/runner/powerup_fixture.h"

namespace powerup_test {
namespace {

using game::ManageritemFlags;

nlohmann::json trace() {
  nlohmann::json j = nlohmann::json::object();
  game::autoplay::trace_state(j);
  return j;
}

nlohmann::json dump() {
  nlohmann::json j = nlohmann::json::object();
  game::autoplay::dump_state(j);
  return j;
}

struct Clock {
  const char* tag;  // what is picked up
  const char* on;   // its name among the power-ups on
  double lasts;     // seconds from the pickup, at level 0
};

class TraceClock : public PowerUpFixture, public ::testing::WithParamInterface<Clock> {};

TEST_P(TraceClock, CountsDownAndGoesWhenItEnds) {
  const Clock& c = GetParam();
  EXPECT_FALSE(trace()["powerups"].contains(c.on));
  take(c.tag);  // 0.3 s ago
  // The long flight's clock starts once the runner is up: on, with no time yet.
  nlohmann::json first = trace()["powerups"];
  for (int i = 0; i < 180 && first.contains(c.on) && first[c.on].is_null(); ++i) {
    frames(1);
    first = trace()["powerups"];
  }
  ASSERT_TRUE(first.contains(c.on)) << first.dump();
  ASSERT_TRUE(first[c.on].is_number()) << first.dump();
  const double left = first[c.on].get<double>();
  EXPECT_LE(left, c.lasts);
  EXPECT_GT(left, c.lasts - 1.5);
  seconds(2);
  const nlohmann::json later = trace()["powerups"];
  ASSERT_TRUE(later.contains(c.on));
  EXPECT_NEAR(later[c.on].get<double>(), left - 2, 0.1);
  seconds(left - 2 - 0.3);
  EXPECT_TRUE(trace()["powerups"].contains(c.on)) << "still on just before its end";
  seconds(0.6);
  EXPECT_FALSE(trace()["powerups"].contains(c.on)) << trace()["powerups"].dump();
  EXPECT_FALSE(dump()["powerups"].contains(c.on));
}

INSTANTIATE_TEST_SUITE_P(PowerUps, TraceClock,
                         ::testing::Values(Clock{"namcham", "hutcoin", 10}, Clock{"iteamgiay", "giay", 10},
                                           Clock{"van", "van", 30},
                                           // From the top of the rise: the full bar, then 3 s more.
                                           Clock{"baycao", "baylongcoin", 13}),
                         [](const ::testing::TestParamInfo<Clock>& i) { return std::string(i.param.on); });

TEST_F(PowerUpFixture, TraceShowsTheJetpackWithoutAClockAndTheRunsCoins) {
  take("coin");
  take("coin");
  EXPECT_EQ(trace()["coins"], 2);
  EXPECT_EQ(dump()["coins"], 2);
  take("bay");
  const nlohmann::json t = trace();
  ASSERT_TRUE(t["powerups"].contains("baycoin"));
  EXPECT_TRUE(t["powerups"]["baycoin"].is_null());
}

class Stocked : public PowerUpFixture {
  void seed_store() override {
    engine::store().set_int("van", 3);
    engine::store().set_int("fly", 2);
    engine::store().set_int("key", 5);
  }
};

TEST_F(Stocked, DumpAndTraceReadTheStockAsSaved) {
  nlohmann::json s = dump()["stock"];
  EXPECT_EQ(s["hoverboards"], 3);
  EXPECT_EQ(s["headstarts"], 2);
  EXPECT_EQ(s["keys"], 5);
  EXPECT_EQ(s["mystery_boxes"], 0);
  // Changed behind the game's back: nothing read earlier may be repeated.
  engine::store().set_int("van", 7);
  data().savekey(-1);
  take("hopqua");
  s = trace()["stock"];
  EXPECT_EQ(s["hoverboards"], 7);
  EXPECT_EQ(s["keys"], 4);
  EXPECT_EQ(s["mystery_boxes"], 1);
  EXPECT_EQ(dump()["stock"], s);
}

}  // namespace
}  // namespace powerup_test
