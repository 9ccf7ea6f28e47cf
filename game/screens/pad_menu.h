#pragma once
// Which of the game's on-screen buttons a controller's start, A and B press.
#include "engine/input/gamepad.h"

namespace game {

engine::PadMenu pad_menu();

}  // namespace game
