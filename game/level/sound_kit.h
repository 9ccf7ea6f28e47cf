#pragma once
// The game's sounds, made with the engine's synthesiser and sequencer: the everyday effects of
// this arcade game. Each call builds fresh samples (deterministic); the game turns them into
// clips once at start-up.
#include "engine/audio/synth.h"

namespace game::level::sound_kit {

engine::synth::Buffer coin_ping(float pitch = 1.0f);                      // bright two-note chime
engine::synth::Buffer whoosh(float seconds = 0.28f, bool rising = true);  // swipe: swept noise
engine::synth::Buffer siren(float seconds = 2.0f);                        // two-tone, loops seamlessly
engine::synth::Buffer rumble(float seconds = 1.5f);                       // low engine/train growl
engine::synth::Buffer power_up();                                         // rising arpeggio jingle
engine::synth::Buffer click();                                            // UI tick
engine::synth::Buffer revive();                                           // rising sweep and chime
engine::synth::Buffer fanfare();                                          // brassy win flourish
engine::synth::Buffer gun_shot();                                         // crack and thump
engine::synth::Buffer impact();                                           // dull crash
// A four-on-the-floor tune in A minor that loops without a seam: whole 16-bar passes, at least
// `min_seconds` long.
engine::synth::Buffer groove(float min_seconds = 30.0f);

}  // namespace game::level::sound_kit
