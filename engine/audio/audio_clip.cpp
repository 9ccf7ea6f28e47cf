/*
 * Turns mono samples into a clip and uploads them to OpenAL when a buffer is first asked for. Both
 * factories end in from_samples, which repairs the rate and the samples before the private
 * constructor stores them. The buffer id is kept beside the serial of the Audio it was made on,
 * and the two are checked together before the buffer is reused or given back.
 */
#include "engine/audio/audio_clip.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int rate)
    : name_(std::move(name)), samples_(std::move(samples)), rate_(rate) {}

std::shared_ptr<AudioClip> AudioClip::from_samples(std::string name, std::vector<float> samples, int sample_rate) {
  if (sample_rate <= 0) {
    log::warn("clip '{}' has sample rate {}; using {}", name, sample_rate, kSampleRate);
    sample_rate = kSampleRate;
  }
  for (float& s : samples) {
    if (!std::isfinite(s)) s = 0.0f;  // one NaN would poison the whole mix
  }
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(samples), sample_rate));
}

std::shared_ptr<AudioClip> AudioClip::from_pcm16(std::string name, const std::vector<int16_t>& samples,
                                                 int sample_rate) {
  std::vector<float> f(samples.size());
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
  for (size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
  return from_samples(std::move(name), std::move(f), sample_rate);
}

AudioClip::~AudioClip() {
  if (buffer_) {
    // The lookup goes by serial, not by pointer: if that Audio is gone there is nothing to hand
    // back to.
    if (Audio* a = Audio::by_serial(buffer_device_)) a->forget_buffer(buffer_);
  }
}

unsigned AudioClip::buffer_on(Audio& audio) {
  if (!audio.has_output() || samples_.empty()) return 0;
  if (buffer_ && buffer_device_ == audio.serial()) return buffer_;
  audio.make_current();
  // Clears an error left by an earlier call, so the check below sees only alGenBuffers.
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR || id == 0) {
    log::warn("no OpenAL buffer for clip '{}'; it plays silently", name_);
    return 0;
  }
  const auto bytes = [](size_t n, size_t each) { return static_cast<ALsizei>(n * each); };
  if (audio.float_buffers()) {
    std::vector<float> clipped(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i) clipped[i] = std::clamp(samples_[i], -1.0f, 1.0f);
    alBufferData(id, AL_FORMAT_MONO_FLOAT32, clipped.data(), bytes(clipped.size(), sizeof(float)), rate_);
  } else {
    std::vector<int16_t> pcm(samples_.size());
    for (size_t i = 0; i < samples_.size(); ++i) {
      // Scaling by 32767 after the clamp keeps +1 inside int16_t, where 32768 would overflow.
      pcm[i] = static_cast<int16_t>(std::lrint(std::clamp(samples_[i], -1.0f, 1.0f) * 32767.0f));
    }
    alBufferData(id, AL_FORMAT_MONO16, pcm.data(), bytes(pcm.size(), sizeof(int16_t)), rate_);
  }
  if (alGetError() != AL_NO_ERROR) {
    log::warn("OpenAL refused the samples of clip '{}'; it plays silently", name_);
    alDeleteBuffers(1, &id);
    return 0;
  }
  buffer_ = id;
  buffer_device_ = audio.serial();
  audio.track_buffer(id);
  return id;
}

}  // namespace engine
