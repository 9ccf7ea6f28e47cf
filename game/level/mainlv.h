#pragma once
// The game level, scene "mainlv": saved data, the runner and its input, the track, the camera
// rig and the chaser, the screens. Each subsystem builds its own part.
namespace engine {
class Engine;
}

namespace game::level {

void register_mainlv(engine::Engine& eng);

// The parts of the level, one per subsystem (each in its own file of game/level/).
void build_track_objects();      // scenery, obstacles, trains, the track generator
void build_camera_and_chaser();  // the camera rig, the camera, the inspector and his dog
void build_screens();            // the screen controller, its panels, the sound player
// The other scenes of the game (splash, main menu), registered by the screens.
void register_screen_scenes(engine::Engine& eng);

}  // namespace game::level
