#include "game/runner/run_state.h"

#include <cmath>

namespace game {

namespace run_state {
void reset() {
  PlayermuvingShared::speedmuving = 15.0f;
  PlayermuvingShared::isplay = false;
  PlayermuvingShared::player = nullptr;
  ManageritemFlags::clear_power_ups();
  ManageritemFlags::box = false;
  ManageritemFlags::mngitem = nullptr;
}
}  // namespace run_state

namespace lanes {
float nearest(float x) {
  float best = kCentres[0];
  float best_d = std::fabs(x - best);
  for (float c : kCentres) {
    const float d = std::fabs(x - c);
    if (d < best_d) {  // strictly closer: ties keep the earlier centre
      best = c;
      best_d = d;
    }
  }
  return best;
}
}  // namespace lanes

}  // namespace game
