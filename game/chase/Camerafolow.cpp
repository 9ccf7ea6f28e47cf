/*
 * Places and turns the run's camera once a frame in late_update. The order there matters: position
 * from the anchor plus a fading offset, then field of view, then the end of flights, then the
 * damped turn, and last keep_in_frame, which corrects the result of the earlier steps. pinned_,
 * blend_from_ and the two timers describe the hand-over: clearing pinned_ makes the next followed
 * frame start a new one, while absorb_jump restarts only the offset's easing. The shake and the
 * dip are routines that move the same transform over several waits.
 */
#include "game/chase/Camerafolow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "game/chase/Perencamera.h"
#include "game/chase/ViewClear.h"
#include "game/data/Soundmanager.h"
#include "game/runner/Playermuving.h"
#include "game/services/GoogleAdsController.h"

namespace game {

using engine::Routine;
using engine::wait_seconds;

void Camerafolow::awake() {
  camfolowplayer = this;
  alowcall = true;
  camera_ = game_object()->get<engine::Camera>();
  if (camera_) {
    // The fill has to come first, or it would overwrite the near layer's shorter distance.
    camera_->layer_distances.fill(camera_->far_plane);
    camera_->layer_distances[kNearLayer] = kNearLayerDistance;
  }
}

// Uses tan(v/2) = tan(h/2) / aspect with h = 62 degrees. Aspect 1 gives 62, and 0.5 gives about
// 100.5; 16:9 would give about 37 and is raised to 60.
float Camerafolow::vertical_fov_for(float aspect) {
  if (aspect <= 0) return kMinVerticalFov;
  const float half = glm::radians(kHorizontalFov) * 0.5f;
  const float v = glm::degrees(2.0f * std::atan(std::tan(half) / aspect));
  return std::clamp(v, kMinVerticalFov, kMaxVerticalFov);
}

// The share of the starting offset still left: 1 at the start, 0.5 halfway, 0 from 0.3 seconds on.
// The curve is flat at both ends, so the camera neither starts nor stops with a jerk.
float Camerafolow::blend_weight() const {
  if (blend_t_ >= kHandOverBlend) return 0;
  const float s = blend_t_ / kHandOverBlend;
  return 1.0f - s * s * (3.0f - 2.0f * s);
}

// Subtracting `delta` from what is left of the offset cancels the anchor's jump, so the view stays
// put and then eases. If settled and the rig jumps 2 along z, the new offset is -2 in z. Unpinned
// there is nothing to correct, as pinning measures its own offset.
void Camerafolow::absorb_jump(const glm::vec3& delta) {
  if (!pinned_) return;
  blend_from_ = blend_from_ * blend_weight() - delta;
  blend_t_ = 0;
}

void Camerafolow::late_update() {
  Playermuving* runner = Playermuving::player.get();
  engine::Transform& t = transform();
  if (!Perencamera::isfolowwenstartnew) pinned_ = false;
  if (Playermuving::isplay) {
    if (Perencamera::isfolowwenstartnew && folowtofly) {
      const glm::vec3 anchor = folowtofly->transform.position();
      const float dt = static_cast<float>(engine::time::delta());
      if (!pinned_) {
        pinned_ = true;
        // With the timer at 0 the weight is 1, so the first pinned frame leaves the camera exactly
        // where it was.
        blend_from_ = t.position() - anchor;
        blend_t_ = 0;
        fov_t_ = 0;
      } else {
        blend_t_ = std::min(blend_t_ + dt, kHandOverBlend);
        fov_t_ = std::min(fov_t_ + dt, kHandOverBlend);
      }
      t.set_position(anchor + blend_from_ * blend_weight());
    }
  }
  if (camera_ && !camera_->orthographic) {
    // The menu and the intro keep their own framing; the run's wider view comes in with the
    // hand-over's easing.
    const int h = engine::screen_height();
    const float run = vertical_fov_for(h > 0 ? static_cast<float>(engine::screen_width()) / static_cast<float>(h) : 1);
    const float s = fov_t_ / kHandOverBlend;
    // Halfway through the easing, a run view of 94 degrees gives 60 + 34 * 0.5 = 77.
    camera_->fov = pinned_ ? kMenuFov + (run - kMenuFov) * s * s * (3.0f - 2.0f * s) : kMenuFov;
  }
  if (Playermuving::isplay) {
    if (ManageritemFlags::baycoin || ManageritemFlags::baylongcoin) {
      ManageritemFlags::giay = false;
      if (runner) {
        // Back down and falling: the flight is over.
        const bool landed = runner->transform().position().y <= 4.1f && runner->rb && runner->rb->velocity().y < -1;
        // Landing needs low height and downward speed together: height alone would also hold while
        // rising from the ground, speed alone while still high up. Without a rigid body the runner
        // never counts as landed.
        if (ManageritemFlags::baycoin && landed) ManageritemFlags::baycoin = false;
        if (ManageritemFlags::baylongcoin && landed) ManageritemFlags::baylongcoin = false;
      }
    }
  }
  turn_to_look_at(runner);
  // Even where the view holds still (high on a long flight) it never loses the hero.
  if (runner && Playermuving::isplay && pinned_) keep_in_frame(*runner);
}

void Camerafolow::turn_to_look_at(const Playermuving* runner) {
  engine::Transform& t = transform();
  if (runner && runner->transform().position().z <= -2) return;
  if (ManageritemFlags::baylongcoin && runner && runner->transform().position().y >= 12) return;
  if (!tagetlockat) return;
  const glm::vec3 to = tagetlockat->transform.position() - t.position();
  if (to == glm::vec3(0.0f)) return;
  const glm::quat from = t.rotation();
  // Turns the camera fully only to read the goal rotation; the slerp below then replaces it with a
  // part of the way, 3% for a frame of 0.02 seconds. The clamp keeps a long frame from
  // overshooting.
  t.look_at(tagetlockat->transform.position());
  const glm::quat goal = t.rotation();
  const float k = std::clamp(speed * static_cast<float>(engine::time::delta()), 0.0f, 1.0f);
  t.set_rotation(glm::slerp(from, goal, k));
}

void Camerafolow::keep_in_frame(const Playermuving& runner) {
  if (!camera_ || camera_->orthographic) return;
  const int w = engine::screen_width(), h = engine::screen_height();
  if (w <= 0 || h <= 0) return;
  const float tan_v = std::tan(glm::radians(camera_->fov) * 0.5f);
  const float tan_h = tan_v * static_cast<float>(w) / static_cast<float>(h);
  const glm::vec3 centre = ViewClear::body_centre(runner), half = ViewClear::body_half_size(runner);
  engine::Transform& t = transform();
  // Angles of a point off the view axis, up and across.
  // The angles off the view axis, up and across, of the corners of the box round his body.
  struct Spread {
    // Outside the range of atan2 (-pi to pi), so the first corner replaces all four.
    float low = 10, high = -10, left = 10, right = -10;
  };
  const auto spread = [&] {
    Spread s;
    const glm::quat inv = glm::inverse(t.rotation());
    for (int k = 0; k < 8; ++k) {
      const glm::vec3 corner = centre + half * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
      const glm::vec3 c = inv * (corner - t.position());
      const float up = std::atan2(c.y, c.z), across = std::atan2(c.x, c.z);
      s.low = std::min(s.low, up);
      s.high = std::max(s.high, up);
      s.left = std::min(s.left, across);
      s.right = std::max(s.right, across);
    }
    return s;
  };
  // High up (a flight, whose look-at point stays at most 7 up) the aim tips the view steeply
  // down onto the ground alone; the top of the picture keeps a strip of sky where the hero
  // allows it.
  const bool flying = ManageritemFlags::baycoin || ManageritemFlags::baylongcoin;
  // Half the view less the strip of sky: at 94 degrees, 47 - 6 = 41 down, or 32 when flying. This
  // comes before the passes below so that the hero's limits have the last word.
  const float steepest = glm::radians(camera_->fov * 0.5f - (flying ? kSkyAboveHorizonFlying : kSkyAboveHorizon));
  const float down = std::asin(std::clamp(-t.forward().y, -1.0f, 1.0f));
  if (down > steepest) t.set_rotation(t.rotation() * glm::angleAxis(steepest - down, glm::vec3(1, 0, 0)));
  // Place in the picture goes with the tangent, not the angle, so the fraction is applied before
  // atan.
  const float up_limit = std::atan(kKeepOutline * tan_v);
  const float mid_limit = std::atan(kKeepAcross * tan_h), edge_limit = std::atan(kKeepOutline * tan_h);
  // Two passes: each turn moves the other axis's angles a little.
  for (int pass = 0; pass < 2; ++pass) {
    const Spread a = spread();
    float pitch = 0;  // positive tips the view down
    // Too tall for the band, he is centred instead, since fixing one edge would push out the
    // other.
    if (a.high - a.low > 2 * up_limit) {
      pitch = -(a.high + a.low) * 0.5f;
    } else if (a.low < -up_limit) {
      pitch = -up_limit - a.low;
    } else if (a.high > up_limit) {
      pitch = up_limit - a.high;
    }
    // Multiplied on the right, this turns about the camera's own x axis; the yaw below is
    // multiplied on the left, about the world's y, so the horizon stays level.
    if (pitch != 0) t.set_rotation(t.rotation() * glm::angleAxis(pitch, glm::vec3(1, 0, 0)));

    const glm::vec3 c = glm::inverse(t.rotation()) * (centre - t.position());
    const float mid = std::atan2(c.x, c.z);
    const Spread b = spread();
    float yaw = 0;  // positive turns the view right
    if (mid > mid_limit) {
      yaw = mid - mid_limit;
    } else if (mid < -mid_limit) {
      yaw = mid + mid_limit;
    }
    // The outline overrides the middle: with right at 50, yaw 5 and a limit of 42, yaw becomes 8.
    // The left side is tested last and wins if both can't fit.
    if (b.right - yaw > edge_limit) yaw = b.right - edge_limit;
    if (b.left - yaw < -edge_limit) yaw = b.left + edge_limit;
    if (yaw != 0) t.set_rotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * t.rotation());
    if (pitch == 0 && yaw == 0) break;
  }
}

void Camerafolow::Intanceectff() {
  const engine::Template tpl = engine::find_template(Effects);
  if (!tpl) return;
  const glm::vec3 p = transform().position();
  engine::GameObject* fx = engine::instantiate(tpl, {p.x, p.y - 2, p.z + 5}, transform().rotation());
  if (!fx) return;
  fx->set_parent(game_object());
  child = fx;
}

Routine Camerafolow::Effect() {
  if (Soundmanager::soundmanager) Soundmanager::soundmanager->Playruang();
  float a = 0.2f, b = 0.2f;
  glm::vec3 before{0.0f}, shaken{0.0f};
  for (int i = 0; i < 6; ++i) {
    co_await wait_seconds(0.02);
    engine::Transform& t = transform();
    if (i % 2 == 0) {
      before = t.position();
      t.translate({a, b, 0});
      shaken = t.position();
    } else if (t.position() == shaken) {
      // Straight back to where the pair began, so rounding never lets the view creep.
      t.set_position(before);
    } else {
      // Something else moved the camera during the wait, so only the shake's own step is undone
      // and that movement is kept.
      t.translate({a, b, 0});
    }
    a = -a;
    b = -b;
  }
}

Routine Camerafolow::dowcamwenFly() {
  if (!alowcall) co_return;
  // Shut during the dip of 18 * 0.1 = 1.8 units and for a second after it, so calls in that time
  // do nothing and dips can't pile up.
  alowcall = false;
  for (int i = 0; i < 18; ++i) {
    co_await wait_seconds(0.001);
    transform().translate({0, -0.1f, 0});
  }
  co_await wait_seconds(1);
  alowcall = true;
}

void Camerafolow::ShowShop3D() {
  if (GoogleAdsController* ads = GoogleAdsController::instance.get()) ads->ShowFullAdsShop();
  // This also makes late_update leave the field of view alone and keep_in_frame return at once.
  if (camera_) camera_->orthographic = true;
}

void Camerafolow::HideShop3D() {
  if (camera_) camera_->orthographic = false;
}

}  // namespace game
