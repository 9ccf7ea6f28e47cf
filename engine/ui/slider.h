#pragma once
// A horizontal slider: a value kept between min and max, dragged by the pointer, shown by a fill
// and an optional handle.
#include <functional>
#include <vector>

#include "engine/scene/ref.h"
#include "engine/ui/selectable.h"

namespace engine {

class UIRect;

class Slider : public Selectable {
 public:
  Slider() = default;
  Slider(float min, float max, float value) : min_value_(min), max_value_(max) { set_value_without_notify(value); }

  float min_value() const { return min_value_; }
  float max_value() const { return max_value_; }
  // Changing the range clamps the value again (and reports a change).
  void set_range(float min, float max);
  bool whole_numbers = false;

  float value() const { return value_; }
  // Clamped to the range (either way round); listeners hear of real changes only.
  void set_value(float v);
  void set_value_without_notify(float v);
  // Where the value sits in the range, 0 to 1.
  float normalized() const;
  void set_normalized(float t) { set_value(min_value_ + (max_value_ - min_value_) * t); }

  std::vector<std::function<void(float)>> on_value_changed;

  Ref<UIRect> fill;    // stretched from the left to the value
  Ref<UIRect> handle;  // centred on the value

  void press_begin(glm::vec2 at) override;
  void press_move(glm::vec2 at) override;
  // Puts the fill and handle where the value is.
  void update_visuals();

 private:
  float clamp(float v) const;
  void drag_to(glm::vec2 at);
  float min_value_ = 0.0f, max_value_ = 1.0f, value_ = 0.0f;
};

}  // namespace engine
