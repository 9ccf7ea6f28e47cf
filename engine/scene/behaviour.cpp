/*
 * Switches a behaviour on and off and passes its routines and timers to the current engine. Each
 * request names this behaviour as owner, so stop_all_routines and cancel_invokes can drop them
 * together. Without an engine those requests do nothing.
 */
#include "engine/scene/behaviour.h"

#include "engine/core/engine.h"
#include "engine/scene/game_object.h"

namespace engine {

void Behaviour::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  GameObject* o = game_object();
  // Here only the flag changes; GameObject::refresh_active reads it when the object is activated.
  if (!o || !o->active_in_hierarchy() || !awoken_) return;
  if (on && !live_) {
    // Set before the callback, so that an on_enable calling set_enabled(false) still gets its
    // on_disable.
    live_ = true;
    on_enable();
    if (!started_ && Engine::current()) Engine::current()->queue_start(this);
  } else if (!on && live_) {
    live_ = false;
    on_disable();
  }
}

bool Behaviour::is_active_and_enabled() const {
  return enabled_ && game_object() && game_object()->active_in_hierarchy() && !game_object()->destroying();
}

RoutineHandle Behaviour::start_routine(Routine r) {
  Engine* e = Engine::current();
  GameObject* o = game_object();
  if (!e || !o || !o->active_in_hierarchy() || o->destroying()) return {};
  return e->scheduler().start(this, std::move(r), e->time().frame);
}

void Behaviour::stop_routine(RoutineHandle h) {
  if (Engine* e = Engine::current()) e->scheduler().stop(h);
}

void Behaviour::stop_all_routines() {
  if (Engine* e = Engine::current()) e->scheduler().stop_owner(this);
}

void Behaviour::invoke_repeating(std::function<void()> f, float first, float every) {
  // A negative interval becomes 0, because invoke passes -1 in this argument for a single call.
  if (Engine* e = Engine::current()) e->add_timer(this, std::move(f), first, every > 0 ? every : 0);
}

void Behaviour::invoke(std::function<void()> f, float delay) {
  if (Engine* e = Engine::current()) e->add_timer(this, std::move(f), delay, -1);
}

void Behaviour::cancel_invokes() {
  if (Engine* e = Engine::current()) e->cancel_timers(this);
}

}  // namespace engine
