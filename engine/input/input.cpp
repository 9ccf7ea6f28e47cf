/*
 * Maps key names to codes and turns queued events into the state of one frame. begin_frame() takes
 * over both queues, replays the pointer events in order and marks the keys. It tracks the pointer
 * twice: a raw state for all presses, and one for the game that leaves out claimed presses.
 */
#include "engine/input/input.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {

namespace {
// The order must match enum Key, since the index is the key's value.
constexpr std::array<std::string_view, static_cast<size_t>(Key::count)> kNames = {
    "unknown", "left", "right", "up", "down", "space", "escape", "enter", "backspace", "tab", "a",  "b",
    "c",       "d",    "e",     "f",  "g",    "h",     "i",      "j",     "k",         "l",   "m",  "n",
    "o",       "p",    "q",     "r",  "s",    "t",     "u",      "v",     "w",         "x",   "y",  "z",
    "0",       "1",    "2",     "3",  "4",    "5",     "6",      "7",     "8",         "9",   "f1", "f2",
    "f3",      "f4",   "f5",    "f6", "f7",   "f8",    "f9",     "f10",   "f11",       "f12"};
}

Key key_from_name(std::string_view name) {
  std::string lower(name);
  // std::tolower is undefined for negative values, which a plain char may hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "return") lower = "enter";
  if (lower == "esc") lower = "escape";
  for (size_t i = 1; i < kNames.size(); ++i) {
    if (kNames[i] == lower) return static_cast<Key>(i);
  }
  return Key::unknown;
}

std::string_view key_name(Key k) {
  const auto i = static_cast<size_t>(k);
  return i < kNames.size() ? kNames[i] : kNames[0];
}

void Input::begin_frame() {
  // These last one frame, while held_ carries over. A press and release within one frame set both
  // flags and leave held_ false.
  went_down_ = released_ = false;
  for (bool& k : keys_) k = false;
  frame_events_.clear();
  frame_keys_.clear();
  // The swap leaves the queues empty, so whatever is pushed from here on waits for the next frame.
  frame_events_.swap(queue_);
  frame_keys_.swap(key_queue_);
  for (PointerEvent& ev : frame_events_) {
    last_raw_ = ev.position;
    switch (ev.kind) {
      case PointerEvent::Kind::down:
        if (raw_held_) break;  // a second down without an up: the pointer is already down
        raw_held_ = true;
        // The claim is decided once, at the press, and holds until the release even if the pointer
        // leaves the button.
        claimed_press_ = claimer_ && claimer_(ev.position);
        ev.claimed = claimed_press_;
        if (!claimed_press_) {
          went_down_ = true;
          held_ = true;
          position_ = ev.position;
        }
        break;
      case PointerEvent::Kind::move:
        ev.claimed = claimed_press_ && raw_held_;
        if (!ev.claimed) position_ = ev.position;
        break;
      case PointerEvent::Kind::up:
        // A release without a known press is ignored, for instance when clear() came in between.
        if (!raw_held_) break;
        raw_held_ = false;
        ev.claimed = claimed_press_;
        if (!claimed_press_) {
          released_ = true;
          held_ = false;
          position_ = ev.position;
        }
        claimed_press_ = false;
        break;
    }
  }
  for (Key k : frame_keys_) keys_[static_cast<size_t>(k)] = true;
}

// Drops a press in progress without reporting a release; the positions and the claimer stay.
void Input::clear() {
  queue_.clear();
  key_queue_.clear();
  frame_events_.clear();
  frame_keys_.clear();
  for (bool& k : keys_) k = false;
  went_down_ = released_ = held_ = raw_held_ = claimed_press_ = false;
}

}  // namespace engine
