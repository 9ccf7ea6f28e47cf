#include "game/level/mainlv.h"

namespace game::level {

void build_camera_and_chaser() {}

}  // namespace game::level
