#include "game/level/mainlv.h"

namespace game::level {

void build_track_objects() {}

}  // namespace game::level
