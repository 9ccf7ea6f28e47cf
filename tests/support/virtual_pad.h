#pragma once
// A game controller made in software through SDL's virtual joystick: plugged in, its stick and
// buttons set, pulled out, as a player's would be.
#include <SDL2/SDL.h>

#include <string>

namespace testing_support {

class VirtualPad {
 public:
  VirtualPad() = default;
  ~VirtualPad() { detach(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  // Needs SDL's joystick support started; false (reason in SDL_GetError) when it cannot attach.
  bool attach() {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Every axis and button in SDL's controller order, so the index is the controller's own.
    d.naxes = SDL_CONTROLLER_AXIS_MAX;
    d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    d.name = "Quillo test pad";
    const int index = SDL_JoystickAttachVirtualEx(&d);
    if (index < 0) return false;
    joystick_ = SDL_JoystickOpen(index);
    if (!joystick_) return false;
    id_ = SDL_JoystickInstanceID(joystick_);
    return true;
  }
  void detach() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
        SDL_JoystickDetachVirtual(i);
        break;
      }
    }
    id_ = -1;
  }
  bool attached() const { return joystick_ != nullptr; }

  // A fraction of the axis's travel, -1 to 1 (the stick's y grows downward).
  void axis(SDL_GameControllerAxis a, float f) {
    const float v = f * 32767.0f;
    SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(v < -32768.0f ? -32768.0f : v));
  }
  void stick(float x, float y) {
    axis(SDL_CONTROLLER_AXIS_LEFTX, x);
    axis(SDL_CONTROLLER_AXIS_LEFTY, y);
  }
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? SDL_PRESSED : SDL_RELEASED);
  }

 private:
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

}  // namespace testing_support
