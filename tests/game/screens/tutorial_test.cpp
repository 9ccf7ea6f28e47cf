// The first game's swipe hints: when they start, how they hand over, how the lesson ends.
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/screens/howtoplay.h"
#include "game/track/Makesupway.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {
namespace {

using game::howtoplay;

struct Tutorial : ScreensFixture {
  howtoplay* how = nullptr;
  game::Playermuving* p = nullptr;

  void SetUp() override {
    ScreensFixture::SetUp();
    // The beginner stretch the track lays in a first game (no track in this fixture).
    game::Makesupway::isnewgame = true;
    start_run();
    p = game::PlayermuvingShared::player.get();
    how = howtoplay::Howtoplay.get();
    ASSERT_TRUE(p && how);
  }
  // The runner at `z`, for the next frame's look.
  void at(float z) {
    p->transform().set_position({0, 0.8f, z});
    frames(1);
  }
  engine::UIRect* hint() { return how->howtostyle->get<engine::UIRect>(); }
  float alpha() { return how->howtostylerotay->get<engine::Image>()->color.w; }
};

TEST_F(Tutorial, EachHintStartsOnceWhenItsDistanceIsPassed) {
  ASSERT_TRUE(shown(ui->UIHowToPlay)) << "a first game opens the overlay";
  const float w = static_cast<float>(engine::screen_width()), h = static_cast<float>(engine::screen_height());
  struct Case {
    float trigger;
    bool howtoplay::*flag;
    glm::vec2 start;
    float rotation;
  };
  for (const Case& c :
       {Case{7.89f, &howtoplay::rightbol, {0, h / 2}, 0}, Case{28, &howtoplay::Leftbol, {w, h / 2}, 180},
        Case{40, &howtoplay::upbol, {w / 2, 0}, 90}, Case{55, &howtoplay::downbol, {w / 2, h}, -90}}) {
    at(c.trigger - 0.3f);
    EXPECT_TRUE(how->*c.flag) << c.trigger << ": not yet";
    at(c.trigger + 0.05f);
    EXPECT_FALSE(how->*c.flag) << c.trigger << ": started";
    // Placed where it starts, its picture turned the way to swipe; it sweeps from there.
    EXPECT_NEAR(glm::distance(hint()->position(), c.start), 0.0f, 1.0f) << c.trigger;
    EXPECT_FLOAT_EQ(how->howtostylerotay->get<engine::UIRect>()->rotation, c.rotation) << c.trigger;
    frames(3);
    EXPECT_GT(glm::distance(hint()->position(), c.start), 30.0f) << c.trigger << ": sweeping";
    EXPECT_LT(alpha(), 1.0f) << c.trigger << ": fading";
    frames(110);  // the up hint runs its course whatever follows it
  }
  EXPECT_FALSE(shown(ui->UIHowToPlay)) << "the lesson is over";
}

TEST_F(Tutorial, BackBeforeADistanceAndPastItAgainNothingStartsOver) {
  at(8);
  frames(4);
  const float x = hint()->position().x;
  at(5);
  at(8);
  EXPECT_GT(hint()->position().x, x) << "still the first sweep, not a new one from the edge";
}

TEST_F(Tutorial, TheRightHintStopsWhenTheLeftBegins) {
  at(8);
  frames(5);
  at(28.1f);
  frames(1);
  // Only the left hint moves it now: 20 pixels a frame toward the left edge. Were the right
  // one still going, the two would cancel out.
  const float x0 = hint()->position().x;
  frames(1);
  const float x1 = hint()->position().x;
  frames(1);
  EXPECT_NEAR(x1 - x0, -20.0f, 0.5f);
  EXPECT_NEAR(hint()->position().x - x1, -20.0f, 0.5f);
}

TEST_F(Tutorial, TheDownHintEndsTheLessonAtTimeScaleZeroPointEight) {
  engine::time::set_scale(0.6f);
  at(56);
  frames(60);
  EXPECT_FLOAT_EQ(eng.time().scale, 0.6f) << "still sweeping";
  EXPECT_TRUE(shown(ui->UIHowToPlay));
  frames(50);  // 100 steps of one frame each
  EXPECT_FLOAT_EQ(eng.time().scale, 0.8f);
  EXPECT_FALSE(shown(ui->UIHowToPlay));
}

TEST_F(Tutorial, AGameOverHidesTheOverlayAtTheNextFrame) {
  at(10);
  ASSERT_TRUE(shown(ui->UIHowToPlay));
  game::PlayermuvingShared::isplay = false;
  frames(1);
  EXPECT_FALSE(shown(ui->UIHowToPlay));
}

struct TutorialDone : ScreensFixture {
  void seed_store() override { engine::store().set_int("hd", 1); }
};

TEST_F(TutorialDone, WithTheTutorialDoneTheOverlayNeverShows) {
  game::Makesupway::isnewgame = false;
  start_run();
  game::Playermuving* p = game::PlayermuvingShared::player.get();
  ASSERT_TRUE(p);
  for (float z : {8.0f, 30.0f, 45.0f, 60.0f}) {
    p->transform().set_position({0, 0.8f, z});
    frames(2);
    EXPECT_FALSE(shown(ui->UIHowToPlay)) << z;
  }
  const howtoplay* how = ui->UIHowToPlay->get<howtoplay>();
  ASSERT_TRUE(how);
  EXPECT_FALSE(howtoplay::Howtoplay) << "never started";
  EXPECT_TRUE(how->rightbol && how->Leftbol && how->upbol && how->downbol) << "no hint started";
}

}  // namespace
}  // namespace screens_test
