#include "game/track/recentre.h"

#include "engine/core/log.h"
#include "engine/scene/world_shift.h"
#include "engine/ui/canvas.h"
#include "game/runner/Playermuving.h"

namespace game {

bool Recentre::due(float z, bool running) { return running && z > kFrom; }

void Recentre::frame_begin() {
  Playermuving* p = Playermuving::player.get();
  if (!p || !due(p->transform().position().z, Playermuving::isplay)) return;
  now();
}

void Recentre::now() {
  // Screens are laid out where their canvas puts them, whatever the world does.
  engine::shift_world({0.0f, 0.0f, -kBy},
                      [](const engine::GameObject& o) { return o.get<engine::Canvas>() != nullptr; });
  engine::log::info("world moved back by {:.0f} ({} times in all)", kBy, engine::world_shift_count());
}

}  // namespace game
