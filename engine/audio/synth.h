#pragma once
// A small synthesiser: the game ships no sound files, every clip is built here at start-up.
// Everything is mono float at 44100 Hz and deterministic: the same calls give the same samples
// (noise comes from a seeded generator, the sine from a polynomial, not from a platform table).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::synth {

constexpr int kRate = AudioClip::kSampleRate;
using Buffer = std::vector<float>;

size_t samples_for(float seconds);
float seconds_of(const Buffer& b);

// ---- oscillators ------------------------------------------------------------------------------
enum class Wave : uint8_t { sine, square, triangle, saw, noise };

// sin(2π·phase) for any phase (in turns).
float sine_turns(double phase);

// Phase-continuous, so a frequency that changes every sample glides without clicks. Square and
// saw are band-limited (PolyBLEP): high notes do not alias into whistles.
struct Oscillator {
  Wave wave = Wave::sine;
  float duty = 0.5f;  // square only: fraction of the cycle that is high
  uint32_t seed = 1;  // noise only
  double phase = 0;   // turns, [0, 1)
  float next(float hz);
};

Buffer silence(float seconds);
Buffer tone(Wave w, float hz, float seconds, float amp = 1.0f);
// The frequency glides from f0 to f1; exponential glides move in equal musical steps.
Buffer sweep(Wave w, float f0, float f1, float seconds, float amp = 1.0f, bool exponential = true);
Buffer noise(float seconds, float amp = 1.0f, uint32_t seed = 1);

// ---- envelopes --------------------------------------------------------------------------------
// Attack, decay and release in seconds, sustain a level. The gate is how long the note is held;
// the release starts from wherever the level was when the gate closed.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.8f;
  float release = 0.05f;
  float at(float t, float gate) const;
  float length(float gate) const { return gate + release; }
};
// gate < 0: held until `release` before the end of the buffer.
void apply(Buffer& b, const Envelope& e, float gate = -1.0f);
void fade(Buffer& b, float in_seconds, float out_seconds);

// ---- filters ----------------------------------------------------------------------------------
enum class Filter : uint8_t { lowpass, highpass, bandpass };

// 6 dB/octave: cheap enough to run per note.
struct OnePole {
  Filter type = Filter::lowpass;
  float a = 1.0f;
  float y = 0.0f;
  static OnePole make(Filter type, float cutoff_hz);
  float process(float x);
};

// 12 dB/octave (the usual "cookbook" biquad); band-pass has unit gain at its centre.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad make(Filter type, float hz, float q = 0.7071f);
  void retune(Filter type, float hz, float q);  // keeps the state, for sweeps
  float process(float x);
};

// Noise through a biquad: low-pass for rumbles and wind, band-pass for whooshes and hiss.
Buffer filtered_noise(float seconds, Filter type, float hz, float q = 0.7071f, float amp = 1.0f, uint32_t seed = 1);

void one_pole(Buffer& b, Filter type, float cutoff_hz);
void filter(Buffer& b, Filter type, float hz, float q = 0.7071f);
// The cutoff glides exponentially from f0 to f1 over the buffer (whooshes, risers).
void filter_sweep(Buffer& b, Filter type, float f0, float f1, float q = 0.7071f);

// ---- mixing -----------------------------------------------------------------------------------
void gain(Buffer& b, float g);
float peak(const Buffer& b);
void normalize(Buffer& b, float target_peak = 0.9f);
// Adds `src` into `dst` starting at `at_seconds`, growing `dst` as needed.
void mix_into(Buffer& dst, const Buffer& src, float at_seconds = 0.0f, float g = 1.0f);
Buffer concat(const Buffer& a, const Buffer& b);
// Tames peaks smoothly instead of clipping hard.
void soft_clip(Buffer& b, float drive = 1.0f);
// Amplitude wobble (rumbles, sirens).
void tremolo(Buffer& b, float hz, float depth);

// ---- notes ------------------------------------------------------------------------------------
float midi_to_hz(float midi);  // 69 is A4 = 440 Hz
// "C4" = 60, "F#3", "Bb2", "c-1"; also a plain number "60". -1 when it is not a note.
int note_number(std::string_view name);

// ---- sequencer --------------------------------------------------------------------------------
struct Instrument {
  Wave wave = Wave::square;
  float duty = 0.5f;
  Envelope env{0.004f, 0.08f, 0.6f, 0.06f};
  float volume = 0.25f;
  float detune_cents = 0;    // a second voice this far off thickens the tone
  float lowpass_hz = 0;      // 0: off
  float highpass_hz = 0;     // 0: off
  float drop_semitones = 0;  // starts this much higher and falls (kicks, toms, zaps)
  float drop_time = 0.04f;   // seconds for the fall to reach about a third
  float vibrato_hz = 0;
  float vibrato_cents = 0;
  int base_note = 60;  // what "x" plays in a pattern
  uint32_t seed = 1;   // noise voices
};

struct Note {
  float beat = 0;
  float length = 1;  // beats held
  int midi = 60;
  float velocity = 1;
};

class Sequence {
 public:
  explicit Sequence(float bpm = 120.0f, int steps_per_beat = 4);

  int add_track(Instrument inst);
  void add_note(int track, const Note& n);
  // Whitespace-separated steps from `first_step`, `repeat` times in a row: a note ("C4", "f#3",
  // "60"), "x"/"X" the instrument's base note (soft/accented), "." a rest, "-" holds the previous
  // note a step longer; "|" marks a bar and takes no step. False (and a log line) on a bad step;
  // the good steps are kept.
  bool pattern(int track, std::string_view steps, int first_step = 0, int repeat = 1, int transpose = 0);

  void set_length_beats(float beats);  // default: the last note's end, rounded up to a bar of 4
  float length_beats() const;
  float length_seconds() const;
  float seconds_per_beat() const { return 60.0f / bpm_; }
  float seconds_per_step() const { return seconds_per_beat() / static_cast<float>(steps_per_beat_); }
  size_t track_count() const { return tracks_.size(); }
  const std::vector<Note>& notes(int track) const { return tracks_.at(static_cast<size_t>(track)).notes; }

  // `repeats` passes back to back. Looping: the tails still sounding at the end wrap to the start,
  // so the clip loops without a gap or click. Otherwise the tails extend the buffer.
  Buffer render(int repeats = 1, bool loop = true) const;

 private:
  struct Track {
    Instrument inst;
    std::vector<Note> notes;
  };
  float bpm_;
  int steps_per_beat_;
  float length_beats_ = -1;
  std::vector<Track> tracks_;
};

// Plays one note of an instrument into a fresh buffer (gate seconds plus the release).
Buffer play_note(const Instrument& inst, int midi, float gate_seconds, float velocity = 1.0f);

std::shared_ptr<AudioClip> to_clip(std::string name, Buffer samples);

}  // namespace engine::synth
