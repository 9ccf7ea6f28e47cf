// The sound player: the switch silences every effect (the coin event excepted) and the coin
// pitch climbs and wraps. Heard on the loopback device.
#include <cmath>

#include "engine/audio/audio_source.h"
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
    for (auto* o : {&sm().police, &sm().slide, &sm().coin, &sm().Getitem, &sm().PlayAgian, &sm().backgrod}) {
      if (auto* s = Soundmanager::source_of(*o)) s->stop();
    }
    audio->render_loopback(1024);
    (sm().*call)();
    return rms(audio->render_loopback(4096));
  }
};

TEST_F(Sound, FindsItsElevenSources) {
  frames(1);
  for (auto* o : {&sm().backgrod, &sm().police, &sm().slide, &sm().coin, &sm().rung, &sm().Getitem, &sm().UIclick,
                  &sm().PlayAgian, &sm().newhighscore, &sm().SoundGunEmpty, &sm().SoundGunShooter}) {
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
                                       &Soundmanager::Getitemplay, &Soundmanager::PlayAgain};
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
