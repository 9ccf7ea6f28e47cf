#pragma once
// The sixteen playable characters, each a rig of primitives described by one row of the table in
// characters.cpp (proportions, body parts and colours, accessories, prop). Every model has the same bones, so
// one set of procedural poses drives them all:
//
//   KEY (feet at y = 0, facing +z)
//   ├─ hips ─ torso ─ neck ─ head_model
//   │    │       ├─ arm_l ─ forearm_l ─ hand_l ─ magnet_visual (hidden)
//   │    │       ├─ arm_r ─ forearm_r ─ hand_r ─ gun (hidden)
//   │    │       └─ longflight_visual (hidden)
//   │    ├─ leg_l ─ shin_l ─ foot_l ─ anchor_foot_l
//   │    └─ leg_r ─ shin_r ─ foot_r ─ anchor_foot_r
//   ├─ board_holder ─ vanchinh, vantron, vancamap (hidden)
//   └─ props (the home screen's prop beside the character)
//
// "_l" is the character's own left, -x. Each bone's pivot is its joint (hip, knee, shoulder,
// elbow, wrist, ankle) and its meshes hang from it, so turning a bone swings the limb. The
// meshes are children named "<bone>_mesh" (and "<bone>_mesh_glow" where something glows).
#include <array>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game::level {

// In the order of the saved-data table.
inline constexpr std::array<std::string_view, 16> kCharacterKeys = {
    "nvchinh",           "nvgirl",         "nvgau",      "nv_quillo_new_01",
    "nv_captain_01",     "nv_stickman_01", "nv_akane",   "nv_congchua",
    "nv_fall_guy_trice", "nv_seek",        "nv_quillo1", "nv_quillo2",
    "nv_stick1",         "nv_stick2",      "nv_stick3",  "nv_amongus",
};

// The model of character KEY under `parent` (null: a root object); an unknown key builds the
// main hero under that name.
engine::GameObject* build_character(std::string_view key, engine::GameObject* parent);

}  // namespace game::level
