/*
 * Synthesises mono sample buffers in code, from single waveforms up to sequenced tunes. An
 * oscillator or noise source fills a buffer, and the filters, envelopes and mixing helpers then
 * work on it in place. For music, Sequence stores notes per track, and render() runs a Voice for
 * every note, which joins oscillators, filters and envelope one sample at a time, and adds the
 * result into one output. Oscillators and filters carry state from sample to sample, so samples
 * must be produced in order. Times are given in seconds or beats and turned into sample counts at
 * kRate.
 */
#include "engine/audio/synth.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/log.h"

namespace engine::synth {

namespace {
constexpr double kTwoPi = 6.283185307179586;

// The upper limit stays below half the sample rate, where the filter formulas stop making sense,
// and the lower one keeps the frequency above zero for the logarithm in filter_sweep().
float clamp_hz(float hz) { return std::clamp(hz, 10.0f, 0.45f * kRate); }

// Band-limited step correction; t is the phase, dt the phase step per sample.
float poly_blep(double t, double dt) {
  // The correction runs from -1 at the start of a cycle to 0 one step later, and from 0 up to +1
  // in the last step before the wrap. Taken from a saw, it brings both sides of the jump to 0
  // instead of +1 and -1.
  if (dt <= 0) return 0;
  if (t < dt) {
    t /= dt;
    return static_cast<float>(t + t - t * t - 1.0);
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return static_cast<float>(t * t + t + t + 1.0);
  }
  return 0;
}

// A state of 0 stays 0 for good, which is why noise() and Voice replace a zero seed with 1.
uint32_t xorshift(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return s;
}

// The top 24 bits fit a float exactly: 0 gives -1, 8388608 gives 0 and the largest value lands
// just under 1.
float white(uint32_t& s) { return static_cast<float>(xorshift(s) >> 8) * (2.0f / 16777216.0f) - 1.0f; }
}  // namespace

size_t samples_for(float seconds) {
  // Written as a negation so that NaN also gives an empty buffer.
  if (!(seconds > 0)) return 0;
  return static_cast<size_t>(std::llround(static_cast<double>(seconds) * kRate));
}

float seconds_of(const Buffer& b) { return static_cast<float>(b.size()) / static_cast<float>(kRate); }

float sine_turns(double phase) {
  double t = phase - std::floor(phase);
  // Fold onto [-1/4, 1/4] turn, where a short odd series is accurate to a few millionths.
  if (t > 0.75) {
    t -= 1.0;
  } else if (t > 0.25) {
    // Mirrors about the quarter turn: 0.4 becomes 0.1, which has the same sine. The branch above
    // sends 0.9 to -0.1.
    t = 0.5 - t;
  }
  const double x = t * kTwoPi;
  const double x2 = x * x;
  return static_cast<float>(x * (1.0 + x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 + x2 * (1.0 / 362880))))));
}

float Oscillator::next(float hz) {
  // A negative frequency holds the phase still rather than running it backwards.
  const double dt = std::max(0.0, static_cast<double>(hz) / kRate);
  const double t = phase;
  float s = 0;
  switch (wave) {
    case Wave::sine:
      s = sine_turns(t);
      break;
    case Wave::triangle:
      // Starts at +1, reaches -1 at half a cycle and climbs back, so there is no jump to correct.
      s = static_cast<float>(4.0 * std::fabs(t - 0.5) - 1.0);
      break;
    case Wave::saw:
      s = static_cast<float>(2.0 * t - 1.0) - poly_blep(t, dt);
      break;
    case Wave::square: {
      // Keeps both edges inside the cycle; at a duty of 0 or 1 the wave would have none.
      const double d = std::clamp(static_cast<double>(duty), 0.01, 0.99);
      s = (t < d ? 1.0f : -1.0f) + poly_blep(t, dt);
      // Shifts the phase so that the falling edge sits at 0, where poly_blep() expects a jump:
      // with a duty of 0.25, a phase of 0.25 gives 1.0 and wraps to 0. The sign is opposite to the
      // rising edge's.
      double t2 = t + 1.0 - d;
      if (t2 >= 1.0) t2 -= 1.0;
      s -= poly_blep(t2, dt);
      break;
    }
    case Wave::noise:
      s = white(seed);
      break;
  }
  phase += dt;
  // Taking off the whole part also copes with a step longer than one cycle.
  if (phase >= 1.0) phase -= std::floor(phase);
  return s;
}

Buffer silence(float seconds) { return Buffer(samples_for(seconds), 0.0f); }

Buffer tone(Wave w, float hz, float seconds, float amp) { return sweep(w, hz, hz, seconds, amp, false); }

Buffer sweep(Wave w, float f0, float f1, float seconds, float amp, bool exponential) {
  Buffer b(samples_for(seconds));
  Oscillator o{w};
  const double n = static_cast<double>(std::max<size_t>(b.size(), 1));
  // The exponential path takes a logarithm of the ratio, so a zero or negative end falls back to a
  // linear sweep.
  const bool expo = exponential && f0 > 0 && f1 > 0 && f0 != f1;
  const double ratio = expo ? std::log(static_cast<double>(f1) / f0) : 0.0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double u = static_cast<double>(i) / n;
    // Halfway from 200 to 800 Hz the exponential sweep is at 400, an even musical glide, while the
    // linear one is at 500.
    const double hz = expo ? f0 * std::exp(ratio * u) : f0 + (f1 - f0) * u;
    b[i] = amp * o.next(static_cast<float>(hz));
  }
  return b;
}

Buffer noise(float seconds, float amp, uint32_t seed) {
  Buffer b(samples_for(seconds));
  uint32_t s = seed ? seed : 1;
  for (float& x : b) x = amp * white(s);
  return b;
}

// ---- envelopes ---------------------------------------------------------------------------------

float Envelope::at(float t, float gate) const {
  if (t < 0) return 0;
  auto held = [this](float u) {
    if (u < attack) return attack > 0 ? u / attack : 1.0f;
    u -= attack;
    if (u < decay && decay > 0) {
      // With sustain 0.4, halfway through the decay r is 0.5 and the level is 0.4 + 0.6 * 0.25 =
      // 0.55.
      const float r = 1.0f - u / decay;  // squared: falls fast, then settles, like a plucked note
      return sustain + (1.0f - sustain) * r * r;
    }
    return sustain;
  };
  if (t < gate) return held(t);
  if (release <= 0) return 0;
  // Release starts from the level the note had reached, so one let go during the attack does not
  // jump. With attack 0.1 s and gate 0.05 s that level is 0.5, and halfway through the release it
  // is 0.125.
  const float r = 1.0f - (t - gate) / release;
  return r > 0 ? held(gate) * r * r : 0.0f;
}

void apply(Buffer& b, const Envelope& e, float gate) {
  const float len = seconds_of(b);
  // A negative gate means "as late as possible": the release then ends with the buffer.
  if (gate < 0) gate = std::max(0.0f, len - e.release);
  for (size_t i = 0; i < b.size(); ++i) b[i] *= e.at(static_cast<float>(i) / kRate, gate);
}

void fade(Buffer& b, float in_seconds, float out_seconds) {
  const size_t in = std::min(samples_for(in_seconds), b.size());
  const size_t out = std::min(samples_for(out_seconds), b.size());
  for (size_t i = 0; i < in; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(in);
  // Counts back from the end, so the very last sample is multiplied by 0. Where the two fades
  // overlap, both apply.
  for (size_t i = 0; i < out; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// ---- filters -----------------------------------------------------------------------------------

OnePole OnePole::make(Filter type, float cutoff_hz) {
  OnePole p;
  // One pole cannot make a bandpass, so anything other than highpass becomes a lowpass.
  p.type = type == Filter::highpass ? Filter::highpass : Filter::lowpass;
  p.a = static_cast<float>(1.0 - std::exp(-kTwoPi * clamp_hz(cutoff_hz) / kRate));
  return p;
}

float OnePole::process(float x) {
  y += a * (x - y);
  // The highpass is what the lowpass leaves behind, so both types share the one state y.
  return type == Filter::highpass ? x - y : y;
}

Biquad Biquad::make(Filter type, float hz, float q) {
  Biquad f;
  f.retune(type, hz, q);
  return f;
}

// Replaces the coefficients but leaves the past samples alone, which lets filter_sweep() move the
// cutoff in mid-sound without restarting the filter.
void Biquad::retune(Filter type, float hz, float q) {
  const double w = kTwoPi * clamp_hz(hz) / kRate;
  const double c = std::cos(w);
  // The floor on q prevents a division by zero.
  const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05f));
  const double a0 = 1.0 + alpha;
  double n0 = 0, n1 = 0, n2 = 0;
  switch (type) {
    case Filter::lowpass:
      n0 = (1.0 - c) / 2;
      n1 = 1.0 - c;
      n2 = n0;
      break;
    case Filter::highpass:
      n0 = (1.0 + c) / 2;
      n1 = -(1.0 + c);
      n2 = n0;
      break;
    case Filter::bandpass:
      n0 = alpha;
      n1 = 0;
      n2 = -alpha;
      break;
  }
  // Everything is divided by a0 here, so process() needs no division per sample.
  b0 = static_cast<float>(n0 / a0);
  b1 = static_cast<float>(n1 / a0);
  b2 = static_cast<float>(n2 / a0);
  a1 = static_cast<float>(-2.0 * c / a0);
  a2 = static_cast<float>((1.0 - alpha) / a0);
}

float Biquad::process(float x) {
  const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  // The older sample must be shifted first, or x1 would be overwritten before x2 had taken it.
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return y;
}

Buffer filtered_noise(float seconds, Filter type, float hz, float q, float amp, uint32_t seed) {
  Buffer b = noise(seconds, amp, seed);
  filter(b, type, hz, q);
  return b;
}

void one_pole(Buffer& b, Filter type, float cutoff_hz) {
  OnePole p = OnePole::make(type, cutoff_hz);
  for (float& x : b) x = p.process(x);
}

void filter(Buffer& b, Filter type, float hz, float q) {
  Biquad f = Biquad::make(type, hz, q);
  for (float& x : b) x = f.process(x);
}

void filter_sweep(Buffer& b, Filter type, float f0, float f1, float q) {
  constexpr size_t kBlock = 32;  // retuning every sample buys nothing audible
  Biquad f = Biquad::make(type, f0, q);
  const double n = static_cast<double>(std::max<size_t>(b.size(), 1));
  // Both ends are clamped before the logarithm, so zero or negative frequencies are accepted.
  const double ratio = std::log(static_cast<double>(clamp_hz(f1)) / clamp_hz(f0));
  for (size_t i = 0; i < b.size(); ++i) {
    if (i % kBlock == 0)
      f.retune(type, static_cast<float>(clamp_hz(f0) * std::exp(ratio * (static_cast<double>(i) / n))), q);
    b[i] = f.process(b[i]);
  }
}

// ---- mixing ------------------------------------------------------------------------------------

void gain(Buffer& b, float g) {
  for (float& x : b) x *= g;
}

float peak(const Buffer& b) {
  float p = 0;
  for (float x : b) p = std::max(p, std::fabs(x));
  return p;
}

void normalize(Buffer& b, float target_peak) {
  const float p = peak(b);
  // A silent buffer is left as it is, since scaling it would divide by zero.
  if (p > 1e-9f) gain(b, target_peak / p);
}

void mix_into(Buffer& dst, const Buffer& src, float at_seconds, float g) {
  // A negative start time counts as 0, and dst grows when src runs past its end.
  const size_t at = samples_for(at_seconds);
  if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[at + i] += g * src[i];
}

Buffer concat(const Buffer& a, const Buffer& b) {
  Buffer out;
  out.reserve(a.size() + b.size());
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

void soft_clip(Buffer& b, float drive) {
  for (float& x : b) {
    const float v = x * drive;
    // With drive 3 an input of 1 becomes 0.75 and the gain of 4/3 below restores it to 1, while
    // 0.1 ends up near 0.31.
    x = v / (1.0f + std::fabs(v));
  }
  // Scaled so that a full-scale input still peaks at 1: quiet parts come up, peaks stay.
  if (drive > 0) gain(b, (1.0f + drive) / drive);
}

void tremolo(Buffer& b, float hz, float depth) {
  double ph = 0;
  const double step = static_cast<double>(hz) / kRate;
  for (float& x : b) {
    // The factor swings between 1 - depth and 1, and begins midway because the sine starts at 0.
    x *= 1.0f - depth * 0.5f * (1.0f - sine_turns(ph));
    ph += step;
  }
}

// ---- notes -------------------------------------------------------------------------------------

float midi_to_hz(float midi) { return 440.0f * std::exp2((midi - 69.0f) / 12.0f); }

int note_number(std::string_view s) {
  if (s.empty()) return -1;
  // A leading digit means a plain MIDI number such as "60"; the whole text has to be used up.
  if (std::isdigit(static_cast<unsigned char>(s[0]))) {
    int n = -1;
    auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size() || n > 127) return -1;
    return n;
  }
  static constexpr int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
  const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(s[0])));
  if (letter < 'a' || letter > 'g') return -1;
  int semi = kSemis[letter - 'a'];
  size_t i = 1;
  // Only a "b" in second place is a flat, so "bb3" is B flat: 11 - 1 = 10, and 4 * 12 + 10 = 58.
  if (i < s.size() && (s[i] == '#' || s[i] == 'b')) {
    semi += s[i] == '#' ? 1 : -1;
    ++i;
  }
  if (i >= s.size()) return -1;
  int octave = 0;
  auto r = std::from_chars(s.data() + i, s.data() + s.size(), octave);
  if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return -1;
  // Octaves start at C and octave -1 holds note 0, so "a4" is 5 * 12 + 9 = 69, the 440 Hz
  // reference of midi_to_hz().
  const int n = (octave + 1) * 12 + semi;
  return n >= 0 && n <= 127 ? n : -1;
}

// ---- voices ------------------------------------------------------------------------------------

namespace {

// One sounding note. It keeps a reference to its instrument, which must outlive it, and next() has
// to be called for consecutive i, because the oscillators, filters, pitch drop and vibrato all
// advance by one sample per call.
struct Voice {
  const Instrument& in;
  float hz, gate, amp;
  Oscillator a, b;
  OnePole lp, hp;
  bool two, use_lp, use_hp;
  float detune;
  float drop, drop_mul;
  double vib = 0;
  size_t length;

  // The second oscillator gets another seed and starts a quarter cycle in, so the pair does not
  // begin in step. The 1000 Hz cutoffs only fill in for filters that are switched off. drop_mul
  // leaves 1/e of the pitch drop after drop_time: a drop of 12 semitones is down to about 4.4 by
  // then. With no drop_time it is 0, so only the first sample is shifted.
  Voice(const Instrument& inst, int midi, float gate_s, float velocity)
      : in(inst),
        hz(midi_to_hz(static_cast<float>(midi))),
        gate(gate_s),
        amp(inst.volume * velocity),
        a{inst.wave, inst.duty, inst.seed ? inst.seed : 1u},
        b{inst.wave, inst.duty, (inst.seed ? inst.seed : 1u) * 2654435761u + 1u, 0.25},
        lp(OnePole::make(Filter::lowpass, inst.lowpass_hz > 0 ? inst.lowpass_hz : 1000.0f)),
        hp(OnePole::make(Filter::highpass, inst.highpass_hz > 0 ? inst.highpass_hz : 1000.0f)),
        two(inst.detune_cents != 0),
        use_lp(inst.lowpass_hz > 0),
        use_hp(inst.highpass_hz > 0),
        detune(std::exp2(inst.detune_cents / 1200.0f)),
        drop(inst.drop_semitones),
        drop_mul(inst.drop_time > 0 ? static_cast<float>(std::exp(-1.0 / (inst.drop_time * kRate))) : 0.0f),
        length(samples_for(inst.env.length(gate_s))) {}

  float next(size_t i) {
    float f = hz;
    if (drop != 0) {
      f *= std::exp2(drop / 12.0f);
      drop *= drop_mul;
    }
    if (in.vibrato_hz > 0) {
      // cents to a rate: 2^(c/1200) ≈ 1 + c·ln2/1200 for the few cents a vibrato uses
      f *= 1.0f + in.vibrato_cents * 5.776e-4f * sine_turns(vib);
      vib += in.vibrato_hz / static_cast<double>(kRate);
    }
    float s = a.next(f);
    // Halved so that a detuned pair is no louder than a single oscillator at its peak.
    if (two) s = 0.5f * (s + b.next(f * detune));
    if (use_lp) s = lp.process(s);
    if (use_hp) s = hp.process(s);
    return s * amp * in.env.at(static_cast<float>(i) / kRate, gate);
  }
};

}  // namespace

Buffer play_note(const Instrument& inst, int midi, float gate_seconds, float velocity) {
  Voice v(inst, midi, std::max(0.0f, gate_seconds), velocity);
  Buffer b(v.length);
  for (size_t i = 0; i < b.size(); ++i) b[i] = v.next(i);
  return b;
}

// ---- sequencer ---------------------------------------------------------------------------------

Sequence::Sequence(float bpm, int steps_per_beat)
    : bpm_(bpm > 0 ? bpm : 120.0f), steps_per_beat_(steps_per_beat > 0 ? steps_per_beat : 4) {}

int Sequence::add_track(Instrument inst) {
  tracks_.push_back({inst, {}});
  return static_cast<int>(tracks_.size()) - 1;
}

void Sequence::add_note(int track, const Note& n) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || n.midi < 0 || n.midi > 127) {
    log::warn("note {} on track {} ignored: no such track or note", n.midi, track);
    return;
  }
  tracks_[static_cast<size_t>(track)].notes.push_back(n);
}

// Reads steps separated by blanks, where "|" is decoration and takes no time. At 4 steps per beat,
// "c4 - . e4" gives c4 at beat 0 lasting 0.5 and e4 at beat 0.75 lasting 0.25. Notes are appended,
// so several patterns can be laid on one track.
bool Sequence::pattern(int track, std::string_view steps, int first_step, int repeat, int transpose) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) {
    log::warn("pattern for track {} ignored: no such track", track);
    return false;
  }
  Track& t = tracks_[static_cast<size_t>(track)];
  const float step_beats = 1.0f / static_cast<float>(steps_per_beat_);
  bool ok = true;
  // Set once outside the repeat loop, so each repeat continues where the last one ended.
  int step = first_step;
  for (int r = 0; r < std::max(repeat, 1); ++r) {
    long last = -1;  // what "-" extends (an index: the vector grows): only a note still sounding
    size_t i = 0;
    while (i < steps.size()) {
      while (i < steps.size() && std::isspace(static_cast<unsigned char>(steps[i]))) ++i;
      if (i >= steps.size()) break;
      size_t j = i;
      while (j < steps.size() && !std::isspace(static_cast<unsigned char>(steps[j]))) ++j;
      const std::string_view tok = steps.substr(i, j - i);
      i = j;
      if (tok == "|") continue;
      const float beat = static_cast<float>(step) * step_beats;
      ++step;
      if (tok == ".") {
        last = -1;
        continue;
      }
      if (tok == "-") {
        if (last >= 0) t.notes[static_cast<size_t>(last)].length += step_beats;
        continue;
      }
      int midi = -1;
      float vel = 1.0f;
      if (tok == "x" || tok == "X") {
        midi = t.inst.base_note;
        vel = tok == "X" ? 1.0f : 0.7f;
      } else {
        midi = note_number(tok);
      }
      // Transposes only real notes; otherwise -1 plus 12 would turn an unreadable step into note
      // 11.
      if (midi >= 0) midi += transpose;
      if (midi < 0 || midi > 127) {
        // Only the first bad step of a call is logged, but the others are left out too and still
        // take up their time.
        if (ok) log::warn("pattern step '{}' is not a note; it is left out", tok);
        ok = false;
        last = -1;
        continue;
      }
      t.notes.push_back({beat, step_beats, midi, vel});
      last = static_cast<long>(t.notes.size()) - 1;
    }
  }
  return ok;
}

void Sequence::set_length_beats(float beats) { length_beats_ = beats; }

float Sequence::length_beats() const {
  if (length_beats_ > 0) return length_beats_;
  float end = 0;
  for (const Track& t : tracks_) {
    for (const Note& n : t.notes) end = std::max(end, n.beat + n.length);
  }
  // Rounds up to whole groups of 4 beats, with 4 as the least: an end at 17 gives 20. The small
  // subtraction stops float error from adding a group, so 16.0001 still gives 16.
  return std::max(4.0f, std::ceil(end / 4.0f - 1e-4f) * 4.0f);
}

float Sequence::length_seconds() const { return length_beats() * seconds_per_beat(); }

Buffer Sequence::render(int repeats, bool loop) const {
  repeats = std::max(repeats, 1);
  const double spb = seconds_per_beat();
  const double pass_beats = length_beats();
  const size_t total = static_cast<size_t>(std::llround(pass_beats * repeats * spb * kRate));
  Buffer out(total, 0.0f);
  if (total == 0) return out;
  for (const Track& t : tracks_) {
    for (int r = 0; r < repeats; ++r) {
      for (const Note& n : t.notes) {
        // Worked out from the absolute beat, so rounding to a sample does not add up over the
        // repeats.
        const size_t start = static_cast<size_t>(std::llround((r * pass_beats + n.beat) * spb * kRate));
        Voice v(t.inst, n.midi, static_cast<float>(n.length * spb), n.velocity);
        // Without looping the buffer grows past the nominal length, so the release of the last
        // notes is kept.
        if (!loop && out.size() < start + v.length) out.resize(start + v.length, 0.0f);
        size_t at = loop ? start % total : start;
        for (size_t i = 0; i < v.length; ++i, ++at) {
          if (loop && at == total) at = 0;  // the tail wraps to the top of the loop
          out[at] += v.next(i);
        }
      }
    }
  }
  return out;
}

std::shared_ptr<AudioClip> to_clip(std::string name, Buffer samples) {
  // No rate is passed, so the clip takes AudioClip's default, and the pitch is right only while
  // kRate equals it.
  return AudioClip::from_samples(std::move(name), std::move(samples));
}

}  // namespace engine::synth
