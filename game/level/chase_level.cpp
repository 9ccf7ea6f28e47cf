/*
 * Sets up the camera rig and the chaser around the object named "player", which must already
 * exist, or nothing at all is built.
 */
#include "game/level/mainlv.h"

#include "engine/scene/game_object.h"
#include "game/level/chase_rig.h"

namespace game::level {

void build_camera_and_chaser() {
  engine::GameObject* runner = engine::find_object("player");
  if (!runner) return;
  build_camera_rig(runner);
  engine::GameObject* chaser = build_chaser(runner);
  build_reach_points(runner, chaser);
  runner->add<SmoothRunnerDraw>();
  engine::GameObject::create("ChaseStandIn")->add<ChaseStandIn>();
}

}  // namespace game::level
