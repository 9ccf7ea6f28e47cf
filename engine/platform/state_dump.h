#pragma once
// The end-of-run state of a run, as JSON for people and scripts (--dump) and as one hash that
// changes with any bit of it (--record / --replay).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Engine;
class GameObject;

// Resolves a name given on the command line to an object: the game's hook first (a behaviour
// field holding an object), else the first object of that name, active or not.
GameObject* object_by_name(Engine& eng, const std::string& name,
                           const std::function<GameObject*(const std::string&)>& field_object);

// One object as the dump shows it: name, activity, world position and euler angles, its direct
// children, and the parameters and current states of its animator if it has one.
nlohmann::json describe_object(GameObject& o, const std::string& name);

// `frame`, `time`, `time_scale`, `store` and `objects` of the engine; the game adds its own keys.
void dump_engine_state(Engine& eng, nlohmann::json& out, const std::vector<std::string>& objects,
                       const std::function<GameObject*(const std::string&)>& field_object);

// Every object's name, activity, world position, rotation and body velocity, time, the random
// generator, the store and `game_state` (the game's own values), folded into 64 bits.
uint64_t state_hash(Engine& eng, const nlohmann::json& game_state);
std::string hash_text(uint64_t h);

}  // namespace engine
