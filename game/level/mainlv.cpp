#include "game/level/mainlv.h"

#include "engine/core/engine.h"
#include "game/data/managerdata.h"
#include "game/level/effects_level.h"
#include "game/level/items_level.h"
#include "game/level/runner_prefab.h"

namespace game::level {

namespace {
void build() {
  // Saved data first: every other part reads the store only after its defaults exist.
  engine::GameObject::create("managerdata")->add<managerdata>();
  build_runner_shadow(build_runner({0, 0.8f, 0}).runner);
  build_input_objects();
  build_track_objects();
  build_item_objects();
  build_camera_and_chaser();
  build_screens();
}
}  // namespace

void register_mainlv(engine::Engine& eng) {
  eng.register_scene("mainlv", build);
  register_screen_scenes(eng);
}

}  // namespace game::level
