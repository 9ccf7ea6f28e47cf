#include "game/runner/Playermuving.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "game/chase/Camerafolow.h"
#include "game/chase/IKanimation.h"
#include "game/chase/Perencamera.h"
#include "game/chase/emty.h"
#include "game/data/Soundmanager.h"
#include "game/data/managerdata.h"
#include "game/runner/GunEquipPlayer.h"
#include "game/runner/GunShooterControl.h"
#include "game/screens/UImanager.h"
#include "game/track/Makesupway.h"

namespace game {

using engine::next_frame;
using engine::next_physics_step;
using engine::Routine;
using engine::wait_seconds;
using glm::vec3;

// ---------------------------------------------------------------------------------------------
// Set-up

void Playermuving::awake() {
  // Every coin's sparkle rides on him for a moment; with a magnet a whole row at once.
  game_object()->reserve_children(64);
  setup();
}

void Playermuving::setup() {
  setTranformitem();
  head = game_object()->find_child("head");
  if (playermodol) {
    rotationanimation = playermodol->transform.euler_angles();
    posisonanimation = playermodol->transform.position();
    // Where the menu shows the character; the idle reset puts her back exactly here. A set-up
    // after the shop finds her already there.
    if (!home_recorded_) {
      home_position_ = posisonanimation;
      home_recorded_ = true;
    }
  }
  savethetranformcheckformuvingvoin = transform().position().z;
  rb = game_object()->get<engine::Rigidbody>();
  capsule = game_object()->get<engine::CapsuleCollider>();
  show_group(baycaodai, false);
  if (baycao) baycao->set_active(false);
  if (vanvisual[0]) vanvisual[0]->set_active(false);
  show_group(vanvisual, false);
  touchtheship = false;
  allowcall = true;
  alowjupm = true;
  isplay = false;
  player = this;
  loaddatavan();
}

void Playermuving::setTranformitem() {
  std::string chosen;
  if (managerdata::manager) chosen = managerdata::manager->Getnowcharacter();
  // The stored choice is outside input: a key that names no model would leave the runner
  // without a body to draw and a controller to drive.
  const bool known =
      std::any_of(Allplayer.begin(), Allplayer.end(), [&](const auto& m) { return m && m->name() == chosen; });
  if (!known) {
    if (!Allplayer.empty())
      engine::log::warn("stored character '{}' names no model; using '{}'", chosen, managerdata::kDefaultCharacter);
    chosen = std::string(managerdata::kDefaultCharacter);
  }
  for (auto& model : Allplayer) {
    if (!model) continue;
    const bool shown = model->name() == chosen;
    model->set_active(shown);
    if (!shown) continue;
    playermodol = game_object()->find_descendant(chosen);
    if (!playermodol) playermodol = model;
    const std::optional<int> i = managerdata::character_index(chosen);
    if (i && giayleft && giayrigh && tagettranformgiayleft[*i] && tagettranformgiayright[*i]) {
      auto& left = tagettranformgiayleft[*i];
      auto& right = tagettranformgiayright[*i];
      if (chosen == "nvchinh") {
        giayleft->transform.set_position(left->transform.position() + vec3(0.2f, 0, 0));
        giayrigh->transform.set_position(right->transform.position() + vec3(0.2f, 0, 0));
      } else if (chosen == "nvgirl") {
        giayleft->transform.set_position(left->transform.position() + vec3(0.1f, 0, 0));
        giayrigh->transform.set_position(right->transform.position() + vec3(0.1f, -0.03f, 0));
      } else {
        giayleft->transform.set_position(left->transform.position() + vec3(0.1f, 0, 0));
        const vec3 own = giayleft->transform.euler_angles();
        giayleft->transform.set_euler_angles({left->transform.euler_angles().x, own.y, own.z + 30.0f});
        giayrigh->transform.set_position(right->transform.position() + vec3(0.2f, 0, 0));
      }
      giayleft->set_parent(left.get());
      giayrigh->set_parent(right.get());
    }
    GunOfPlayer = nullptr;
    if (auto* equip = playermodol->get_in_children<GunEquipPlayer>(true)) GunOfPlayer = equip->GunEquipOfPlayer;
  }
  animationPlayer = playermodol ? playermodol->get<engine::Animator>() : nullptr;
}

void Playermuving::loaddatavan() {
  std::string board;
  if (managerdata::manager) board = managerdata::manager->Getvanuser();
  bool known = false;
  for (auto b : managerdata::kBoards) known |= b == board;
  if (!known) {
    engine::log::warn("stored board '{}' is not a board; using '{}'", board, managerdata::kDefaultBoard);
    board = std::string(managerdata::kDefaultBoard);
  }
  auto fill = [&](const engine::Ref<engine::GameObject>& holder, std::vector<engine::Ref<engine::GameObject>>& list) {
    if (!holder) return;
    // The lists grow at every call (as they always have); showing and hiding is unaffected.
    for (engine::GameObject* c : holder->children()) list.emplace_back(c);
    for (auto& c : list) {
      if (c) c->set_active(c->name() == board);
    }
  };
  for (int i = 0; i < kCharacters; ++i) fill(vantranform[i], vantranformlist[i]);
  fill(vantranformdown, vantranformdownlist);
}

// ---------------------------------------------------------------------------------------------
// Frame step

void Playermuving::update() {
  engine::Transform& t = transform();
  const float dt = static_cast<float>(engine::time::delta());
  if (!isplay) {
    vec3 p = t.position();
    if (p.y < 0.78f) p.y = 0.8f;
    if (p.z < 10) {
      timeagainanimation += dt;
      if (timeagainanimation >= 20) {
        playagainanimation();
        timeagainanimation = 0;
      }
    }
    p.x = std::clamp(p.x, -3.0f, 5.0f);
    p.y = std::clamp(p.y, -2.0f, 4.0f);
    if (p != t.position()) t.set_position(p);
    return;
  }
  // Whatever the physics steps of a long frame already carried him forward is part of this frame's
  // move, never more than all of it.
  const float ahead = stepped_ahead_frame_ == engine::time::frame_count() ? stepped_ahead_ : 0.0f;
  stepped_ahead_ = 0;
  watch_held_back(dt, ahead);
  if (engine::time::scale() != 0) update_score();
  float step = speedmuving * dt;
  if (ahead != 0) step = std::max(0.0f, step - ahead);
  hold_off_push_back(step);
  if (checkdie) checkdie->transform.translate({0, 0, step});
  t.translate({0, 0, step});
  vec3 p = t.position();
  p.x = std::clamp(p.x, -3.5f, 3.5f);
  // A sideways physics step of 0.25 carries his capsule into a wall before the solver pushes it
  // out: the player would see him half inside it for a frame.
  p.x = std::clamp(p.x, -lanes::kWallLean, lanes::kWallLean);
  p.y = std::clamp(p.y, 0.5f, 25.0f);
  if (van && checkdie) checkdie->transform.set_position(p);
  if (p.y > 9) p.x = std::clamp(p.x, lanes::kLeft, lanes::kRight);
  if (baycoin || baylongcoin || delayleftright) {
    p.x = std::clamp(p.x, lanes::kLeft, lanes::kRight);
    p.y = std::clamp(p.y, -2.5f, 15.0f);
  }
  t.set_position(p);
  if (!van) {
    if (downvan) downvan->set_active(false);
    if (playermodol) playermodol->transform.set_position(p + vec3(0, -1, 0));
  }
}

void Playermuving::on_world_shift(const glm::vec3& offset) {
  savethetranformcheckformuvingvoin += offset.z;
  z_frame_end_ += offset.z;
  posisonanimation += offset;
  home_position_ += offset;
}

void Playermuving::late_update() {
  // Whatever moved him this frame has moved him; only the physics steps of the next frame come
  // between this and the next frame step.
  z_frame_end_ = transform().position().z;
  z_frame_end_valid_ = isplay;
}

// Running into a face head-on, the solver puts him back where the frame step took him from, step
// after step; where it does so before the contact is gathered, nothing would ever report it and
// the run would go on standing still. Held back for a moment counts as meeting a deadly face.
void Playermuving::watch_held_back(float dt, float ahead) {
  const float expected = speedmuving * dt;
  const bool counted = z_frame_end_valid_ && !van && !baycoin && !baylongcoin && expected > 0 && speedmuving > 10;
  const float pushed =
      ahead == 0 ? z_frame_end_ - transform().position().z : (z_frame_end_ + ahead) - transform().position().z;
  if (counted && pushed > 0.5f * expected) {
    held_back_for_ += dt;
  } else {
    held_back_for_ = 0;
  }
  if (held_back_for_ >= kHeldBackLimit) {
    held_back_for_ = 0;
    engine::log::info("runner held back at z {:.2f}: a crash", transform().position().z);
    crash_deadly();
  }
}

// The solver pushes him out of what he touches along the contact's normal; at an edge (a roof's
// end, a ramp, a train's corner met in a lane change) that has him jump back along the track by up
// to a few tenths, which the player sees as a jerk. Held against a face he may be (this frame's
// step undone, so he stands still), pushed farther back he is not. A move back of more than a
// couple of units is no push but a move of the world or of the game, and stands. Flying or on the
// board nothing counts him held back, and only the solver keeps him out of a face he meets head-on:
// its pushes are left whole there, or he would sink into the face a little each frame.
void Playermuving::hold_off_push_back(float step) {
  if (!z_frame_end_valid_ || van || baycoin || baylongcoin) return;
  engine::Transform& t = transform();
  vec3 p = t.position();
  // Where this frame's step then ends is where the last frame ended, and no farther back.
  const float floor = z_frame_end_ - step;
  if (p.z < floor && p.z > floor - kLargestPushBack) {
    p.z = floor;
    t.set_position(p);
  }
}

// Forward motion is the frame step's alone: a push from a moving train or a face met at an angle
// must not leave the body drifting along z (it would slow the run, or hold the runner back
// against a face for good). The body's z is as locked as its rotation.
void Playermuving::fixed_update() {
  if (rb) {
    const vec3 v = rb->velocity();
    if (v.z != 0) rb->set_velocity({v.x, v.y, 0});
  }
  step_ahead_in_long_frame();
}

// A long frame's forward move, made all at once after its physics steps, could carry him through
// a barrier or a train's front between two looks at what he touches. In such a frame each physics
// step first moves him its own share of the move, so the step sees him where he would be; the
// frame step then makes what is left. Frames at the usual rate never come here.
void Playermuving::step_ahead_in_long_frame() {
  if (!isplay || engine::time::unscaled_delta() <= kLongFrame) return;
  const uint64_t frame = engine::time::frame_count();
  if (stepped_ahead_frame_ != frame) {
    stepped_ahead_frame_ = frame;
    stepped_ahead_ = 0;
  }
  const double frame_dt = engine::time::unscaled_delta() * static_cast<double>(engine::time::scale());
  const float whole = speedmuving * static_cast<float>(frame_dt);
  const float share = std::min(speedmuving * static_cast<float>(engine::time::fixed_delta()), whole - stepped_ahead_);
  if (!(share > 0)) return;
  stepped_ahead_ += share;
  if (checkdie) checkdie->transform.translate({0, 0, share});
  transform().translate({0, 0, share});
}

void Playermuving::update_score() {
  const float d = transform().position().z - savethetranformcheckformuvingvoin;
  // The restart slide starts the runner behind the new origin: that is no negative score.
  UImanager::coinmuving = std::max(0, score_for(d, engine::time::scale()));
}

int Playermuving::score_for(float distance, float time_scale) {
  const float k = time_scale + 0.3f;
  volatile float s = 3.0f * distance;  // each product rounded to float, in this order
  s = s * k;
  s = s * k;
  s = s * k;
  return static_cast<int>(s);
}

// ---------------------------------------------------------------------------------------------
// Lane changes

Routine Playermuving::Muvingleft() { return lane_change(+1); }
Routine Playermuving::Muvingright() { return lane_change(-1); }

Routine Playermuving::lane_change(int dir) {
  engine::Transform& t = transform();
  const float x0 = t.position().x;
  if (delayleftright && (dir > 0 ? x0 >= lanes::kRight : x0 <= lanes::kLeft)) {
    co_await next_frame();
    co_return;
  }
  if (speedmuving <= 10) co_return;
  if (Soundmanager::soundmanager) Soundmanager::soundmanager->PlaySwipe();
  if (!rb) co_return;
  // A second swipe waits here until the first lane change has settled.
  for (int i = 0; i < 1000; ++i) {
    const vec3 v = rb->velocity();
    const float x = t.position().x;
    const bool edge = (baycoin || giay || baylongcoin) && (x == lanes::kLeft || x == lanes::kRight);
    if ((v.x >= -1 && v.x <= 1) || edge) {
      rb->set_velocity({0, v.y, v.z});
      break;
    }
    co_await next_frame();
    if (!rb) co_return;
  }
  poinstart = t.position().x;
  if (!(baycoin && baylongcoin)) t.translate({0, 0, 0.2f});
  const float y = t.position().y;
  float vy;
  if (y > 3.9f && y < 4.3f) {
    vy = 5;
  } else if (y <= 3.9f) {
    vy = rb->velocity().y;
  } else {
    vy = (baycoin || baylongcoin) ? 0.0f : -3.5f;
  }
  rb->set_velocity({dir * mainvectory, vy, 0});
  stylemuving = dir > 0 ? 1 : 0;
  if (dir > 0) {
    start_routine(jumptoleftorright(van ? "amintorightvan" : "amintoright"));
  } else {
    start_routine(jumptoleftorright(van ? "amintoleftvan" : "amintoleft"));
  }
  lastvectoryx = dir * mainvectory;
  start_routine(CheckStop());
}

Routine Playermuving::CheckStop() {
  engine::Transform& t = transform();
  for (int i = 0; i < 20; ++i) {
    if (!rb) co_return;
    const glm::vec3 v = rb->velocity();
    // Pushed again sideways only: a jump made meanwhile keeps rising.
    if (v.x > -1 && v.x < 1) rb->set_velocity({stylemuving == 1 ? mainvectory : -mainvectory, v.y, 0});
    co_await wait_seconds(0.02);
    vec3 p = t.position();
    const float clamped = std::clamp(p.x, poinstart - lanes::kWidth, poinstart + lanes::kWidth);
    if (clamped != p.x) {
      p.x = clamped;
      t.set_position(p);
    }
    if (std::fabs(p.x - poinstart) >= lanes::kWidth) {
      // Stopped sideways; a lane change that ends in the air goes on falling or rising.
      if (rb) rb->set_velocity({0, rb->velocity().y, 0});
      start_routine(backtotruposison());
      co_return;
    }
    if (touchtheship) {
      touchtheship = false;
      co_return;
    }
  }
  // Out of checks without reaching a lane (an outward change from an outer lane, held by the
  // wall): stop pushing and go back to the lane, so the next swipe acts at once.
  if (rb) rb->set_velocity({0, rb->velocity().y, 0});
  start_routine(backtotruposison());
}

Routine Playermuving::backtotruposison() {
  engine::Transform& t = transform();
  co_await next_physics_step();
  for (int i = 0; i < 300; ++i) {
    if (!rb) break;
    const float vx = rb->velocity().x;
    if (vx >= -1 && vx <= 1) {
      vec3 p = t.position();
      p.x = lanes::nearest(p.x);
      t.set_position(p);
      break;
    }
    co_await next_physics_step();
  }
  if (t.rotation() != glm::quat(1, 0, 0, 0)) t.set_euler_angles({0, 0, 0});
}

Routine Playermuving::jumptoleftorright(std::string name) {
  const char* flag = nullptr;
  double hold = 0;
  if (name == "amintoright")
    flag = "muvinftoright", hold = 0.3;
  else if (name == "amintoleft")
    flag = "muvingtolef", hold = 0.25;
  else if (name == "amintorightvan")
    flag = "phaitruot", hold = 0.4;
  else if (name == "amintoleftvan")
    flag = "traitruot", hold = 0.4;
  if (!flag) co_return;
  set_flag(flag, true);
  co_await wait_seconds(hold);
  set_flag(flag, false);
}

Routine Playermuving::backlastpositionright() { return bounce_back(+1); }
Routine Playermuving::backlastpositionleft() { return bounce_back(-1); }

// After a move toward +x (dir 1) the hit reversed the velocity: hold x inside the lane the
// runner came from until it is back at `poinstart`.
Routine Playermuving::bounce_back(int dir) {
  engine::Transform& t = transform();
  for (int i = 0; i < 1000; ++i) {
    vec3 p = t.position();
    const float lo = dir > 0 ? poinstart : poinstart - lanes::kWidth;
    const float hi = dir > 0 ? poinstart + lanes::kWidth : poinstart;
    const float c = std::clamp(p.x, lo, hi);
    if (c != p.x) {
      p.x = c;
      t.set_position(p);
    }
    if (dir > 0 ? p.x <= poinstart : p.x >= poinstart) break;
    co_await next_frame();
  }
  if (rb) rb->set_velocity({0, 0, 0});
}

// ---------------------------------------------------------------------------------------------
// Jumps and rolls

void Playermuving::Jump() {
  if (baycoin || baylongcoin || !alowjupm) return;
  set_flag("cash", false);
  set_flag("die", false);
  alowjupm = false;
  transform().translate({0, 0, 0.2f});
  if (Soundmanager::soundmanager) Soundmanager::soundmanager->PlaySwipe();
  jupamin();
  if (emty::emtyplayer) emty::emtyplayer->jump();
  if (rb) {
    if (!giay) {
      rb->set_velocity({0, 15, 0});
      if (auto* w = engine::physics()) w->set_gravity({0, -40, 0});
    } else {
      rb->set_velocity({0, 27, 0});
      if (auto* w = engine::physics()) w->set_gravity({0, -15, 0});
      start_routine(delayforjumpdow());
    }
  }
  set_flag("down", false);
  start_routine(FixJump());
}

Routine Playermuving::FixJump() {
  for (int i = 0; i < 20; ++i) {
    if (!rb) co_return;
    if (rb->velocity().y > 1) {
      alowjupm = false;
      co_return;
    }
    rb->set_velocity({0, 15, 0});
    co_await next_frame();
  }
}

Routine Playermuving::delayforjumpdow() {
  for (int i = 0; i < 200; ++i) {
    if (transform().position().y >= 7) {
      if (rb) rb->set_velocity({0, 0, 0});
      if (auto* w = engine::physics()) w->set_gravity({0, -9.8f, 0});
      co_return;
    }
    co_await next_frame();
  }
}

Routine Playermuving::Muvingdow() {
  if (Soundmanager::soundmanager) Soundmanager::soundmanager->PlaySwipe();
  if (baycoin || baylongcoin) co_return;
  set_flag("die", false);
  set_low_shape();
  if (van) {
    show_group(vanvisual, false);
    if (downvan) downvan->set_active(true);
    set_flag("downhavevan", true);
  } else {
    set_flag("nam", true);
  }
  if (rb) rb->set_velocity({0, giay ? -15.0f : -10.0f, 0});
  co_await wait_seconds(0.5);
  if (!giay) set_standing_shape();
  if (van) {
    show_group(vanvisual, true);
    if (downvan) downvan->set_active(false);
  }
  set_flag("nam", false);
  set_flag("downhavevan", false);
}

void Playermuving::set_standing_shape() {
  if (!capsule) return;
  capsule->set_center({0, -0.08f, 0});
  capsule->set_radius(0.46f);
  capsule->set_height(1.77f);
}

void Playermuving::set_low_shape() {
  if (!capsule) return;
  capsule->set_center({0, -0.45f, 0});
  capsule->set_radius(0.46f);
  capsule->set_height(1.0f);
}

void Playermuving::jupamin() { set_flag("jump", true); }

void Playermuving::runamin() {
  set_flag("jump", false);
  if (emty::emtyplayer) emty::emtyplayer->ExitJump();
}

// ---------------------------------------------------------------------------------------------
// Poses

void Playermuving::playagainanimation() {
  if (!playermodol) return;
  playermodol->transform.set_position(home_position_);
  playermodol->transform.set_euler_angles(rotationanimation);
}

void Playermuving::stand_on_the_middle_lane() {
  engine::Transform& t = transform();
  t.set_position({0, 0.8f, t.position().z});
  posisonanimation = t.position() + vec3(0, -1, 0);
  if (checkdie) checkdie->transform.set_position(t.position());
  if (playermodol) playermodol->transform.set_position(posisonanimation);
  rotationanimation.y = 0;
  if (playermodol) playermodol->transform.set_euler_angles(rotationanimation);
  set_root_motion(false);
}

void Playermuving::intheplaysceenmain() {
  stand_on_the_middle_lane();
  set_flag("play", true);
  set_flag("again", false);
  show_group(biinhxit, false);
}

void Playermuving::muvingtomodelonthestart() {
  if (playermodol) playermodol->transform.look_at({0, 0.2f, -3.3f});
  set_root_motion(false);
  set_flag("play", true);
}

void Playermuving::clicontheplayagainseleckey() {
  set_flag("play", true);
  set_flag("die", false);
  set_flag("again", false);
}

void Playermuving::playnowthehere() {
  ++revives_;
  set_flag("play", true);
  for (const char* f : {"again", "die", "flylong", "van", "bay"}) set_flag(f, false);
  // Back on his feet in this very frame, not after a fade out of the fall.
  if (animationPlayer) {
    set_flag("cut", false);
    set_flag("cash", false);
    animationPlayer->play("run");
  }
  set_root_motion(false);
  transform().translate({0, 4, 0});
  if (playermodol) {
    playermodol->transform.set_euler_angles(rotationanimation);
    playermodol->transform.set_position(transform().position() + vec3(0, -1, 0));
  }
  if (capsule) capsule->set_enabled(true);
  if (rb) rb->set_use_gravity(true);
  touchtheship = false;
}

Routine Playermuving::playagain(int /*vlalue*/) {
  ++standing_starts_;
  const int serial = Perencamera::run_serial();
  engine::time::set_scale(1);
  set_flag("again", false);
  set_flag("play", true);
  set_flag("die", false);
  if (Makesupway::makemap) Makesupway::makemap->start_routine(Makesupway::makemap->MuvingbackAllemtyWendie());
  if (Makesupway::makemap) Makesupway::makemap->backtobehigh = -1;
  stand_on_the_middle_lane();
  engine::Transform& t = transform();
  // The next run counts from here; set now (he does not move until then), so a Play again
  // tapped before this routine is through starts from its own origin too.
  savethetranformcheckformuvingvoin = t.position().z;
  if (Makesupway::makemap && Makesupway::makemap->checkshowx > t.position().z + 30)
    Makesupway::makemap->randumtheemty();
  OurtCut();
  t.translate({0, 1, 0});
  if (Makesupway::makemap) Makesupway::makemap->backtobehigh = 1;
  set_root_motion(false);
  co_await wait_seconds(0.5);
  // Play again came first: the new run has its own origin and its own chaser.
  if (Perencamera::run_serial() != serial) {
    --standing_starts_;
    co_return;
  }
  if (rb) rb->set_use_gravity(true);
  if (capsule) capsule->set_enabled(true);
  if (head) {
    if (auto* c = head->get<engine::Collider>()) c->set_enabled(true);
  }
  savethetranformcheckformuvingvoin = transform().position().z;
  if (emty::emtyplayer) emty::emtyplayer->Agan();
  if (playermodol) playermodol->transform.set_euler_angles(rotationanimation);
  set_root_motion(false);
  posisonanimation.x = 0;
  posisonanimation.y = 0;
  touchtheship = false;
  --standing_starts_;
}

void Playermuving::fixanimation() { set_flag("again", true); }

void Playermuving::OurtCut() { set_flag("cash", false); }

void Playermuving::OpenMenu3D() {
  if (animationPlayer) animationPlayer->set_enabled(false);
  playagainanimation();
}

void Playermuving::loadinganimation() {
  if (animationPlayer) animationPlayer->set_enabled(true);
  playagainanimation();
  if (IkEmty::IKMAGNET) IkEmty::IKMAGNET->sEttaget();
  setup();
  loaddatavan();
  setTranformitem();
  start_routine(delayFixposition());
}

Routine Playermuving::delayFixposition() {
  for (int i = 0; i < 5; ++i) {
    co_await wait_seconds(0.02);
    playagainanimation();
  }
}

// ---------------------------------------------------------------------------------------------
// Pause

void Playermuving::PauseGame() {
  speedmuving = 0;
  if (rb) {
    rb->set_velocity({0, 0, 0});
    gravity_before_pause = rb->use_gravity();
    rb->set_use_gravity(false);
  }
  if (animationPlayer) animationPlayer->set_enabled(false);
  if (emty::emtyplayer) emty::emtyplayer->OnthePause();
}

void Playermuving::ExitPause() {
  if (emty::emtyplayer) emty::emtyplayer->OntheResume();
  if (rb) rb->set_velocity({0, 0, 0});
  if (animationPlayer) animationPlayer->set_enabled(true);
  // The gravity switch goes back to what the pause found: a jetpack flight held without gravity
  // must not drop out of the sky on resume.
  if (baylongcoin) {
    if (rb) rb->set_use_gravity(false);
    speedmuving = 28;
  } else {
    if (rb) rb->set_use_gravity(gravity_before_pause);
    speedmuving = 15;
  }
}

// ---------------------------------------------------------------------------------------------
// Hoverboard activation

Routine Playermuving::delayfordestroiitemmain() {
  ++hoverboard_requests;
  if (managerdata::manager && managerdata::manager->getvan() > 0) {
    setalowvan();
    if (UImanager::uimanager) UImanager::uimanager->start_routine(UImanager::uimanager->delayslideritem());
    co_await next_frame();
  }
}

void Playermuving::setalowvan(bool charge) {
  // The stock is what the player owns: it never goes below nothing, and a ride restarted by a
  // second pickup is the same ride, paid for once.
  if (charge && managerdata::manager && managerdata::manager->getvan() > 0) managerdata::manager->savevan(-1);
  SetVan(true);
  set_flag("van", true);
  if (playermodol) {
    gocquay = playermodol->transform.euler_angles();
    // Stand on the deck: the resting offset less the board's height, however often this runs.
    playermodol->transform.set_position(transform().position() + vec3(0, -0.7f, 0));
  }
}

// ---------------------------------------------------------------------------------------------
// Pickups and power-up effects

void Playermuving::remove_pickup(engine::GameObject* o) { engine::destroy(o); }

void Playermuving::item_sound() {
  if (Soundmanager::soundmanager) Soundmanager::soundmanager->Getitemplay();
}

void Playermuving::flash() { start_routine(EffectWenHavaeItem()); }

Routine Playermuving::EffectWenHavaeItem() {
  if (itemeffct) itemeffct->set_active(true);
  co_await wait_seconds(0.6);
  if (itemeffct) itemeffct->set_active(false);
}

void Playermuving::SetVan(bool value) { show_group(vanvisual, value); }

void Playermuving::SetFLyLong(bool style) { show_group(baycaodai, style); }

void Playermuving::SetMagnet(bool on) { show_group(magnet, on); }

void Playermuving::show_sneakers(bool on) {
  if (giayleft) giayleft->set_active(on);
  if (giayrigh) giayrigh->set_active(on);
}

void Playermuving::set_collision_shapes(bool on) {
  if (capsule) capsule->set_enabled(on);
  if (head) {
    if (auto* c = head->get<engine::Collider>()) c->set_enabled(on);
  }
}

void Playermuving::end_hoverboard_for_flight() {
  if (!van) return;
  if (playermodol) playermodol->transform.set_euler_angles(gocquay);
  van = false;
  set_flag("van", false);
  SetVan(false);
}

void Playermuving::pickup(engine::GameObject* o) {
  // A pickup already taken this step (the runner's body and head both touch it) counts once.
  if (o->destroying() || !o->active_in_hierarchy()) return;
  UImanager* ui = UImanager::uimanager.get();
  Makesupway* track = Makesupway::makemap.get();
  const float z = o->transform.position().z;
  if (o->compare_tag(tags::coin)) {
    if (Soundmanager::soundmanager) Soundmanager::soundmanager->PlayCoinSound();
    if (destroicoin) {
      if (engine::GameObject* s = engine::instantiate(destroicoin, o->transform.position(), transform().rotation()))
        s->set_parent(game_object());
    }
    if (o->name() == tags::coinend_name) start_routine(exitdelaydestroiitem());
    if (o->name() == tags::coinendtem2_name) start_routine(exitdelaydestroiitemlong());
    remove_pickup(o);
    UImanager::coin_ += x2coin ? 2 : 1;
  } else if (o->compare_tag(tags::iteamgiay)) {
    GetGiay();
    remove_pickup(o);
    if (ui) ui->start_routine(ui->delayslideritemgiay());
  } else if (o->compare_tag(tags::x2coin)) {
    flash();
    item_sound();
    remove_pickup(o);
    if (ui) ui->start_routine(ui->delayslideritemx2());
  } else if (o->compare_tag(tags::gun)) {
    GetGun();
    flash();
    item_sound();
    remove_pickup(o);
    if (ui) ui->start_routine(ui->delayslideritemgun());
  } else if (o->compare_tag(tags::namcham)) {
    GetIkmagnet();
    remove_pickup(o);
    if (ui) ui->start_routine(ui->delayslideritemhut());
  } else if (o->compare_tag(tags::bay)) {
    // Refused during any flight and for a second after a jetpack: the item stays on the track.
    if (!allowcall) return;
    remove_pickup(o);
    flash();
    IKanimation::iklegth1 = 1;
    IKanimation::iklegth = 1;
    item_sound();
    if (rb) rb->set_velocity({0, 0, 0});
    allowcall = false;
    start_routine(delaydestroiitem());
    if (track) track->start_routine(track->creacoinforitemfly(z + 40));
    baycoin = true;
  } else if (o->compare_tag(tags::hopqua)) {
    flash();
    item_sound();
    box = true;
    remove_pickup(o);
  } else if (o->compare_tag(tags::key)) {
    item_sound();
    flash();
    if (managerdata::manager) managerdata::manager->savekey(1);
    remove_pickup(o);
  } else if (o->compare_tag(tags::baycao)) {
    set_flag("van", false);
    if (track) track->start_routine(track->createcoinforitemflylong(z + 50));
    if (baycoin) {
      // The long flight takes over a jetpack flight at once.
      baycoin = false;
      if (IKanimation::IKMAGNET) IKanimation::IKMAGNET->Deleteikbay();
      set_flag("bay", false);
      if (rb) {
        rb->set_mass(1);
        rb->set_use_gravity(false);
      }
      if (baycao) baycao->set_active(false);
    }
    flash();
    item_sound();
    allowcall = false;
    remove_pickup(o);
    start_routine(delaydestroiitemlong());
  } else if (o->compare_tag(tags::van)) {
    flash();
    item_sound();
    if (managerdata::manager) managerdata::manager->savevan(1);
    start_routine(delayfordestroiitemmain());
    remove_pickup(o);
  }
}

void Playermuving::GetGiay() {
  flash();
  item_sound();
  set_low_shape();
  set_flag("rungiay", true);
  show_sneakers(true);
}

void Playermuving::GetIkmagnet() {
  flash();
  item_sound();
  IKanimation::iklegth = 1;
  if (IKanimation::IKMAGNET) IKanimation::IKMAGNET->SetIKnamCham();
  SetMagnet(true);
}

void Playermuving::GetGun() {
  flash();
  item_sound();
  if (GunOfPlayer) GunOfPlayer->set_active(true);
  start_routine(waitShooter());
}

Routine Playermuving::waitShooter() {
  co_await wait_seconds(0.2);
  if (GunShooterControl* gun = GunShooterControl::instanceGunShooterControl.get()) gun->PressGunShooter();
  co_await wait_seconds(0.5);
  if (GunOfPlayer) GunOfPlayer->set_active(false);
}

Routine Playermuving::waitHideGun() {
  co_await wait_seconds(0.2);
  if (GunOfPlayer) GunOfPlayer->set_active(false);
}

namespace {
void camera_speed(float s) { Camerafolow::speed = s; }
void camera_dip() {
  if (Camerafolow* cam = Camerafolow::camfolowplayer.get()) cam->start_routine(cam->dowcamwenFly());
}
}  // namespace

Routine Playermuving::delaydestroiitem() {
  if (Perencamera::managerscen) Perencamera::managerscen->GetItemFly();
  if (Rightcheck) Rightcheck->set_active(false);
  if (LeftCheck) LeftCheck->set_active(false);
  set_collision_shapes(false);
  if (baycao) baycao->set_active(true);
  if (rb) {
    rb->set_mass(0);
    rb->set_use_gravity(false);
  }
  set_flag("bay", true);
  set_flag("down", false);
  if (emty::emtyplayer) emty::emtyplayer->exittheactack();
  camera_speed(4);
  end_hoverboard_for_flight();
  // The camera clears `giay` every frame of a flight; the shoes go with it.
  if (giay) show_sneakers(false);
  if (transform().position().y >= 4) camera_dip();
  for (int i = 0; i < 500; ++i) {
    engine::Transform& t = transform();
    if (t.position().y < kFlightHeight) {
      t.translate({0, 7 * static_cast<float>(engine::time::delta()), 0});
      co_await wait_seconds(0.001);
      continue;
    }
    if (Perencamera::managerscen) Perencamera::managerscen->DeleteIItemFly();
    if (rb) rb->set_velocity({0, 0, 0});
    vec3 p = t.position();
    p.y = kFlightHeight;
    t.set_position(p);
    set_collision_shapes(true);
    co_await wait_seconds(1);
    camera_speed(1);
    co_return;
  }
  co_await wait_seconds(1);
  camera_speed(1);
}

Routine Playermuving::exitdelaydestroiitem() {
  delayleftright = true;
  if (Rightcheck) Rightcheck->set_active(true);
  if (LeftCheck) LeftCheck->set_active(true);
  if (IKanimation::IKMAGNET) {
    IKanimation::IKMAGNET->Deleteikbay();
  } else {
    if (!hutcoin) IKanimation::iklegth = 0;
    IKanimation::iklegth1 = 0;
  }
  set_flag("bay", false);
  if (!baylongcoin && rb) {
    rb->set_mass(1);
    rb->set_use_gravity(true);
  }
  if (baycao) baycao->set_active(false);
  co_await next_frame();
  if (giay) {
    set_flag("rungiay", true);
    show_sneakers(true);
  }
  co_await wait_seconds(1);
  allowcall = true;
  co_await wait_seconds(1);
}

Routine Playermuving::delaydestroiitemlong() {
  if (capsule) capsule->set_enabled(false);
  if (Rightcheck) Rightcheck->set_active(false);
  if (LeftCheck) LeftCheck->set_active(false);
  baylongcoin = true;
  set_flag("van", false);
  SetFLyLong(true);
  set_flag("flylong", true);
  set_flag("down", false);
  if (rb) {
    rb->set_mass(0);
    rb->set_use_gravity(false);
  }
  end_hoverboard_for_flight();
  if (giay) {
    giay = false;
    show_sneakers(false);
  }
  if (transform().position().y >= 4) camera_dip();
  if (emty::emtyplayer) emty::emtyplayer->exittheactack();
  if (rb) rb->set_velocity({0, 0, 0});
  camera_speed(4);
  if (Perencamera::managerscen) Perencamera::managerscen->ShowEffcts(true);
  Perencamera::heightDamping = 100;
  speedmuving = 30;
  for (int i = 0; i < 500; ++i) {
    SetVan(false);
    set_flag("van", false);
    engine::Transform& t = transform();
    if (t.position().y < kFlightHeight) {
      t.translate({0, 20 * static_cast<float>(engine::time::delta()), 0});
      co_await wait_seconds(0.001);
      continue;
    }
    if (UImanager* ui = UImanager::uimanager.get()) ui->start_routine(ui->delayslideritembay());
    if (Perencamera::managerscen) Perencamera::managerscen->DeleteIItemFly();
    speedmuving = 30;
    vec3 p = t.position();
    p.y = kFlightHeight;
    t.set_position(p);
    set_collision_shapes(true);
    if (rb) rb->set_velocity({0, 0, 0});
    Perencamera::heightDamping = 2;
    co_await wait_seconds(2);
    camera_speed(1);
    co_return;
  }
  Perencamera::heightDamping = 2;
  co_await wait_seconds(2);
  camera_speed(1);
}

Routine Playermuving::exitdelaydestroiitemlong() {
  delayleftright = true;
  set_flag("flylong", false);
  if (Perencamera::managerscen) Perencamera::managerscen->ShowEffcts(false);
  if (Rightcheck) Rightcheck->set_active(true);
  if (LeftCheck) LeftCheck->set_active(true);
  if (rb) {
    rb->set_mass(1);
    rb->set_use_gravity(true);
  }
  SetFLyLong(false);
  baylongcoin = false;
  speedmuving = 15;
  allowcall = true;
  co_await wait_seconds(2);
}

void Playermuving::stopanimationitem(const std::string& nameitemanimation, const std::string& nameitem) {
  set_flag(nameitemanimation.c_str(), false);
  if (nameitem == "hutcoin") {
    SetMagnet(false);
    IKanimation::iklegth = 0;
    hutcoin = false;
  } else if (nameitem == "gun") {
    gun = false;
    start_routine(waitHideGun());
  } else if (nameitem == "giay") {
    giay = false;
    set_flag("rungiay", false);
    show_sneakers(false);
    if (downvan) downvan->set_active(false);
  } else if (nameitem == "van") {
    if (playermodol) {
      playermodol->transform.set_euler_angles(gocquay);
      // Off the deck and back on its feet.
      playermodol->transform.set_position(transform().position() + vec3(0, -1, 0));
    }
    van = false;
    set_flag("van", false);
    SetVan(false);
  } else if (nameitem == "x2coin") {
    x2coin = false;
  }
}

// ---------------------------------------------------------------------------------------------
// Helpers

void Playermuving::set_flag(const char* name, bool value) {
  if (animationPlayer) animationPlayer->set_bool(name, value);
}

void Playermuving::set_root_motion(bool on) {
  if (animationPlayer) animationPlayer->set_apply_root_motion(on);
}

void Playermuving::show_group(Objects& group, bool on) {
  for (auto& o : group) {
    if (o) o->set_active(on);
  }
}

// ---------------------------------------------------------------------------------------------
// Contacts, crashes, death and capture

namespace {
bool is_glancing(const std::string& tag) {
  return tag == tags::ship || tag == tags::shipnotdie || tag == tags::thanhchan || tag == tags::cau;
}
}  // namespace

void Playermuving::on_collision_enter(const engine::Contact& c) {
  if (!isplay || !c.other) return;
  const std::string& tag = c.other->tag();
  const float y = transform().position().y;
  if (y < 5) delayleftright = false;
  alowjupm = true;
  set_flag("down", true);
  if (tag == tags::wall) runamin();
  // Up where the flights go, nothing below can hurt or stop the runner.
  if (y >= 7) return;
  if (tag == tags::mai) {
    runamin();
    baycoin = false;
  }
  if (tag == tags::die) crash_deadly();
  const bool glancing = is_glancing(tag);
  if (glancing) {
    crash_shake();
    start_routine(touchship_flag());
    if (rb) {
      rb->set_velocity({0, 0, 0});
      rb->set_velocity({-lastvectoryx, 0, 0});
    }
    if (lastvectoryx > 0) {
      start_routine(backlastpositionright());
    } else if (lastvectoryx < 0) {
      start_routine(backlastpositionleft());
    }
    touchtheship = true;
  }
  if (glancing || tag == tags::headship) {
    baylongcoin = false;
    if (!van) start_routine(backtotruposison());
    if (glancing) start_routine(checkhaveitemvan());
  }
  if (tag == tags::upcamera) {
    backtodie();
    if (rb) rb->set_use_gravity(false);
  }
  if (glancing && !baycoin && !baylongcoin && emty::emtyplayer && emty::alowcallhere) {
    if (Soundmanager::soundmanager) Soundmanager::soundmanager->PlayPoliceSound();
    if (!van) strike_chaser();
  }
}

void Playermuving::on_collision_stay(const engine::Contact& c) {
  if (!c.other) return;
  const std::string& tag = c.other->tag();
  // Standing on anything, and not on the way up, he can jump: a jump lost to a lane change's
  // push must not leave jumping off until some new contact begins.
  if (rb && rb->velocity().y <= 1.0f) {
    for (const engine::ContactPoint& cp : c.contacts()) {
      if (cp.normal.y > 0.5f) {
        alowjupm = true;
        break;
      }
    }
  }
  if (tag == tags::wall || tag == tags::headship) {
    alowjupm = true;
    runamin();
  }
  if (tag == tags::taungang) backtodie();
}

void Playermuving::on_collision_exit(const engine::Contact& c) {
  if (c.other && c.other->compare_tag(tags::upcamera) && rb) rb->set_use_gravity(true);
}

void Playermuving::on_trigger_enter(engine::Collider& other) {
  engine::GameObject* o = other.game_object();
  if (!o) return;
  pickup(o);
  if (o->compare_tag(tags::backmap)) {
    set_camera_height(1);
    if (Makesupway::makemap) Makesupway::makemap->start_routine(Makesupway::makemap->CreaTeCoinInmap5());
  } else if (o->compare_tag(tags::dowleft)) {
    set_camera_height(0);
  } else if (o->compare_tag(tags::down)) {
    set_flag("jump", true);
  }
}

void Playermuving::on_trigger_stay(engine::Collider& other) {
  engine::GameObject* o = other.game_object();
  // A coin still touched was not taken on entry: it goes uncounted.
  if (o && o->compare_tag(tags::coin)) remove_pickup(o);
  if (o && o->compare_tag(tags::backmap)) set_camera_height(1);
}

void Playermuving::on_trigger_exit(engine::Collider& other) {
  engine::GameObject* o = other.game_object();
  if (o && o->compare_tag(tags::coin)) remove_pickup(o);
  if (o && (o->compare_tag(tags::backmap) || o->compare_tag(tags::dowleft))) set_camera_height(3);
}

void Playermuving::crash_deadly() {
  if (Soundmanager::soundmanager) Soundmanager::soundmanager->PlayPoliceSound();
  if (baylongcoin || baycoin) return;
  if (downvan) downvan->set_active(false);
  if (van) {
    start_routine(checkhaveitemvan());
  } else {
    ExitAllItem();
    crash_shake();
    strike_chaser();
    enterthedie();
  }
}

Routine Playermuving::touchship_flag() {
  set_flag("touchship", true);
  co_await wait_seconds(0.1);
  set_flag("touchship", false);
}

void Playermuving::strike_chaser() {
  emty* e = emty::emtyplayer.get();
  if (!e) return;
  e->startatact();
  e->start_routine(e->alowcalltheactact());
  e->start_routine(e->animationrunplay());
}

void Playermuving::set_camera_height(float h) {
  if (Perencamera::managerscen) Perencamera::managerscen->height = h;
}

void Playermuving::crash_shake() {
  if (Soundmanager::soundmanager) Soundmanager::soundmanager->PlayCrash();
  if (Camerafolow* cam = Camerafolow::camfolowplayer.get()) cam->start_routine(cam->Effect());
}

void Playermuving::enterthedie() {
  if (rb) rb->set_velocity({0, 0, 0});
  set_camera_height(3);
  isplay = false;
  if (emty::emtyplayer) emty::emtyplayer->OnanimationCash();
  if (UImanager::uimanager) UImanager::uimanager->Lost();
  set_flag("die", true);
  set_flag("jump", false);
  set_flag("cut", false);
  set_flag("again", false);
}

void Playermuving::Enterdieinfart() {
  set_camera_height(3);
  isplay = false;
  if (emty::emtyplayer) emty::emtyplayer->OnanimationCash();
  set_flag("die", true);
  set_flag("jump", false);
  set_flag("cut", false);
  set_flag("again", false);
}

Routine Playermuving::checkhaveitemvan() {
  if (!van || !alowcallvan) co_return;
  if (Soundmanager::soundmanager) Soundmanager::soundmanager->PlayAgain();
  alowcallvan = false;
  isplay = false;
  transform().translate({0, 0, -1});
  if (Makesupway::makemap)
    Makesupway::makemap->start_routine(Makesupway::makemap->MuvingbackAllemtyWenhaveitemVan(true));
  vec3 p = transform().position();
  p.y = 3.5f;
  transform().set_position(p);
  if (Camerafolow::camfolowplayer) Camerafolow::camfolowplayer->Intanceectff();
  co_await wait_seconds(0.01);
  set_camera_height(3);
  if (capsule) capsule->set_enabled(true);
  if (rb) rb->set_use_gravity(true);
  co_await wait_seconds(0.3);
  touchtheship = false;
  van = false;
  set_flag("van", false);
  if (playermodol) playermodol->transform.set_euler_angles(gocquay);
  show_group(vanvisual, false);
  if (downvan) downvan->set_active(false);
  co_await wait_seconds(0.5);
  alowcallvan = true;
}

void Playermuving::backtodie() {
  if (checkdie) checkdie->transform.set_position(transform().position());
}

void Playermuving::Inthecatch() {
  if (!playermodol) return;
  playermodol->transform.set_euler_angles({0, 180, 0});
  playermodol->transform.set_position(transform().position() + vec3(-0.5f, -1, -0.6f));
}

Routine Playermuving::OntheCasth() {
  set_flag("cash", true);
  co_await next_frame();
}

Routine Playermuving::DelaytoFixAnimation() {
  const int revives = revives_;
  for (int i = 0; i < 10; ++i) {
    // A revive puts him back on his feet before the run resumes: from then on the fall is over.
    if (isplay || revives_ != revives) co_return;
    set_flag("cut", true);
    set_flag("die", true);
    set_flag("again", false);
    co_await wait_seconds(0.1);
  }
}

void Playermuving::gamelost() {
  if (animationPlayer) set_flag("die", true);
  isplay = false;
}

void Playermuving::Chết_Rồi() {
  IkEmty::iklegth = IkEmty::iklegth1 = 0;
  IKanimation::iklegth = IKanimation::iklegth1 = 0;
  isplay = false;
}

void Playermuving::ExitAllItem() {
  IkEmty::iklegth = IkEmty::iklegth1 = 0;
  IKanimation::iklegth = IKanimation::iklegth1 = 0;
  show_group(magnet, false);
  if (baycaodai[0]) baycaodai[0]->set_active(false);
  if (baycao) baycao->set_active(false);
  if (giayleft) giayleft->set_active(false);
  if (giayrigh) giayrigh->set_active(false);
  show_group(vanvisual, false);
  if (downvan) downvan->set_active(false);
}

}  // namespace game
