#pragma once
// The coin pieces of the level: the coin the generator lays, the sparkle of a pickup and the
// "hidecoin" pieces of the special section.
#include "engine/core/engine.h"

namespace game {
class Makesupway;
}

namespace game::level {

namespace coins {
inline constexpr const char* kCoin = "track/coin";
inline constexpr const char* kSparkle = "track/sparkle";
inline constexpr const char* kJetpackEnd = "track/coin_jetpack_end";
inline constexpr const char* kLongFlightEnd = "track/coin_long_flight_end";
// The coin's trigger radius: wide enough that a runner passing through the lane's centre line
// takes it, narrow enough that the next lane's coins stay where they are.
inline constexpr float kTriggerRadius = 0.6f;
}  // namespace coins

// Registers the coin and sparkle templates, once per engine.
void register_coin_templates(engine::Engine& eng);
// Gives the generator its coin template and its "hidecoin" pieces (placed in the special
// section, `Map4`).
void build_coin_objects(Makesupway& generator);

}  // namespace game::level
