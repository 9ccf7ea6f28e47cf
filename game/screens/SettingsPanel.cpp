/*
 * The changed methods apply a percentage to the bus gain and its label without storing it; the
 * save methods store it. SettingSlider calls on_release with its value once a press ends or is
 * cancelled. refresh copies the store back into the controls.
 */
#include "game/screens/SettingsPanel.h"

#include <cmath>
#include <string>

#include "engine/audio/audio.h"
#include "engine/ui/text.h"
#include "game/data/Soundmanager.h"
#include "game/data/preferences.h"

namespace game {

namespace {
std::string percent_text(int v) { return std::to_string(v) + "%"; }
// Rounds to the nearest, so 49.6 gives 50 where a plain cast would give 49.
int whole(float v) { return static_cast<int>(std::lround(v)); }
}  // namespace

void SettingSlider::released() {
  if (on_release) on_release(value());
}

void SettingSlider::press_end(glm::vec2 at, bool over) {
  // Read before the base call, which may clear it; without a press there is nothing to report.
  const bool was = pressed_;
  Slider::press_end(at, over);
  if (was) released();
}

void SettingSlider::press_cancel() {
  const bool was = pressed_;
  Slider::press_cancel();
  // What the sound already plays at is what the player chose: keep it.
  if (was) released();
}

void SettingsPanel::refresh() {
  const int m = preferences::music_volume(), e = preferences::effects_volume();
  // Set without notifying, so filling the sliders from the store does not set off their change
  // callbacks.
  if (music) music->set_value_without_notify(static_cast<float>(m));
  if (effects) effects->set_value_without_notify(static_cast<float>(e));
  if (music_value) music_value->text = percent_text(m);
  if (effects_value) effects_value->text = percent_text(e);
  const bool large = preferences::large_text();
  if (large_text_label) large_text_label->text = large ? "Larger text: On" : "Larger text: Off";
  if (large_text_on) large_text_on->set_active(large);
}

void SettingsPanel::toggle_large_text() {
  preferences::set_large_text(!preferences::large_text());
  // Reads the store again, so the label and the lit look follow what it now holds.
  refresh();
}

void SettingsPanel::music_changed(float percent) {
  engine::listener::set_bus_gain(engine::AudioBus::music, preferences::gain_of(whole(percent)));
  if (music_value) music_value->text = percent_text(whole(percent));
}

void SettingsPanel::effects_changed(float percent) {
  engine::listener::set_bus_gain(engine::AudioBus::effects, preferences::gain_of(whole(percent)));
  if (effects_value) effects_value->text = percent_text(whole(percent));
}

void SettingsPanel::save_music(float percent) { preferences::set_music_volume(whole(percent)); }

void SettingsPanel::save_effects(float percent) {
  // Stored before the coin plays, and stored even when the sound switch is off.
  preferences::set_effects_volume(whole(percent));
  // A coin at the new level, so the player hears what was chosen.
  if (Soundmanager* s = Soundmanager::soundmanager.get(); s && Soundmanager::sound_switch() == 1) s->PlayOnCoin();
}

}  // namespace game
