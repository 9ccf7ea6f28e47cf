#pragma once
// A sound player on an object. Nothing plays on creation; play() restarts from the start unless
// the source was paused, in which case it resumes. Hiding or destroying the object stops it, and
// a source on an inactive object does not play.
//
// On the null output (or when OpenAL runs out of sources) the source keeps a clock of its own on
// real time, so is_playing() and time() still answer as if the sound were heard.
#include <cstdint>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"

namespace engine {

class Audio;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipHandle clip) : clip_(std::move(clip)) {}
  ~AudioSource() override;

  // Changing the clip stops the sound.
  void set_clip(AudioClipHandle clip);
  const AudioClipHandle& clip() const { return clip_; }
  void set_pitch(float p);  // playback rate: 2 is an octave up and twice as fast
  float pitch() const { return pitch_; }
  void set_loop(bool on);
  bool loop() const { return loop_; }
  void set_volume(float v);  // 0..1
  float volume() const { return volume_; }
  // The bus it mixes into (effects unless told); its gain multiplies the volume.
  void set_bus(AudioBus bus);
  AudioBus bus() const { return bus_; }

  void play();
  void pause();
  void resume();
  void stop();
  bool is_playing() const;
  bool is_paused() const;
  // Seconds into the clip (0 when stopped).
  double time() const;
  void set_time(double seconds);

  void on_deactivated() override;

  // Called by Audio when it goes away before its sources, and when a bus's gain changes.
  void audio_gone();
  void refresh_gain() const;

 private:
  enum class State : uint8_t { stopped, playing, paused };
  bool can_play() const;
  void connect();            // finds the current Audio and takes an OpenAL source from it
  void push_params() const;  // pitch, loop, volume onto the OpenAL source
  void bind_buffer();
  State sync() const;  // reads back the OpenAL state (the sound may have ended)
  double clock_position() const;
  static double now();

  AudioClipHandle clip_;
  float pitch_ = 1.0f;
  float volume_ = 1.0f;
  bool loop_ = false;
  AudioBus bus_ = AudioBus::effects;
  Audio* audio_ = nullptr;
  uint64_t audio_serial_ = 0;
  unsigned al_ = 0;
  unsigned bound_ = 0;
  mutable State state_ = State::stopped;
  // The own clock: clip position `offset_` at real time `mark_`.
  mutable double offset_ = 0;
  double mark_ = 0;
};

}  // namespace engine
