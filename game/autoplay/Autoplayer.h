#pragma once
// The built-in player (--autoplay). It looks at what a person sees of the track ahead: the
// hazards and coins in the three lanes within its sight, never the generator's future draws.
// It steers only by swiping the pointer through the engine's input, and presses the screens'
// buttons by name to start, revive and play again.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/platform/driver.h"
#include "engine/scene/world_shift.h"

namespace game::autoplay {

// An axis-aligned box of the world the player can see.
struct Seen {
  glm::vec3 lo, hi;
  enum class Kind : uint8_t { hazard, ramp, coin, roof, item } kind;
  float closing = 0;  // how fast it comes toward the runner (a rolling train), units per game second
};

// What one lane looks like from the runner, in distances ahead of his front.
struct LaneView {
  std::optional<float> hazard;  // nearest hazard that would hit his body (a rolling train's
                                // counts as where they meet, as if it stood still)
  float hazard_top = 0;         // its top and bottom, relative to his feet
  float hazard_bottom = 0;
  bool ramped = false;        // a ramp leads up before that hazard: the way goes over it
  std::optional<float> wall;  // the first hazard he can neither jump, roll under nor run over
  std::optional<float> leap;  // the end of the roof he runs along, where a jump takes him to the next
  bool clear_beside = true;   // nothing beside him now: a lane change into it is safe
  float opens = 0;            // how much farther he runs before it is clear beside him
  int coins = 0;              // coins ahead at a height he runs through
  std::optional<float> item;  // the nearest power-up so placed
};

enum class Move : uint8_t { none, left, right, jump, roll };

// The decision, apart from the engine so that it can be checked on small tables of lanes.
// `lane` is the runner's lane (0 = x -2.5 ... 2 = x 2.5), `speed` world units per real second.
Move choose(const std::array<LaneView, 3>& lanes, int lane, float speed);

// With a hoverboard in stock, a crash that `m` does not steer him out of is near enough to ride
// out on the board.
bool board_now(const LaneView& here, Move m, float speed);

// How far he runs before another jump or roll may follow the move `m` made for `here` at `z`:
// swiping again mid-air or mid-roll would spoil the first.
float hop_until(Move m, const LaneView& here, float z);

// Sorts what is seen into the three lanes for a runner at `runner` (his origin; the body spans
// 0.95 below to 0.8 above it) running `run_speed` units per game second.
std::array<LaneView, 3> look(const std::vector<Seen>& seen, const glm::vec3& runner, float run_speed = 16.0f);

// Coming down at the end of a flight: he runs `from` farther at height `y`, then falls from there,
// his origin rising at `vy` and pulled down by `g` (units per game second, and per second squared).
struct Fall {
  float from = 0;
  float y = 0, vy = 0;
  float g = 40;
};

// How far he runs (at `run_speed` units per game second) before his feet are on the track.
float landing_run(const Fall& f, float run_speed);

// The lane to come down in from a flight, where no jump or roll is his until he is down: his own
// unless something there meets him in the air, is where he lands or stands too soon after it;
// else the nearest lane that is clear, and with the most room after the landing.
int landing_lane(const std::vector<Seen>& seen, const glm::vec3& runner, const Fall& f, float run_speed, int lane);

class Autoplayer : public engine::Autoplayer, public engine::WorldShiftListener {
 public:
  static constexpr float kSight = 50.0f;

  void before_frame(engine::Engine& eng, const Press& press) override;
  void report(std::ostream& out) override;
  // Where he has been and where he means to hop move with the world; the distance goes on.
  void on_world_shift(const glm::vec3& offset) override;

  int deaths() const { return deaths_; }
  int boards_ridden() const { return boards_; }

 private:
  void gather(engine::Engine& eng, const glm::vec3& runner);
  // The lists keep their room from the start: the built-in player plays like part of the game,
  // and allocates nothing once a run is under way.
  template <class T>
  static std::vector<T> reserved(size_t n) {
    std::vector<T> v;
    v.reserve(n);
    return v;
  }
  void swipe(engine::Engine& eng, Move m);

  std::vector<Seen> seen_ = reserved<Seen>(512);
  std::vector<glm::vec3> gesture_;  // pointer positions still to come, one per frame
  int gesture_step_ = 0;
  int cooldown_ = 0;
  int idle_frames_ = 0;
  std::optional<int> target_lane_;  // the lane a lane change is heading for
  int target_frames_ = 0;
  std::optional<float> hop_until_z_;  // no second jump or roll before he is past this
  bool was_playing_ = false;
  int deaths_ = 0;
  int boards_ = 0;                     // hoverboards he got on to ride out a crash
  int board_wait_ = 0;                 // frames before asking for the board again
  std::optional<double> first_death_;  // seconds of frames into his first run
  double first_run_at_ = -1;
  double last_seen_at_ = 0;
  int coins_collected_ = 0;
  int last_coins_ = 0;
  int runs_ = 0;
  float best_score_ = 0;
  float farthest_z_ = 0;
  double shifted_back_ = 0;       // what the world moved back by, added to the distance he reports
  std::optional<float> stall_z_;  // where he last made headway
  int stall_frames_ = 0;
  int stall_tries_ = 0;
  bool after_flight_ = false;          // up in a flight, or still coming down from one
  std::optional<float> flight_end_z_;  // the coin closing the flight's trail, when in sight
};

}  // namespace game::autoplay
