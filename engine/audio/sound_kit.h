#pragma once
// Ready-made sounds from the synthesiser, the everyday effects of an arcade game. Each call builds
// fresh samples (deterministic); the game turns them into clips once at start-up.
#include "engine/audio/synth.h"

namespace engine::sound_kit {

synth::Buffer coin_ping(float pitch = 1.0f);                      // bright two-note chime
synth::Buffer whoosh(float seconds = 0.28f, bool rising = true);  // swipe: swept noise
synth::Buffer siren(float seconds = 2.0f);                        // two-tone, loops seamlessly
synth::Buffer rumble(float seconds = 1.5f);                       // low engine/train growl
synth::Buffer power_up();                                         // rising arpeggio jingle
synth::Buffer click();                                            // UI tick
synth::Buffer revive();                                           // rising sweep and chime
synth::Buffer fanfare();                                          // brassy win flourish
synth::Buffer gun_shot();                                         // crack and thump
synth::Buffer impact();                                           // dull crash
// A four-on-the-floor tune in A minor that loops without a seam: whole 16-bar passes, at least
// `min_seconds` long.
synth::Buffer groove(float min_seconds = 30.0f);

}  // namespace engine::sound_kit
