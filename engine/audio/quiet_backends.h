#pragma once

namespace engine {

// OpenAL Soft and ALSA print their own error lines to the terminal when there is no sound card;
// the game says it once, in its own log. Call before the first OpenAL call. A log level the
// user set in ALSOFT_LOGLEVEL is kept.
void quiet_sound_library_errors();

}  // namespace engine
