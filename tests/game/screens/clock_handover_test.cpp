// A power-up whose flag went off by other means (a crash ends the ride, a death clears the flags)
// and that comes again before its old clock's next tick: the old clock must not run on beside
// the new one, nor end the new one when its own time is up.
#include "engine/core/engine.h"
#include "tests/game/runner/powerup_fixture.h"

namespace powerup_test {
namespace {

using game::ManageritemFlags;
using game::UImanager;

struct Handover {
  const char* name;
  const char* tag;
  bool* flag;
  UImanager::PowerUpClock UImanager::*clock;
  double lasts;  // seconds, at level 0
};

class ClockHandover : public PowerUpFixture, public ::testing::WithParamInterface<Handover> {};

TEST_P(ClockHandover, TheNewClockRunsAloneAndLastsItsWholeTime) {
  const Handover& h = GetParam();
  take(h.tag);
  seconds(5);
  ASSERT_TRUE(*h.flag);
  // Off between two ticks of the old clock, and picked up again in the same moment.
  frames(2);
  *h.flag = false;
  take(h.tag);  // 0.3 s: the old clock has had its tick and must be gone
  const UImanager::PowerUpClock& c = ui->*h.clock;
  EXPECT_EQ(c.ticking, 1) << "one clock";
  EXPECT_TRUE(*h.flag);
  // Past where the old clock would have ended, still on; then ending on the new one's time.
  seconds(h.lasts - 5 - 0.3 + 1);
  EXPECT_TRUE(*h.flag);
  seconds(h.lasts - (h.lasts - 5 - 0.3 + 1) - 0.3 - 0.1 - 0.1);
  EXPECT_TRUE(*h.flag);
  seconds(0.4);
  EXPECT_FALSE(*h.flag);
  EXPECT_EQ(c.ticking, 0);
}

INSTANTIATE_TEST_SUITE_P(
    PowerUps, ClockHandover,
    ::testing::Values(Handover{"hoverboard", "van", &ManageritemFlags::van, &UImanager::clock_van, 30},
                      Handover{"magnet", "namcham", &ManageritemFlags::hutcoin, &UImanager::clock_hut, 10},
                      Handover{"sneakers", "iteamgiay", &ManageritemFlags::giay, &UImanager::clock_giay, 10}),
    [](const ::testing::TestParamInfo<Handover>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace powerup_test
