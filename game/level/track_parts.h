#pragma once
// Shared pieces of the track's scene data: the heights every obstacle and section is measured
// from, and the small helpers that hang looks and tagged collision boxes on objects.
#include <string>

#include <glm/vec3.hpp>

#include "game/level/model_kit.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game::level {

// The floor collider's top: the runner's capsule rests on it with the body at y = 0.8.
inline constexpr float kTrackFloor = -0.165f;
// Where the ballast is drawn, a hair below the floor's top so feet never sink into it.
inline constexpr float kTrackGround = -0.17f;
// A stopped train's roof top: above a normal jump (the capsule's bottom peaks near 2.65),
// reached by a ramp or a sneakers jump.
inline constexpr float kRoofTop = 3.0f;
// The bottom edge of a barrier that is rolled under: above the rolling capsule (top near 0.85),
// below the standing one (top near 1.6).
inline constexpr float kRollGap = 1.15f;
// The top of a barrier that is jumped over.
inline constexpr float kLowBarrierTop = 1.0f;
// The side walls of every section, just outside the outer lanes.
inline constexpr float kWallX = 4.6f;
// The walls' colliders: inner faces 0.9 outside the outer lane centres.
inline constexpr float kWallInnerX = 3.4f;
inline constexpr float kWallColliderThickness = 0.4f;
inline constexpr float kSectionLength = 80.0f;

// A child of `parent` at `centre` (parent frame) carrying one box collider and `tag`.
engine::GameObject* tagged_box(engine::GameObject* parent, const std::string& name, const std::string& tag,
                               glm::vec3 centre, glm::vec3 size, glm::vec3 euler = {});
// A trigger box, as above.
engine::GameObject* trigger_box(engine::GameObject* parent, const std::string& name, const std::string& tag,
                                glm::vec3 centre, glm::vec3 size);

// The obstacle templates ("track/..."), registered once per engine.
void register_obstacle_templates(engine::Engine& eng);
// The template names, as the generator's template fields take them.
namespace obstacle {
inline constexpr const char* kTrainRed = "track/train_red";
inline constexpr const char* kTrainBlue = "track/train_blue";
inline constexpr const char* kRamp = "track/train_ramp";
inline constexpr const char* kMovingTrain = "track/train_moving";
inline constexpr const char* kBarLow = "track/barrier_low";
inline constexpr const char* kBarHigh = "track/barrier_high";
inline constexpr const char* kBarTallest = "track/barrier_tallest";
inline constexpr const char* kBridge = "track/bridge";
inline constexpr const char* kBridgeLeft = "track/bridge_left";
inline constexpr const char* kBridgeRight = "track/bridge_right";
inline constexpr const char* kPoles = "track/powerpoles";
}  // namespace obstacle

// The scenery: the 40-unit piece template and the one-piece sections.
inline constexpr const char* kSuburbPiece = "track/suburb40";
void register_scenery_templates(engine::Engine& eng);
engine::GameObject* build_city_section(const std::string& name);     // Map1: city blocks
engine::GameObject* build_station_section(const std::string& name);  // Map2: a station
engine::GameObject* build_special_section(const std::string& name);  // Map4: the cutting
engine::GameObject* build_bridge_section(const std::string& name);   // Map5: over the river
engine::GameObject* build_tunnel_section(const std::string& name);   // Map6hamcho: the tunnel
engine::GameObject* build_start_stretch();                           // behind the start line
engine::GameObject* build_howtoplay();                               // MapHowToPlay
void track_sky();

}  // namespace game::level
