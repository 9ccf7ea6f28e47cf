#pragma once
// What differs when the game runs in a web page (built with Emscripten): the page's address
// parameters as command-line options, sound that a browser starts only after a gesture, and the
// saved progress written through to the browser's storage. On the desktop these do nothing.
#include <string>
#include <string_view>
#include <vector>

namespace engine::page {

// The options an address's query (`?autoplay=1&seed=7&frames=600`) stands for, as command-line
// arguments (`--autoplay --seed 7 --frames 600`). Only the running modes that make sense in a
// page are taken; anything else is logged and left out, so a stray parameter never stops the
// game. `1` turns a switch on, `0` leaves it off.
std::vector<std::string> arguments_from_query(std::string_view query);
// The current page's query; empty outside a page.
std::string query();

// Called on every pointer-down: a browser lets sound start only from a person's gesture, so the
// first ones resume the audio context (and a listener on the page's own gestures does too).
void audio_gesture();

// Writes the saved files through to the browser's storage (IndexedDB) after a save; in flight
// writes are coalesced into one more. The folder was mounted and read back before the game began.
void persist_saved_files();

}  // namespace engine::page
