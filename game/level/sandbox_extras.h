#pragma once
// The sandbox's runner and sounds: a rig of primitives driven by the humanoid poses, switching
// between running, jumping and rolling every few seconds, plus a click for the sandbox's button.
#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"

namespace game::level {

struct SandboxExtras {
  engine::Ref<engine::GameObject> runner;  // the rig's root, named "Runner"
  engine::Ref<engine::AudioSource> click;  // play() it from a button
};

// Builds the rig where `stand_in` stands (the stand-in is destroyed; nullptr puts the rig on the
// middle lane at the origin). Adds the animation and sound systems to the engine when it has none,
// so the scene works however the program was set up.
SandboxExtras sandbox_add_rig_and_sound(engine::GameObject* stand_in);

}  // namespace game::level
