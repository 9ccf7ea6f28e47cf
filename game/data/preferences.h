#pragma once
// The player's settings beyond the sound switch ("setting", which stays the master): music and
// effects volume and larger text, each under a store key of its own. A stored value out of its
// range (or of the wrong kind) is refused with a warning and reads as the default; the saved
// value itself is left alone.
#include <optional>
#include <string>
#include <string_view>

namespace game::preferences {

inline constexpr std::string_view kMusicVolume = "musicvolume";
inline constexpr std::string_view kEffectsVolume = "effectsvolume";
inline constexpr std::string_view kLargeText = "largetext";

struct Range {
  std::string_view key;
  int min, max, fallback;
};
// Volumes are percent; larger text is 0 (off) or 1 (on).
inline constexpr Range kRanges[] = {{kMusicVolume, 0, 100, 100}, {kEffectsVolume, 0, 100, 100}, {kLargeText, 0, 1, 0}};

// How much larger every text is laid out with larger text on.
inline constexpr float kLargeTextScale = 1.3f;

bool is_key(std::string_view key);
// Why `value` cannot be stored under `key`, or nothing (also for keys that are not settings).
std::optional<std::string> value_problem(std::string_view key, int value);

int music_volume();
int effects_volume();
bool large_text();
// Store and flush, then apply at once; a value out of range is clamped first.
void set_music_volume(int percent);
void set_effects_volume(int percent);
void set_large_text(bool on);

// Percent to the gain of a bus: squared, so the slider's middle sounds about half as loud.
float gain_of(int percent);
// The stored settings onto the current engine's sound buses and text scale.
void apply();

}  // namespace game::preferences
