/*
 * Keeps the player's volume and text size settings in the store and hands them to the audio and UI
 * systems. kRanges gives each setting its limits and fallback, and both read and write go by it. A
 * setter stores, flushes and then calls apply, which reads the values back and pushes them out.
 */
#include "game/data/preferences.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"

namespace game::preferences {

namespace {

const Range* range_of(std::string_view key) {
  for (const Range& r : kRanges) {
    if (r.key == key) return &r;
  }
  return nullptr;
}

int read(std::string_view key) {
  // The key must be in kRanges, as the result is used without a null check. Outside callers pass
  // the is_key or value_problem route, which accept any key.
  const Range& r = *range_of(key);
  engine::Store& db = engine::store();
  const std::string k(key);
  if (!db.has_key(k)) return r.fallback;
  // A bad stored value is replaced only in the answer; the store keeps it until the next write.
  if (!db.is_int(k)) {
    engine::log::warn("saved setting '{}' is not a number; using {}", key, r.fallback);
    return r.fallback;
  }
  const int v = db.get_int(k, r.fallback);
  if (v < r.min || v > r.max) {
    engine::log::warn("saved setting '{}' = {} is outside {}..{}; using {}", key, v, r.min, r.max, r.fallback);
    return r.fallback;
  }
  return v;
}

void write(std::string_view key, int value) {
  const Range& r = *range_of(key);
  engine::store().set_int(std::string(key), std::clamp(value, r.min, r.max));
  engine::store().flush();
  // Has to follow the store write, because apply takes its values from there.
  apply();
}

}  // namespace

bool is_key(std::string_view key) { return range_of(key) != nullptr; }

std::optional<std::string> value_problem(std::string_view key, int value) {
  const Range* r = range_of(key);
  // Both limits are allowed, and a key that is not a preference is no problem here.
  if (!r || (value >= r->min && value <= r->max)) return std::nullopt;
  return std::string(key) + " takes " + std::to_string(r->min) + " to " + std::to_string(r->max) + ", not " +
         std::to_string(value);
}

int music_volume() { return read(kMusicVolume); }
int effects_volume() { return read(kEffectsVolume); }
bool large_text() { return read(kLargeText) == 1; }
void set_music_volume(int percent) { write(kMusicVolume, percent); }
void set_effects_volume(int percent) { write(kEffectsVolume, percent); }
void set_large_text(bool on) { write(kLargeText, on ? 1 : 0); }

float gain_of(int percent) {
  const float t = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
  // Squaring makes the lower part of the slider gentler: 50 percent gives a gain of 0.25, 100
  // gives 1.
  return t * t;
}

void apply() {
  // Either system may be absent, and its part is then skipped.
  if (engine::Audio* a = engine::Audio::current()) {
    a->set_bus_gain(engine::AudioBus::music, gain_of(music_volume()));
    a->set_bus_gain(engine::AudioBus::effects, gain_of(effects_volume()));
  }
  if (engine::UISystem* ui = engine::UISystem::find()) ui->set_text_scale(large_text() ? kLargeTextScale : 1.0f);
}

}  // namespace game::preferences
