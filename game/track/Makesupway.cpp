#include "game/track/Makesupway.h"

namespace game {

// The track arrives with its scenery and patterns; until then no track generator object exists
// and callers find `makemap` empty.
void Makesupway::randumtheemty() {}
engine::Routine Makesupway::MuvingbackAllemtyWendie() { co_return; }

}  // namespace game
