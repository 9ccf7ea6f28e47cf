// The synthesiser: pitch, shape, filters, the sequencer, and the ready-made kit.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/synth.h"
#include "engine/core/log.h"

using namespace engine;
using namespace engine::synth;

namespace {

// Root mean square of the samples in [from, to), where `to` is cut to the buffer's end so the
// defaults cover everything. An empty or reversed range gives 0 instead of dividing by zero, so an
// upper bound on the result also holds when there are no samples.
float rms(const Buffer& v, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, v.size());
  if (to <= from) return 0;
  double s = 0;
  for (size_t i = from; i < to; ++i) s += static_cast<double>(v[i]) * v[i];
  return static_cast<float>(std::sqrt(s / static_cast<double>(to - from)));
}

// Counts rising zero crossings and divides the whole periods between the first and last by the
// time between them, so part cycles at the ends do not skew the result. Crossings at samples 100,
// 200 and 300 give 2 periods in 200 samples, or kRate / 100 Hz. Fewer than two crossings give 0.
double frequency(const Buffer& v, size_t from = 0, size_t to = SIZE_MAX) {
  to = std::min(to, v.size());
  double first = -1, last = -1;
  int count = 0;
  for (size_t i = from + 1; i < to; ++i) {
    if (v[i - 1] < 0 && v[i] >= 0) {
      // A straight line between the two samples places the crossing: -0.25 then 0.75 puts it 0.25
      // of a sample after the first. The divisor cannot be 0, as the first value is below zero and
      // the second is not.
      const double at = static_cast<double>(i - 1) + v[i - 1] / (v[i - 1] - v[i]);
      if (first < 0) first = at;
      last = at;
      ++count;
    }
  }
  return count < 2 ? 0.0 : (count - 1) / ((last - first) / kRate);
}

}  // namespace

TEST(Synth, EveryWaveSoundsAtItsFrequency) {
  for (Wave w : {Wave::sine, Wave::square, Wave::triangle, Wave::saw}) {
    SCOPED_TRACE(static_cast<int>(w));
    for (float hz : {110.0f, 440.0f, 1760.0f}) {
      const Buffer b = tone(w, hz, 0.5f);
      EXPECT_NEAR(frequency(b), hz, hz * 0.005);
      EXPECT_GT(rms(b), 0.4f);
      EXPECT_LT(peak(b), 1.25f);  // band-limiting rings a little, never wildly
    }
  }
}

TEST(Synth, SineIsAccurate) {
  // The phase is in turns, 1.0 being a full circle; the range takes in negative phases and ones
  // past the first turn.
  for (double ph = -1.0; ph < 2.0; ph += 0.0137) EXPECT_NEAR(sine_turns(ph), std::sin(6.283185307179586 * ph), 1e-5);
}

TEST(Synth, SweepGlidesFromOneFrequencyToTheOther) {
  const Buffer b = sweep(Wave::sine, 200.0f, 800.0f, 2.0f);
  const size_t tenth = b.size() / 10;
  // The glide is by equal ratios: 200 to 800 is a factor of 4, so the middle of the first tenth
  // sits at 200 * 4^0.05, about 214 Hz. A straight-line glide would average 230 there and miss the
  // tolerance of 12.
  EXPECT_NEAR(frequency(b, 0, tenth), 200 * std::pow(4.0, 0.05), 12);
  EXPECT_NEAR(frequency(b, b.size() - tenth, b.size()), 800 / std::pow(4.0, 0.05), 40);
}

TEST(Synth, NoteNamesAndNumbers) {
  struct Case {
    const char* name;
    int midi;
  };
  // A name maps to 12 * (octave + 1) plus its semitone, so A4 is 60 + 9 = 69 and Ab-1 is 0 + 8.
  // Bare numbers stand for themselves. Results outside 0 to 127, such as Cb-1 and 128, and
  // malformed names give -1.
  const Case cases[] = {{"A4", 69},  {"C4", 60}, {"c#4", 61}, {"Bb2", 46},  {"C-1", 0},
                        {"G9", 127}, {"60", 60}, {"H2", -1},  {"C", -1},    {"", -1},
                        {"128", -1}, {"C#", -1}, {"Ab-1", 8}, {"Cb-1", -1}, {"E4x", -1}};
  for (const Case& c : cases) EXPECT_EQ(note_number(c.name), c.midi) << c.name;
  EXPECT_FLOAT_EQ(midi_to_hz(69), 440.0f);
  EXPECT_NEAR(midi_to_hz(60), 261.626f, 0.01f);
}

TEST(Synth, EnvelopeShape) {
  // Attack, decay and release are times in seconds; the third value, 0.5, is the level held
  // between decay and release.
  const Envelope e{0.1f, 0.2f, 0.5f, 0.4f};
  struct Case {
    float t, gate, level;
  };
  // The release follows a squared curve. In the last case the gate closes at 0.05 s with the level
  // at 0.5; 0.2 s later half of the 0.4 s release is left, so the level is 0.5 * 0.5 * 0.5 =
  // 0.125.
  const Case cases[] = {
      {0.0f, 1.0f, 0.0f},
      {0.05f, 1.0f, 0.5f},
      {0.1f, 1.0f, 1.0f},
      {0.3f, 1.0f, 0.5f},
      {0.8f, 1.0f, 0.5f},
      {1.4f, 1.0f, 0.0f},
      {2.0f, 1.0f, 0.0f},
      {-1.0f, 1.0f, 0.0f},
      // Released during the attack: falls from where it got to, never jumps up.
      {0.05f, 0.05f, 0.5f},
      {0.25f, 0.05f, 0.125f},
  };
  for (const Case& c : cases) EXPECT_NEAR(e.at(c.t, c.gate), c.level, 1e-4f) << "t=" << c.t << " gate=" << c.gate;
  // Falls steadily through the release.
  float last = e.at(1.0f, 1.0f);
  for (float t = 1.01f; t < 1.4f; t += 0.01f) {
    EXPECT_LE(e.at(t, 1.0f), last);
    last = e.at(t, 1.0f);
  }
}

TEST(Synth, FiltersPassAndStopWhatTheyShould) {
  struct Case {
    const char* name;
    std::function<void(Buffer&)> run;
    float hz;
    bool passes;
  };
  const Case cases[] = {
      {"biquad low-pass, low tone", [](Buffer& b) { filter(b, Filter::lowpass, 500); }, 100, true},
      {"biquad low-pass, high tone", [](Buffer& b) { filter(b, Filter::lowpass, 500); }, 5000, false},
      {"biquad high-pass, low tone", [](Buffer& b) { filter(b, Filter::highpass, 2000); }, 100, false},
      {"biquad high-pass, high tone", [](Buffer& b) { filter(b, Filter::highpass, 2000); }, 8000, true},
      {"band-pass at its centre", [](Buffer& b) { filter(b, Filter::bandpass, 1000, 2.0f); }, 1000, true},
      {"band-pass far below", [](Buffer& b) { filter(b, Filter::bandpass, 1000, 2.0f); }, 100, false},
      {"band-pass far above", [](Buffer& b) { filter(b, Filter::bandpass, 1000, 2.0f); }, 10000, false},
      {"one-pole low-pass, low tone", [](Buffer& b) { one_pole(b, Filter::lowpass, 300); }, 50, true},
      {"one-pole low-pass, high tone", [](Buffer& b) { one_pole(b, Filter::lowpass, 300); }, 9000, false},
      {"one-pole high-pass, low tone", [](Buffer& b) { one_pole(b, Filter::highpass, 3000); }, 60, false},
      {"one-pole high-pass, high tone", [](Buffer& b) { one_pole(b, Filter::highpass, 3000); }, 15000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Buffer b = tone(Wave::sine, c.hz, 0.5f);
    // Both measurements use the second half of the buffer, so the filter's start-up does not enter
    // the ratio.
    const float before = rms(b, b.size() / 2);
    c.run(b);
    const float ratio = rms(b, b.size() / 2) / before;  // after the filter settles
    if (c.passes) {
      EXPECT_GT(ratio, 0.75f);  // a one-pole high-pass tops out near 0.8 at this cutoff
    } else {
      EXPECT_LT(ratio, 0.15f);
    }
  }
}

TEST(Synth, NoiseIsDeterministicPerSeed) {
  const Buffer a = noise(0.2f, 1.0f, 7), b = noise(0.2f, 1.0f, 7), c = noise(0.2f, 1.0f, 8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  double mean = 0;
  for (float x : a) mean += x;
  EXPECT_NEAR(mean / static_cast<double>(a.size()), 0.0, 0.02);
  EXPECT_NEAR(rms(a), 1.0f / std::sqrt(3.0f), 0.02f);  // uniform on [-1, 1]
  EXPECT_LE(peak(a), 1.0f);
}

TEST(Synth, FilteredNoiseKeepsToItsBand) {
  // Zero crossings of noise rise with its bandwidth: a rough but honest look at where it sits.
  const Buffer low = filtered_noise(0.5f, Filter::lowpass, 300.0f);
  const Buffer high = filtered_noise(0.5f, Filter::highpass, 8000.0f);
  const Buffer white = noise(0.5f);
  EXPECT_LT(frequency(low), 600.0);
  EXPECT_GT(frequency(high), 7000.0);
  EXPECT_GT(frequency(white), frequency(low) * 10);
  // Crossings say nothing of loudness, so the level is checked apart: filtering must not leave
  // next to nothing.
  EXPECT_GT(rms(low), 0.05f);
}

TEST(Synth, MixingGrowsTheBufferAndAdds) {
  Buffer a(10, 0.25f);
  const Buffer b(10, 0.5f);
  // The offset is in seconds, here 5 samples, so `b` covers samples 5 to 14 and the buffer grows
  // from 10 to 15. Sample 7 has both, 0.25 + 2 * 0.5 = 1.25; sample 0 has only `a` and sample 14
  // only `b`.
  mix_into(a, b, 5.0f / kRate, 2.0f);
  ASSERT_EQ(a.size(), 15u);
  EXPECT_FLOAT_EQ(a[0], 0.25f);
  EXPECT_FLOAT_EQ(a[7], 1.25f);
  EXPECT_FLOAT_EQ(a[14], 1.0f);
  normalize(a, 0.5f);
  EXPECT_FLOAT_EQ(peak(a), 0.5f);
}

TEST(Sequencer, PatternsBecomeNotes) {
  Sequence s(120.0f, 4);
  Instrument drum;
  drum.base_note = 36;
  const int t = s.add_track(Instrument{});
  const int d = s.add_track(drum);
  // A step is a quarter of a beat, and the third argument is the step to start on. C4 takes step 2
  // and is held through 4, step 5 rests, E4 takes 6, and 64 takes 7 and 8.
  EXPECT_TRUE(s.pattern(t, "C4 - - . E4 | 64 -", 2));
  // The last argument repeats the pattern: two hits played twice fill steps 0 to 3, with the pitch
  // taken from the instrument's base note.
  EXPECT_TRUE(s.pattern(d, "X x", 0, 2));
  const auto& n = s.notes(t);
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(n[0].midi, 60);
  EXPECT_FLOAT_EQ(n[0].beat, 0.5f);
  EXPECT_FLOAT_EQ(n[0].length, 0.75f);  // held for two more steps
  EXPECT_EQ(n[1].midi, 64);
  EXPECT_FLOAT_EQ(n[1].beat, 1.5f);  // the rest took a step, the bar mark none
  EXPECT_EQ(n[2].midi, 64);
  EXPECT_FLOAT_EQ(n[2].length, 0.5f);
  const auto& dn = s.notes(d);
  ASSERT_EQ(dn.size(), 4u);
  EXPECT_EQ(dn[3].midi, 36);
  EXPECT_FLOAT_EQ(dn[3].beat, 0.75f);
  EXPECT_FLOAT_EQ(dn[0].velocity, 1.0f);
  EXPECT_LT(dn[1].velocity, 1.0f);
  // The last note ends at beat 2.25, and the length is rounded up to the whole bar of 4 beats, 2 s
  // at 120 beats a minute.
  EXPECT_FLOAT_EQ(s.length_beats(), 4.0f);
  EXPECT_FLOAT_EQ(s.length_seconds(), 2.0f);
}

TEST(Sequencer, BadStepsAreReportedAndLeftOut) {
  log::clear_recent();
  Sequence s;
  const int t = s.add_track(Instrument{});
  // One bad step makes the result false, yet the good ones around it are kept: C4 and E4 stay,
  // while Q9 and the out-of-range 200 are dropped.
  EXPECT_FALSE(s.pattern(t, "C4 Q9 E4 - 200", 0));
  EXPECT_TRUE(log::recent_contains("Q9"));
  ASSERT_EQ(s.notes(t).size(), 2u);
  EXPECT_FLOAT_EQ(s.notes(t)[1].length, 0.5f);
  EXPECT_FALSE(s.pattern(5, "C4"));
}

TEST(Sequencer, RendersNotesAtTheirTimeAndPitch) {
  Sequence s(120.0f, 4);
  Instrument sine;
  sine.wave = Wave::sine;
  sine.env = {0.005f, 0.0f, 1.0f, 0.01f};
  sine.volume = 0.5f;
  const int t = s.add_track(sine);
  s.add_note(t, {1.0f, 1.0f, 69, 1.0f});  // A4 from 0.5 s to 1.0 s
  const Buffer b = s.render(1, false);
  EXPECT_GE(b.size(), static_cast<size_t>(2 * kRate));
  EXPECT_LT(rms(b, 0, kRate / 2 - 10), 1e-6f);
  // The 500 samples left off at each end keep the note's edges out of the pitch measurement.
  EXPECT_NEAR(frequency(b, kRate / 2 + 500, kRate - 500), 440.0, 2.0);
  // The 0.01 s release is over by 1.01 s; listening starts at 1.05 s.
  EXPECT_LT(rms(b, kRate + kRate / 20), 1e-6f);
}

TEST(Sequencer, LoopingWrapsTheLastTailToTheStart) {
  Sequence s(120.0f, 4);
  Instrument pad;
  pad.wave = Wave::sine;
  pad.env = {0.001f, 0.0f, 1.0f, 0.5f};
  const int t = s.add_track(pad);
  // The note ends at beat 4, exactly where the loop does, so its whole 0.5 s release falls past
  // the end. The looped render must fold that onto the start and stay 2 s long, while the open one
  // grows to hold it.
  s.add_note(t, {3.75f, 0.25f, 60, 1.0f});  // the last step of the bar, with a long release
  const Buffer looped = s.render(1, true);
  const Buffer open = s.render(1, false);
  EXPECT_EQ(looped.size(), samples_for(2.0f));
  EXPECT_GT(open.size(), looped.size());
  EXPECT_GT(rms(looped, 0, kRate / 10), 0.01f);  // the tail is heard at the top of the loop
  // Silence here proves that the sound at the top of the loop comes from the wrapped tail alone.
  EXPECT_LT(rms(open, 0, kRate / 10), 1e-6f);
}
