#pragma once
// The hoverboards and the power-up gear the runner wears.
#include <string_view>

namespace engine {
class GameObject;
}

namespace game::level {

// The three hoverboards: "vanchinh" (the classic), "vantron" (the round neon one) and "vancamap"
// (camouflage). The origin is the middle of the deck's top, so whatever stands on it puts its
// soles at the origin; the board runs along +z. Unknown keys build the classic board.
engine::GameObject* build_board(std::string_view board_key, engine::GameObject* parent);
// "baycao": twin tanks with flames for the jetpack power-up, hidden. The origin is where the
// harness touches the wearer's back; the tanks stand behind it (-z).
engine::GameObject* build_jetpack(engine::GameObject* parent);
// One glowing power sneaker, "giayleft" or "giayrigh" (side < 0 is the left one), hidden. The
// origin is the ankle and the sole sits 0.08 below it, like the feet of the characters.
engine::GameObject* build_sneakers(engine::GameObject* parent, int side);
// "downvan": the classic board under a rolling runner, hidden.
engine::GameObject* build_downvan(engine::GameObject* parent);

}  // namespace game::level
