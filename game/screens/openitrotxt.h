#pragma once
// The story text before a run: its lines rise into view one after another, wait, and slide away.
#include <vector>

#include "engine/scene/game_object.h"

namespace engine {
class Animator;
}

namespace game {

class openitrotxt : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> text;  // the lines, in order
  engine::Ref<engine::GameObject> load;               // their parent
  engine::Ref<engine::Animator> amin;
  int x = 0;  // lines whose rise has begun

  void start() override;
  void startopen();  // intro animation event
  void off();        // intro animation event
  engine::Routine Effcts();
  engine::Routine Effctsitem(engine::Ref<engine::GameObject> line);
  engine::Routine Effctsback(engine::Ref<engine::GameObject> line);
};

}  // namespace game
