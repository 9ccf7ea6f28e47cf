#pragma once
// The run's counters as fixed-width numbers: the distance padded to six digits, the coins to
// five, with leading zeros.
#include <string>

#include "engine/scene/game_object.h"

namespace engine {
class Text;
}

namespace game {

class autoscale : public engine::Behaviour {
 public:
  static inline engine::Ref<autoscale> atsc;

  engine::Ref<engine::Text> distance, valuecointxt;

  // The zeros that go in front of a text of `length` characters.
  static std::string distance_zeros(size_t length);
  static std::string coin_zeros(size_t length);

  void awake() override;
  void update() override;
  // Pads both displays once (the pause panel calls it as the run stops).
  void toscale();
};

}  // namespace game
