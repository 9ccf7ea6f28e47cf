#include "game/level/mainlv.h"

namespace game::level {

void build_screens() {}

}  // namespace game::level

namespace game::level {

void register_screen_scenes(engine::Engine&) {}

}  // namespace game::level
