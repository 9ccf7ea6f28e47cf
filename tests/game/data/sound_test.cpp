// The sound player: the switch silences every effect (the coin event excepted) and the coin
// pitch climbs and wraps. Heard on the loopback device.
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/TrainHorn.h"
#include "game/track/Shipmuving.h"
#include "tests/game/screens/screens_fixture.h"

namespace screens_test {
namespace {

using game::Soundmanager;

float rms(const std::vector<float>& v) {
  double s = 0;
  for (float x : v) s += double(x) * x;
  return v.empty() ? 0.0f : static_cast<float>(std::sqrt(s / v.size()));
}

struct Sound : ScreensFixture {
  Soundmanager& sm() { return *Soundmanager::soundmanager; }
  // What the mix holds right after the call.
  float heard(void (Soundmanager::*call)()) {
    for (auto* o : {&sm().police, &sm().slide, &sm().coin, &sm().Getitem, &sm().PlayAgian, &sm().backgrod, &sm().crash,
                    &sm().horn, &sm().rung}) {
      if (auto* s = Soundmanager::source_of(*o)) s->stop();
    }
    audio->render_loopback(1024);
    (sm().*call)();
    return rms(audio->render_loopback(4096));
  }
};

TEST_F(Sound, FindsItsElevenSources) {
  frames(1);
  for (auto* o :
       {&sm().backgrod, &sm().police, &sm().slide, &sm().coin, &sm().rung, &sm().Getitem, &sm().UIclick,
        &sm().PlayAgian, &sm().newhighscore, &sm().SoundGunEmpty, &sm().SoundGunShooter, &sm().crash, &sm().horn}) {
    ASSERT_TRUE(*o);
    EXPECT_NE(Soundmanager::source_of(*o), nullptr) << (*o)->name();
  }
  EXPECT_GE(Soundmanager::source_of(sm().backgrod)->clip()->duration(), 30.0);
  EXPECT_TRUE(Soundmanager::source_of(sm().backgrod)->loop());
}

TEST_F(Sound, SwitchOffSilencesEffectsButNotTheCoinEvent) {
  frames(1);
  ASSERT_EQ(audio->output(), engine::AudioOutput::loopback);
  void (Soundmanager::*effects[])() = {&Soundmanager::PlayPoliceSound, &Soundmanager::PlaySwipe,
                                       &Soundmanager::Getitemplay,     &Soundmanager::PlayAgain,
                                       &Soundmanager::PlayCrash,       &Soundmanager::PlayHorn};
  for (auto e : effects) EXPECT_GT(heard(e), 1e-3f);
  data().savesetting(0);
  for (auto e : effects) EXPECT_LT(heard(e), 1e-6f);
  EXPECT_GT(heard(&Soundmanager::PlayOnCoin), 1e-3f);
}

TEST_F(Sound, MusicFollowsTheSwitchAndThePause) {
  to_menu();
  auto* music = Soundmanager::source_of(sm().backgrod);
  EXPECT_TRUE(music->is_playing());
  sm().Pause();
  EXPECT_FALSE(music->is_playing());
  sm().Continued();
  EXPECT_TRUE(music->is_playing());
  ui->changesound();  // off
  EXPECT_FALSE(music->is_playing());
  sm().Continued();
  EXPECT_FALSE(music->is_playing());
}

// A crash is heard as one: the siren, and the thud of the impact over it.
TEST_F(Sound, ACrashPlaysTheImpactWithTheSiren) {
  start_run();
  game::Playermuving::player->crash_deadly();
  EXPECT_TRUE(Soundmanager::source_of(sm().crash)->is_playing());
  EXPECT_TRUE(Soundmanager::source_of(sm().police)->is_playing());
}

// A moving train in the runner's lane, rolling toward him as the track's trains do.
struct Horn : Sound {
  engine::GameObject* train(float x, float z) {
    engine::GameObject* o = engine::GameObject::create("makeemtyshipdiemuving");
    o->transform.set_position({x, 0, z});
    o->add<game::Shipmuving>();
    o->add<game::TrainHorn>();
    engine::GameObject* body = engine::GameObject::create("tauchetdi", o);
    engine::GameObject* look = engine::GameObject::create("carriage", body);
    look->add<engine::MeshRenderer>(engine::mesh::box({2.6f, 3.0f, 8.0f}), engine::Material::opaque());
    return o;
  }
  // Frames from now to the horn's first sound, and how often it started, over `seconds`.
  std::pair<int, int> listen(double seconds) {
    auto* horn = Soundmanager::source_of(sm().horn);
    int first = -1, starts = 0;
    bool was = false;
    for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
      frames(1);
      const bool now = horn->is_playing();
      if (now && !was) {
        ++starts;
        if (first < 0) first = f;
      }
      was = now;
    }
    return {first, starts};
  }
};

TEST_F(Horn, OncePerTrainHeadOnTwoSecondsBeforeItArrives) {
  start_run();
  game::Playermuving::speedmuving = 16;
  const float z = game::Playermuving::player->transform().position().z;
  const float x = game::Playermuving::player->transform().position().x;
  engine::GameObject* near_lane = train(x, z + 120);
  train(x + game::lanes::kWidth, z + 60);  // the next lane: no horn for it
  auto [first, starts] = listen(8.0);
  EXPECT_EQ(starts, 1) << "once for the one train in his lane";
  ASSERT_GE(first, 0);
  // It meets him when its front (4 before its centre) reaches his front: the horn came 2 s
  // before that, at the time the pure rule gives.
  const double meet = game::TrainHorn::seconds_to_meet(z + 120 - 4, z + 0.5f, 16, z + 120, false);
  EXPECT_NEAR(first / 60.0, meet - game::TrainHorn::kWarning, 0.05);
  (void)near_lane;
}

TEST(TrainHornRule, SecondsToMeet) {
  struct {
    float front, runner, speed, start;
    bool rolling;
    float seconds;
  } cases[] = {
      {104, 0, 16, 108, true, 104.0f / 26},               // rolling: both close in
      {104, 0, 16, 108, false, 58.0f / 16 + 46.0f / 26},  // standing: 58 alone, then 46 at 26
      {20, 20, 16, 24, true, 0},                          // met
      {50, 0, 0, 54, false, -1},                          // he is not running
  };
  for (auto& c : cases) {
    EXPECT_NEAR(game::TrainHorn::seconds_to_meet(c.front, c.runner, c.speed, c.start, c.rolling), c.seconds, 1e-4)
        << c.front << " " << c.runner;
  }
}

TEST_F(Sound, CoinPitchWrapsOnTheFiftySixthCoin) {
  frames(1);
  for (int k = 0; k < 55; ++k) sm().PlayCoinSound();
  EXPECT_LT(Soundmanager::pitchsound, 1.3f);
  EXPECT_NEAR(Soundmanager::pitchsound, 1.3f, 1e-5f);
  sm().PlayCoinSound();
  EXPECT_FLOAT_EQ(Soundmanager::pitchsound, 0.75f);
  // With the switch off the pitch stays where it is.
  data().savesetting(0);
  sm().PlayCoinSound();
  EXPECT_FLOAT_EQ(Soundmanager::pitchsound, 0.75f);
}

}  // namespace
}  // namespace screens_test
