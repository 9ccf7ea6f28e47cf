#include "engine/audio/quiet_backends.h"

#ifdef __EMSCRIPTEN__

namespace engine {

// A page's sound is the browser's: no ALSA, no OpenAL Soft, and no libraries to open.
void quiet_sound_library_errors() {}

}  // namespace engine

#else

#include <dlfcn.h>

#include <cstdlib>

namespace engine {

namespace {
// ALSA's snd_lib_error_handler_t; the arguments are ignored, so the variadic tail is never read.
void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
}  // namespace

void quiet_sound_library_errors() {
  static bool done = false;
  if (done) return;
  done = true;
  // OpenAL Soft reads its log level once, at its first call.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  // OpenAL Soft opens libasound itself; the same loaded library takes our handler. Opened here
  // only if present, and kept open, so a machine without ALSA needs nothing more.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (!alsa) return;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&ignore_alsa_error);
}

}  // namespace engine

#endif
