// Sound on OpenAL: what really comes out of the mixer (loopback device), how sources behave, and
// that the null output keeps the same answers without any device.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <ostream>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "tests/support/support.h"

using namespace engine;

namespace engine {
// So test names and failures say "loopback" rather than a byte dump.
void PrintTo(AudioOutput o, std::ostream* os) { *os << to_string(o); }
}  // namespace engine

namespace {

// Plays generated sounds and checks the samples that come out, along with what each AudioSource
// says about itself. AudioFixture picks the output and speaker() makes an object with a source
// that is not yet playing. Loopback tests pull samples with render_loopback, which is also what
// moves their sounds on, and judge them with rms, frequency and correlation. SourceStates runs one
// set of state checks on both the loopback and the null output. The last tests cover a device that
// cannot be opened, no Audio system at all, and bad sample data.
constexpr int kRate = Audio::kSampleRate;

// Loudness of a block: about 0.35 for a sine of amplitude 0.5, and 0 for an empty block instead of
// a division by zero.
float rms(const std::vector<float>& v) {
  if (v.empty()) return 0;
  double s = 0;
  for (float x : v) s += static_cast<double>(x) * x;
  return static_cast<float>(std::sqrt(s / static_cast<double>(v.size())));
}

// Frequency from upward zero crossings, interpolated between samples.
double frequency(const std::vector<float>& v) {
  double first = -1, last = -1;
  int count = 0;
  for (size_t i = 1; i < v.size(); ++i) {
    if (v[i - 1] < 0 && v[i] >= 0) {
      // Where the line between the two samples meets zero: from -0.1 to 0.3 that is a quarter of a
      // sample after the first. Counting whole samples would blur the result.
      const double at = static_cast<double>(i - 1) + v[i - 1] / (v[i - 1] - v[i]);
      if (first < 0) first = at;
      last = at;
      ++count;
    }
  }
  // N crossings enclose N - 1 periods, so at least two are needed. Silence gives 0.
  if (count < 2) return 0;
  return (count - 1) / ((last - first) / kRate);
}

// Normalised correlation of `out` with the clip's samples from `offset` on: 1 when it is the same
// sound at any gain.
double correlation(const std::vector<float>& out, const std::vector<float>& clip, size_t offset) {
  double xy = 0, xx = 0, yy = 0;
  // Compares only as far as both signals reach.
  for (size_t i = 0; i < out.size() && offset + i < clip.size(); ++i) {
    xy += static_cast<double>(out[i]) * clip[offset + i];
    xx += static_cast<double>(out[i]) * out[i];
    yy += static_cast<double>(clip[offset + i]) * clip[offset + i];
  }
  // Silence on either side counts as no match, rather than dividing by zero.
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
}

struct AudioFixture : testing_support::EngineFixture {
  // The system is added while the fixture is being built, so the output is chosen before any
  // source exists.
  explicit AudioFixture(AudioOutput out = AudioOutput::loopback) : audio(engine->add_system<Audio>(out)) {}
  Audio& audio;
  GameObject* speaker(AudioClipHandle clip) {
    GameObject* o = GameObject::create("speaker");
    o->add<AudioSource>(std::move(clip));
    return o;
  }
};

AudioClipHandle sine_clip(float hz, float seconds) {
  return synth::to_clip("sine", synth::tone(synth::Wave::sine, hz, seconds, 0.5f));
}

AudioClipHandle pcm16_sine(float hz, float seconds) {
  const auto f = synth::tone(synth::Wave::sine, hz, seconds, 0.5f);
  std::vector<int16_t> pcm(f.size());
  // Scales -1..1 to the 16-bit range, rounding to the nearest step.
  for (size_t i = 0; i < f.size(); ++i) pcm[i] = static_cast<int16_t>(std::lround(f[i] * 32767.0f));
  return AudioClip::from_pcm16("pcm16", pcm);
}

}  // namespace

TEST(AudioLoopback, PitchScalesTheHeardFrequency) {
  struct Case {
    const char* name;
    bool pcm16;
    float pitch;
  };
  const Case cases[] = {{"float at pitch 1", false, 1.0f},
                        {"float at pitch 1.25", false, 1.25f},
                        {"float at pitch 0.8", false, 0.8f},
                        {"16-bit at pitch 1.25", true, 1.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioFixture f;
    ASSERT_EQ(f.audio.output(), AudioOutput::loopback);
    auto clip = c.pcm16 ? pcm16_sine(440.0f, 1.0f) : sine_clip(440.0f, 1.0f);
    auto* src = f.speaker(clip)->get<AudioSource>();
    src->set_pitch(c.pitch);
    src->play();
    f.audio.render_loopback(512);  // let the resampler settle
    const auto out = f.audio.render_loopback(8192);
    // Rules out silence first, so a wrong frequency below means a wrong pitch.
    EXPECT_GT(rms(out), 0.1f);
    // Within 1%: at pitch 1.25 the 440 Hz tone must be heard at 550 Hz, give or take 5.5.
    EXPECT_NEAR(frequency(out), 440.0 * c.pitch, 440.0 * c.pitch * 0.01);
  }
}

TEST(AudioLoopback, NothingPlaysOnCreationAndTheMixIsTheClip) {
  AudioFixture f;
  auto clip = synth::to_clip("chirp", synth::sweep(synth::Wave::sine, 200.0f, 1200.0f, 1.0f, 0.5f));
  auto* src = f.speaker(clip)->get<AudioSource>();
  EXPECT_FALSE(src->is_playing());
  EXPECT_LT(rms(f.audio.render_loopback(2048)), 1e-6f);
  src->play();
  const auto out = f.audio.render_loopback(4096);
  // Offset 0 means the first sample rendered after play() is the clip's first. Gain does not
  // matter to this measure.
  EXPECT_GT(correlation(out, clip->samples(), 0), 0.99);
}

TEST(AudioLoopback, PauseSilencesAndResumeContinuesWhereItStopped) {
  AudioFixture f;
  // A chirp: every moment of it sounds different, so "where it continues" can be heard.
  auto clip = synth::to_clip("chirp", synth::sweep(synth::Wave::sine, 200.0f, 1200.0f, 2.0f, 0.5f));
  auto* src = f.speaker(clip)->get<AudioSource>();
  src->play();
  EXPECT_GT(rms(f.audio.render_loopback(kRate / 4)), 0.1f);

  src->pause();
  EXPECT_FALSE(src->is_playing());
  EXPECT_TRUE(src->is_paused());
  EXPECT_LT(rms(f.audio.render_loopback(kRate / 10)), 1e-6f);
  // A tenth of a second was rendered while paused, and the position has not moved with it.
  EXPECT_NEAR(src->time(), 0.25, 0.01);

  src->resume();
  EXPECT_TRUE(src->is_playing());
  const auto out = f.audio.render_loopback(4096);
  EXPECT_GT(rms(out), 0.1f);
  // The offset counts clip samples, which works because a quarter second of output uses up a
  // quarter second of clip at pitch 1. The low match with the clip's start then rules out a
  // restart.
  EXPECT_GT(correlation(out, clip->samples(), kRate / 4), 0.98);
  EXPECT_LT(correlation(out, clip->samples(), 0), 0.5);
}

TEST(AudioLoopback, ListenerVolumeAndMuteApplyToEverySource) {
  AudioFixture f;
  auto* src = f.speaker(sine_clip(440.0f, 2.0f))->get<AudioSource>();
  // Looped so the sound cannot run out during the repeated measurements.
  src->set_loop(true);
  src->play();
  // OpenAL ramps gain changes over a short stretch so they do not click; measure after it.
  const auto settled = [&] {
    f.audio.render_loopback(2048);
    return rms(f.audio.render_loopback(4410));
  };
  // Later levels are taken relative to this one, so the source's own loudness drops out.
  const float full = settled();
  listener::set_volume(0.5f);
  EXPECT_NEAR(settled() / full, 0.5f, 0.02f);
  listener::set_muted(true);
  EXPECT_TRUE(listener::muted());
  EXPECT_LT(settled(), 1e-6f);
  EXPECT_TRUE(src->is_playing());  // muted, not stopped
  listener::set_muted(false);
  EXPECT_NEAR(settled() / full, 0.5f, 0.02f);  // the volume was kept through the mute
}

TEST(AudioLoopback, HidingOrDestroyingTheObjectStopsItsSound) {
  for (const bool destroy_it : {false, true}) {
    SCOPED_TRACE(destroy_it ? "destroy" : "hide");
    AudioFixture f;
    GameObject* o = f.speaker(sine_clip(440.0f, 2.0f));
    o->get<AudioSource>()->play();
    EXPECT_GT(rms(f.audio.render_loopback(2048)), 0.1f);
    if (destroy_it) {
      destroy(o);
      // Destroying is given a frame to be carried out, while hiding has to silence the source at
      // once.
      f.frames(1);
    } else {
      o->set_active(false);
      EXPECT_FALSE(o->get<AudioSource>()->is_playing());
    }
    EXPECT_LT(rms(f.audio.render_loopback(2048)), 1e-6f);
  }
}

TEST(AudioLoopback, ASourceOnAnInactiveObjectDoesNotPlay) {
  AudioFixture f;
  GameObject* parent = GameObject::create("parent");
  GameObject* o = GameObject::create("speaker", parent);
  auto* src = o->add<AudioSource>(sine_clip(440.0f, 1.0f));
  // Hiding the parent is enough; the speaker's own flag is never changed.
  parent->set_active(false);
  src->play();
  EXPECT_FALSE(src->is_playing());
  EXPECT_LT(rms(f.audio.render_loopback(2048)), 1e-6f);
  parent->set_active(true);
  src->play();
  EXPECT_TRUE(src->is_playing());
}

// The same story on the loopback device and on the null output: the null output has no mixer, so
// its own clock must give the answers OpenAL gives.
class SourceStates : public ::testing::TestWithParam<AudioOutput> {
 protected:
  // Built afresh for each test with the output under test.
  AudioFixture f{GetParam()};
  // Moves the sound on by `seconds`: loopback time passes as samples are rendered; on the null
  // output it passes with the engine's real time.
  void pass(double seconds) {
    // Half a second is kRate / 2 samples here, or 30 frames on the null output. Times are rounded
    // to whole samples or frames, which the tolerances in the tests allow for.
    if (GetParam() == AudioOutput::loopback) {
      f.audio.render_loopback(static_cast<int>(std::lround(seconds * kRate)));
    } else {
      f.frames(static_cast<int>(std::lround(seconds * 60)));
    }
  }
};

TEST_P(SourceStates, PlayResumesAPausedSourceAndRestartsAnyOther) {
  struct Case {
    const char* name;
    void (*before)(AudioSource&);
    double expect_time;
  };
  // Each entry puts a source that is 0.5 s in into one state; the time is where play() must then
  // leave it.
  const Case cases[] = {
      {"paused: resumes", [](AudioSource& s) { s.pause(); }, 0.5},
      {"playing: restarts", [](AudioSource&) {}, 0.0},
      {"stopped: restarts", [](AudioSource& s) { s.stop(); }, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* src = f.speaker(sine_clip(440.0f, 2.0f))->get<AudioSource>();
    src->play();
    pass(0.5);
    EXPECT_NEAR(src->time(), 0.5, 0.02);
    c.before(*src);
    src->play();
    EXPECT_TRUE(src->is_playing());
    EXPECT_NEAR(src->time(), c.expect_time, 0.02);
    // The cases share one fixture, so each source is stopped before the next begins.
    src->stop();
  }
}

TEST_P(SourceStates, AOneShotEndsByItselfAndALoopKeepsGoing) {
  auto* once = f.speaker(sine_clip(440.0f, 0.3f))->get<AudioSource>();
  auto* loop = f.speaker(sine_clip(440.0f, 0.3f))->get<AudioSource>();
  loop->set_loop(true);
  once->play();
  loop->play();
  pass(0.2);
  EXPECT_TRUE(once->is_playing());
  pass(0.3);
  EXPECT_FALSE(once->is_playing());
  EXPECT_TRUE(loop->is_playing());
  EXPECT_NEAR(loop->time(), 0.2, 0.03);  // 0.5 s into a 0.3 s loop
}

TEST_P(SourceStates, PitchSpeedsUpTheClock) {
  auto* src = f.speaker(sine_clip(440.0f, 2.0f))->get<AudioSource>();
  src->set_pitch(2.0f);
  src->play();
  // The position is counted in clip time: 0.25 s at double speed is 0.5. After 1.05 s it would be
  // 2.1, past the end of the 2 s clip.
  pass(0.25);
  EXPECT_NEAR(src->time(), 0.5, 0.03);
  pass(0.8);
  EXPECT_FALSE(src->is_playing());
}

// The output's name becomes part of the test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Outputs, SourceStates, ::testing::Values(AudioOutput::loopback, AudioOutput::null),
                         [](const auto& info) { return std::string(to_string(info.param)); });

TEST(AudioNull, NoDeviceFallsBackToTheNullOutputWithOneLogLine) {
  log::clear_recent();
  testing_support::EngineFixture f;
  auto& audio = f.engine->add_system<Audio>(AudioOutput::device, "no such sound card");
  EXPECT_EQ(audio.output(), AudioOutput::null);
  EXPECT_FALSE(audio.has_output());
  int lines = 0;
  // Adds one for each line that contains the phrase.
  for (const std::string& l : log::recent()) lines += l.find("playing silently") != std::string::npos;
  EXPECT_EQ(lines, 1);

  // Everything still works and reports state.
  GameObject* o = GameObject::create("speaker");
  auto* src = o->add<AudioSource>(sine_clip(440.0f, 0.5f));
  src->play();
  EXPECT_TRUE(src->is_playing());
  f.frames(15);
  EXPECT_NEAR(src->time(), 0.25, 0.02);
  src->pause();
  f.frames(30);
  EXPECT_NEAR(src->time(), 0.25, 0.02);
  // Resumes at 0.25 s, and 20 frames carry it to 0.58, past the 0.5 s end. A restart would have
  // reached only 0.33 and still be playing.
  src->play();
  f.frames(20);
  EXPECT_FALSE(src->is_playing());
  listener::set_volume(0.3f);
  EXPECT_FLOAT_EQ(listener::volume(), 0.3f);
  // Without a mixer the call still returns as many samples as were asked for, all zero.
  const auto silence = audio.render_loopback(100);
  EXPECT_EQ(silence.size(), 100u);
  EXPECT_EQ(rms(silence), 0.0f);
}

TEST(AudioNull, SourcesWithoutAnyAudioSystemKeepTheirState) {
  testing_support::EngineFixture f;
  GameObject* o = GameObject::create("speaker");
  auto* src = o->add<AudioSource>(sine_clip(440.0f, 0.5f));
  src->play();
  EXPECT_TRUE(src->is_playing());
  // 40 frames are 0.67 s, longer than the clip, so the source must notice its own end with no
  // Audio system to tell it.
  f.frames(40);
  EXPECT_FALSE(src->is_playing());
}

TEST(AudioClip, BadSamplesAreMadeSafe) {
  // A rate of 0 is replaced by the default, NaN and infinity become silence, and ordinary samples
  // stay as they are.
  auto clip = AudioClip::from_samples("bad", {0.5f, NAN, INFINITY, -0.5f}, 0);
  EXPECT_EQ(clip->sample_rate(), AudioClip::kSampleRate);
  EXPECT_EQ(clip->samples()[1], 0.0f);
  EXPECT_EQ(clip->samples()[2], 0.0f);
  EXPECT_EQ(clip->samples()[3], -0.5f);
}
