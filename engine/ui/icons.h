#pragma once
// The game's little pictures, painted in code: coins, keys, hoverboards and every power-up.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

// "coin", "key", "hoverboard", "jetpack", "long_flight", "sneakers", "magnet", "double_coins",
// "gun", "mystery_box". The same texture for the same name; an unknown name is logged and gives
// nullptr (an Image without a texture is a plain panel, so nothing breaks).
TextureHandle icon_texture(std::string_view name);
const std::vector<std::string>& icon_names();

}  // namespace engine
