#pragma once
// The primary pointer (first finger or the mouse) and keys. SDL, tests and replays all feed the
// same event queue; the frame applies it at its start, so every reader sees one consistent state.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

enum class Key : uint8_t {
  unknown,
  left,
  right,
  up,
  down,
  space,
  escape,
  enter,
  backspace,
  tab,
  a,
  b,
  c,
  d,
  e,
  f,
  g,
  h,
  i,
  j,
  k,
  l,
  m,
  n,
  o,
  p,
  q,
  r,
  s,
  t,
  u,
  v,
  w,
  x,
  y,
  z,
  num0,
  num1,
  num2,
  num3,
  num4,
  num5,
  num6,
  num7,
  num8,
  num9,
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  count
};
Key key_from_name(std::string_view name);  // "left", "space", "a", "5", "f1"... ; unknown if none
std::string_view key_name(Key k);

struct PointerEvent {
  enum class Kind : uint8_t { down, move, up };
  Kind kind;
  glm::vec2 position;    // pixels, y = 0 at the bottom
  bool claimed = false;  // the press belongs to the UI
};

class Input {
 public:
  // Queue events; they take effect at the next begin_frame().
  void push_pointer_down(glm::vec2 p) { queue_.push_back({PointerEvent::Kind::down, p}); }
  void push_pointer_move(glm::vec2 p) { queue_.push_back({PointerEvent::Kind::move, p}); }
  void push_pointer_up(glm::vec2 p) { queue_.push_back({PointerEvent::Kind::up, p}); }
  // Where the pointer is: its last queued place, else where the last frame left it.
  void push_pointer_up() {
    queue_.push_back({PointerEvent::Kind::up, queue_.empty() ? last_raw_ : queue_.back().position});
  }
  void push_key(Key k) { key_queue_.push_back(k); }

  // The UI decides whether a press starting at a point is its own (a visible, interactable
  // button there). Such a press, its moves and its release are hidden from the game's readers.
  void set_press_claimer(std::function<bool(glm::vec2)> f) { claimer_ = std::move(f); }

  void begin_frame();
  void clear();

  // What game code reads.
  bool pointer_went_down() const { return went_down_; }
  bool pointer_released() const { return released_; }
  bool pointer_held() const { return held_; }
  glm::vec2 pointer_position() const { return position_; }
  bool key_went_down(Key k) const { return keys_[static_cast<size_t>(k)]; }

  // Everything that arrived this frame, claimed or not (the UI reads it).
  const std::vector<PointerEvent>& frame_events() const { return frame_events_; }
  const std::vector<Key>& frame_keys() const { return frame_keys_; }
  bool raw_held() const { return raw_held_; }
  glm::vec2 raw_position() const { return last_raw_; }

 private:
  std::vector<PointerEvent> queue_, frame_events_;
  std::vector<Key> key_queue_, frame_keys_;
  std::function<bool(glm::vec2)> claimer_;
  bool keys_[static_cast<size_t>(Key::count)] = {};
  bool went_down_ = false, released_ = false, held_ = false;
  bool raw_held_ = false, claimed_press_ = false;
  glm::vec2 position_{0, 0}, last_raw_{0, 0};
};

}  // namespace engine
