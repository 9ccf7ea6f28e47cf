#pragma once
// Sound output on OpenAL Soft: one device and context for the whole game.
//  - device:   the system's default output (or a named one). When it cannot be opened the game
//              goes on silently on the null output, after one line in the log.
//  - null:     no output at all; sources still keep their state and clocks, so game logic that
//              asks "is it still playing?" behaves the same with or without speakers.
//  - loopback: ALC_SOFT_loopback; nothing reaches the speakers and the mix is rendered on demand
//              into a buffer, which is how the tests hear what really played.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class AudioSource;

enum class AudioOutput { device, null, loopback };
const char* to_string(AudioOutput o);

// Each source mixes into one bus; a bus has a gain of its own under the listener's, so the
// player can turn the music down and keep the effects (or the other way round).
enum class AudioBus : uint8_t { effects, music };
inline constexpr int kAudioBuses = 2;

class Audio : public Subsystem {
 public:
  static constexpr int kSampleRate = 44100;

  explicit Audio(AudioOutput wanted = AudioOutput::device, std::string device_name = {});
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The current engine's audio, or nullptr.
  static Audio* current();

  AudioOutput wanted() const { return wanted_; }
  // What is really in use: `device` falls back to `null` when no device opens.
  AudioOutput output() const { return output_; }
  bool has_output() const { return output_ != AudioOutput::null; }

  // Loopback only: the next `frames` samples of the mix (mono, 44100 Hz, float). On any other
  // output it returns silence of that length and logs once, so a test that forgot the mode says so.
  std::vector<float> render_loopback(int frames);

  // The listener: one volume for everything, and a mute (the game's sound switch).
  void set_volume(float v);
  float volume() const { return volume_; }
  void set_muted(bool m);
  bool muted() const { return muted_; }
  // A bus's gain, 0..1 (1 at start), applied at once to every source on it.
  void set_bus_gain(AudioBus bus, float gain);
  float bus_gain(AudioBus bus) const { return bus_gains_[static_cast<int>(bus)]; }

  // Internal, for sources and clips.
  uint64_t serial() const { return serial_; }
  bool float_buffers() const { return float_buffers_; }
  unsigned acquire_source();  // 0 when none is left (or there is no output)
  void release_source(unsigned id);
  void track_buffer(unsigned id) { buffers_.push_back(id); }
  void forget_buffer(unsigned id);
  void attach(AudioSource* s);
  void detach(AudioSource* s);
  // The Audio whose device owns buffers of `serial`, or nullptr when it is gone.
  static Audio* by_serial(uint64_t serial);
  void make_current();

 private:
  bool open_device();
  bool open_loopback();
  void close();
  void apply_listener_gain();

  AudioOutput wanted_;
  AudioOutput output_ = AudioOutput::null;
  std::string device_name_;
  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  void* render_fn_ = nullptr;
  bool float_buffers_ = false;
  bool warned_render_ = false;
  bool warned_sources_ = false;
  float volume_ = 1.0f;
  bool muted_ = false;
  float bus_gains_[kAudioBuses] = {1.0f, 1.0f};
  uint64_t serial_;
  std::vector<unsigned> buffers_;
  std::vector<unsigned> free_sources_;
  std::vector<AudioSource*> sources_;
};

// The listener of the current engine's audio; harmless without one.
namespace listener {
void set_volume(float v);
float volume();
void set_muted(bool m);
bool muted();
void set_bus_gain(AudioBus bus, float gain);
float bus_gain(AudioBus bus);
}  // namespace listener

}  // namespace engine
