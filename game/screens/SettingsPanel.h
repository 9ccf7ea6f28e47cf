#pragma once
// The settings dialog's own controls beyond the sound switch: the music and effects volume
// sliders and the larger-text switch. They read the store each time the dialog shows, so they
// show what is saved (a value given by --set, or one refused as out of range, reads as used).
#include <functional>

#include "engine/scene/game_object.h"
#include "engine/ui/slider.h"

namespace engine {
class Text;
}

namespace game {

// A slider that says when the finger leaves it: a drag changes the sound at once and saves
// once, at the end, rather than a disk write per step of the drag.
class SettingSlider : public engine::Slider {
 public:
  using Slider::Slider;
  std::function<void(float)> on_release;
  void press_end(glm::vec2 at, bool over) override;
  void press_cancel() override;

 private:
  void released();
};

class SettingsPanel : public engine::Behaviour {
 public:
  engine::Ref<SettingSlider> music, effects;
  engine::Ref<engine::Text> music_value, effects_value, large_text_label;
  engine::Ref<engine::GameObject> large_text_on;  // the switch's lit look

  void on_enable() override { refresh(); }
  // The controls from the store.
  void refresh();
  // Operations of the controls (scripts and tests press them by these names).
  void toggle_large_text();
  void music_changed(float percent);
  void effects_changed(float percent);
  void save_music(float percent);
  void save_effects(float percent);
};

}  // namespace game
