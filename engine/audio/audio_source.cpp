/*
 * Plays a clip on an OpenAL source, or on a real-time clock when no source can be had. play()
 * connects to the current Audio, binds the clip's buffer and starts it; later calls act on the
 * source in al_, where 0 means the clock is in charge. Questions about state go through sync(),
 * because a sound can end without any call being made here. The clock's position is offset_ plus
 * the time since mark_ multiplied by the pitch.
 */
#include "engine/audio/audio_source.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace engine {

AudioSource::~AudioSource() {
  if (audio_) {
    audio_->release_source(al_);
    audio_->detach(this);
  }
}

double AudioSource::now() { return engine::time::realtime(); }

void AudioSource::audio_gone() {
  // Hand the OpenAL source back first, so the device closes with nothing still attached.
  if (audio_ && al_) audio_->release_source(al_);
  audio_ = nullptr;
  al_ = 0;
  bound_ = 0;
  state_ = State::stopped;
  offset_ = 0;
}

bool AudioSource::can_play() const {
  const GameObject* o = game_object();
  return o && o->active_in_hierarchy() && !o->destroying();
}

void AudioSource::connect() {
  Audio* a = Audio::current();
  // The serial is compared as well as the pointer, since a new Audio may be created at the address
  // of an old one.
  if (a == audio_ && (!a || a->serial() == audio_serial_)) return;
  if (audio_) {
    audio_->release_source(al_);
    audio_->detach(this);
  }
  audio_ = a;
  audio_serial_ = a ? a->serial() : 0;
  al_ = 0;
  bound_ = 0;
  if (!a) return;
  a->attach(this);
  al_ = a->acquire_source();
  // Settings made before the first play() had no OpenAL source to go to, so they are sent now.
  push_params();
}

void AudioSource::push_params() const {
  if (!al_) return;
  audio_->make_current();
  alSourcef(al_, AL_PITCH, pitch_);
  alSourcef(al_, AL_GAIN, volume_ * audio_->bus_gain(bus_));
  alSourcei(al_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioSource::refresh_gain() const {
  if (!al_) return;
  audio_->make_current();
  alSourcef(al_, AL_GAIN, volume_ * audio_->bus_gain(bus_));
}

void AudioSource::set_bus(AudioBus bus) {
  bus_ = bus;
  refresh_gain();
}

void AudioSource::bind_buffer() {
  if (!al_) return;
  const unsigned want = clip_ ? clip_->buffer_on(*audio_) : 0;
  if (want == bound_) return;
  // OpenAL rejects a buffer change on a playing or paused source, so it has to be stopped first.
  alSourceStop(al_);
  alSourcei(al_, AL_BUFFER, static_cast<ALint>(want));
  bound_ = want;
}

AudioSource::State AudioSource::sync() const {
  if (al_) {
    audio_->make_current();
    ALint s = AL_STOPPED;
    alGetSourcei(al_, AL_SOURCE_STATE, &s);
    state_ = s == AL_PLAYING ? State::playing : s == AL_PAUSED ? State::paused : State::stopped;
    return state_;
  }
  if (state_ == State::playing) {
    const double d = clip_ ? clip_->duration() : 0.0;
    // With offset 1 s, 2 s elapsed and pitch 1.5 the position is 4 s, so a 3.5 s clip that does
    // not loop has ended.
    const double p = offset_ + (now() - mark_) * pitch_;
    if (!loop_ && p >= d) {
      state_ = State::stopped;
      offset_ = 0;
    }
  }
  return state_;
}

double AudioSource::clock_position() const {
  const double d = clip_ ? clip_->duration() : 0.0;
  double p = offset_;
  if (state_ == State::playing) p += (now() - mark_) * pitch_;
  if (d <= 0) return 0;
  if (loop_) return std::fmod(p, d);
  return std::min(p, d);
}

void AudioSource::set_clip(AudioClipHandle clip) {
  if (clip == clip_) return;
  stop();
  clip_ = std::move(clip);
  if (al_ && bound_) {
    audio_->make_current();
    alSourcei(al_, AL_BUFFER, 0);
    bound_ = 0;
  }
}

void AudioSource::set_pitch(float p) {
  if (!(p >= 0)) p = 0;  // NaN and negative rates are not something OpenAL plays
  if (!al_ && sync() == State::playing) {
    // Banks the distance covered at the old rate. Without it, 2 s played at pitch 1 would jump to
    // 4 s on a change to pitch 2.
    offset_ = clock_position();
    mark_ = now();
  }
  pitch_ = p;
  push_params();
}

void AudioSource::set_loop(bool on) {
  if (!al_ && sync() == State::playing) {
    // Folds the position back into the clip before looping ends: 7 s into a looping 3 s clip
    // becomes 1 s, where the unfolded 7 s would count as finished at once.
    offset_ = clock_position();
    mark_ = now();
  }
  loop_ = on;
  push_params();
}

void AudioSource::set_volume(float v) {
  volume_ = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);
  push_params();
}

void AudioSource::play() {
  if (!clip_) return;
  if (!can_play()) {
    log::debug("'{}' is inactive; its sound '{}' does not play", game_object() ? game_object()->name() : "?",
               clip_->name());
    return;
  }
  if (sync() == State::paused) {
    resume();
    return;
  }
  connect();
  if (al_) {
    bind_buffer();
    push_params();
    alSourceRewind(al_);
    alSourcePlay(al_);
  }
  state_ = State::playing;
  offset_ = 0;
  mark_ = now();
}

void AudioSource::pause() {
  if (sync() != State::playing) return;
  if (al_) {
    audio_->make_current();
    alSourcePause(al_);
  } else {
    // Must come before the state changes, because clock_position() adds the elapsed time only
    // while playing.
    offset_ = clock_position();
  }
  state_ = State::paused;
}

void AudioSource::resume() {
  if (sync() != State::paused || !can_play()) return;
  if (al_) {
    audio_->make_current();
    alSourcePlay(al_);
  }
  // Restarts the clock from now, so the time spent paused is not counted.
  mark_ = now();
  state_ = State::playing;
}

void AudioSource::stop() {
  if (al_) {
    audio_->make_current();
    alSourceStop(al_);
    alSourceRewind(al_);
  }
  state_ = State::stopped;
  offset_ = 0;
}

bool AudioSource::is_playing() const { return sync() == State::playing; }
bool AudioSource::is_paused() const { return sync() == State::paused; }

double AudioSource::time() const {
  if (sync() == State::stopped) return 0;
  if (al_) {
    ALfloat s = 0;
    // sync() has already made the context current for this query.
    alGetSourcef(al_, AL_SEC_OFFSET, &s);
    return s;
  }
  return clock_position();
}

void AudioSource::set_time(double seconds) {
  const double d = clip_ ? clip_->duration() : 0.0;
  // Without a clip the duration is 0, so the position can only be 0.
  seconds = std::clamp(std::isfinite(seconds) ? seconds : 0.0, 0.0, d);
  if (al_) {
    audio_->make_current();
    alSourcef(al_, AL_SEC_OFFSET, static_cast<float>(seconds));
  }
  offset_ = seconds;
  mark_ = now();
}

void AudioSource::on_deactivated() { stop(); }

}  // namespace engine
