#include "game/data/Soundmanager.h"

namespace game {

// The sources and clips arrive with the sound itself; until then no Soundmanager object exists
// in any scene, so callers find `soundmanager` empty and skip the call.
void Soundmanager::PlaySwipe() {}

}  // namespace game
