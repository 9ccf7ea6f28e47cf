/*
 * Runs a layered state machine over a rig: a controller description is resolved into index tables,
 * and each pass turns the layers' current states into one pose for the bones. advance() drives it
 * in order: transitions, clock, root motion and events layer by layer, then evaluation of the
 * layers, writing to the objects, and IK last. Bones are bound to slots on first use, and the
 * layers' buffers run parallel to that slot list. Event and IK callbacks may change state, restart
 * or deactivate the animator, so its state is checked again after they run.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/anim/ik.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace engine {

// ---- the controller, resolved -----------------------------------------------------------------

struct Animator::Compiled {
  // The flag is an index into Compiled::flags. It is valid in flags_ too, because restart() copies
  // that list and set_bool() adds new names at the end.
  struct Cond {
    int flag;
    bool value;
  };
  struct Transition {
    int from;  // -1: any state
    int to;
    std::vector<Cond> when;
    float blend;
    // Counted in lengths of the state being left, not in seconds; a negative value means no wait.
    float exit_time;
  };
  struct StateEvents {
    std::vector<float> times;   // seconds, sorted
    std::vector<size_t> order;  // index into AnimState::events for each time
  };
  // events runs parallel to the controller layer's states, with an empty entry for a state without
  // events.
  struct Layer {
    int entry = 0;
    std::vector<Transition> transitions;
    std::vector<StateEvents> events;
  };
  std::vector<Layer> layers;
  // Starting values. Flags that appear only in a transition's conditions are added with false.
  std::vector<std::pair<std::string, bool>> flags;
};

namespace {
// current_state() returns a reference, so the empty answer needs storage that outlives the call.
const std::string kNoState;
}

// Only compiles. The run itself begins in restart(), reached through activation, the first pass or
// the first play().
Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  ctx_.animator_ = this;
  controller_ = std::move(controller);
  compile();
}

Animator::~Animator() = default;

// The restart drops the current states, flag values and IK weights, while event handlers and bound
// bones stay.
void Animator::set_controller(std::shared_ptr<const AnimatorController> controller) {
  ctx_.animator_ = this;
  controller_ = std::move(controller);
  compile();
  restart();
}

// A clip's own length wins over the state's. Zero or less becomes 1 s, so callers can divide by
// the result.
float Animator::state_length(const AnimState& s) const {
  const float len = s.clip ? s.clip->length() : s.length;
  return len > 0 ? len : 1.0f;
}

bool Animator::state_loops(const AnimState& s) const { return s.clip ? s.clip->loop() : s.loop; }

// Builds a new table and swaps it in at the end instead of editing the old one, which
// fire_events() may still be holding while a handler changes the controller.
void Animator::compile() {
  ctx_.animator_ = this;
  if (!controller_) {
    compiled_.reset();
    return;
  }
  auto c = std::make_shared<Compiled>();
  c->flags = controller_->flags;
  const auto flag_of = [&](const std::string& name) {
    for (size_t i = 0; i < c->flags.size(); ++i) {
      if (c->flags[i].first == name) return static_cast<int>(i);
    }
    c->flags.emplace_back(name, false);
    return static_cast<int>(c->flags.size()) - 1;
  };
  const std::string owner = game_object() ? game_object()->name() : std::string("?");
  for (const AnimLayer& L : controller_->layers) {
    Compiled::Layer cl;
    const auto state_of = [&](const std::string& name) {
      for (size_t i = 0; i < L.states.size(); ++i) {
        if (L.states[i].name == name) return static_cast<int>(i);
      }
      return -1;
    };
    // An empty entry name leaves index 0, the first state; restart() replaces it with -1 if the
    // layer has no states.
    if (!L.entry.empty()) {
      cl.entry = state_of(L.entry);
      if (cl.entry < 0) {
        log::warn("animator on '{}': layer '{}' has no entry state '{}'; using its first", owner, L.name, L.entry);
        cl.entry = 0;
      }
    }
    for (const AnimTransition& t : L.transitions) {
      Compiled::Transition ct;
      // -1 stands both for "any state" and for a name that was not found; the test below tells
      // them apart by looking at the text again.
      ct.from = t.from.empty() || t.from == "*" ? -1 : state_of(t.from);
      ct.to = state_of(t.to);
      if (ct.to < 0 || (ct.from < 0 && !(t.from.empty() || t.from == "*"))) {
        log::warn("animator on '{}': transition '{}' -> '{}' names a state layer '{}' lacks; left out", owner, t.from,
                  t.to, L.name);
        continue;
      }
      for (const AnimCondition& k : t.when) ct.when.push_back({flag_of(k.flag), k.value});
      // A negative blend becomes 0, which enter() treats as a cut.
      ct.blend = std::max(0.0f, t.blend);
      ct.exit_time = t.exit_time;
      cl.transitions.push_back(std::move(ct));
    }
    for (const AnimState& s : L.states) {
      Compiled::StateEvents ev;
      const float len = state_length(s);
      std::vector<float> secs;
      // Normalised times become seconds here: 0.5 in a state of 1.2 s is 0.6 s.
      for (const AnimEvent& e : s.events) secs.push_back(e.normalized ? e.time * len : e.time);
      ev.order.resize(secs.size());
      std::iota(ev.order.begin(), ev.order.end(), size_t{0});
      // Sorts indices instead of the events, so each time still leads to its event. Times 0.8,
      // 0.2, 0.2 give the order 1, 2, 0; being stable, events at the same time keep the order they
      // were listed in.
      std::stable_sort(ev.order.begin(), ev.order.end(), [&](size_t x, size_t y) { return secs[x] < secs[y]; });
      for (size_t i : ev.order) ev.times.push_back(secs[i]);
      cl.events.push_back(std::move(ev));
    }
    c->layers.push_back(std::move(cl));
  }
  compiled_ = std::move(c);
}

// ---- lifecycle ----------------------------------------------------------------------------------

void Animator::on_activated() {
  // The base class joins the animation system if that has not happened yet. An object shown again
  // then begins at its entry states rather than where it stopped.
  Animated::on_activated();
  restart();
}

void Animator::on_deactivated() { started_ = false; }

// Puts the run back to the controller's defaults. Flags set earlier are lost, including those set
// before the first start, and IK weights must be given again.
void Animator::restart() {
  started_ = true;
  for (Ik& k : ik_) k.weight = 0;
  if (!compiled_) {
    layers_.clear();
    flags_.clear();
    return;
  }
  flags_ = compiled_->flags;
  const size_t n = controller_->layers.size();
  const uint32_t gen = layers_.empty() ? 0 : layers_[0].generation;
  layers_.assign(n, LayerRun{});
  for (size_t i = 0; i < n; ++i) {
    LayerRun& r = layers_[i];
    r.generation = gen + 1;  // events of a pass that restarted us must stop firing
    r.weight = controller_->layers[i].weight;
    // -1 marks a layer without states; later steps test for it before indexing the state list.
    r.state = controller_->layers[i].states.empty() ? -1 : compiled_->layers[i].entry;
    // Bound slots survive a restart, so the new buffers must be as long as slots_ from the start.
    r.pose.assign(slots_.size(), LocalPose{});
    r.from.assign(slots_.size(), LocalPose{});
    r.touched.assign(slots_.size(), 0);
    r.from_touched.assign(slots_.size(), 0);
  }
}

// Forgets the bound bones, so each is searched for again on its next use and its rest pose read
// afresh from where the object then stands. States and times go on. A running crossfade ends
// because its source pose is gone, and clearing evaluated makes the next pass pose the rig even at
// zero time.
void Animator::rebind() {
  slots_.clear();
  slot_of_.clear();
  out_.clear();
  for (LayerRun& r : layers_) {
    r.pose.clear();
    r.from.clear();
    r.touched.clear();
    r.from_touched.clear();
    r.blending = false;
    r.evaluated = false;
  }
}

// ---- flags and states ---------------------------------------------------------------------------

int Animator::flag_index(std::string_view flag) const {
  for (size_t i = 0; i < flags_.size(); ++i) {
    if (flags_[i].first == flag) return static_cast<int>(i);
  }
  return -1;
}

void Animator::set_bool(std::string_view flag, bool value) {
  const int i = flag_index(flag);
  if (i >= 0) {
    flags_[static_cast<size_t>(i)].second = value;
  } else {
    // Added at the end, so the indices held by compiled conditions stay valid.
    flags_.emplace_back(std::string(flag), value);
  }
}

// An unknown flag reads as false.
bool Animator::get_bool(std::string_view flag) const {
  const int i = flag_index(flag);
  return i >= 0 && flags_[static_cast<size_t>(i)].second;
}

// Returns -1 for a bad layer or name; among states with the same name the first is found.
int Animator::find_state(int layer, std::string_view name) const {
  if (!controller_ || layer < 0 || static_cast<size_t>(layer) >= controller_->layers.size()) return -1;
  const auto& st = controller_->layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < st.size(); ++i) {
    if (st[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

int Animator::playable_state(int layer, std::string_view state) {
  // Must come before the state is entered: otherwise the first pass would restart the animator and
  // throw the requested state away.
  if (!started_) restart();
  const int s = find_state(layer, state);
  if (s < 0 || static_cast<size_t>(layer) >= layers_.size()) {
    log::warn("animator on '{}' has no state '{}' on layer {}", game_object() ? game_object()->name() : "?", state,
              layer);
    return -1;
  }
  return s;
}

// Cuts without a blend. A normalized_time of 0.25 in a 2 s state starts at 0.5 s.
bool Animator::play(std::string_view state, int layer, float normalized_time) {
  const int s = playable_state(layer, state);
  if (s < 0) return false;
  enter(layer, s, 0.0f, normalized_time);
  return true;
}

bool Animator::cross_fade(std::string_view state, float seconds, int layer) {
  const int s = playable_state(layer, state);
  if (s < 0) return false;
  enter(layer, s, std::max(0.0f, seconds));
  return true;
}

// Expects valid indices; the callers check them first.
void Animator::enter(int layer, int state, float blend, float normalized_time) {
  LayerRun& r = layers_[static_cast<size_t>(layer)];
  // Tells an event pass under way that its state has been replaced, so it stops firing.
  ++r.generation;
  // A crossfade needs a pose to start from. A layer that has not been evaluated since a restart or
  // rebind() cuts instead.
  if (blend > 0 && r.evaluated && r.state >= 0) {
    r.from = r.pose;  // where the layer is now, even halfway through another crossfade
    r.from_touched = r.touched;
    r.blending = true;
    r.blend_elapsed = 0;
    r.blend_length = blend;
  } else {
    r.blending = false;
  }
  r.state = state;
  const AnimState& s = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  // Values above 1 are kept: 1.5 in a 2 s state gives 3 s, halfway through a loop's second lap.
  r.time = std::max(0.0f, normalized_time) * state_length(s);
  // Makes the next pass run even if time stands still, so a state entered during a pause shows at
  // once.
  r.fresh = true;
}

const std::string& Animator::current_state(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size() || layers_[static_cast<size_t>(layer)].state < 0)
    return kNoState;
  return controller_->layers[static_cast<size_t>(layer)]
      .states[static_cast<size_t>(layers_[static_cast<size_t>(layer)].state)]
      .name;
}

float Animator::state_time(int layer) const {
  return layer >= 0 && static_cast<size_t>(layer) < layers_.size() ? layers_[static_cast<size_t>(layer)].time : 0.0f;
}

// Not wrapped for loops: a 2 s loop at 5 s returns 2.5.
float Animator::normalized_time(int layer) const {
  if (layer < 0 || static_cast<size_t>(layer) >= layers_.size() || layers_[static_cast<size_t>(layer)].state < 0)
    return 0;
  const LayerRun& r = layers_[static_cast<size_t>(layer)];
  return r.time / state_length(controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)]);
}

bool Animator::in_transition(int layer) const {
  return layer >= 0 && static_cast<size_t>(layer) < layers_.size() && layers_[static_cast<size_t>(layer)].blending;
}

// Layer 0 is the base, and apply_pose() uses it at full strength whatever its weight. restart()
// brings back the controller's weights.
void Animator::set_layer_weight(int layer, float w) {
  if (layer >= 0 && static_cast<size_t>(layer) < layers_.size())
    layers_[static_cast<size_t>(layer)].weight = std::clamp(w, 0.0f, 1.0f);
}

float Animator::layer_weight(int layer) const {
  return layer >= 0 && static_cast<size_t>(layer) < layers_.size() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

// Handlers add up: several under one name are called in the order they were added.
void Animator::on_event(std::string name, std::function<void()> fn) {
  handlers_.emplace_back(std::move(name), std::move(fn));
}

// ---- IK settings --------------------------------------------------------------------------------

namespace {
// The pole is a direction in the character's own frame; ik_pass() turns it into world space.
struct ChainNames {
  BoneId upper, lower, end;
  glm::vec3 pole;
};
ChainNames default_chain(IkGoal g) {
  switch (g) {
    case IkGoal::left_hand:
      return {bone_id("arm_l"), bone_id("forearm_l"), bone_id("hand_l"), {0, 0, -1}};
    case IkGoal::right_hand:
      return {bone_id("arm_r"), bone_id("forearm_r"), bone_id("hand_r"), {0, 0, -1}};
    case IkGoal::left_foot:
      return {bone_id("leg_l"), bone_id("shin_l"), bone_id("foot_l"), {0, 0, 1}};
    case IkGoal::right_foot:
      return {bone_id("leg_r"), bone_id("shin_r"), bone_id("foot_r"), {0, 0, 1}};
  }
  return {};
}
}  // namespace

void Animator::set_ik_position(IkGoal goal, const glm::vec3& world) { ik_[static_cast<size_t>(goal)].target = world; }

void Animator::set_ik_weight(IkGoal goal, float w) {
  // NaN would pass through the clamp and also past the "weight <= 0" test in ik_pass(), so
  // non-finite values become 0.
  ik_[static_cast<size_t>(goal)].weight = std::isfinite(w) ? std::clamp(w, 0.0f, 1.0f) : 0.0f;
}

void Animator::set_ik_chain(IkGoal goal, std::string_view upper, std::string_view lower, std::string_view end) {
  Ik& k = ik_[static_cast<size_t>(goal)];
  k.upper = bone_id(upper);
  k.lower = bone_id(lower);
  k.end = bone_id(end);
  k.custom = true;
}

void Animator::set_ik_pole(IkGoal goal, const glm::vec3& local_dir) {
  ik_[static_cast<size_t>(goal)].pole = local_dir;
  ik_[static_cast<size_t>(goal)].custom_pole = true;
}

// ---- binding ------------------------------------------------------------------------------------

int Animator::slot_for(BoneId bone) {
  // In slot_of_, -1 means not searched yet, -2 searched and not found, and 0 or more is a slot.
  // Remembering -2 saves a search of the hierarchy on each use, but a bone added later is noticed
  // only after rebind().
  if (bone < slot_of_.size() && slot_of_[bone] != -1) return slot_of_[bone];
  if (bone >= slot_of_.size()) slot_of_.resize(bone + 1, -1);
  GameObject* root = game_object();
  GameObject* o = root ? find_bone(*root, bone) : nullptr;
  if (!o) {
    slot_of_[bone] = -2;
    return -2;
  }
  // The local pose at this moment becomes the bone's rest pose, which evaluate() returns to and
  // PoseContext works from.
  slots_.push_back({bone, Ref<GameObject>(o), read_local(*o)});
  slot_of_[bone] = static_cast<int>(slots_.size()) - 1;
  grow_buffers();
  return slot_of_[bone];
}

// Call after adding one slot: back() is the new one, and its rest pose fills the new entry. A
// layer that leaves the bone alone therefore holds its rest pose, and a running crossfade has a
// sensible source for it.
void Animator::grow_buffers() {
  const size_t n = slots_.size();
  const LocalPose& rest = slots_.back().rest;
  for (LayerRun& r : layers_) {
    r.pose.resize(n, rest);
    r.from.resize(n, rest);
    r.touched.resize(n, 0);
    r.from_touched.resize(n, 0);
  }
  out_.resize(n, rest);
}

// ---- PoseContext --------------------------------------------------------------------------------

LocalPose* PoseContext::slot(BoneId bone) {
  // Binding can resize the pose buffers, so the slot is found first and the address taken
  // afterwards. The returned pointer holds only until another bone is bound.
  const int i = animator_->slot_for(bone);
  if (i < 0) return nullptr;
  auto& r = animator_->layers_[static_cast<size_t>(layer_)];
  // Without this mark apply_pose() would ignore the bone on layers above the base.
  r.touched[static_cast<size_t>(i)] = 1;
  return &r.pose[static_cast<size_t>(i)];
}

void PoseContext::rotate(BoneId bone, const glm::vec3& euler_degrees) { rotate(bone, quat_from_euler(euler_degrees)); }

// Set from the rest pose, not from the value already there, so a second call for the same bone in
// one pass replaces the first. offset() and scale() work the same way.
void PoseContext::rotate(BoneId bone, const glm::quat& q) {
  if (LocalPose* p = slot(bone))
    p->rotation = animator_->slots_[static_cast<size_t>(animator_->slot_of_[bone])].rest.rotation * q;
}

void PoseContext::offset(BoneId bone, const glm::vec3& v) {
  if (LocalPose* p = slot(bone))
    p->position = animator_->slots_[static_cast<size_t>(animator_->slot_of_[bone])].rest.position + v;
}

void PoseContext::scale(BoneId bone, const glm::vec3& s) {
  if (LocalPose* p = slot(bone))
    p->scale = animator_->slots_[static_cast<size_t>(animator_->slot_of_[bone])].rest.scale * s;
}

// Replaces the value outright, ignoring the rest pose, as set_local_rotation() does.
void PoseContext::set_local_position(BoneId bone, const glm::vec3& v) {
  if (LocalPose* p = slot(bone)) p->position = v;
}

void PoseContext::set_local_rotation(BoneId bone, const glm::quat& q) {
  if (LocalPose* p = slot(bone)) p->rotation = q;
}

// ---- the pass -----------------------------------------------------------------------------------

void Animator::check_transitions(int layer) {
  LayerRun& r = layers_[static_cast<size_t>(layer)];
  if (r.state < 0) return;
  const AnimState& cur = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)];
  for (const Compiled::Transition& t : compiled_->layers[static_cast<size_t>(layer)].transitions) {
    if (t.from >= 0 && t.from != r.state) continue;
    bool ok = true;
    // All conditions must hold; with an empty list only the exit time can hold the transition
    // back.
    for (const Compiled::Cond& c : t.when) {
      if (flags_[static_cast<size_t>(c.flag)].second != c.value) {
        ok = false;
        break;
      }
    }
    // With a 2 s state and exit_time 0.9 this opens at 1.8 s. The clock is not wrapped, so a loop
    // stays past that point in later laps. The small tolerance keeps rounding from missing an exit
    // at exactly 1.
    if (ok && t.exit_time >= 0 && r.time / state_length(cur) < t.exit_time - 1e-6f) ok = false;
    if (!ok) continue;
    // The first transition that holds wins. One from any state into the state already playing
    // keeps it, and later ones are not looked at: two flags up at once (a jump during a side
    // step) would otherwise swap the pose back and forth every pass.
    if (t.from < 0 && t.to == r.state) return;
    enter(layer, t.to, t.blend);
    return;  // one move per layer and pass: the new state's own transitions wait for the next
  }
}

// Fires the current state's events crossed between two clock readings. The layer must have a
// state.
void Animator::fire_events(int layer, float prev, float now) {
  LayerRun& r = layers_[static_cast<size_t>(layer)];
  const AnimState& s = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)];
  const Compiled::StateEvents& ev = compiled_->layers[static_cast<size_t>(layer)].events[static_cast<size_t>(r.state)];
  if (ev.times.empty()) return;
  const uint32_t gen = r.generation;
  std::shared_ptr<const AnimatorController> keep = controller_;  // a handler may swap controllers
  std::shared_ptr<const Compiled> keep_compiled = compiled_;
  for_each_crossed(prev, now, state_length(s), state_loops(s), r.fresh, ev.times, [&](size_t i) {
    const AnimEvent& e = s.events[ev.order[i]];
    GameObject* o = game_object();
    // Checked before each event, since the one before may have destroyed or hidden the object or
    // disabled the animator.
    if (!o || o->destroying() || !o->active_in_hierarchy() || !enabled_) return false;
    if (e.call) e.call(*o);
    if (!e.name.empty()) {
      for (size_t h = 0; h < handlers_.size(); ++h) {
        if (handlers_[h].first == e.name && handlers_[h].second) handlers_[h].second();
      }
    }
    // Goes on only while the same run of the same controller is playing. The layer is looked up
    // again because a handler that restarts the animator rebuilds layers_.
    return static_cast<size_t>(layer) < layers_.size() && layers_[static_cast<size_t>(layer)].generation == gen &&
           compiled_ == keep_compiled;
  });
}

// Fills the layer's pose from its current state, then mixes in the pose it is fading from.
void Animator::evaluate(int layer) {
  LayerRun& r = layers_[static_cast<size_t>(layer)];
  // Start from rest: a bone this state leaves alone goes back to where the rig had it.
  for (size_t i = 0; i < slots_.size(); ++i) r.pose[i] = slots_[i].rest;
  std::fill(r.touched.begin(), r.touched.end(), 0);
  if (r.state >= 0) {
    const AnimState& s = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(r.state)];
    const float len = state_length(s);
    const bool loop = state_loops(s);
    ctx_.animator_ = this;
    ctx_.layer_ = layer;
    ctx_.time = r.time;
    ctx_.length = len;
    ctx_.normalized = r.time / len;
    // normalized keeps counting laps while phase stays within one: a 2 s loop at 5 s has 2.5 and
    // 0.5. A state that does not loop stops at phase 1.
    ctx_.phase = loop ? ctx_.normalized - std::floor(ctx_.normalized) : std::clamp(ctx_.normalized, 0.0f, 1.0f);
    // A pose function takes precedence over a clip when a state has both.
    if (s.pose) {
      s.pose(ctx_);
    } else if (s.clip) {
      const float t = loop ? std::fmod(r.time, len) : std::min(r.time, len);
      GameObject* root = game_object();
      for (const Clip::Track& tr : s.clip->tracks()) {
        const glm::vec4 v = Clip::sample(tr, t);
        // These channels go into the layer's buffer and are blended later. The others act on the
        // object at once, so neither layer weight nor crossfade softens them, and a later layer
        // overrides an earlier one.
        if (tr.channel == Channel::position || tr.channel == Channel::euler || tr.channel == Channel::rotation ||
            tr.channel == Channel::scale) {
          LocalPose* p = ctx_.slot(tr.target);
          if (!p) continue;
          if (tr.channel == Channel::position) p->position = glm::vec3(v);
          if (tr.channel == Channel::euler) p->rotation = quat_from_euler(glm::vec3(v));
          // The sample holds x, y, z, w while glm's constructor takes w first. Interpolated
          // components need not have unit length, hence the normalising.
          if (tr.channel == Channel::rotation) p->rotation = glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
          if (tr.channel == Channel::scale) p->scale = glm::vec3(v);
          continue;
        }
        GameObject* o = root ? find_bone(*root, tr.target) : nullptr;
        if (!o || o->destroying()) continue;
        if (tr.channel == Channel::active && o->active_self() != (v.x > 0.5f)) o->set_active(v.x > 0.5f);
        if (tr.channel == Channel::value && tr.set_value) tr.set_value(*o, v.x);
        if (tr.channel == Channel::color && tr.set_color) tr.set_color(*o, v);
      }
    }
  }
  if (r.blending) {
    // 0.1 s into a 0.4 s crossfade, w is 0.25: a quarter of the way to the new state.
    const float w = r.blend_length > 0 ? std::clamp(r.blend_elapsed / r.blend_length, 0.0f, 1.0f) : 1.0f;
    for (size_t i = 0; i < slots_.size(); ++i) {
      r.pose[i] = blend(r.from[i], r.pose[i], w);
      // Bones moved by either state count as touched, so on an upper layer a bone only the old
      // state moved fades out instead of snapping.
      r.touched[i] = r.touched[i] | r.from_touched[i];
    }
  }
  r.evaluated = true;
}

void Animator::apply_pose() {
  if (layers_.empty() || slots_.empty()) return;
  out_ = layers_[0].pose;
  for (size_t L = 1; L < layers_.size(); ++L) {
    const LayerRun& r = layers_[L];
    if (r.weight <= 0) continue;
    for (size_t i = 0; i < slots_.size(); ++i) {
      // Untouched bones keep what the layers below gave them, so an upper-body layer leaves the
      // legs alone.
      if (r.touched[i]) out_[i] = blend(out_[i], r.pose[i], r.weight);
    }
  }
  for (size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].bone == kRootBone) continue;  // the root moves only by root motion, as deltas
    GameObject* o = slots_[i].object.get();
    if (!o || o->destroying()) continue;
    write_local(*o, out_[i]);
  }
}

// Runs after apply_pose(), so the solver starts from this pass's pose. Callbacks come first and
// can still set targets and weights for the solving below.
void Animator::ik_pass() {
  GameObject* o = game_object();
  for (size_t L = 0; L < layers_.size(); ++L) {
    // The layer setting controls only the callbacks; goals with a weight are solved below either
    // way.
    if (!controller_->layers[L].ik_pass) continue;
    // By index: a behaviour may add components from its callback.
    for (size_t i = 0; i < o->components().size(); ++i) {
      auto* b = dynamic_cast<Behaviour*>(o->components()[i].get());
      if (b && b->is_active_and_enabled()) b->on_animator_ik(static_cast<int>(L));
      // A callback may have stopped the animator or hidden its object, and then nothing more is
      // posed.
      if (o->destroying() || !o->active_in_hierarchy() || !enabled_ || !started_) return;
    }
  }
  const glm::quat root_rot = o->transform.rotation();
  for (size_t g = 0; g < ik_.size(); ++g) {
    Ik& k = ik_[g];
    if (k.weight <= 0) continue;
    const ChainNames def = default_chain(static_cast<IkGoal>(g));
    const BoneId ids[3] = {k.custom ? k.upper : def.upper, k.custom ? k.lower : def.lower, k.custom ? k.end : def.end};
    GameObject* parts[3] = {};
    for (int j = 0; j < 3; ++j) {
      // Bound like posed parts, so the next pass puts them back before solving again.
      const int s = slot_for(ids[j]);
      parts[j] = s >= 0 ? slots_[static_cast<size_t>(s)].object.get() : nullptr;
    }
    // A chain missing any of its three parts is left as it was posed.
    if (!parts[0] || !parts[1] || !parts[2]) continue;
    solve_two_bone(*parts[0], *parts[1], *parts[2], k.target, k.weight, root_rot * (k.custom_pole ? k.pole : def.pole));
  }
}

namespace {
// A root track's value at play time t, laps of a looping clip added up, so a running loop that
// moves 2 m per lap moves 2 m every lap instead of jumping back.
glm::vec3 accumulated(const Clip::Track& tr, float t, float len, bool loop) {
  if (!loop || len <= 0) return glm::vec3(Clip::sample(tr, std::min(t, len)));
  // With a 1 s lap that moves 2 m, t = 2.25 gives two laps: the sample at 0.25 s plus 4 m.
  const float laps = std::floor(t / len);
  const glm::vec3 lap = glm::vec3(Clip::sample(tr, len)) - glm::vec3(Clip::sample(tr, 0));
  return glm::vec3(Clip::sample(tr, t - laps * len)) + laps * lap;
}
glm::quat rotation_at(const Clip::Track& tr, float t) {
  const glm::vec4 v = Clip::sample(tr, t);
  return tr.channel == Channel::euler ? quat_from_euler(glm::vec3(v)) : glm::normalize(glm::quat(v.w, v.x, v.y, v.z));
}
}  // namespace

// prev and now are unwrapped clock values. The movement between them is added to the object's
// transform, so it combines with whatever else moves the character.
void Animator::root_motion(const AnimState& s, float prev, float now) {
  if (!s.clip || !(now > prev)) return;
  GameObject* root = game_object();
  const float len = state_length(s);
  const bool loop = state_loops(s);
  for (const Clip::Track& tr : s.clip->tracks()) {
    if (tr.target != kRootBone) continue;
    Transform& t = root->transform;
    if (tr.channel == Channel::position) {
      // The clip moves the character in its own frame: "forward" is wherever it faces.
      const glm::vec3 d = accumulated(tr, now, len, loop) - accumulated(tr, prev, len, loop);
      if (d != glm::vec3(0.0f)) t.set_local_position(t.local_position() + t.local_rotation() * d);
    } else if (tr.channel == Channel::euler || tr.channel == Channel::rotation) {
      // a and b are the two times within their laps. For a 1 s loop going from 0.9 to 1.1 they are
      // 0.9 and 0.1.
      const float a = loop ? prev - std::floor(prev / len) * len : std::min(prev, len);
      const float b = loop ? now - std::floor(now / len) * len : std::min(now, len);
      glm::quat d = glm::inverse(rotation_at(tr, a)) * rotation_at(tr, b);
      if (loop && std::floor(now / len) != std::floor(prev / len)) {
        // Across the seam the turn is put together from a to the end of the lap and then from its
        // start to b. Comparing a with b directly would undo the lap's whole turn.
        d = glm::inverse(rotation_at(tr, a)) * rotation_at(tr, len) * glm::inverse(rotation_at(tr, 0)) *
            rotation_at(tr, b);
      }
      if (d != glm::quat(1, 0, 0, 0)) t.set_local_rotation(t.local_rotation() * d);
    }
  }
}

void Animator::advance(float scaled_dt, float real_dt) {
  if (!enabled_ || !compiled_) return;
  if (!started_) restart();
  GameObject* o = game_object();
  // An animator on real time keeps moving while scaled time is stopped.
  float dt = (mode_ == AnimTime::real ? real_dt : scaled_dt) * speed_;
  // Negative and NaN steps become 0, so the clock does not run backwards.
  if (!(dt > 0)) dt = 0;
  bool fresh = false;
  for (const LayerRun& r : layers_) fresh = fresh || r.fresh || !r.evaluated;
  if (dt == 0 && !fresh) return;  // frozen with the game: nothing moves, nothing fires

  for (size_t L = 0; L < layers_.size(); ++L) {
    // Transitions come before the clock, so a state entered here already receives this step's
    // time.
    check_transitions(static_cast<int>(L));
    LayerRun& r = layers_[L];
    if (r.state < 0) continue;
    const AnimState& s = controller_->layers[L].states[static_cast<size_t>(r.state)];
    const float prev = r.time;
    r.time += dt * s.speed;
    // A state that does not loop stops at its length. If it was started beyond that, say at 1.5 s
    // of 1 s, it stays there instead of jumping back.
    if (!state_loops(s)) r.time = std::min(r.time, std::max(prev, state_length(s)));
    // The base layer alone moves the character; otherwise several layers' root tracks would add
    // up.
    if (L == 0 && root_motion_) root_motion(s, prev, r.time);
    const uint32_t epoch = r.generation;
    fire_events(static_cast<int>(L), prev, r.time);
    if (o->destroying() || !o->active_in_hierarchy() || !enabled_ || !started_) return;
    // A handler may have set a controller with fewer layers, and for the same reason the layer is
    // fetched again below.
    if (L >= layers_.size()) return;
    LayerRun& after = layers_[L];
    // If a handler entered another state, that state must stay fresh: its own first step is still
    // to come.
    if (after.generation == epoch) after.fresh = false;
    if (after.blending) {
      // Uses the animator's step without the state's speed, so a fade's duration does not depend
      // on how fast the state plays.
      after.blend_elapsed += dt;
      if (after.blend_elapsed >= after.blend_length) after.blending = false;
    }
  }
  // Evaluated after the clocks and events of all layers, so a state changed by a handler on any
  // layer shows in this same pass.
  for (size_t L = 0; L < layers_.size(); ++L) evaluate(static_cast<int>(L));
  apply_pose();
  ik_pass();
}

}  // namespace engine
