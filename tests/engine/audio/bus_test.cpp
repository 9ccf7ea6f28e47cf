// The two sound buses on the loopback device: a bus at 0 renders silence from its sources while
// the other bus still plays, a change is heard at once on a playing source, and the listener's
// mute (the game's sound switch) still silences both.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "tests/support/support.h"

using namespace engine;

namespace {

float rms(const std::vector<float>& v) {
  double s = 0;
  for (float x : v) s += static_cast<double>(x) * x;
  return v.empty() ? 0.0f : static_cast<float>(std::sqrt(s / static_cast<double>(v.size())));
}

struct Buses : ::testing::Test {
  testing_support::EngineFixture fx;
  Audio& audio = fx.engine->add_system<Audio>(AudioOutput::loopback);
  AudioSource* music = nullptr;
  AudioSource* effect = nullptr;

  void SetUp() override {
    ASSERT_EQ(audio.output(), AudioOutput::loopback);
    auto clip = synth::to_clip("tone", synth::tone(synth::Wave::sine, 440.0f, 2.0f, 0.5f));
    music = GameObject::create("music")->add<AudioSource>(clip);
    music->set_bus(AudioBus::music);
    music->set_loop(true);
    effect = GameObject::create("effect")->add<AudioSource>(clip);
  }
  // The mix with only `s` playing.
  float heard_alone(AudioSource* s) {
    music->stop();
    effect->stop();
    s->play();
    const float r = rms(audio.render_loopback(4096));
    s->stop();
    return r;
  }
};

TEST_F(Buses, EachBusSilencesOnlyItsOwnSources) {
  const float full = heard_alone(effect);
  ASSERT_GT(full, 0.1f);
  struct Case {
    float music_gain, effects_gain;
  };
  for (Case c : {Case{1, 1}, Case{0, 1}, Case{1, 0}, Case{0.25f, 1}, Case{1, 0.5f}, Case{0, 0}}) {
    audio.set_bus_gain(AudioBus::music, c.music_gain);
    audio.set_bus_gain(AudioBus::effects, c.effects_gain);
    const float m = heard_alone(music), e = heard_alone(effect);
    const std::string where = "music " + std::to_string(c.music_gain) + ", effects " + std::to_string(c.effects_gain);
    if (c.music_gain == 0) {
      EXPECT_EQ(m, 0.0f) << where;
    } else {
      EXPECT_NEAR(m, full * c.music_gain, full * 0.05f) << where;
    }
    if (c.effects_gain == 0) {
      EXPECT_EQ(e, 0.0f) << where;
    } else {
      EXPECT_NEAR(e, full * c.effects_gain, full * 0.05f) << where;
    }
  }
}

TEST_F(Buses, AChangeIsHeardAtOnceOnAPlayingSource) {
  const float full = heard_alone(effect);
  music->play();
  ASSERT_GT(rms(audio.render_loopback(2048)), 0.1f);
  audio.set_bus_gain(AudioBus::music, 0.0f);
  audio.render_loopback(512);  // OpenAL fades a gain change over a few samples
  EXPECT_EQ(rms(audio.render_loopback(2048)), 0.0f);
  audio.set_bus_gain(AudioBus::music, 1.0f);
  audio.render_loopback(512);
  EXPECT_GT(rms(audio.render_loopback(2048)), 0.1f);
  // The source's own volume and the bus multiply.
  music->set_volume(0.5f);
  audio.set_bus_gain(AudioBus::music, 0.5f);
  audio.render_loopback(512);
  EXPECT_NEAR(rms(audio.render_loopback(4096)), full * 0.25f, full * 0.05f);
}

TEST_F(Buses, TheMuteSilencesBothBusesAndOutOfRangeGainsAreClamped) {
  audio.set_muted(true);
  EXPECT_EQ(heard_alone(music), 0.0f);
  EXPECT_EQ(heard_alone(effect), 0.0f);
  audio.set_muted(false);
  struct Case {
    float given, kept;
  };
  for (Case c : {Case{-1, 0}, Case{2, 1}, Case{NAN, 0}, Case{INFINITY, 0}, Case{0.3f, 0.3f}}) {
    audio.set_bus_gain(AudioBus::music, c.given);
    EXPECT_FLOAT_EQ(audio.bus_gain(AudioBus::music), c.kept) << c.given;
  }
}

// The null output keeps the gains (the game reads them back) and plays nothing.
TEST(BusesWithoutOutput, KeepTheirGains) {
  testing_support::EngineFixture fx;
  Audio& audio = fx.engine->add_system<Audio>(AudioOutput::null);
  listener::set_bus_gain(AudioBus::effects, 0.4f);
  EXPECT_FLOAT_EQ(audio.bus_gain(AudioBus::effects), 0.4f);
  EXPECT_FLOAT_EQ(listener::bus_gain(AudioBus::music), 1.0f);
}

}  // namespace
