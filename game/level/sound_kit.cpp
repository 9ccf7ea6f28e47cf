/*
 * Builds the game's sound effects and its tune as sample buffers. An effect layers notes, noise
 * and sweeps, shapes them with envelopes and filters, and ends by normalising to its own peak
 * level, which sets how loud it is beside the others. The tune instead writes 16 bars of step
 * patterns into a sequencer and renders whole passes. Noise seeds are fixed, so the same arguments
 * give the same samples, and no state is kept between calls.
 */
#include "game/level/sound_kit.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game::level::sound_kit {

using namespace engine::synth;

namespace {

// A struck sound: 2 ms attack, then a decay to `sustain`, which is silence unless the caller asks
// for more. Callers adjust the returned copy for duty, filters or vibrato.
Instrument pluck(Wave w, float volume, float decay, float sustain = 0.0f, float release = 0.05f) {
  Instrument i;
  i.wave = w;
  i.volume = volume;
  i.env = {0.002f, decay, sustain, release};
  return i;
}

// Mixes one named note into `dst`, starting `at` seconds in. `gate` is how long the note is held;
// the release comes after it.
void add(Buffer& dst, const Instrument& in, const char* note, float at, float gate, float vel = 1.0f) {
  mix_into(dst, play_note(in, note_number(note), gate, vel), at);
}

}  // namespace

Buffer coin_ping(float pitch) {
  Instrument bell = pluck(Wave::square, 0.35f, 0.32f, 0.0f, 0.08f);
  bell.duty = 0.5f;
  bell.lowpass_hz = 6000;
  Instrument body = pluck(Wave::sine, 0.45f, 0.4f, 0.0f, 0.1f);
  Buffer b;
  // Turns a frequency ratio into whole semitones: 1.0 gives 0, 1.5 gives 7 and 2.0 gives 12. The
  // floor of 0.1 keeps the logarithm defined for zero or negative ratios.
  const int shift = static_cast<int>(std::lround(12.0f * std::log2(std::max(pitch, 0.1f))));
  const int b5 = note_number("B5") + shift, e6 = note_number("E6") + shift;
  // Bell and body play the same two notes, the bell for brightness and the sine for weight. The
  // second note enters at 0.07 s, just after the first one's 0.06 s gate.
  mix_into(b, play_note(bell, b5, 0.06f), 0.0f);
  mix_into(b, play_note(body, b5, 0.06f), 0.0f);
  mix_into(b, play_note(bell, e6, 0.3f), 0.07f);
  mix_into(b, play_note(body, e6, 0.3f), 0.07f);
  normalize(b, 0.8f);
  return b;
}

Buffer whoosh(float seconds, bool rising) {
  Buffer b = noise(seconds, 1.0f, 0x5eed);
  // The band moves between 350 and 3200 Hz; `rising` only picks the direction.
  filter_sweep(b, Filter::bandpass, rising ? 350.0f : 3200.0f, rising ? 3200.0f : 350.0f, 1.1f);
  // Swells for the first 40 % and trails off: a swipe, not a hiss.
  apply(b, Envelope{seconds * 0.4f, 0.0f, 1.0f, seconds * 0.6f}, seconds * 0.4f);
  normalize(b, 0.7f);
  return b;
}

Buffer siren(float seconds) {
  // Whole hi-lo cycles only, so the clip can loop; a little more is made and folded back over
  // the start, so the end runs into the beginning without a click.
  constexpr float kCycle = 1.0f;
  constexpr float kFold = 0.05f;
  // Rounds to whole cycles with at least one: 2.4 s becomes 2, 2.6 becomes 3 and 0.3 becomes 1.
  const float len = std::max(kCycle, std::round(seconds / kCycle) * kCycle);
  Buffer b(samples_for(len + kFold));
  Oscillator a{Wave::saw}, c{Wave::square};
  c.duty = 0.4f;
  float hz = 960.0f;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float want = std::fmod(t, kCycle) < kCycle * 0.5f ? 960.0f : 770.0f;
    // Applied per sample, so the glide's length depends on kRate: after 250 samples about 37 % of
    // the 190 Hz gap is left.
    hz += (want - hz) * 0.004f;  // a short glide between the tones, as a real horn does
    b[i] = 0.5f * a.next(hz) + 0.25f * c.next(hz * 1.003f);
  }
  // Filtered before the fold, while the samples past `n` still follow on from the ones before
  // them; the seam then stays smooth in the filtered sound too.
  filter(b, Filter::lowpass, 2600.0f, 0.9f);
  const size_t n = samples_for(len), fold = b.size() - n;
  for (size_t i = 0; i < fold; ++i) {
    // At i = 0 the weight is 0, so the clip opens with b[n], the sample that follows its last one,
    // b[n - 1]. Over the fold the real start takes over.
    const float w = static_cast<float>(i) / static_cast<float>(fold);
    b[i] = b[i] * w + b[n + i] * (1.0f - w);
  }
  b.resize(n);
  normalize(b, 0.6f);
  return b;
}

Buffer rumble(float seconds) {
  Buffer b = noise(seconds, 1.0f, 0xb0b);
  one_pole(b, Filter::lowpass, 90.0f);
  one_pole(b, Filter::lowpass, 140.0f);
  // The two low-pass filters take away most of the noise's level, so it is brought back to full
  // before the hum is mixed in at 0.5.
  normalize(b, 1.0f);
  Buffer hum = sweep(Wave::triangle, 48.0f, 42.0f, seconds, 0.5f);
  mix_into(b, hum);
  tremolo(b, 7.0f, 0.35f);
  // The fade-out is capped at 0.4 s and shrinks for short clips: 1.5 s gets 0.4, 1 s gets 0.3.
  fade(b, 0.08f, std::min(0.4f, seconds * 0.3f));
  normalize(b, 0.8f);
  return b;
}

Buffer power_up() {
  Instrument sq = pluck(Wave::square, 0.3f, 0.09f, 0.3f, 0.06f);
  sq.duty = 0.25f;
  sq.vibrato_hz = 6;
  sq.vibrato_cents = 12;
  Buffer b;
  const char* notes[] = {"C5", "E5", "G5", "C6", "E6", "G6"};
  float at = 0;
  for (const char* n : notes) {
    // Notes start every 0.055 s but are held for 0.06, so each runs slightly into the next. After
    // six of them `at` is 0.33, where the held pair begins.
    add(b, sq, n, at, 0.06f);
    at += 0.055f;
  }
  // Copied from `sq` to keep its tone and vibrato; only the envelope changes, to one that can
  // sustain.
  Instrument hold = sq;
  hold.env = {0.005f, 0.1f, 0.6f, 0.25f};
  add(b, hold, "C6", at, 0.3f);
  add(b, hold, "G6", at, 0.3f, 0.6f);
  normalize(b, 0.75f);
  return b;
}

Buffer click() {
  Buffer b = tone(Wave::sine, 2100.0f, 0.03f, 1.0f);
  // The envelope is over after 25 ms (15 held, 10 of release), inside the 30 ms tone, so the tone
  // ends in silence.
  apply(b, Envelope{0.0005f, 0.012f, 0.0f, 0.01f}, 0.015f);
  Buffer tick = noise(0.004f, 0.6f, 7);
  one_pole(tick, Filter::highpass, 3000.0f);
  mix_into(b, tick);
  normalize(b, 0.6f);
  return b;
}

Buffer revive() {
  Buffer b = sweep(Wave::triangle, 220.0f, 1320.0f, 0.8f, 0.5f);
  // A 0.3 s rise and a 0.5 s release fill the sweep's 0.8 s exactly. The chimes start at 0.45,
  // over its fading half, and the last one, at 0.77, rings on past its end.
  apply(b, Envelope{0.3f, 0.0f, 1.0f, 0.5f}, 0.3f);
  Instrument chime = pluck(Wave::sine, 0.4f, 0.5f, 0.0f, 0.2f);
  chime.detune_cents = 7;
  const char* notes[] = {"E5", "A5", "C#6", "E6", "A6"};
  float at = 0.45f;
  for (const char* n : notes) {
    add(b, chime, n, at, 0.4f);
    at += 0.08f;
  }
  normalize(b, 0.75f);
  return b;
}

Buffer fanfare() {
  Instrument brass;
  brass.wave = Wave::saw;
  brass.volume = 0.3f;
  brass.detune_cents = 9;
  brass.lowpass_hz = 2800;
  brass.env = {0.02f, 0.1f, 0.75f, 0.12f};
  brass.vibrato_hz = 5.5f;
  brass.vibrato_cents = 8;
  Buffer b;
  // Three pick-up notes, then a held major chord.
  add(b, brass, "G4", 0.0f, 0.11f);
  add(b, brass, "G4", 0.14f, 0.11f);
  add(b, brass, "G4", 0.28f, 0.11f);
  // The pick-ups are 0.14 s apart, so the chord lands at 0.42, on the next beat of the same pulse.
  for (const char* n : {"C5", "E5", "G5", "C6"}) add(b, brass, n, 0.42f, 0.9f, 0.8f);
  normalize(b, 0.8f);
  return b;
}

Buffer gun_shot() {
  Buffer crack = noise(0.35f, 1.0f, 0x6a11);
  filter_sweep(crack, Filter::lowpass, 7000.0f, 400.0f, 0.8f);
  apply(crack, Envelope{0.0008f, 0.09f, 0.0f, 0.2f}, 0.1f);
  Instrument thump = pluck(Wave::sine, 1.0f, 0.14f);
  thump.drop_semitones = 24;
  thump.drop_time = 0.025f;
  Buffer b = crack;
  mix_into(b, play_note(thump, note_number("G1"), 0.12f), 0.0f, 0.9f);
  // Clipping comes before normalising: it reshapes the summed peaks, and the final level is set
  // from the result.
  soft_clip(b, 2.0f);
  normalize(b, 0.9f);
  return b;
}

Buffer impact() {
  Instrument body = pluck(Wave::sine, 1.0f, 0.3f);
  body.drop_semitones = 14;
  body.drop_time = 0.05f;
  Buffer b = play_note(body, note_number("E1"), 0.25f);
  Buffer debris = noise(0.4f, 0.6f, 0x1ad);
  one_pole(debris, Filter::lowpass, 900.0f);
  apply(debris, Envelope{0.001f, 0.15f, 0.0f, 0.2f}, 0.12f);
  mix_into(b, debris);
  soft_clip(b, 1.5f);
  normalize(b, 0.85f);
  return b;
}

// ---- the tune ----------------------------------------------------------------------------------

Buffer groove(float min_seconds) {
  Sequence seq(120.0f, 4);  // 16 steps a bar, 2 s a bar: 16 bars = 32 s

  Instrument kick = pluck(Wave::sine, 0.55f, 0.16f, 0.0f, 0.04f);
  kick.base_note = note_number("A1");
  kick.drop_semitones = 26;
  kick.drop_time = 0.03f;
  Instrument snare = pluck(Wave::noise, 0.22f, 0.12f, 0.0f, 0.05f);
  snare.highpass_hz = 1200;
  snare.lowpass_hz = 7500;
  snare.seed = 99;
  Instrument hat = pluck(Wave::noise, 0.07f, 0.03f, 0.0f, 0.02f);
  hat.highpass_hz = 7000;
  hat.seed = 4242;
  Instrument bass = pluck(Wave::saw, 0.22f, 0.18f, 0.5f, 0.05f);
  bass.lowpass_hz = 650;
  bass.detune_cents = 6;
  Instrument arp = pluck(Wave::square, 0.06f, 0.1f, 0.0f, 0.05f);
  arp.duty = 0.25f;
  arp.lowpass_hz = 3800;
  Instrument lead;
  lead.wave = Wave::square;
  lead.duty = 0.5f;
  lead.volume = 0.11f;
  lead.lowpass_hz = 4200;
  lead.env = {0.01f, 0.12f, 0.7f, 0.08f};
  lead.vibrato_hz = 5.0f;
  lead.vibrato_cents = 14;

  const int tk = seq.add_track(kick), ts = seq.add_track(snare), th = seq.add_track(hat);
  const int tb = seq.add_track(bass), ta = seq.add_track(arp), tl = seq.add_track(lead);

  struct Chord {
    const char* root;      // bass, octave 2
    const char* tones[3];  // arpeggio, octave 4-5
  };
  const Chord am{"A2", {"A4", "C5", "E5"}}, f{"F2", {"F4", "A4", "C5"}}, c{"C3", {"C5", "E5", "G5"}},
      g{"G2", {"G4", "B4", "D5"}}, e{"E2", {"E4", "G#4", "B4"}};
  const Chord bars[16] = {am, f, c, g, am, f, c, g, f, g, am, am, f, g, e, am};
  const char* melody[16] = {
      "E5 - - - C5 - D5 - E5 - - - A4 - - -",  "F5 - E5 - D5 - C5 - A4 - - - C5 - - -",
      "G5 - - - E5 - C5 - D5 - E5 - G5 - - -", "D5 - - - B4 - - - . . G4 - B4 - D5 -",
      "E5 - - - C5 - D5 - E5 - - - A4 - - -",  "F5 - E5 - D5 - C5 - A4 - - - C5 - - -",
      "G5 - - - E5 - C5 - D5 - E5 - G5 - - -", "D5 - E5 - D5 - B4 - G4 - - - . . . .",
      "A5 - - - F5 - - - C5 - F5 - A5 - - -",  "B5 - - - G5 - - - D5 - G5 - B5 - - -",
      "C6 - - - B5 - A5 - E5 - - - A5 - - -",  "E5 - - - - - - - . . . . . . . .",
      "F5 - A5 - C6 - A5 - F5 - - - E5 - - -", "D5 - G5 - B5 - G5 - D5 - - - B4 - - -",
      "G#5 - - - E5 - - - B4 - - - G#4 - - -", "A4 - - - - - - - . . . . . . . .",
  };
  for (int bar = 0; bar < 16; ++bar) {
    const int s = bar * 16;
    seq.pattern(tk, "X . . . X . . . X . . . X . . .", s);
    // The last bar swaps the plain backbeat for a fill that leads back to the top of the loop.
    seq.pattern(ts, bar == 15 ? ". . . . X . . . X . x x X x X X" : ". . . . X . . . . . . . X . . .", s);
    seq.pattern(th, ". . x . . . x . . . x . . . x x", s);
    const Chord& ch = bars[bar];
    const std::string r = ch.root;
    // The root an octave up, by raising its final digit: A2 gives A3. Anything between letter and
    // digit is kept, so a sharp would survive; the octave must be a single digit.
    const std::string up =
        std::string(1, r[0]) + (r.size() > 2 ? r.substr(1, r.size() - 2) : "") + std::to_string(r.back() - '0' + 1);
    // Eight steps played twice to fill the bar; for A2 they read A2 - . A2 . . A3 .
    seq.pattern(tb, r + " - . " + r + " . . " + up + " . " + r + " - . " + r + " . . " + up + " .", s);
    std::string a;
    for (int i = 0; i < 16; ++i) {
      // Up and back down the chord: A minor gives A4 C5 E5 C5, four times a bar.
      static constexpr int kOrder[4] = {0, 1, 2, 1};
      a += ch.tones[kOrder[i % 4]];
      a += ' ';
    }
    seq.pattern(ta, a, s);
    seq.pattern(tl, melody[bar], s);
  }
  // 16 bars of 4 beats, so a pass lasts 32 s at this tempo.
  seq.set_length_beats(64);
  // Asking for 30 s gives one pass and 33 s gives two. The small subtraction stops rounding error
  // from adding a pass at exactly 32 s, and the floor of one covers zero or negative requests.
  const int passes = std::max(1, static_cast<int>(std::ceil(min_seconds / seq.length_seconds() - 1e-4f)));
  Buffer b = seq.render(passes, true);
  normalize(b, 0.7f);
  return b;
}

}  // namespace game::level::sound_kit
