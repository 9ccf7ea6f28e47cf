#include "game/autoplay/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/button.h"
#include "game/chase/emty.h"
#include "game/data/managerdata.h"
#include "game/runner/Playermuving.h"
#include "game/screens/UImanager.h"
#include "game/track/Shipmuving.h"

namespace game::autoplay {

namespace {

constexpr float kFeet = 0.95f, kHead = 0.8f;  // the runner's body about his origin
constexpr float kLaneHalf = 0.7f;             // what lies this near a lane's centre is in it
constexpr float kSideReach = 1.15f;           // a lane's own carriage sides lie this near its centre
// Sideways he reaches a lane's edge after about a unit of run: a side ending this little ahead of
// his centre is behind him by then.
constexpr float kSidePassed = 0.3f;
constexpr float kJumpable = 1.6f;         // tops below this over the feet are jumped (a jump
                                          // lifts the feet about 2.8 at its peak)
constexpr float kRollable = 0.95f;        // bottoms above this over the feet are rolled under
constexpr float kLaneChangeTime = 0.55f;  // seconds a lane change needs to be safe
constexpr float kGroundY = 0.8f;          // his origin's height running on the track
constexpr float kRoofTop = 3.0f;          // a standing train's roof, run along from a ramp
// Feet this high are a flight's (at 14.9): no jump, even in super sneakers off a roof, gets there.
constexpr float kFlightFeet = 12.0f;
constexpr float kTrainRoll = 10.0f;  // a rolling train's speed, units per game second
// A jump clears a low barrier from about 1.6 to 10 units of run after take-off, and a roll keeps
// him low for the next 8 (half a game second at 16); both are measured in run, not in time, so
// they are taken this far before the barrier whatever the game's speed.
constexpr float kJumpReach = 4.0f;
constexpr float kRollReach = 4.8f;
constexpr float kRollRun = 8.0f;
// From a roof a jump carries him about 12 units (three quarters of a game second): a gap up to
// this long to the next carriage is jumped, this far before the roof's end.
constexpr float kLeapGap = 8.5f;
constexpr float kLeapReach = 1.0f;
// What nothing stops: the room of a lane with no wall within sight.
constexpr float kEndless = 1e9f;

// Choosing a lane.
constexpr float kChangeMargin = 3.0f;  // run a lane must leave beyond a lane change's own
// With less room than this (seconds of run, and a margin) any way out is better than none.
constexpr float kLastChanceTime = 0.3f, kLastChanceRun = 1.5f;
constexpr float kMuchMoreRoom = 4.0f;  // a way out is worth taking when it leaves this much more
// A neighbour that opens beside him this soon (seconds of run, and a margin) is waited for.
constexpr float kOpeningTime = 0.15f, kOpeningRun = 1.0f;
constexpr float kRoomCounted = 60.0f;  // room beyond this is as good as endless
constexpr float kCoinWorth = 2.0f;     // a coin is worth this much room
constexpr float kItemWorth = 14.0f;    // and a power-up this much
// Coins and power-ups farther off than this are for later: the lane may change twice before.
constexpr float kPickupSight = 40.0f;
// A lane is safe to go into for them with nothing in it for this many lane changes' run, and
// at least this far.
constexpr float kSafeChanges = 2.0f, kSafeRun = 20.0f;
// What he runs through, over his feet: his body and a little over his head.
constexpr float kReachLow = -1.0f, kReachHigh = 2.0f;
// A crash he cannot steer out of is ridden out on a board this soon (seconds of run, and a margin).
constexpr float kBoardTime = 0.35f, kBoardRun = 2.0f;
constexpr float kSwitchGain = 6.0f;   // a lane must be this much better to change into it
constexpr float kPassingRoom = 1.5f;  // the lane changed into leaves this many lane changes' run

// Swiping like a person.
constexpr int kIdleFrames = 45;            // between runs, frames between presses of the screens' buttons
constexpr float kFirstSwipeZ = 1.0f;       // swipes are read only past this ...
constexpr float kFirstSwipeSpeed = 10.0f;  // ... and above this speed
constexpr int kBoardPause = 60;            // frames between asks for the board
constexpr float kOverBar = 0.5f;           // feet this far over a bar's top pass over it
constexpr float kStallRun = 0.5f;          // less run than this ...
constexpr int kStallFrames = 60;           // ... in this many frames is being held up
constexpr int kStallPause = 20;            // frames after a swipe out of a stall
constexpr float kArrived = 0.3f;           // this near the lane's centre a lane change is over
constexpr int kChangeFrames = 30;          // a lane change not begun by then is let go
constexpr int kHopPause = 4;               // frames after a jump or a roll
constexpr int kChangePause = 6;            // frames after a lane change
constexpr float kHopPast = 1.0f;           // one hop per barrier: the next waits until this far past it
constexpr float kLeapLanding = 3.0f;       // or this far past a roof's end jumped from
constexpr float kRollStandUp = 0.2f;       // and past the end of the roll
// Two lane changes in a row: from the swipe he is out of the middle lane's width again after
// about this long (real seconds, at the time scale of 0.8 most of a run is played at; and a
// margin), and within reach of the far lane's carriage sides after this.
constexpr float kThroughTime = 0.45f, kThroughRun = 1.0f;
constexpr float kFarSideTime = 0.3f;

// Landing from a flight.
constexpr float kLandAir = 0.3f;       // what he passes over in the air he clears by this much
constexpr float kLandHop = 3.0f;       // a barrier this far past the landing is jumped or rolled in time
constexpr float kLandLaneCost = 2.0f;  // room a lane change costs when choosing where to land
constexpr float kFlightY = 12.0f;      // his origin this high is flying
constexpr float kLandedY = 1.6f;       // and this low is down on the track

bool is_hazard(std::string_view tag) {
  return tag == tags::die || tag == tags::ship || tag == tags::shipnotdie || tag == tags::thanhchan || tag == tags::cau;
}

// The power-ups, as the runner tells them apart.
bool is_item(std::string_view tag) {
  return tag == tags::x2coin || tag == tags::iteamgiay || tag == tags::namcham || tag == tags::bay ||
         tag == tags::baycao || tag == tags::key || tag == tags::hopqua || tag == tags::van || tag == tags::gun;
}

int lane_of(float x) {
  const float c = lanes::nearest(x);
  return c < -1.0f ? 0 : c > 1.0f ? 2 : 1;
}

}  // namespace

std::array<LaneView, 3> look(const std::vector<Seen>& seen, const glm::vec3& runner, float run_speed) {
  std::array<LaneView, 3> v{};
  const float feet = runner.y - kFeet, head = runner.y + kHead;
  // The way ahead is judged from the ground: a jump ends and a roof runs out, and what he meets
  // then is what stands on the track. Only a roof he is on, and the roofs joined to it, carry him.
  const float ground_feet = kGroundY - kFeet, ground_head = kGroundY + kHead;
  const bool up_high = feet > kRoofTop - 0.6f;

  const float front = runner.z + 0.46f;
  struct Hit {
    float d;  // where he meets it, in his own run
    const Seen* s;
  };
  // Kept from call to call: the player looks every frame and must not allocate to do it.
  thread_local std::vector<Hit> hits;
  thread_local std::vector<const Seen*> ramps, roofs;
  if (ramps.capacity() == 0) {
    hits.reserve(256);
    ramps.reserve(256);
    roofs.reserve(256);
  }
  for (int l = 0; l < 3; ++l) {
    const float cx = lanes::kCentres[l];
    LaneView& lane = v[static_cast<size_t>(l)];
    hits.clear();
    ramps.clear();
    roofs.clear();
    for (const Seen& s : seen) {
      if (s.hi.z < runner.z - 1.0f) continue;  // behind him
      if (s.hi.x < cx - kLaneHalf || s.lo.x > cx + kLaneHalf) {
        // A carriage's sides stand at the lane's edges: beside him they bounce a lane change
        // back, though nothing is left in the middle of the lane once its front is past.
        if (s.kind == Seen::Kind::hazard && s.hi.x >= cx - kSideReach && s.lo.x <= cx + kSideReach && s.hi.y > feet &&
            s.lo.y < head && s.lo.z < front + 2.5f && s.hi.z > runner.z + kSidePassed) {
          lane.clear_beside = false;
          lane.opens = std::max(lane.opens, s.hi.z - runner.z - kSidePassed);
        }
        continue;
      }
      if (s.kind == Seen::Kind::coin || s.kind == Seen::Kind::item) {
        // Coins lie in lines he follows, up roofs and over barriers too; a power-up counts only
        // where it lies in his way: up on a roof from the track, or over his head, it is no
        // reason to change lanes.
        const float y = (s.lo.y + s.hi.y) * 0.5f - feet;
        const float ahead = s.lo.z - front;
        if (s.kind == Seen::Kind::coin) {
          ++lane.coins;
          continue;
        }
        // Up in a flight the power-ups closing its trail are left alone: the flight ends there, and
        // he comes down in that lane with no jump or roll left to him.
        if (feet > kFlightFeet || y < kReachLow || y > kReachHigh || ahead > kPickupSight || s.hi.z < runner.z)
          continue;
        if (!lane.item || ahead < *lane.item) lane.item = std::max(ahead, 0.0f);
        continue;
      }
      if (s.kind == Seen::Kind::ramp) {
        ramps.push_back(&s);
        continue;
      }
      if (s.kind == Seen::Kind::roof) {
        if (s.closing <= 0) roofs.push_back(&s);
        continue;
      }
      if (s.hi.y <= ground_feet || s.lo.y >= ground_head) continue;  // over the track or under it
      // A rolling train meets him sooner than where it is now.
      const float meet = run_speed / (run_speed + std::max(s.closing, 0.0f));
      const float d = (s.lo.z - front) * (s.lo.z > front ? meet : 1.0f);
      // Beside him now, or there before a lane change ends: he could not change into this lane.
      if (d < 2.5f && s.hi.z > runner.z - 1.0f && s.hi.y > feet && s.lo.y < head) {
        lane.clear_beside = false;
        lane.opens = std::max(lane.opens, s.hi.z - runner.z + 1.0f);
      }
      if (d < -0.5f) continue;
      hits.push_back({std::max(d, 0.0f), &s});
    }
    std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) { return x.d < y.d; });
    // Up a ramp onto a standing train, he runs along its roof and over every carriage joined to
    // it; what stands under the roof's height there is beneath his feet.
    std::optional<float> roof_end;  // none: he is not running along roofs
    auto extend_roof = [&](float z) { roof_end = roof_end ? std::max(*roof_end, z) : z; };
    auto along_roofs = [&](float from) {
      for (bool grew = true; grew;) {
        grew = false;
        for (const Seen* r : roofs) {
          if (roof_end && r->lo.z <= *roof_end + 1.0f && r->hi.z > *roof_end && r->hi.z > from) {
            roof_end = r->hi.z;
            grew = true;
          }
        }
      }
    };
    if (feet > kRoofTop + 0.2f) roof_end = runner.z;  // in the air off a roof: he comes down on the next
    if (up_high) {
      // On a roof already (his own lane's, or one level with him beside).
      for (const Seen* r : roofs) {
        if (r->lo.z <= runner.z + 0.5f && r->hi.z > runner.z && r->hi.y <= feet + 0.5f) extend_roof(r->hi.z);
      }
      along_roofs(runner.z);
    }
    bool nearest_set = false;
    for (const Hit& h : hits) {
      const Seen& s = *h.s;
      const bool under_roof = s.closing <= 0 && s.hi.y <= kRoofTop + 0.1f;
      bool ridden = under_roof && roof_end && s.lo.z <= *roof_end + 1.0f;
      if (!ridden && under_roof) {
        for (const Seen* r : ramps) {
          if (r->lo.z < s.lo.z && r->hi.z >= s.lo.z - 1.5f) ridden = true;
        }
      }
      // A short gap to the next carriage is jumped from the roof's end.
      if (!ridden && under_roof && roof_end && s.lo.z > *roof_end && s.lo.z <= *roof_end + kLeapGap) {
        ridden = true;
        if (!lane.leap) lane.leap = std::max(*roof_end - front, 0.0f);
      }
      if (ridden) {
        extend_roof(s.hi.z);
        along_roofs(s.lo.z);  // along the roof that starts there and every roof joined to it
        if (!nearest_set) {
          nearest_set = true;
          lane.hazard = h.d;
          lane.hazard_top = s.hi.y - ground_feet;
          lane.hazard_bottom = s.lo.y - ground_feet;
          lane.ramped = true;
        }
        continue;
      }
      const float top = s.hi.y - ground_feet, bottom = s.lo.y - ground_feet;
      if (!nearest_set) {
        nearest_set = true;
        lane.hazard = h.d;
        lane.hazard_top = top;
        lane.hazard_bottom = bottom;
      }
      if (top > kJumpable && bottom < kRollable) {
        lane.wall = h.d;
        break;
      }
    }
  }
  return v;
}

Move choose(const std::array<LaneView, 3>& lanes, int lane, float speed) {
  const LaneView& here = lanes[static_cast<size_t>(lane)];
  const float change_reach = speed * kLaneChangeTime + kChangeMargin;
  auto passable = [](const LaneView& l) {
    return l.ramped || l.hazard_top <= kJumpable || l.hazard_bottom >= kRollable;
  };
  // How far a lane lets him run before something he cannot get past.
  auto room = [&](const LaneView& l) { return !l.hazard || passable(l) ? l.wall.value_or(kEndless) : *l.hazard; };
  auto toward = [&](int to) { return to > lane ? Move::right : Move::left; };

  const float here_room = room(here);
  if (here.leap && *here.leap < kLeapReach) return Move::jump;
  // Something he cannot pass comes soon: into the neighbour with the most room that is open
  // beside him, or else the one that opens beside him first.
  if (here_room < change_reach) {
    std::optional<int> best;
    float best_room = here_room;
    // From an outer lane the middle is also the way to the far lane: across it in a gap
    // between rolling trains, into a lane whose carriages end beside him by the time he gets there.
    auto through_room = [&](int n) {
      const LaneView& via = lanes[static_cast<size_t>(n)];
      if (lane == 1 || n != 1) return room(via);
      const LaneView& far = lanes[static_cast<size_t>(2 - lane)];
      const float crossing = speed * kThroughTime + kThroughRun;
      const bool gap = via.ramped || via.hazard.value_or(kEndless) > crossing;
      const bool far_opens = far.clear_beside || far.opens < speed * kFarSideTime;
      return gap && far_opens ? std::max(room(via), room(far)) : room(via);
    };
    for (int n : {lane - 1, lane + 1}) {
      if (n < 0 || n > 2) continue;
      const LaneView& l = lanes[static_cast<size_t>(n)];
      if (l.clear_beside && through_room(n) > best_room) {
        best = n;
        best_room = through_room(n);
      }
    }
    // Into another wall only a little farther off is no way out; while there is time, he waits
    // for a neighbour to open beside him instead.
    const bool last_chance = here_room < speed * kLastChanceTime + kLastChanceRun;
    if (best && (best_room > here_room + kMuchMoreRoom || last_chance)) {
      // A neighbour with far more room that opens beside him in a moment is worth the wait, if
      // a lane change still fits in after it.
      for (int n : {lane - 1, lane + 1}) {
        if (n < 0 || n > 2) continue;
        const LaneView& l = lanes[static_cast<size_t>(n)];
        if (!l.clear_beside && l.opens < here_room - (speed * kOpeningTime + kOpeningRun) &&
            room(l) > best_room + kMuchMoreRoom)
          return Move::none;
      }
      return toward(*best);
    }
  }
  // A barrier to jump or roll under, or a ramp to run up: take it when it comes.
  if (here.hazard && !here.ramped && passable(here)) {
    const bool jump = here.hazard_top <= kJumpable;
    if (*here.hazard < (jump ? kJumpReach : kRollReach)) return jump ? Move::jump : Move::roll;
    if (*here.hazard < change_reach) return Move::none;
  }
  if (here_room < change_reach) return Move::none;
  // Nothing pressing: head for room first, then for coins.
  int best = lane;
  auto worth = [](const LaneView& l) {
    return static_cast<float>(l.coins) * kCoinWorth + (l.item ? kItemWorth : 0.0f);
  };
  float best_score = std::min(here_room, kRoomCounted) + worth(here);
  for (int n = 0; n < 3; ++n) {
    if (n == lane) continue;
    const LaneView& l = lanes[static_cast<size_t>(n)];
    // Only lanes whose way there is open: the neighbour itself, or the middle on the way.
    const LaneView& via = lanes[static_cast<size_t>((n + lane) / 2)];
    if (!l.clear_beside || !via.clear_beside) continue;
    // Passing through, he must not meet a barrier mid-change.
    if (room(l) < change_reach * kPassingRoom || room(via) < change_reach ||
        (!via.ramped && via.hazard && *via.hazard < change_reach))
      continue;
    if (!l.ramped && l.hazard && *l.hazard < change_reach) continue;
    // A power-up draws him only into a lane that is safe: nothing to jump, roll under or dodge
    // there for a while, nor on the way.
    const float safe_run = std::max(change_reach * kSafeChanges, kSafeRun);
    const bool safe =
        l.hazard.value_or(kEndless) > safe_run && via.hazard.value_or(kEndless) > change_reach * kSafeChanges;
    const float score = std::min(room(l), kRoomCounted) + static_cast<float>(l.coins) * kCoinWorth +
                        (safe && l.item ? kItemWorth : 0.0f);
    if (score > best_score + kSwitchGain) {
      best = n;
      best_score = score;
    }
  }
  return best == lane ? Move::none : toward(best);
}

bool board_now(const LaneView& here, Move m, float speed) {
  if (m == Move::left || m == Move::right || !here.hazard) return false;
  const bool passable = here.ramped || here.hazard_top <= kJumpable || here.hazard_bottom >= kRollable;
  const float room = passable ? here.wall.value_or(kEndless) : *here.hazard;
  return room < speed * kBoardTime + kBoardRun;
}

float hop_until(Move m, const LaneView& here, float z) {
  // The leap off a roof's end is this jump only when that end is at hand: a roof seen farther on
  // (up a ramp after a barrier) gets its own jump when he gets there.
  if (m == Move::jump && here.leap && *here.leap < kLeapReach) return z + *here.leap + kLeapLanding;
  const float until = z + here.hazard.value_or(kEndless) + kHopPast;
  // The first roll's end stands him up whatever came after it: a second one waits for it.
  return m == Move::roll ? std::max(until, z + kRollRun + kRollStandUp) : until;
}

float landing_run(const Fall& f, float run_speed) {
  // y + vy t - g t^2 / 2 = ground, for the later root.
  const float drop = f.y - kGroundY;
  if (drop <= 0) return f.from;
  const float g = std::max(f.g, 1.0f);
  const float t = (f.vy + std::sqrt(f.vy * f.vy + 2.0f * g * drop)) / g;
  return f.from + run_speed * t;
}

namespace {
// His origin's height after `run` of the fall's run.
float fall_height(const Fall& f, float run, float run_speed) {
  if (run <= f.from) return f.y;
  const float t = (run - f.from) / run_speed;
  return std::max(f.y + f.vy * t - 0.5f * f.g * t * t, kGroundY);
}
}  // namespace

int landing_lane(const std::vector<Seen>& seen, const glm::vec3& runner, const Fall& f, float run_speed, int lane) {
  const float v = std::max(run_speed, 1.0f);
  const float land = landing_run(f, v);
  const float front = runner.z + 0.46f;
  const float ground_feet = kGroundY - kFeet, ground_head = kGroundY + kHead;
  // After the landing he needs the room of a lane change before anything he cannot jump or roll.
  const float change_room = v * kLaneChangeTime + kChangeMargin;
  std::array<float, 3> score{};
  std::array<bool, 3> ok{};
  for (int l = 0; l < 3; ++l) {
    const float cx = lanes::kCentres[l];
    bool blocked = false;
    float room = kRoomCounted;
    for (const Seen& s : seen) {
      if (s.kind != Seen::Kind::hazard) continue;
      if (s.hi.x < cx - kLaneHalf || s.lo.x > cx + kLaneHalf) continue;
      if (s.hi.y <= ground_feet || s.lo.y >= std::max(ground_head, f.y + kHead)) continue;
      // A rolling train comes on while he falls: where they meet, and where its end is then.
      const float meet = v / (v + std::max(s.closing, 0.0f));
      const float d = (s.lo.z - front) * (s.lo.z > front ? meet : 1.0f);
      const float end = (s.hi.z - runner.z) * meet;
      if (end < 0) continue;  // behind him by the time he gets there
      const float top = s.hi.y - ground_feet, bottom = s.lo.y - ground_feet;
      const bool wall = top > kJumpable && bottom < kRollable;
      if (d < land) {
        // Met in the air: its front is cleared with his feet over it, and what he does not come
        // down onto, all the way he is above it. A standing train's roof carries him.
        const bool roof = s.closing <= 0 && s.hi.y <= kRoofTop + 0.1f;
        const float feet_in = fall_height(f, std::max(d, 0.0f), v) - kFeet;
        if (feet_in < s.hi.y + kLandAir) blocked = true;
        if (end > land ? !roof : fall_height(f, end, v) - kFeet < s.hi.y + kLandAir) blocked = true;
        continue;
      }
      const float after = d - land;
      if (wall) {
        room = std::min(room, after);
        if (after < change_room) blocked = true;
      } else if (after < kLandHop) {
        blocked = true;
      }
    }
    ok[static_cast<size_t>(l)] = !blocked;
    score[static_cast<size_t>(l)] = room - kLandLaneCost * static_cast<float>(std::abs(l - lane));
  }
  if (ok[static_cast<size_t>(lane)]) return lane;
  int best = lane;
  for (int l = 0; l < 3; ++l) {
    const size_t i = static_cast<size_t>(l);
    if (ok[i] && (best == lane || score[i] > score[static_cast<size_t>(best)])) best = l;
  }
  return best;
}

void Autoplayer::gather(engine::Engine& eng, const glm::vec3& runner) {
  seen_.clear();
  flight_end_z_.reset();
  for (const auto& up : eng.objects()) {
    engine::GameObject* o = up.get();
    if (!o || o->destroying() || !o->active_in_hierarchy()) continue;
    const std::string& tag = o->tag();
    Seen::Kind kind;
    if (is_hazard(tag)) {
      kind = Seen::Kind::hazard;
    } else if (tag == tags::upcamera) {
      kind = Seen::Kind::ramp;
    } else if (tag == tags::headship) {
      kind = Seen::Kind::roof;
    } else if (tag == tags::coin) {
      kind = Seen::Kind::coin;
    } else if (is_item(tag)) {
      kind = Seen::Kind::item;
    } else {
      continue;
    }
    const glm::vec3 p = o->transform.position();
    if (p.z > runner.z + kSight + 10.0f || p.z < runner.z - 15.0f) continue;
    const auto* box = o->get<engine::BoxCollider>();
    glm::vec3 half(0.3f), centre = p;
    if (box) {
      if (!box->enabled() || (box->is_trigger() && kind != Seen::Kind::coin && kind != Seen::Kind::item)) continue;
      const glm::vec3 scale = o->transform.lossy_scale();
      const glm::mat3 r = glm::mat3_cast(o->transform.rotation());
      centre = p + r * (box->center() * scale);
      const glm::vec3 h = box->size() * scale * 0.5f;
      half = glm::abs(r[0]) * h.x + glm::abs(r[1]) * h.y + glm::abs(r[2]) * h.z;
    } else if (kind != Seen::Kind::coin && kind != Seen::Kind::item) {
      continue;  // nothing solid to run into
    }
    if (centre.z - half.z > runner.z + kSight) continue;  // too far to make out
    if (kind == Seen::Kind::coin && (o->name() == tags::coinend_name || o->name() == tags::coinendtem2_name) &&
        centre.z > runner.z && (!flight_end_z_ || centre.z < *flight_end_z_))
      flight_end_z_ = centre.z;
    // A carriage under a rolling train's mover comes toward him.
    float closing = 0;
    for (engine::GameObject* a = o->parent(); a; a = a->parent()) {
      if (a->get<Shipmuving>()) closing = kTrainRoll;
    }
    seen_.push_back({centre - half, centre + half, kind, closing});
  }
}

void Autoplayer::swipe(engine::Engine& eng, Move m) {
  const float w = static_cast<float>(eng.screen_width()), h = static_cast<float>(eng.screen_height());
  const glm::vec3 start(w * 0.5f, h * 0.45f, 0);
  glm::vec3 dir(0);
  switch (m) {
    case Move::left:
      dir = {-1, 0, 0};
      break;
    case Move::right:
      dir = {1, 0, 0};
      break;
    case Move::jump:
      dir = {0, 1, 0};
      break;
    case Move::roll:
      dir = {0, -1, 0};
      break;
    case Move::none:
      return;
  }
  // A finger's drag: a fifth of the screen's width over three frames.
  const float len = w / 5.0f;
  gesture_ = {start, start + dir * (len * 0.5f), start + dir * len};
  gesture_step_ = 0;
}

void Autoplayer::before_frame(engine::Engine& eng, const Press& press) {
  engine::Input& in = eng.input();
  if (gesture_step_ < static_cast<int>(gesture_.size())) {
    const glm::vec3 p = gesture_[static_cast<size_t>(gesture_step_)];
    if (gesture_step_ == 0) {
      in.push_pointer_down({p.x, p.y});
    } else {
      in.push_pointer_move({p.x, p.y});
    }
    if (++gesture_step_ == static_cast<int>(gesture_.size())) in.push_pointer_up({p.x, p.y});
    return;
  }

  const bool playing = PlayermuvingShared::isplay;
  Playermuving* runner = PlayermuvingShared::player.get();
  const double now = static_cast<double>(engine::time::frame_count()) / 60.0;
  // Every coin he takes, over all his runs (the run's count starts again with each).
  if (UImanagerShared::coin_ > last_coins_) coins_collected_ += UImanagerShared::coin_ - last_coins_;
  last_coins_ = UImanagerShared::coin_;
  if (was_playing_ && !playing) {
    ++deaths_;
    if (!first_death_) first_death_ = now - first_run_at_;
  }
  if (!was_playing_ && playing) {
    ++runs_;
    if (first_run_at_ < 0) first_run_at_ = now;
  }
  last_seen_at_ = now;
  was_playing_ = playing;
  best_score_ = std::max(best_score_, static_cast<float>(UImanagerShared::coinmuving));

  if (!playing) {
    // Between runs: a person waits a moment, then presses what the screen offers.
    target_lane_.reset();
    hop_until_z_.reset();
    if (++idle_frames_ % kIdleFrames == 0) {
      // A mystery box from the run opens before the tally: tap it, then go on once it is open. An
      // advert over the screen is closed first, as a person would.
      for (const char* b : {"AdClose", "btntaptocontinue", "btnusekeys", "btnclosebox", "btnbox", "Playagainshowhide",
                            "btnplay", "PlayGameBtn"}) {
        if (engine::find_button(b) && press(b)) break;
      }
    }
    return;
  }
  idle_frames_ = 0;
  if (!runner) return;
  const glm::vec3 pos = runner->game_object()->transform.position();
  farthest_z_ = std::max(farthest_z_, pos.z);
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  // Swipes are not read before this (the swipe reader's own rule).
  if (pos.z <= kFirstSwipeZ || PlayermuvingShared::speedmuving <= kFirstSwipeSpeed || eng.time().scale <= 0.0f) return;

  gather(eng, pos);
  const int lane = lane_of(pos.x);
  // Held up against something without dying: a person would try another way out.
  if (!stall_z_ || pos.z > *stall_z_ + kStallRun) {
    stall_z_ = pos.z;
    stall_frames_ = 0;
  } else if (++stall_frames_ > kStallFrames) {
    stall_frames_ = 0;
    const Move out = (stall_tries_++ % 3) == 2 ? Move::jump
                     : lane == 0               ? Move::right
                     : lane == 2               ? Move::left
                                               : (stall_tries_ % 2 ? Move::left : Move::right);
    target_lane_.reset();
    swipe(eng, out);
    cooldown_ = kStallPause;
    return;
  }
  const float speed = PlayermuvingShared::speedmuving * eng.time().scale;
  const auto view = look(seen_, pos, PlayermuvingShared::speedmuving);
  // A flight and the fall after it: no jump or roll is his until he is down, so the lane is
  // chosen by where he lands.
  const bool flying = ManageritemFlags::baycoin || ManageritemFlags::baylongcoin;
  const float vy = runner->rb ? runner->rb->velocity().y : 0.0f;
  if (flying && pos.y > kFlightY) after_flight_ = true;
  // Down on the track, or come to rest on a roof; the top of the fall, still high, is neither.
  if (after_flight_ && !flying && (pos.y < kLandedY || (pos.y < kRoofTop + 2.0f && std::abs(vy) < 0.5f)))
    after_flight_ = false;
  // Mid-change he is still heading for the lane he was sent to; a swipe now would wait behind
  // the first. A change that never began (the swipe fell on a frame that ignored it) is let go.
  if (target_lane_ && std::abs(pos.x - lanes::kCentres[*target_lane_]) > kArrived && ++target_frames_ < kChangeFrames) {
    // Still, a barrier in the lane he is entering is jumped or rolled under on time.
    const Move hop = choose(view, *target_lane_, speed);
    if (!after_flight_ && (hop == Move::jump || hop == Move::roll) && (!hop_until_z_ || pos.z >= *hop_until_z_)) {
      hop_until_z_ = hop_until(hop, view[static_cast<size_t>(*target_lane_)], pos.z);
      swipe(eng, hop);
      cooldown_ = kHopPause;
    }
    return;
  }
  target_lane_.reset();
  target_frames_ = 0;
  if (after_flight_) {
    std::optional<Fall> fall;
    const float g = engine::physics() ? -engine::physics()->gravity().y : 40.0f;
    if (pos.y > kFlightY && std::abs(vy) < 0.5f) {
      if (flight_end_z_) fall = Fall{*flight_end_z_ - pos.z, pos.y, 0.0f, g};
    } else {
      fall = Fall{0.0f, pos.y, vy, g};
    }
    if (!fall) {
      // The trail goes on: keep to the coins, but hop over nothing.
      const Move m = choose(view, lane, speed);
      if (m == Move::left || m == Move::right) {
        swipe(eng, m);
        target_lane_ = m == Move::left ? lane - 1 : lane + 1;
        cooldown_ = kChangePause;
      }
      return;
    }
    // A long flight's end brings the run back to its starting pace.
    const float run_speed = ManageritemFlags::baylongcoin && pos.y > kFlightY ? 15.0f : PlayermuvingShared::speedmuving;
    const int to = landing_lane(seen_, pos, *fall, run_speed, lane);
    if (to != lane) {
      const Move m = to > lane ? Move::right : Move::left;
      swipe(eng, m);
      target_lane_ = m == Move::left ? lane - 1 : lane + 1;
      cooldown_ = kChangePause;
    }
    return;
  }
  Move m = choose(view, lane, speed);
  // High over the bar already (a sneakers jump), a roll would only pull him down into it.
  if (m == Move::roll && pos.y - kFeet > kGroundY - kFeet + view[static_cast<size_t>(lane)].hazard_top + kOverBar)
    m = Move::none;
  // A crash he cannot steer out of: on the board, if he has one, as a person would tap twice.
  if (board_wait_ > 0) --board_wait_;
  if (board_wait_ == 0 && !ManageritemFlags::van && board_now(view[static_cast<size_t>(lane)], m, speed) &&
      managerdata::manager && managerdata::manager->getvan() > 0) {
    in.push_key(engine::Key::space);
    ++boards_;
    board_wait_ = kBoardPause;
  }
  // One jump or roll per barrier: swiping again mid-air or mid-roll would spoil the first.
  if ((m == Move::jump || m == Move::roll) && hop_until_z_ && pos.z < *hop_until_z_) m = Move::none;
  if (m == Move::jump || m == Move::roll) hop_until_z_ = hop_until(m, view[static_cast<size_t>(lane)], pos.z);
  if (m == Move::none) return;
  if (m == Move::left) target_lane_ = lane - 1;
  if (m == Move::right) target_lane_ = lane + 1;
  swipe(eng, m);
  cooldown_ = m == Move::jump || m == Move::roll ? kHopPause : kChangePause;
}

void Autoplayer::on_world_shift(const glm::vec3& offset) {
  farthest_z_ += offset.z;
  shifted_back_ -= offset.z;
  if (stall_z_) *stall_z_ += offset.z;
  if (hop_until_z_) *hop_until_z_ += offset.z;
  if (flight_end_z_) *flight_end_z_ += offset.z;
}

void Autoplayer::report(std::ostream& out) {
  const Playermuving* runner = PlayermuvingShared::player.get();
  const float z = runner ? runner->game_object()->transform.position().z : farthest_z_;
  out << "autoplay: score " << UImanagerShared::coinmuving << ", coins " << UImanagerShared::coin_ << ", distance "
      << static_cast<int64_t>(static_cast<double>(std::max(z, farthest_z_)) + shifted_back_) << ", deaths " << deaths_
      << ", runs " << runs_;
  // How long his first run lasted, in seconds of frames (the whole run when it never ended).
  if (first_run_at_ >= 0)
    out << ", first run " << static_cast<int>(first_death_.value_or(last_seen_at_ - first_run_at_)) << " s"
        << (first_death_ ? "" : " (alive)");
  // The last frame's coins came after his last look.
  const int taken = coins_collected_ + std::max(UImanagerShared::coin_ - last_coins_, 0);
  out << ", coins collected " << taken << ", hoverboards ridden " << boards_ << "\n";
}

}  // namespace game::autoplay
