#pragma once
// Game code is behaviours attached to objects; the engine calls them in a fixed frame order.
#include <cstdint>
#include <functional>

#include "engine/core/routine.h"
#include "engine/scene/component.h"

namespace engine {

class Collider;
struct Contact;
class GameObject;

class Behaviour : public Component {
 public:
  Behaviour() { set_behaviour(this); }
  ~Behaviour() override = default;

  // Lifecycle, in the order the engine calls it.
  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void fixed_update() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

  // Contacts (delivered after the physics step, also while the behaviour is disabled).
  virtual void on_collision_enter(const Contact&) {}
  virtual void on_collision_stay(const Contact&) {}
  virtual void on_collision_exit(const Contact&) {}
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_stay(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}

  virtual void on_animator_ik(int /*layer*/) {}
  // The operating system suspended (true) or resumed (false) the game.
  virtual void on_application_pause(bool /*paused*/) {}

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool is_active_and_enabled() const;

  // Runs the routine now up to its first wait; it belongs to this behaviour and dies with the
  // object's deactivation or destruction. On an inactive object it does nothing.
  RoutineHandle start_routine(Routine r);
  void stop_routine(RoutineHandle h);
  void stop_all_routines();

  // Calls `f` after `first` seconds and then every `every` seconds of scaled time, several times
  // in one frame if due. Ends with this behaviour's destruction or cancel_invokes().
  void invoke_repeating(std::function<void()> f, float first, float every);
  void invoke(std::function<void()> f, float delay);
  void cancel_invokes();

  static constexpr uint8_t kUpdate = 1, kFixed = 2, kLate = 4;

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scheduler;
  friend class TemplatePool;
  uint32_t routines_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // on_enable ran and on_disable has not
  bool start_queued_ = false;
  uint8_t passes_ = 0;
  uint32_t creation_ = 0;
};

}  // namespace engine
