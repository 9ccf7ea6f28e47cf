#pragma once
// Animation controllers. A controller is scene data: layers of states, each state a procedural
// pose (the models are rigs of primitives) or a keyframed clip, transitions chosen by bool flags,
// crossfades, and timed events. The Animator runs one on an object:
//  - flags are stored whether or not a state reads them;
//  - disabled, it keeps its pose, state time and flags (writes are stored), fires no event and no
//    IK; re-activating the object restarts it in its entry states with the default flags;
//  - root motion: the animated object itself moves only by the base layer's clip tracks on the
//    root (path ""), as deltas from wherever it stands, in its own frame; off, it never moves;
//  - IK: after the pose, behaviours on the object get on_animator_ik(layer) to set hand goals,
//    then a two-bone solve bends each weighted chain toward its goal.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/anim/clip.h"
#include "engine/anim/pose.h"
#include "engine/scene/ref.h"

namespace engine {

class Animator;

// What a procedural pose function sees and writes. Writes are relative to the rig's rest pose
// (the local transforms the parts had when the animator first met them), so "raise the arm 40°"
// is rotate(arm, {-40, 0, 0}) whatever the arm's rest orientation; bones a pose leaves alone go
// back to rest.
class PoseContext {
 public:
  float time = 0;        // seconds in the state (after speed)
  float normalized = 0;  // time / length, not wrapped
  float phase = 0;       // looping: fraction of the current cycle; one-shot: progress clamped to 1
  float length = 1;      // seconds of one cycle

  void rotate(BoneId bone, const glm::vec3& euler_degrees);
  void rotate(BoneId bone, const glm::quat& q);
  void offset(BoneId bone, const glm::vec3& v);
  void scale(BoneId bone, const glm::vec3& s);
  void set_local_position(BoneId bone, const glm::vec3& p);
  void set_local_rotation(BoneId bone, const glm::quat& q);
  Animator& animator() const { return *animator_; }

 private:
  friend class Animator;
  LocalPose* slot(BoneId bone);
  Animator* animator_ = nullptr;
  int layer_ = 0;
};

using PoseFn = std::function<void(PoseContext&)>;

struct AnimEvent {
  float time = 0;  // seconds, or a fraction of the state's length when `normalized`
  bool normalized = true;
  std::string name;  // also delivered to handlers registered with Animator::on_event
  std::function<void(GameObject&)> call;
};

struct AnimState {
  std::string name;
  PoseFn pose;                       // either a pose function...
  std::shared_ptr<const Clip> clip;  // ...or a keyframed clip (paths from the animated object)
  float length = 1.0f;               // seconds of one cycle (a clip brings its own)
  bool loop = true;                  // a clip state follows its clip's own flag
  float speed = 1.0f;
  std::vector<AnimEvent> events;
};

struct AnimCondition {
  std::string flag;
  bool value = true;
};

struct AnimTransition {
  std::string from;  // "*" (or "") is any state other than `to`
  std::string to;
  std::vector<AnimCondition> when;  // all must hold
  float blend = 0.12f;              // seconds of crossfade
  // >= 0: only once the state has run this many cycles (1 = the end of a one-shot). A transition
  // with an exit time and no conditions leaves when the state is done.
  float exit_time = -1.0f;
};

struct AnimLayer {
  std::string name = "base";
  std::vector<AnimState> states;
  std::string entry;  // empty: the first state
  std::vector<AnimTransition> transitions;
  float weight = 1.0f;  // layers above the base blend over it, only on the bones they pose
  bool ik_pass = true;  // behaviours get on_animator_ik(layer) for this layer
};

struct AnimatorController {
  std::vector<AnimLayer> layers;
  std::vector<std::pair<std::string, bool>> flags;  // defaults; flags named only in conditions start false
};

enum class IkGoal : uint8_t { left_hand, right_hand, left_foot, right_foot };

class Animator : public Animated {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  // Starts over with the new controller (entry states, default flags).
  void set_controller(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  void set_bool(std::string_view flag, bool value);
  bool get_bool(std::string_view flag) const;  // false for a flag never set nor declared
  // Every flag set or declared so far, in the order first seen.
  const std::vector<std::pair<std::string, bool>>& flags() const { return flags_; }

  // Jumps to a state at once (no crossfade), at a fraction of its length. False when unknown.
  bool play(std::string_view state, int layer = 0, float normalized_time = 0.0f);
  bool cross_fade(std::string_view state, float seconds, int layer = 0);
  const std::string& current_state(int layer = 0) const;
  bool is_in_state(std::string_view state, int layer = 0) const { return current_state(layer) == state; }
  float state_time(int layer = 0) const;
  float normalized_time(int layer = 0) const;
  bool in_transition(int layer = 0) const;
  int layer_count() const { return static_cast<int>(layers_.size()); }
  void set_layer_weight(int layer, float w);
  float layer_weight(int layer) const;

  void set_enabled(bool on) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  void set_speed(float s) { speed_ = s; }
  float speed() const { return speed_; }
  void set_time_mode(AnimTime m) { mode_ = m; }
  AnimTime time_mode() const { return mode_; }
  void set_apply_root_motion(bool on) { root_motion_ = on; }
  bool apply_root_motion() const { return root_motion_; }

  // Events by name, for controllers shared by many objects.
  void on_event(std::string name, std::function<void()> fn);

  // IK goals are world positions; a weight of 0 leaves the chain as the pose put it.
  void set_ik_position(IkGoal goal, const glm::vec3& world);
  void set_ik_weight(IkGoal goal, float w);
  glm::vec3 ik_position(IkGoal goal) const { return ik_[static_cast<size_t>(goal)].target; }
  float ik_weight(IkGoal goal) const { return ik_[static_cast<size_t>(goal)].weight; }
  // The three parts the solve bends (defaults: arm_l/forearm_l/hand_l, arm_r/…, leg_l/shin_l/foot_l, leg_r/…).
  void set_ik_chain(IkGoal goal, std::string_view upper, std::string_view lower, std::string_view end);
  // Which way the middle joint bends when the chain is straight, in the animated object's space
  // (default: elbows back, knees forward).
  void set_ik_pole(IkGoal goal, const glm::vec3& local_dir);

  // Forget the parts found so far (after the rig was rebuilt); rest poses are read again.
  void rebind();

  void advance(float scaled_dt, float real_dt) override;
  void on_activated() override;
  void on_deactivated() override;

 private:
  friend class PoseContext;
  struct Slot {
    BoneId bone;
    Ref<GameObject> object;
    LocalPose rest;
  };
  struct Compiled;  // the controller with names resolved to indices
  struct LayerRun {
    int state = -1;
    float time = 0;
    bool fresh = true;  // events at time 0 still due
    float weight = 1;
    bool blending = false;
    float blend_elapsed = 0, blend_length = 0;
    std::vector<LocalPose> from;  // the pose the crossfade leaves
    std::vector<LocalPose> pose;  // this pass's result
    std::vector<uint8_t> touched;
    std::vector<uint8_t> from_touched;
    bool evaluated = false;
    uint32_t generation = 0;
  };
  struct Ik {
    glm::vec3 target{0.0f};
    float weight = 0;
    BoneId upper = 0, lower = 0, end = 0;
    glm::vec3 pole{0, 0, -1};
    bool custom = false;  // chain set by set_ik_chain, else the humanoid default
    bool custom_pole = false;
  };

  void restart();
  void compile();
  int find_state(int layer, std::string_view name) const;
  // The state to play by name, starting the controller first; -1 (and a log line) if none.
  int playable_state(int layer, std::string_view state);
  void enter(int layer, int state, float blend, float normalized_time = 0.0f);
  int flag_index(std::string_view flag) const;
  void check_transitions(int layer);
  void fire_events(int layer, float prev, float now);
  void evaluate(int layer);
  void apply_pose();
  void ik_pass();
  void root_motion(const AnimState& s, float prev, float now);
  int slot_for(BoneId bone);
  void grow_buffers();
  float state_length(const AnimState& s) const;
  bool state_loops(const AnimState& s) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::shared_ptr<const Compiled> compiled_;
  std::vector<std::pair<std::string, bool>> flags_;
  std::vector<LayerRun> layers_;
  std::vector<Slot> slots_;
  std::vector<int> slot_of_;  // by BoneId: -1 not looked up, -2 not in this rig
  std::vector<LocalPose> out_;
  std::vector<std::pair<std::string, std::function<void()>>> handlers_;
  std::array<Ik, 4> ik_{};
  PoseContext ctx_;
  float speed_ = 1.0f;
  AnimTime mode_ = AnimTime::scaled;
  bool enabled_ = true;
  bool root_motion_ = false;
  bool started_ = false;
};

}  // namespace engine
