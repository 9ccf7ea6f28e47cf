#pragma once
// The game's icons by name: "coin", "key", "hoverboard", "jetpack", "long_flight", "sneakers",
// "magnet", "double_coins", "gun", "mystery_box".

namespace game::level {

// Registers every icon of the game with the engine; harmless to call again.
void register_icons();

}  // namespace game::level
