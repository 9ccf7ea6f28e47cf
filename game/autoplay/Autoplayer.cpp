#include "game/autoplay/Autoplayer.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "game/chase/emty.h"
#include "game/runner/Playermuving.h"
#include "game/screens/UImanager.h"

namespace game::autoplay {

namespace {

constexpr float kFeet = 0.95f, kHead = 0.8f;    // the runner's body about his origin
constexpr float kLaneHalf = 0.7f;               // what lies this near a lane's centre is in it
constexpr float kJumpable = 1.1f;               // tops below this over the feet are jumped
constexpr float kRollable = 0.95f;              // bottoms above this over the feet are rolled under
constexpr float kLaneChangeTime = 0.55f;        // seconds a lane change needs to be safe
constexpr float kHopTime = 0.3f;                // jump or roll this long before the hazard

bool is_hazard(std::string_view tag) {
  return tag == tags::die || tag == tags::ship || tag == tags::shipnotdie || tag == tags::thanhchan || tag == tags::cau;
}

int lane_of(float x) {
  const float c = lanes::nearest(x);
  return c < -1.0f ? 0 : c > 1.0f ? 2 : 1;
}

}  // namespace

std::array<LaneView, 3> look(const std::vector<Seen>& seen, const glm::vec3& runner) {
  std::array<LaneView, 3> v{};
  const float feet = runner.y - kFeet, head = runner.y + kHead;
  const float front = runner.z + 0.46f;
  for (int l = 0; l < 3; ++l) {
    const float cx = lanes::kCentres[l];
    LaneView& lane = v[static_cast<size_t>(l)];
    float ramp_start = 1e9f;
    for (const Seen& s : seen) {
      if (s.hi.x < cx - kLaneHalf || s.lo.x > cx + kLaneHalf) continue;
      if (s.hi.z < runner.z - 1.0f) continue;  // behind him
      if (s.kind == Seen::Kind::coin) {
        ++lane.coins;
        continue;
      }
      if (s.kind == Seen::Kind::ramp) {
        ramp_start = std::min(ramp_start, s.lo.z - front);
        continue;
      }
      if (s.hi.y <= feet || s.lo.y >= head) continue;  // over his head or under his feet
      // Beside him now: he could not change into this lane.
      if (s.lo.z < front + 2.5f && s.hi.z > runner.z - 1.0f) lane.clear_beside = false;
      const float d = s.lo.z - front;
      if (d < -0.5f) continue;
      if (d < lane.hazard) {
        lane.hazard = std::max(d, 0.0f);
        lane.hazard_top = s.hi.y - feet;
        lane.hazard_bottom = s.lo.y - feet;
      }
    }
    lane.ramped = ramp_start < lane.hazard;
  }
  return v;
}

Move choose(const std::array<LaneView, 3>& lanes, int lane, float speed) {
  const LaneView& here = lanes[static_cast<size_t>(lane)];
  const float change_reach = speed * kLaneChangeTime + 3.0f;
  const float hop_reach = speed * kHopTime + 1.0f;
  // How far a lane lets him run; a ramp over its hazard counts as a long way.
  auto room = [&](const LaneView& l) { return l.ramped ? l.hazard + 40.0f : l.hazard; };
  auto toward = [&](int to) { return to > lane ? Move::right : Move::left; };

  if (!here.ramped && here.hazard < change_reach) {
    const bool low = here.hazard_top <= kJumpable, high = here.hazard_bottom >= kRollable;
    if (low || high) return here.hazard < hop_reach ? (low ? Move::jump : Move::roll) : Move::none;
    // A wall: into the neighbour with the most room, if it is open beside him.
    int best = -1;
    float best_room = room(here);
    for (int n : {lane - 1, lane + 1}) {
      if (n < 0 || n > 2) continue;
      const LaneView& l = lanes[static_cast<size_t>(n)];
      if (l.clear_beside && room(l) > best_room) {
        best = n;
        best_room = room(l);
      }
    }
    if (best >= 0) return toward(best);
    // Both neighbours shut: the far lane through the middle is the way, once the middle opens.
    return Move::none;
  }
  // Nothing near: head for room first, then for coins.
  int best = lane;
  float best_score = std::min(room(here), 60.0f) + static_cast<float>(here.coins) * 2.0f;
  for (int n = 0; n < 3; ++n) {
    if (n == lane) continue;
    const LaneView& l = lanes[static_cast<size_t>(n)];
    // Only lanes whose way there is open: the neighbour itself, or the middle on the way.
    const LaneView& via = lanes[static_cast<size_t>((n + lane) / 2)];
    if (!l.clear_beside || !via.clear_beside) continue;
    if (room(l) < change_reach * 1.5f || room(via) < change_reach) continue;
    const float score = std::min(room(l), 60.0f) + static_cast<float>(l.coins) * 2.0f;
    if (score > best_score + 6.0f) {
      best = n;
      best_score = score;
    }
  }
  return best == lane ? Move::none : toward(best);
}

void Autoplayer::gather(engine::Engine& eng, const glm::vec3& runner) {
  seen_.clear();
  for (const auto& up : eng.objects()) {
    engine::GameObject* o = up.get();
    if (!o || o->destroying() || !o->active_in_hierarchy()) continue;
    const std::string& tag = o->tag();
    Seen::Kind kind;
    if (is_hazard(tag)) {
      kind = Seen::Kind::hazard;
    } else if (tag == tags::upcamera || tag == tags::mai) {
      kind = Seen::Kind::ramp;
    } else if (tag == tags::coin) {
      kind = Seen::Kind::coin;
    } else {
      continue;
    }
    const glm::vec3 p = o->transform.position();
    if (p.z > runner.z + kSight + 10.0f || p.z < runner.z - 15.0f) continue;
    const auto* box = o->get<engine::BoxCollider>();
    glm::vec3 half(0.3f), centre = p;
    if (box) {
      if (!box->enabled() || (box->is_trigger() && kind != Seen::Kind::coin)) continue;
      const glm::vec3 scale = o->transform.lossy_scale();
      const glm::mat3 r = glm::mat3_cast(o->transform.rotation());
      centre = p + r * (box->center() * scale);
      const glm::vec3 h = box->size() * scale * 0.5f;
      half = glm::abs(r[0]) * h.x + glm::abs(r[1]) * h.y + glm::abs(r[2]) * h.z;
    } else if (kind != Seen::Kind::coin) {
      continue;  // nothing solid to run into
    }
    if (centre.z - half.z > runner.z + kSight) continue;  // too far to make out
    seen_.push_back({centre - half, centre + half, kind});
  }
}

void Autoplayer::swipe(engine::Engine& eng, Move m) {
  const float w = static_cast<float>(eng.screen_width()), h = static_cast<float>(eng.screen_height());
  const glm::vec3 start(w * 0.5f, h * 0.45f, 0);
  glm::vec3 dir(0);
  switch (m) {
    case Move::left: dir = {-1, 0, 0}; break;
    case Move::right: dir = {1, 0, 0}; break;
    case Move::jump: dir = {0, 1, 0}; break;
    case Move::roll: dir = {0, -1, 0}; break;
    case Move::none: return;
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
  if (was_playing_ && !playing) ++deaths_;
  if (!was_playing_ && playing) ++runs_;
  was_playing_ = playing;
  best_score_ = std::max(best_score_, static_cast<float>(UImanagerShared::coinmuving));

  if (!playing) {
    // Between runs: a person waits a moment, then presses what the screen offers.
    target_lane_ = -1;
    if (++idle_frames_ % 45 == 0) {
      for (const char* b : {"btntaptocontinue", "btnusekeys", "Playagainshowhide", "btnplay", "PlayGameBtn"}) {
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
  if (pos.z <= 1.0f || PlayermuvingShared::speedmuving <= 10.0f || eng.time().scale <= 0.0f) return;

  gather(eng, pos);
  const int lane = lane_of(pos.x);
  // Held up against something without dying: a person would try another way out.
  if (pos.z > stall_z_ + 0.5f) {
    stall_z_ = pos.z;
    stall_frames_ = 0;
  } else if (++stall_frames_ > 60) {
    stall_frames_ = 0;
    const Move out = (stall_tries_++ % 3) == 2 ? Move::jump : lane == 0 ? Move::right : lane == 2 ? Move::left
                     : (stall_tries_ % 2 ? Move::left : Move::right);
    target_lane_ = -1;
    swipe(eng, out);
    cooldown_ = 20;
    return;
  }
  // Mid-change he is still heading for the lane he was sent to.
  if (target_lane_ >= 0 && std::abs(pos.x - lanes::kCentres[target_lane_]) > 0.3f) return;
  target_lane_ = -1;
  const Move m = choose(look(seen_, pos), lane, PlayermuvingShared::speedmuving * eng.time().scale);
  if (m == Move::none) return;
  if (m == Move::left) target_lane_ = lane - 1;
  if (m == Move::right) target_lane_ = lane + 1;
  swipe(eng, m);
  cooldown_ = m == Move::jump || m == Move::roll ? 20 : 6;
}

void Autoplayer::report(std::ostream& out) {
  const Playermuving* runner = PlayermuvingShared::player.get();
  const float z = runner ? runner->game_object()->transform.position().z : farthest_z_;
  out << "autoplay: score " << UImanagerShared::coinmuving << ", coins " << UImanagerShared::coin_ << ", distance "
      << static_cast<int>(std::max(z, farthest_z_)) << ", deaths " << deaths_ << ", runs " << runs_ << "\n";
}

}  // namespace game::autoplay
