#pragma once
// The power-up items of the game level and the sensor volumes around the runner.
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game::level {

// The sensor volumes, relative to the runner's z and the ground. They reach past where the fog
// swallows the track (it ends 240 from the camera, itself 5 behind the runner), so a coin or an
// item is awake and drawn before it can be seen: everything the track lays ahead of the runner
// (at most about 180 ahead, a long flight's trail aside) is laid inside them and wakes at once.
// They end far enough behind the runner that a passed carriage is behind the camera too when it
// is switched off.
inline constexpr float kSensorAhead = 250.0f;
inline constexpr float kSensorBehind = 20.0f;
// Every lane and obstacle, but not the side walls (at 4.4 and beyond).
inline constexpr float kSensorHalfWidth = 4.2f;
// Above the ballast, so the floor of every section stays out of it, up past the flights' 14.9.
inline constexpr float kSensorBottom = 0.0f;
inline constexpr float kSensorTop = 24.0f;

// "items/<draw name>" for the draw names of the item spots ("x2coin", "giay", ... "gun").
std::string item_template_name(std::string_view drawname);
// The tag an item of that draw name carries; nullptr for an unknown name.
const char* item_tag(std::string_view drawname);
std::vector<std::string> item_draw_names();
void register_item_templates(engine::Engine& eng);

// The two sensor volumes following `runner` (a root "sensors" with "goodCPU" and "GoddCPUshow").
engine::GameObject* build_sensors(engine::GameObject* runner);

// The item templates handed to the track generator, the power-up holder and the sensors. Built
// after the runner and the track.
void build_item_objects();

}  // namespace game::level
