#pragma once
// The game's sunny day: sun, sky gradient and the haze that far scenery fades into, which starts
// `fog_start` and is whole `fog_end` away from the camera.
namespace game::level {

void sunny_sky(float fog_start, float fog_end);

}  // namespace game::level
