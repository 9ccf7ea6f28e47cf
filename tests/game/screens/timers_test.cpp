// The power-up clocks and their bars, restarts, the freeze at a revival, and the headstart
// button.
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/runner/GunShooterControl.h"
#include "tests/game/runner/powerup_fixture.h"

namespace powerup_test {
namespace {

using game::ManageritemFlags;
using game::Playermuving;
using game::UImanager;

// ---------------------------------------------------------------------------------------------
// How long each power-up lasts

struct Duration {
  // The tag of the pickup given to take(); it also names the test case.
  const char* tag;
  // The gun has no level key of its own in the table below, so this key need not match the pickup.
  const char* level_key;  // the stored upgrade level the clock reads
  int level;
  // Points at the static flag that says the power-up is on, so one test body can watch a different
  // flag in each row.
  bool* flag;
  // A pointer to a member, since the UImanager that owns the bar does not exist yet when the table
  // is built. The test applies it to the live `ui`.
  engine::Ref<engine::Slider> UImanager::*bar;
  // Tenths of a second, and also the bar's maximum.
  int ticks;
};

class Lasts : public PowerUpFixture, public ::testing::WithParamInterface<Duration> {
  // The level must be stored before the pickup, because the clock takes its length from it.
  void seed_store() override { engine::store().set_int(GetParam().level_key, GetParam().level); }
};

TEST_P(Lasts, ItsTicksByItsLevel) {
  const Duration& d = GetParam();
  take(d.tag);
  ASSERT_TRUE(*d.flag);
  const engine::Slider* bar = (ui->*d.bar).get();
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->max_value(), static_cast<float>(d.ticks));
  // On for the whole count of ticks (the pickup was 0.3 s ago), off right after.
  seconds(d.ticks * 0.1 - 0.3 - 0.1);
  // For 100 ticks the wait was 9.6 s, which with the 0.3 s already gone makes 9.9 s: one tick
  // before the end. The next 0.2 s reach 10.1 s, just past it.
  EXPECT_TRUE(*d.flag);
  EXPECT_GT(bar->value(), d.ticks - 3.0f) << "the bar fills as the clock runs";
  seconds(0.2);
  EXPECT_FALSE(*d.flag);
  EXPECT_FALSE(bar->game_object()->active_in_hierarchy());
}

// The expected ticks are 100 plus 30 a level: 130 at level 1, 160 at level 2 and 190 at level 3.
INSTANTIATE_TEST_SUITE_P(
    PowerUps, Lasts,
    ::testing::Values(Duration{"namcham", "magnet", 0, &ManageritemFlags::hutcoin, &UImanager::timeriteamhut, 100},
                      Duration{"x2coin", "x2", 1, &ManageritemFlags::x2coin, &UImanager::timeriteamx2, 130},
                      // The gun follows the double coins' level.
                      Duration{"gun", "x2", 2, &ManageritemFlags::gun, &UImanager::timeritemgun, 160},
                      Duration{"iteamgiay", "giay", 3, &ManageritemFlags::giay, &UImanager::timeriteamgiay, 190}),
    [](const ::testing::TestParamInfo<Duration>& i) { return std::string(i.param.tag); });

TEST_F(PowerUpFixture, GetvaluesliderIsThirtyTicksALevelOverAHundred) {
  EXPECT_EQ(UImanager::Getvalueslider(0), 100);
  EXPECT_EQ(UImanager::Getvalueslider(5), 250);
}

TEST_F(PowerUpFixture, MagnetEndsWithItsVisualsAndHandPose) {
  take("namcham");
  // With the 0.3 s that take() uses, this is 10.3 s, beyond the 10 s of a magnet at level 0.
  seconds(10);
  EXPECT_FALSE(ManageritemFlags::hutcoin);
  for (auto& m : p->magnet) EXPECT_FALSE(shown(m));
}

TEST_F(PowerUpFixture, SecondMagnetFourSecondsInLastsTenPointTwoFromIt) {
  take("namcham");
  seconds(3.7);
  take("namcham");  // 4 s after the first
  // Off for the restart's 0.2 s, then a full clock.
  seconds(10.2 - 0.3 - 0.1);
  // 10.1 s after the second pickup. The first clock was due 6 s after that pickup, so the flag
  // still being on shows that the old clock did not end the new magnet.
  EXPECT_TRUE(ManageritemFlags::hutcoin);
  int magnets = 0;
  // Adds one for each magnet visual that shows; a restart must bring back a single one, neither
  // none nor two.
  for (auto& m : p->magnet) magnets += shown(m);
  EXPECT_EQ(magnets, 1) << "the visuals come back with the restart";
  seconds(0.2);
  EXPECT_FALSE(ManageritemFlags::hutcoin);
}

TEST_F(PowerUpFixture, HoverboardRideLastsThirtySeconds) {
  take("van");
  // 29.9 s into the ride, and 30.1 s after the second wait.
  seconds(30 - 0.3 - 0.1);
  EXPECT_TRUE(ManageritemFlags::van);
  seconds(0.2);
  EXPECT_FALSE(ManageritemFlags::van);
  for (auto& b : p->vanvisual) EXPECT_FALSE(shown(b));
}

// The flight's routine is started directly, without its pickup, so the ride is interrupted from
// outside its own clock. That clock must notice at its next tick, a tenth of a second later, and
// take its bar down.
TEST_F(PowerUpFixture, RideInterruptedByALongFlightHidesItsBarAtTheNextTick) {
  take("van");
  seconds(1);
  ASSERT_TRUE(up(ui->panelslidervan));
  p->start_routine(p->delaydestroiitemlong());
  seconds(0.1);
  EXPECT_FALSE(up(ui->panelslidervan));
  EXPECT_FALSE(ManageritemFlags::van);
}

TEST_F(PowerUpFixture, LongFlightClockEndsTheFlightThreeSecondsAfterItsBarIsFull) {
  take("baycao");
  // Wait for the ceiling, where the clock begins.
  int frames_up = 0;
  while (pos().y < Playermuving::kFlightHeight && frames_up < 120) frames(1), ++frames_up;
  // The loop above gives up after 120 frames, so a runner who does not reach the ceiling fails the
  // checks here instead of hanging the test. These two frames give the clock time to start and
  // show its bar.
  frames(2);
  ASSERT_TRUE(up(ui->panelsliderbay));
  const engine::Slider* bar = ui->timeriteambay.get();
  seconds(10);
  EXPECT_EQ(bar->value(), bar->max_value()) << "full after 100 ticks";
  EXPECT_TRUE(ManageritemFlags::baylongcoin);
  // The bar is full at 10 s but the flight goes on: it still holds at 12.9 s and is over at 13.1
  // s.
  seconds(2.9);
  EXPECT_TRUE(ManageritemFlags::baylongcoin);
  seconds(0.2);
  EXPECT_FALSE(ManageritemFlags::baylongcoin);
  // Landing also puts the running speed back to 15.
  EXPECT_EQ(Playermuving::speedmuving, 15.0f);
  EXPECT_FALSE(up(ui->panelsliderbay));
}

TEST_F(PowerUpFixture, LongFlightClockLeavesAFlightEndedMeanwhileAlone) {
  take("baycao");
  seconds(11.5);  // the bar is full and the clock is in its last 3 s
  // The trail's end comes first, and a jetpack takes off at once.
  p->start_routine(p->exitdelaydestroiitemlong());
  frames(1);
  // The flag goes up before the routine starts, so that the new flight is already marked as under
  // way when the old clock comes to its end.
  ManageritemFlags::baycoin = true;
  p->start_routine(p->delaydestroiitem());
  seconds(3);
  // The 3 s outlast what was left of the old clock. Had it ended this flight as its own, gravity
  // would be back and the runner would be falling from the flight height.
  EXPECT_FALSE(rb->use_gravity()) << "the jetpack flight keeps flying";
  EXPECT_NEAR(pos().y, Playermuving::kFlightHeight, 0.01f);
}

TEST_F(PowerUpFixture, DeleteAllSliderFreezesTheBarsWhileTheClocksRunOut) {
  take("namcham");
  take("x2coin");
  seconds(2);
  // Both values are taken before the freeze, while the bars are still moving, to compare with them
  // 2 s later.
  const float magnet = ui->timeriteamhut->value(), x2 = ui->timeriteamx2->value();
  ui->DeleteAllSlider();
  seconds(2);
  EXPECT_EQ(ui->timeriteamhut->value(), magnet);
  EXPECT_EQ(ui->timeriteamx2->value(), x2);
  EXPECT_TRUE(ManageritemFlags::hutcoin) << "the clocks still run";
  // Brings the magnet well past its 10 s, so the frozen bar has not held up the clock behind it.
  seconds(7);
  EXPECT_FALSE(ManageritemFlags::hutcoin) << "...to their end";
  // A power-up taken after the freeze has a live bar.
  take("namcham");
  seconds(1);
  EXPECT_GT(ui->timeriteamhut->value(), 5.0f);
}

// ---------------------------------------------------------------------------------------------
// The headstart button

struct Headstart : PowerUpFixture {
  void seed_store() override { engine::store().set_int("fly", 2); }
  bool tap() { return engine::click_button("btnitemfly"); }
};

TEST_F(Headstart, TwoTapsWithinASecondSpendOne) {
  ui->showitembuyflylong();
  ASSERT_TRUE(shown(ui->btnitemfly) || up(ui->btnitemfly));
  ui->ClicOnFly();
  // Half a second keeps the second tap inside the one second that a tap blocks, so the stock goes
  // from 2 to 1 and not to 0.
  seconds(0.5);
  ui->ClicOnFly();
  EXPECT_EQ(data().GetFly(), 1);
  EXPECT_TRUE(ManageritemFlags::baylongcoin);
  EXPECT_TRUE(ManageritemFlags::usingbayitembuy);
  EXPECT_EQ(ui->CountItemFly->text, "1");
}

TEST_F(Headstart, TapPlaysTheClicAnimationUntilOfferedAgain) {
  ui->panelcoin->set_active(true);  // the in-run display, where the button lives
  ui->showitembuyflylong();
  // The animator sits on the panel around the button, while the scale and alpha it changes are
  // read from the button's own rect.
  auto* anim = ui->panelshowitem->get<engine::Animator>();
  const auto* rect = ui->btnitemfly->get<engine::UIRect>();
  ASSERT_TRUE(anim && rect);
  frames(2);
  EXPECT_EQ(anim->current_state(), "idle");
  EXPECT_FLOAT_EQ(rect->alpha, 1.0f);
  ui->ClicOnFly();
  ASSERT_EQ(data().GetFly(), 1);
  seconds(0.1);
  EXPECT_EQ(anim->current_state(), "clic");
  EXPECT_GT(rect->scale.x, 1.05f) << "it swells under the finger first";
  // About 0.6 s after the tap the animation has shrunk and faded the button to nothing. Being
  // offered again must undo both, or the next headstart would be there but invisible.
  seconds(0.5);
  EXPECT_LT(rect->scale.x, 0.01f) << "then it is gone with the flight";
  EXPECT_LT(rect->alpha, 0.01f);
  // Play again offers the one headstart left: the button is back as it was.
  ui->OnOpenFlyAgain();
  frames(2);
  EXPECT_EQ(anim->current_state(), "idle");
  EXPECT_FLOAT_EQ(rect->scale.x, 1.0f);
  EXPECT_FLOAT_EQ(rect->alpha, 1.0f);
}

TEST_F(Headstart, NoneSpentDuringTheFlightItStarted) {
  ui->ClicOnFly();
  // Longer than the second that guards against a double tap, so here it is the flight under way
  // that refuses the second one.
  seconds(1.5);
  ui->ClicOnFly();
  EXPECT_EQ(data().GetFly(), 1);
}

TEST_F(PowerUpFixture, NoHeadstartNothingSpentNoFlight) {
  ui->showitembuyflylong();
  EXPECT_FALSE(up(ui->btnitemfly)) << "no headstarts, no button";
  // Calls the handler although the button is hidden, to show that the handler checks the stock
  // itself: the count stays 0 instead of going negative.
  ui->ClicOnFly();
  seconds(0.5);
  EXPECT_EQ(data().GetFly(), 0);
  EXPECT_FALSE(ManageritemFlags::baylongcoin);
}

TEST_F(Headstart, EnabledOnlyPastTheStartAndHiddenThreeSecondsLater) {
  p->transform().set_position({0, 0.8f, 5});
  auto* b = ui->btnitemfly->get<engine::Button>();
  // Switched off by hand, so that a later change to true can only come from showitembuyflylong().
  b->interactable = false;
  ui->showitembuyflylong();
  EXPECT_TRUE(up(ui->btnitemfly));
  EXPECT_FALSE(b->interactable) << "shown but not yet tappable at the start line";
  p->transform().set_position({0, 0.8f, 12});
  // The button is offered again from farther along the track: at z = 5 it stayed disabled, at z =
  // 12 it becomes tappable. The limit lies between the two.
  ui->showitembuyflylong();
  EXPECT_TRUE(b->interactable);
  // The hiding runs on its own 3 s routine, started here directly: the button is still up at 2.9 s
  // and gone at 3.1 s.
  ui->start_routine(ui->timerforshowbtnitem());
  seconds(2.9);
  EXPECT_TRUE(up(ui->btnitemfly));
  seconds(0.2);
  EXPECT_FALSE(up(ui->btnitemfly));
}

}  // namespace
}  // namespace powerup_test
