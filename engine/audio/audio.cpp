/*
 * Owns one OpenAL device and context and the sources and buffers in it. The constructor opens the
 * wanted output and falls back to the null one when that fails; with no context, volume settings
 * are still stored and acquire_source() hands out 0, so callers run on in silence. Methods that
 * work on sources, buffers or the listener call make_current() first, because OpenAL acts on
 * whichever context is current. Sources are borrowed with acquire_source() and handed back with
 * release_source() for reuse, and the listener functions forward to the current engine's Audio.
 */
#include "engine/audio/audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/quiet_backends.h"
#include "engine/core/log.h"

namespace engine {

namespace {
// Serials start at 1 and are not reused, so by_serial() can tell a dead Audio from a new one at
// the same address.
std::atomic<uint64_t> g_next_serial{1};
std::vector<Audio*>& live_audio() {
  static std::vector<Audio*> list;
  return list;
}
ALCdevice* dev(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* ctx(void* p) { return static_cast<ALCcontext*>(p); }
}  // namespace

const char* to_string(AudioOutput o) {
  switch (o) {
    case AudioOutput::device:
      return "device";
    case AudioOutput::null:
      return "null";
    case AudioOutput::loopback:
      return "loopback";
  }
  return "?";
}

Audio::Audio(AudioOutput wanted, std::string device_name)
    : wanted_(wanted), device_name_(std::move(device_name)), serial_(g_next_serial++) {
  live_audio().push_back(this);
  // Room for every sound of a busy level: a sound played in a run allocates nothing.
  sources_.reserve(256);
  free_sources_.reserve(256);
  bool ok = true;
  if (wanted_ == AudioOutput::device) ok = open_device();
  if (wanted_ == AudioOutput::loopback) ok = open_loopback();
  // A failed open can leave device_ set without a context; close() releases it and puts output_
  // back to null.
  if (!ok) close();
  if (output_ != AudioOutput::null) {
    make_current();
    float_buffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    alDistanceModel(AL_NONE);  // the game's sounds are flat: no fall-off with distance
    apply_listener_gain();
  }
}

// Tells the sources before close(), while the context still exists for any release_source() call.
// The loop walks a copy, because a detach() made meanwhile would change sources_ under it.
Audio::~Audio() {
  // Sources outlive us only when the engine is torn down out of order; they fall silent.
  for (AudioSource* s : std::vector<AudioSource*>(sources_)) s->audio_gone();
  sources_.clear();
  close();
  auto& l = live_audio();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Audio* Audio::current() {
  Engine* e = Engine::current();
  return e ? e->system<Audio>() : nullptr;
}

Audio* Audio::by_serial(uint64_t serial) {
  for (Audio* a : live_audio()) {
    if (a->serial_ == serial) return a;
  }
  return nullptr;
}

bool Audio::open_device() {
  quiet_sound_library_errors();
  ALCdevice* d = alcOpenDevice(device_name_.empty() ? nullptr : device_name_.c_str());
  if (!d) {
    log::warn("no sound device{}; playing silently", device_name_.empty() ? "" : " '" + device_name_ + "'");
    return false;
  }
  device_ = d;
  ALCcontext* c = alcCreateContext(d, nullptr);
  if (!c) {
    log::warn("the sound device opened but refused a context; playing silently");
    return false;
  }
  context_ = c;
  output_ = AudioOutput::device;
  log::info("sound on {}", device_name_.empty() ? std::string("the default device") : "'" + device_name_ + "'");
  return true;
}

bool Audio::open_loopback() {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
    log::warn("this OpenAL has no loopback device; sound falls back to the null output");
    return false;
  }
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto supported =
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !supported || !render) {
    log::warn("the loopback functions are missing; sound falls back to the null output");
    return false;
  }
  ALCdevice* d = open(nullptr);
  if (!d) {
    log::warn("the loopback device did not open; sound falls back to the null output");
    return false;
  }
  device_ = d;
  if (supported(d, kSampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT) != ALC_TRUE) {
    log::warn("the loopback device cannot render mono float; sound falls back to the null output");
    return false;
  }
  // Mono float without the limiter: what a test reads is the plain mix of the sources.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,           ALC_FREQUENCY, kSampleRate,
                          ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,     0};
  ALCcontext* c = alcCreateContext(d, attrs);
  if (!c) {
    log::warn("the loopback device refused a context; sound falls back to the null output");
    return false;
  }
  context_ = c;
  render_fn_ = reinterpret_cast<void*>(render);
  output_ = AudioOutput::loopback;
  return true;
}

void Audio::close() {
  // Order matters: OpenAL will not delete a buffer still attached to a source, a context must not
  // be destroyed while current, and a device cannot close while it has one. So sources go first
  // and the device last. Resetting the fields leaves a second close() nothing to do.
  if (context_) {
    make_current();
    for (unsigned s : free_sources_) alDeleteSources(1, &s);
    if (!buffers_.empty()) alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
    if (alcGetCurrentContext() == ctx(context_)) alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx(context_));
  }
  free_sources_.clear();
  buffers_.clear();
  if (device_) alcCloseDevice(dev(device_));
  context_ = nullptr;
  device_ = nullptr;
  render_fn_ = nullptr;
  output_ = AudioOutput::null;
}

void Audio::make_current() {
  if (context_ && alcGetCurrentContext() != ctx(context_)) alcMakeContextCurrent(ctx(context_));
}

std::vector<float> Audio::render_loopback(int frames) {
  std::vector<float> out(static_cast<size_t>(std::max(frames, 0)), 0.0f);
  if (output_ != AudioOutput::loopback) {
    if (!warned_render_) log::warn("render_loopback on the {} output gives silence", to_string(output_));
    warned_render_ = true;
    return out;
  }
  if (!out.empty()) {
    make_current();
    // render_fn_ is kept as void*, so it must be cast back to the very type it had in
    // open_loopback().
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_fn_)(dev(device_), out.data(), frames);
  }
  return out;
}

void Audio::set_volume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  apply_listener_gain();
}

void Audio::set_muted(bool m) {
  muted_ = m;
  apply_listener_gain();
}

void Audio::set_bus_gain(AudioBus bus, float gain) {
  float& g = bus_gains_[static_cast<int>(bus)];
  // NaN and infinities become 0, as clamp alone would let NaN through; 1.5 becomes 1.
  g = std::clamp(std::isfinite(gain) ? gain : 0.0f, 0.0f, 1.0f);
  for (AudioSource* s : sources_) {
    if (s->bus() == bus) s->refresh_gain();
  }
}

void Audio::apply_listener_gain() {
  if (!context_) return;
  make_current();
  // Muting leaves volume_ alone, so unmuting brings the old level back.
  alListenerf(AL_GAIN, muted_ ? 0.0f : volume_);
}

unsigned Audio::acquire_source() {
  if (!context_) return 0;
  make_current();
  // Reused sources keep the relative flag and zero position they were given when made, so only new
  // ones need the setup further down.
  if (!free_sources_.empty()) {
    const unsigned id = free_sources_.back();
    free_sources_.pop_back();
    return id;
  }
  // Clears any earlier error, so the check below speaks only for alGenSources().
  alGetError();
  ALuint id = 0;
  alGenSources(1, &id);
  if (alGetError() != AL_NO_ERROR || id == 0) {
    if (!warned_sources_) log::warn("OpenAL has no source left; further sounds play silently");
    warned_sources_ = true;
    // 0 means no source, and release_source() ignores it.
    return 0;
  }
  // Every sound is "2D": at the listener, whatever the listener's pose.
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(id, AL_POSITION, 0, 0, 0);
  return id;
}

void Audio::release_source(unsigned id) {
  if (!id || !context_) return;
  make_current();
  // A playing source refuses a change of buffer, hence the stop first. Looping is cleared so the
  // next borrower does not inherit it.
  alSourceStop(id);
  alSourcei(id, AL_BUFFER, 0);
  alSourcei(id, AL_LOOPING, AL_FALSE);
  free_sources_.push_back(id);
}

// Ids not in the list are ignored, so a second call does nothing. Sources using the buffer must
// let go of it first, or OpenAL refuses the delete.
void Audio::forget_buffer(unsigned id) {
  auto it = std::find(buffers_.begin(), buffers_.end(), id);
  if (it == buffers_.end()) return;
  buffers_.erase(it);
  if (context_) {
    make_current();
    alDeleteBuffers(1, &id);
  }
}

void Audio::attach(AudioSource* s) {
  // A source is listed once however often it attaches, so one detach() is enough.
  if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void Audio::detach(AudioSource* s) { sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end()); }

namespace listener {
// With no current Audio the setters here do nothing, and the getters answer full volume and not
// muted.
void set_volume(float v) {
  if (Audio* a = Audio::current()) a->set_volume(v);
}
float volume() {
  Audio* a = Audio::current();
  return a ? a->volume() : 1.0f;
}
void set_muted(bool m) {
  if (Audio* a = Audio::current()) a->set_muted(m);
}
bool muted() {
  Audio* a = Audio::current();
  return a && a->muted();
}
void set_bus_gain(AudioBus bus, float gain) {
  if (Audio* a = Audio::current()) a->set_bus_gain(bus, gain);
}
float bus_gain(AudioBus bus) {
  Audio* a = Audio::current();
  return a ? a->bus_gain(bus) : 1.0f;
}
}  // namespace listener

}  // namespace engine
