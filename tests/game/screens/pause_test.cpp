// Pause, the 3-2-1 countdown, settings over the pause menu, and the intro text.
#include "engine/anim/animator.h"
#include "engine/anim/clip.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/screens/openitrotxt.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {
namespace {

using game::inthepanelpause;

struct Pause : ScreensFixture {
  inthepanelpause* pp() { return inthepanelpause::pauses.get(); }
  void running_at(float scale) {
    start_run();
    game::Playermuving::speedmuving = 16;
    engine::time::set_scale(scale);
  }
};

TEST_F(Pause, RefusedWhileSlowOrCountingDown) {
  running_at(1.0f);
  struct {
    float speed;
    int countdown;
    bool pauses;
  } cases[] = {{10.0f, 3, false}, {5.0f, 3, false}, {16.0f, 2, false}, {16.0f, 3, true}};
  for (auto& c : cases) {
    engine::time::set_scale(1.0f);
    game::Playermuving::speedmuving = c.speed;
    game::Delaystart::delaysecons = c.countdown;
    pp()->pause();
    EXPECT_EQ(engine::time::scale() == 0.0f, c.pauses) << "speed " << c.speed << " countdown " << c.countdown;
    EXPECT_EQ(pp()->panelpause->active_self(), c.pauses);
    pp()->panelpause->set_active(false);
  }
}

TEST_F(Pause, ResumesAtThePausedScaleAfterThreeCounts) {
  running_at(0.95f);
  ASSERT_TRUE(click("BtnPause"));
  frames(1);
  EXPECT_EQ(engine::time::scale(), 0.0f);
  EXPECT_EQ(game::Playermuving::speedmuving, 0.0f);  // the runner froze with the game
  ASSERT_TRUE(click("btnresume"));
  std::vector<std::string> seen;
  for (int k = 0; k < 4 * 60 && engine::time::scale() == 0.0f; ++k) {
    frames(1);
    const std::string s =
        pp()->showtextwhait->active_self() ? pp()->showtextwhait->find_child("Count")->get<engine::Text>()->text : "";
    if (!s.empty() && (seen.empty() || seen.back() != s)) seen.push_back(s);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_FLOAT_EQ(engine::time::scale(), 0.95f);
  EXPECT_EQ(game::Delaystart::delaysecons, 3);
  EXPECT_FALSE(pp()->showtextwhait->active_self());
  EXPECT_EQ(game::Playermuving::speedmuving, 15.0f);
  // A second pause works again once the countdown is over.
  game::Playermuving::speedmuving = 16;
  EXPECT_TRUE(click("BtnPause"));
  frames(1);
  EXPECT_EQ(engine::time::scale(), 0.0f);
}

TEST_F(Pause, OperatingSystemPauseOnlyDuringARun) {
  to_menu();
  eng.send_application_pause(true);
  frames(1);
  EXPECT_NE(engine::time::scale(), 0.0f);
  running_at(1.0f);
  eng.send_application_pause(true);
  frames(1);
  EXPECT_EQ(engine::time::scale(), 0.0f);
  EXPECT_TRUE(pp()->panelpause->active_self());
}

TEST_F(Pause, SettingsFromThePauseMenuClearTheirFlagOnClose) {
  running_at(1.0f);
  ASSERT_TRUE(click("BtnPause"));
  frames(1);
  ASSERT_TRUE(click("btnpausesettings"));
  frames(1);
  EXPECT_TRUE(inthepanelpause::ispause);
  EXPECT_TRUE(shown(ui->showsetting));
  ASSERT_TRUE(click("btnclosesetting"));
  frames(1);
  EXPECT_FALSE(inthepanelpause::ispause);
  EXPECT_FALSE(shown(ui->showsetting));
  EXPECT_FALSE(pp()->panelmain->active_self());
}

// Over a paused run the settings hide it all (the in-run score showed through); over the menu
// they only dim it.
TEST_F(Pause, SettingsFromThePauseMenuHaveAnOpaqueBackdrop) {
  auto backdrop = [&] { return ui->showsetting->get<engine::Image>()->color.w; };
  to_menu();
  ASSERT_TRUE(click("btnsetinginthemain"));
  frames(1);
  EXPECT_LT(backdrop(), 1.0f);
  ASSERT_TRUE(click("btnclosesetting"));
  ASSERT_TRUE(click("btnplay"));
  seconds(1.0);
  game::Playermuving::speedmuving = 16;
  ASSERT_TRUE(click("BtnPause"));
  frames(1);
  ASSERT_TRUE(click("btnpausesettings"));
  frames(1);
  EXPECT_EQ(backdrop(), 1.0f);
  ASSERT_TRUE(shown(ui->showsetting));
  const auto k = ui->showsetting->get<engine::UIRect>()->corners();
  EXPECT_LE(k[0].x, 0.0f);
  EXPECT_LE(k[0].y, 0.0f);
  EXPECT_GE(k[2].x, static_cast<float>(engine::screen_width()));
  EXPECT_GE(k[2].y, static_cast<float>(engine::screen_height()));
}

TEST_F(ScreensFixture, SettingsFromTheMenuLeaveThePauseFlagAlone) {
  to_menu();
  ASSERT_TRUE(click("btnsetinginthemain"));
  frames(1);
  EXPECT_TRUE(shown(ui->showsetting));
  ASSERT_TRUE(click("btnclosesetting"));
  frames(1);
  EXPECT_FALSE(inthepanelpause::ispause);
  EXPECT_TRUE(shown(ui->panelmain));
}

TEST_F(ScreensFixture, SoundButtonTogglesTheSwitchAndItsLook) {
  to_menu();
  ASSERT_TRUE(click("btnsetinginthemain"));
  frames(1);
  struct {
    int stored_after;
    const char* label;
    bool crossed;
  } steps[] = {{0, "Sound OFF", true}, {1, "Sound On", false}};
  for (auto& s : steps) {
    ASSERT_TRUE(click("btnsound"));
    frames(1);
    EXPECT_EQ(data().getsetting(), s.stored_after);
    EXPECT_EQ(text_of(ui->showsown), s.label);
    EXPECT_EQ(ui->notshowsound->active_self(), s.crossed);
  }
  // A value the game never writes is left alone.
  data().savesetting(2);
  ui->changesound();
  EXPECT_EQ(data().getsetting(), 2);
  EXPECT_EQ(text_of(ui->showsown), "Sound On");
}

// A line list of its own: the text of the loading screen has its own layout.
TEST_F(ScreensFixture, IntroLinesRiseThenSlideOutAfterTheLast) {
  engine::GameObject* intro = engine::find_object("Intro");
  ASSERT_NE(intro, nullptr);
  auto* it = intro->get<game::openitrotxt>();
  ASSERT_EQ(it->text.size(), 5u);
  const float top = static_cast<float>((engine::screen_height() / 10) * 4);
  auto rect = [&](size_t k) { return it->text[k]->get<engine::UIRect>(); };
  const float start_x = rect(0)->position().x;
  const float line = rect(0)->pixel_size().y;
  // The clip starts the text 0.3 s in; the lines rise by 15 a frame, the first to 40 % of the
  // height, each next one a line lower: a stack, not a pile.
  int last_stop = -1;
  for (int f = 0; f < 400 && last_stop < 0; ++f) {
    frames(1);
    if (rect(4)->position().y >= top - 4 * line) last_stop = f;
  }
  ASSERT_GE(last_stop, 0);
  for (size_t k = 0; k < 5; ++k) EXPECT_FLOAT_EQ(rect(k)->position().y, top - static_cast<float>(k) * line) << k;
  seconds(1.4);
  EXPECT_FLOAT_EQ(rect(0)->position().x, start_x);  // still waiting
  seconds(0.2);
  EXPECT_LT(rect(0)->position().x, start_x);  // the slide has begun
  seconds(2.0);                               // a hundred waits of 0.01 s, one frame each at 60 frames a second
  EXPECT_NEAR(rect(0)->position().x, start_x - 1000, 1e-3);
  EXPECT_TRUE(it->amin->get_bool("exir"));
}

TEST_F(ScreensFixture, AnIntroLineThatCannotReachItsMarkStopsAfterAHundredSteps) {
  engine::GameObject* intro = engine::find_object("Intro");
  auto* it = intro->get<game::openitrotxt>();
  intro->get<engine::ClipPlayer>()->stop();  // this line alone, without the story's own start
  engine::UIRect* r = it->text[0]->get<engine::UIRect>();
  r->set_position({r->position().x, -100000});
  const float y0 = r->position().y;
  it->start_routine(it->Effctsitem(it->text[0]));
  frames(150);
  EXPECT_NEAR(r->position().y - y0, 1500.0f, 1e-2);
}

}  // namespace
}  // namespace screens_test
