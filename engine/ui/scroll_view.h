#pragma once
// A horizontal scroll view: its content slides under the pointer, glides on after a flick, and
// when it comes to rest the card nearest the centre marker is pulled onto it (the shop's
// character carousel). The cards are the content's direct children.
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/ref.h"
#include "engine/ui/selectable.h"

namespace engine {

class UIRect;

class ScrollView : public Selectable {
 public:
  Ref<UIRect> content;
  Ref<UIRect> centre_marker;  // none: the view's own centre
  bool snap = true;
  bool clip = true;             // content outside the view is not drawn
  float deceleration = 0.135f;  // share of glide speed left after one second
  float snap_rate = 12.0f;      // how fast the snap closes the gap (per second)

  // 0 with the content at its left end, 1 at its right end.
  float value() const;
  void set_value(float v);
  std::vector<std::function<void(float)>> on_value_changed;
  // The card resting on the marker after a snap.
  std::vector<std::function<void(int)>> on_snapped;

  int card_count() const;
  // The card whose centre is nearest the marker.
  int nearest_card() const;
  // Glides (or jumps) so that card `index` sits on the marker.
  void snap_to(int index, bool instant = false);
  bool moving() const { return dragging_ || velocity_ != 0.0f || snapping_; }

  // The UI calls this every frame with real (unscaled) time: menus work while the game is paused.
  void tick(float dt);

  void on_activated() override;
  void on_deactivated() override;
  ~ScrollView() override;

  void press_begin(glm::vec2 at) override;
  void press_move(glm::vec2 at) override;
  void press_end(glm::vec2 at, bool over) override;
  void press_cancel() override;

 private:
  float marker_x() const;
  float card_x(int index) const;  // a card's centre in the view's frame
  void limits(float& lo, float& hi) const;
  void move_to(float offset_x);
  float offset() const;

  bool dragging_ = false, snapping_ = false;
  float velocity_ = 0.0f;  // reference units per second
  float last_x_ = 0.0f, drag_dt_ = 0.0f, drag_moved_ = 0.0f;
  float snap_target_ = 0.0f;
  int snap_index_ = -1;
  bool listed_ = false;
};

}  // namespace engine
