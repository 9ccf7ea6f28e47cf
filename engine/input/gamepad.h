#pragma once
// Game controllers through SDL's game-controller layer, plugged in and out while the game runs.
// A controller gives the game nothing of its own: its moves become the arrow keys and its buttons
// become taps on the buttons shown, so every gate of the keys and the screens holds for it too,
// and a recording of a controller's run replays without one.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class Input;

enum class PadAction : uint8_t { up, down, left, right, confirm, back, start };

// The on-screen buttons (by the operation they are bound to) that the face buttons press, each
// list tried in order: the first one shown and usable is pressed. `confirm` (A) gives the
// hoverboard's key, Space, when it presses nothing.
struct PadMenu {
  std::vector<std::string> start, confirm, back;
};

// The stick counts as pushed past half way and as back near the centre at these fractions of
// its travel: one push, one command, and a new one only after it came back.
inline constexpr float kStickFire = 0.5f;
inline constexpr float kStickRearm = 0.25f;

class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Starts SDL's controller support; the controllers already plugged in arrive as events.
  // False (logged) when there is none: the game plays on without.
  bool open();
  void close();
  bool is_open() const { return open_; }

  // Reads one SDL event; true when it was a controller's (nothing else needs to see it).
  bool handle(const SDL_Event& ev);
  size_t connected() const { return pads_.size(); }

  // The actions since the last delivery, in order and the stick's last, as keys and taps for
  // the next frame.
  void deliver(Input& in, const PadMenu& menu);

 private:
  struct Pad {
    _SDL_GameController* controller = nullptr;
    int32_t id = -1;
    float x = 0, y = 0;
    bool armed = true;  // the stick was near the centre since its last command
  };
  Pad* find(int32_t id);
  void added(int device_index);
  void removed(int32_t id);
  void stick(Pad& p);

  std::vector<Pad> pads_;
  std::vector<PadAction> actions_;
  bool open_ = false;
};

// The action of an events script's `pad NAME`: up, down, left, right, a, b, start.
std::optional<PadAction> pad_action_named(std::string_view name);

// What one action gives the game: the arrow keys for the moves; the buttons of `menu` for the
// rest (A: Space when no button of its list is shown).
void deliver_pad_action(PadAction a, Input& in, const PadMenu& menu);

}  // namespace engine
