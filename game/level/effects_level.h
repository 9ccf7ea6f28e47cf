#pragma once
// The small effects of the game level and where they sit.
namespace engine {
class GameObject;
}
namespace game {
class UImanager;
}

namespace game::level {

// The spot under the runner where his shadow falls (a train roof or the track), and the
// renderer told to draw his shadow there.
engine::GameObject* build_runner_shadow(engine::GameObject* runner);

// The run's counters zero-filled: the score to six digits, the coins to five.
void build_counter_zero_fill(UImanager& ui);

// The confetti that bursts from an opened mystery box.
void build_box_confetti(UImanager& ui);

// The gun's blast swells and tumbles for its second.
void add_blast_swell(engine::GameObject* flash);

}  // namespace game::level
