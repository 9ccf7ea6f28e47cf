#include "game/runner/run_state.h"

#include <cmath>

namespace game {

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
