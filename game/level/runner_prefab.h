#pragma once
// The runner object as the level builds it: body, capsule, companion, head, models and visuals.
#include <functional>
#include <string_view>

#include "engine/scene/game_object.h"

namespace game {
class Playermuving;
}

namespace game::level {

struct RunnerParts {
  engine::GameObject* runner = nullptr;
  engine::GameObject* checkdie = nullptr;
  Playermuving* movement = nullptr;
};

// Builds the runner at `position` with the sixteen character models when `with_models` is true
// (tests of movement leave them out). The behaviour wakes when the surrounding batch ends.
RunnerParts build_runner(glm::vec3 position, bool with_models = true);

// Starts a run the way the menu's play button will, for scenes with no screens: the runner
// turns to the track and sets off at the run speed.
void start_run_without_screens();

// The input objects of the level: the swipe reader and the input object (double tap, Space).
void build_input_objects();

}  // namespace game::level
