#pragma once
// What animation writes: local transforms of named parts of a rig. Names are interned once, so a
// pose function that runs every frame addresses bones by a small number, not by string.
#include <cstdint>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

using BoneId = uint32_t;
// The same name always gives the same id for the life of the program. A name is a child path
// ("torso/arm_l") or a bare name, which is looked for among all descendants; "" is the animated
// object itself (its root).
BoneId bone_id(std::string_view name);
const std::string& bone_name(BoneId id);
constexpr BoneId kRootBone = 0;  // bone_id("")

// The object a bone name means under `root`, or nullptr.
GameObject* find_bone(GameObject& root, BoneId id);

struct LocalPose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1.0f};
};

LocalPose blend(const LocalPose& a, const LocalPose& b, float w);  // lerp/slerp, w in [0, 1]
LocalPose read_local(const GameObject& o);
// Writes only what differs, so a pose that stands still does not make the renderer and physics
// think the object moved.
void write_local(GameObject& o, const LocalPose& p, bool position = true, bool rotation = true, bool scale = true);

// Which clock an animation follows: scaled game time freezes with the pause; real time does not
// (the pause countdown).
enum class AnimTime : uint8_t { scaled, real };

}  // namespace engine
