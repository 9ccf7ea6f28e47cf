#pragma once
// What the screens ask of the runner, the track, the chaser and the camera rig. Every call is
// skipped when that subsystem has no live object in the scene, so the screens also run alone
// (the tests of the flows build only the runner and the screens).
#include <optional>

namespace engine {
class Animator;
}

namespace game::links {

// Chaser.
void chaser_entry();       // its opening approach when a run starts from the menu
void chaser_gap(float d);  // the follow gap behind the runner
void chaser_arm();         // arrival test on, one stumble counted: an early stumble catches
void chaser_reset();       // behind the runner again, hands down
void hands_down();         // every hand-reach weight (chaser and runner) to 0

// Camera rig and camera.
engine::Animator* rig_animator();  // the rig's intro controller, or nullptr
void rig_playallgame();
int run_serial();  // runs handed over so far: changes when a new run begins
void rig_height(float h);
void camera_effect();
// The follow camera's far plane; none when there is no camera.
std::optional<float> camera_far();
void set_camera_far(float f);
void sensors_rotation(bool on);  // the main sensor volume on or off

// Runner and track.
void runner_enter_die_quietly();  // the death pose without reporting the loss again
void runner_flash();              // the pickup flash
void runner_back_to_die();        // the companion object back at the runner
void runner_back_to_ship();       // going home: the runner's home-screen flag
void track_clear_for_revive();    // obstacles and coins around the runner cleared
void track_tutorial_done();       // the generator stops laying the tutorial stretch

}  // namespace game::links
