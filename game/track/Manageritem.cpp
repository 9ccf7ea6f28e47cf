/*
 * Clears the shared power-up flags on waking, and publishes itself through `mngitem` on start.
 */
#include "game/track/Manageritem.h"

namespace game {

void Manageritem::awake() { clear_power_ups(); }

void Manageritem::start() { mngitem = this; }

void Manageritem::DeleteAllItemWendie() { clear_power_ups(); }

}  // namespace game
