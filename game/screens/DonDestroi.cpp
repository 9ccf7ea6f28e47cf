/*
 * Asks the engine once, on awake, to carry the object over.
 */
#include "game/screens/DonDestroi.h"

namespace game {

void DonDestroi::awake() { game_object()->keep_across_loads(); }

}  // namespace game
