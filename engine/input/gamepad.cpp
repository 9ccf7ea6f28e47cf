/*
 * Turns SDL controller events into a short queue of actions and hands them to the game as keys and
 * button presses. handle() opens and drops controllers, queues button actions and merely stores
 * stick positions; deliver(), meant to run once a frame, judges the sticks, then sends the queue
 * out and empties it. Controllers are tracked by SDL's instance id, and events from one not in the
 * list are swallowed without effect.
 */
#include "engine/input/gamepad.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"

namespace engine {

namespace {

// The range is lopsided: -32768 / 32767 falls just below -1, which the clamp trims.
float axis_fraction(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

const char* pad_name(SDL_GameController* c) {
  const char* n = c ? SDL_GameControllerName(c) : nullptr;
  return n ? n : "unnamed controller";
}

}  // namespace

Gamepads::~Gamepads() { close(); }

bool Gamepads::open() {
  // SDL counts subsystem starts, so a second one would need a second quit; close() makes only one.
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    log::warn("no game controller support: {}", SDL_GetError());
    return false;
  }
  open_ = true;
  return true;
}

// Controllers are closed before their subsystem is shut down. A repeated call, such as the
// destructor's after an explicit close, finds an empty list and open_ false and does nothing.
void Gamepads::close() {
  for (Pad& p : pads_) SDL_GameControllerClose(p.controller);
  pads_.clear();
  actions_.clear();
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

// The pointer leads into pads_, so adding or removing a controller invalidates it.
Gamepads::Pad* Gamepads::find(int32_t id) {
  for (Pad& p : pads_) {
    if (p.id == id) return &p;
  }
  return nullptr;
}

void Gamepads::added(int device_index) {
  SDL_GameController* c = SDL_GameControllerOpen(device_index);
  if (!c) {
    log::warn("a game controller was plugged in but cannot be opened: {}", SDL_GetError());
    return;
  }
  // The device index serves only for opening; later events name the controller by this instance
  // id.
  const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  // SDL announces the controllers present at start both as joysticks and as controllers.
  if (find(id)) {
    // Opening an already open controller raises its reference count in SDL, and this close gives
    // back the extra reference. The first entry stays usable.
    SDL_GameControllerClose(c);
    return;
  }
  Pad p;
  p.controller = c;
  p.id = id;
  // Motion events report changes only, so a stick already held over has to be read here.
  p.x = axis_fraction(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
  p.y = axis_fraction(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
  // A stick already held over when it is plugged in waits for the centre like any other push.
  p.armed = std::hypot(p.x, p.y) < kStickRearm;
  pads_.push_back(p);
  log::info("game controller connected: {}", pad_name(c));
}

void Gamepads::removed(int32_t id) {
  auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
  // Reached for a controller that could not be opened and so was never listed.
  if (it == pads_.end()) return;
  log::info("game controller disconnected: {}", pad_name(it->controller));
  SDL_GameControllerClose(it->controller);
  pads_.erase(it);
}

// One command per push: at x 0.8, y 0.2 an armed stick queues right and disarms. Holding it there,
// or easing back to x 0.3, gives nothing; below 0.25 from the centre it arms again, and that call
// itself queues nothing. The gap between the two thresholds keeps a stick trembling around half
// way from repeating.
void Gamepads::stick(Pad& p) {
  const float ax = std::abs(p.x), ay = std::abs(p.y);
  if (!p.armed) {
    if (std::hypot(p.x, p.y) < kStickRearm) p.armed = true;
    return;
  }
  if (std::max(ax, ay) <= kStickFire || ax == ay) return;  // an exact diagonal says nothing yet
  p.armed = false;
  if (ax > ay) {
    actions_.push_back(p.x > 0 ? PadAction::right : PadAction::left);
  } else {
    // SDL's stick y grows downward.
    actions_.push_back(p.y > 0 ? PadAction::down : PadAction::up);
  }
}

bool Gamepads::handle(const SDL_Event& ev) {
  switch (ev.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For this event `which` is a device index; in the other events it is an instance id.
      if (open_) added(ev.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      removed(ev.cdevice.which);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      Pad* p = find(ev.caxis.which);
      if (!p) return true;
      // Only the left stick is kept. The triggers and the right stick pass through here unused but
      // still count as handled.
      if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        p->x = axis_fraction(ev.caxis.value);
      } else if (ev.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        p->y = axis_fraction(ev.caxis.value);
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN: {
      if (!find(ev.cbutton.which)) return true;
      switch (ev.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          actions_.push_back(PadAction::up);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          actions_.push_back(PadAction::down);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          actions_.push_back(PadAction::left);
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          actions_.push_back(PadAction::right);
          break;
        case SDL_CONTROLLER_BUTTON_A:
          actions_.push_back(PadAction::confirm);
          break;
        case SDL_CONTROLLER_BUTTON_B:
          actions_.push_back(PadAction::back);
          break;
        case SDL_CONTROLLER_BUTTON_START:
          actions_.push_back(PadAction::start);
          break;
        default:
          break;
      }
      return true;
    }
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERTOUCHPADDOWN:
    case SDL_CONTROLLERTOUCHPADMOTION:
    case SDL_CONTROLLERTOUCHPADUP:
    case SDL_CONTROLLERSENSORUPDATE:
      return true;
    default:
      return false;
  }
}

void Gamepads::deliver(Input& in, const PadMenu& menu) {
  // The stick is read once a frame, as it stands after all of its moves: its two axes arrive as
  // separate events, and a push on the diagonal must not count as its first axis alone.
  for (Pad& p : pads_) stick(p);
  // Button actions were queued as their events came, so the stick's, added just above, go last.
  for (PadAction a : actions_) deliver_pad_action(a, in, menu);
  actions_.clear();
}

// Names match exactly, in lower case; the confirm action answers to "a", not "confirm".
std::optional<PadAction> pad_action_named(std::string_view name) {
  constexpr std::pair<std::string_view, PadAction> kNames[] = {
      {"up", PadAction::up},     {"down", PadAction::down}, {"left", PadAction::left},  {"right", PadAction::right},
      {"a", PadAction::confirm}, {"b", PadAction::back},    {"start", PadAction::start}};
  for (const auto& [n, a] : kNames) {
    if (n == name) return a;
  }
  return std::nullopt;
}

void deliver_pad_action(PadAction a, Input& in, const PadMenu& menu) {
  // Stops at the first operation that reports a press, so one action presses at most one button;
  // an empty list presses none.
  auto press_first = [](const std::vector<std::string>& ops) {
    for (const std::string& op : ops) {
      if (press_operation(op)) return true;
    }
    return false;
  };
  switch (a) {
    case PadAction::up:
      // The key is only queued and shows at the next Input::begin_frame(), so delivery has to come
      // before it to count in the same frame.
      in.push_key(Key::up);
      break;
    case PadAction::down:
      in.push_key(Key::down);
      break;
    case PadAction::left:
      in.push_key(Key::left);
      break;
    case PadAction::right:
      in.push_key(Key::right);
      break;
    case PadAction::confirm:
      if (!press_first(menu.confirm)) in.push_key(Key::space);
      break;
    case PadAction::back:
      press_first(menu.back);
      break;
    case PadAction::start:
      press_first(menu.start);
      break;
  }
}

}  // namespace engine
