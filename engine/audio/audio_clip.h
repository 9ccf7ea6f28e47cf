#pragma once
// A sound made of mono samples. Every clip of the game is synthesised in code at start-up, so a
// clip is just samples plus the OpenAL buffer they were uploaded to (made on first play).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Audio;

class AudioClip {
 public:
  static constexpr int kSampleRate = 44100;

  // Samples in [-1, 1]; anything outside is clipped when uploaded.
  static std::shared_ptr<AudioClip> from_samples(std::string name, std::vector<float> samples,
                                                 int sample_rate = kSampleRate);
  static std::shared_ptr<AudioClip> from_pcm16(std::string name, const std::vector<int16_t>& samples,
                                               int sample_rate = kSampleRate);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  const std::string& name() const { return name_; }
  int sample_rate() const { return rate_; }
  size_t sample_count() const { return samples_.size(); }
  double duration() const { return rate_ > 0 ? static_cast<double>(samples_.size()) / rate_ : 0.0; }
  const std::vector<float>& samples() const { return samples_; }

  // The OpenAL buffer holding this clip on `audio`'s device, uploaded on first call; 0 when the
  // device has no output. Buffers from an earlier device are never reused.
  unsigned buffer_on(Audio& audio);

 private:
  AudioClip(std::string name, std::vector<float> samples, int rate);

  std::string name_;
  std::vector<float> samples_;
  int rate_;
  unsigned buffer_ = 0;
  uint64_t buffer_device_ = 0;  // serial of the Audio the buffer belongs to
};

using AudioClipHandle = std::shared_ptr<AudioClip>;

}  // namespace engine
