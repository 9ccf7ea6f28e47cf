#include "engine/core/engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

namespace {
Engine* g_engine = nullptr;
}

Engine* Engine::current() { return g_engine; }

Engine::Engine(EngineConfig cfg) : cfg_(cfg), random_(cfg_.seed), width_(cfg_.width), height_(cfg_.height) {
  if (g_engine) log::error("a second engine was created while one is running; the newest one is current");
  g_engine = this;
  Scheduler::set_active(&scheduler_);
  // Room for a busy moment's timers (a sparkle and a few power-up timers per coin taken).
  timers_.reserve(256);
}

Engine::~Engine() {
  // Objects go first (their behaviours may still reach subsystems), then the subsystems.
  for (auto& o : objects_) {
    if (!o->destroying_) {
      o->destroying_ = true;
    }
  }
  for (auto& o : objects_) {
    if (!o->parent_) finish_object(o.get(), true);
  }
  scheduler_.clear();
  behaviours_.clear();
  update_list_.clear();
  fixed_list_.clear();
  late_list_.clear();
  // Children before parents, newest first, so no component outlives what it points at.
  while (!objects_.empty()) objects_.pop_back();
  // Idle pooled copies hold components that still reach the subsystems.
  pools_.clear();
  // Subsystems newest first: one may hold on to an older one (the renderer to the UI's list).
  while (!systems_.empty()) systems_.pop_back();
  system_index_.clear();
  if (g_engine == this) g_engine = nullptr;
  if (Scheduler::active() == &scheduler_) Scheduler::set_active(nullptr);
}

// ---- the frame -------------------------------------------------------------

template <typename F>
void Engine::pass(std::vector<Behaviour*>& list, F call) {
  // A snapshot by count: what is created during the pass first runs in the next one.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (!b || !b->live_ || !b->started_) continue;
    GameObject* o = b->game_object();
    if (o->destroying_ || !o->active_in_hierarchy_) continue;
    call(b);
  }
}

void Engine::frame(double real_dt) {
  if (!(real_dt >= 0)) real_dt = 0;  // NaN or negative from a broken clock
  if (real_dt > kMaxFrameTime) real_dt = kMaxFrameTime;
  Scheduler::set_active(&scheduler_);
  ++time_.frame;
  time_.unscaled_delta = real_dt;
  time_.delta = real_dt * static_cast<double>(time_.scale);
  const double scaled = time_.delta;

  // 1. input
  input_.begin_frame();
  // Subsystems by index: a hook may still add one, and it takes part from then on.
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->frame_begin();

  // 2. physics steps on scaled time
  fixed_acc_ += scaled;
  while (fixed_acc_ >= kPhysicsStep - 1e-9) {
    fixed_acc_ -= kPhysicsStep;
    time_.in_physics = true;
    time_.delta = kPhysicsStep;
    run_pending_starts();
    pass(fixed_list_, [](Behaviour* b) { b->fixed_update(); });
    for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->physics_step(static_cast<float>(kPhysicsStep));
    scheduler_.physics_pass();
    time_.fixed_time += kPhysicsStep;
    time_.in_physics = false;
    time_.delta = scaled;
  }

  // 3. updates, then routines and timers
  time_.time += scaled;
  time_.unscaled_time += real_dt;
  run_pending_starts();
  pass(update_list_, [](Behaviour* b) { b->update(); });
  scheduler_.frame_pass(time_.frame, scaled, real_dt);
  run_timers(scaled);

  // 4. animation
  for (size_t si = 0; si < systems_.size(); ++si)
    systems_[si]->animation_pass(static_cast<float>(scaled), static_cast<float>(real_dt));

  // 5. late updates
  pass(late_list_, [](Behaviour* b) { b->late_update(); });
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->late_pass();

  // 6. destroys and scene loads
  flush_destroys();
  if (!pending_scene_.empty()) {
    std::string name;
    name.swap(pending_scene_);
    load_scene_now(name);
  }
  fill_pools();

  // 7. render
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->render();
}

void Engine::run_frames(int n, double dt) {
  for (int i = 0; i < n && !quit_; ++i) frame(dt);
}

void Engine::run_seconds(double seconds, double dt) {
  const int n = static_cast<int>(std::lround(seconds / dt));
  run_frames(n, dt);
}

void Engine::run_pending_starts() {
  if (pending_start_.empty()) return;
  start_work_.swap(pending_start_);
  pending_start_.clear();
  for (auto& r : start_work_) {
    Behaviour* b = r.get();
    if (!b || b->started_) continue;
    b->start_queued_ = false;
    if (!b->live_ || b->game_object()->destroying_) continue;  // queued again when enabled
    b->started_ = true;
    b->start();
  }
  start_work_.clear();
}

void Engine::queue_start(Behaviour* b) {
  if (b->started_ || b->start_queued_) return;
  b->start_queued_ = true;
  pending_start_.emplace_back(b);
}

// ---- objects ------------------------------------------------------------------

GameObject* Engine::adopt(std::unique_ptr<GameObject> o) {
  objects_.push_back(std::move(o));
  return objects_.back().get();
}

void Engine::behaviour_attached(Behaviour* b) {
  b->creation_ = next_creation_++;
  behaviours_.push_back(b);
  if (b->passes_ & Behaviour::kUpdate) update_list_.push_back(b);
  if (b->passes_ & Behaviour::kFixed) fixed_list_.push_back(b);
  if (b->passes_ & Behaviour::kLate) late_list_.push_back(b);
  if (batch_depth_ > 0) {
    batch_.push_back(b);
    return;
  }
  awake_if_needed(b);
  GameObject* o = b->game_object();
  if (b->awoken_ && o->active_in_hierarchy_ && b->enabled_ && !b->live_) {
    b->live_ = true;
    b->on_enable();
    queue_start(b);
  }
}

void Engine::awake_if_needed(Behaviour* b) {
  if (b->awoken_ || batch_depth_ > 0) return;
  GameObject* o = b->game_object();
  if (!o->active_in_hierarchy_ || o->destroying_) return;
  b->awoken_ = true;
  b->awake();
}

void Engine::begin_batch() { ++batch_depth_; }

void Engine::end_batch() {
  if (batch_depth_ == 0) return;
  if (--batch_depth_ > 0) return;
  // Everything of the batch exists now; wake it in creation order. Behaviours added by an
  // awake of this loop join its end.
  std::vector<Behaviour*> work;
  work.swap(batch_);
  for (size_t i = 0; i < work.size(); ++i) {
    Behaviour* b = work[i];
    GameObject* o = b->game_object();
    if (o->destroying_) continue;
    awake_if_needed(b);
    if (b->awoken_ && o->active_in_hierarchy_ && b->enabled_ && !b->live_) {
      b->live_ = true;
      b->on_enable();
      queue_start(b);
    }
    if (!batch_.empty()) {
      work.insert(work.end(), batch_.begin(), batch_.end());
      batch_.clear();
    }
  }
  // The next batch reuses this one's room.
  if (batch_.empty() && batch_.capacity() < work.capacity()) {
    work.clear();
    batch_.swap(work);
  }
}

void Engine::destroy(GameObject* o) {
  if (!o || o->destroying_) return;
  destroy_queue_.push_back(o);
  // Marked at once: passes skip it from now and its routines never resume. Walked by
  // recursion, not a list: destroying must not allocate.
  const auto mark = [this](const auto& self, GameObject* g) -> void {
    g->destroying_ = true;
    for (auto& c : g->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->routines_ > 0) scheduler_.stop_owner(b);
    }
    for (size_t i = 0; i < g->children_.size(); ++i) self(self, g->children_[i]);
  };
  mark(mark, o);
}

void Engine::finish_object(GameObject* o, bool run_disable) {
  for (auto& c : o->components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      if (b->live_) {
        b->live_ = false;
        if (run_disable) b->on_disable();
      }
      if (b->routines_ > 0) scheduler_.stop_owner(b);
    }
  }
  for (auto& c : o->components_) {
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      if (b->awoken_) b->on_destroy();
      b->awoken_ = false;  // on_destroy runs once
    } else if (o->active_in_hierarchy_) {
      c->on_deactivated();
    }
  }
  o->active_in_hierarchy_ = false;
  for (GameObject* ch : o->children_) finish_object(ch, run_disable);
}

void Engine::flush_destroys() {
  if (destroy_queue_.empty()) return;
  std::vector<GameObject*> work;
  while (!destroy_queue_.empty()) {
    work.swap(destroy_queue_);
    for (GameObject* o : work) {
      if (GameObject* p = o->parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
        o->parent_ = nullptr;
      }
      finish_object(o, true);
    }
    work.clear();
    // The queue gets its room back for the next frame's destroys.
    if (destroy_queue_.empty()) destroy_queue_.swap(work);
  }
  compact();
}

void Engine::compact() {
  auto dead = [](Behaviour* b) { return b->game_object()->destroying_; };
  for (auto* list : {&behaviours_, &update_list_, &fixed_list_, &late_list_}) {
    list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
  }
  // Destroyed objects go in reverse creation order: components first die with their object.
  // The survivors close up in place and the dying wait on a list kept from frame to frame, so
  // that destroying costs no allocation.
  std::vector<std::unique_ptr<GameObject>>& gone = dying_;
  const size_t gone_from = gone.size();
  size_t kept = 0;
  for (auto& o : objects_) {
    if (o->destroying_) {
      gone.push_back(std::move(o));
    } else {
      objects_[kept++] = std::move(o);
    }
  }
  objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(kept), objects_.end());
  // Pooled copies go back to their pools whole, as long as their trees kept their shape.
  claiming_pools_.clear();
  for (size_t i = gone_from; i < gone.size(); ++i) {
    TemplatePool* p = gone[i]->pool_;
    if (!p || !p->claim(gone[i].get())) continue;
    if (std::find(claiming_pools_.begin(), claiming_pools_.end(), p) == claiming_pools_.end())
      claiming_pools_.push_back(p);
  }
  if (!claiming_pools_.empty()) {
    for (size_t i = gone_from; i < gone.size(); ++i) {
      if (TemplatePool* p = gone[i]->retiring_to_) p->retire(std::move(gone[i]));
    }
    for (TemplatePool* p : claiming_pools_) p->finish_claims();
  }
  while (gone.size() > gone_from) {
    // Out of the list before it dies: whatever its destruction does cannot move it.
    std::unique_ptr<GameObject> last = std::move(gone.back());
    gone.pop_back();
    last.reset();
  }
}

// ---- scenes and templates -------------------------------------------------------

void Engine::register_scene(const std::string& name, std::function<void()> builder) {
  scenes_[name] = std::move(builder);
}

void Engine::load_scene(const std::string& name) {
  if (!has_scene(name)) {
    log::error("no scene named '{}'; staying in '{}'", name, scene_name_);
    return;
  }
  pending_scene_ = name;
}

void Engine::unload_scene() {
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->scene_unloading();
  std::vector<GameObject*> roots;
  for (auto& o : objects_) {
    if (!o->parent_ && !o->keep_ && !o->destroying_) roots.push_back(o.get());
  }
  for (GameObject* r : roots) destroy(r);
  // Every on_disable first, then every on_destroy, as the old scene goes down together.
  std::vector<GameObject*> all;
  for (auto& o : objects_) {
    if (o->destroying_) all.push_back(o.get());
  }
  for (GameObject* o : all) {
    for (auto& c : o->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->live_) {
        b->live_ = false;
        b->on_disable();
      }
    }
  }
  flush_destroys();
}

void Engine::load_scene_now(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    log::error("no scene named '{}'", name);
    return;
  }
  unload_scene();
  scene_name_ = name;
  log::info("scene '{}'", name);
  begin_batch();
  it->second();
  end_batch();
  fill_pools();
  run_pending_starts();
  for (size_t si = 0; si < systems_.size(); ++si) systems_[si]->scene_loaded();
}

void Engine::register_template(const std::string& name, std::function<GameObject*()> build) {
  templates_[name] = std::move(build);
}

void Engine::register_pooled_template(const std::string& name, std::function<GameObject*()> build,
                                      std::function<void(GameObject*)> reset) {
  std::unique_ptr<TemplatePool>& slot = pools_[name];
  if (slot) {
    slot->replace(std::move(build), std::move(reset));
  } else {
    slot = std::make_unique<TemplatePool>(name, std::move(build), std::move(reset));
  }
  TemplatePool* p = slot.get();
  templates_[name] = [p] { return p->acquire(); };
}

TemplatePool* Engine::pool(const std::string& name) const {
  auto it = pools_.find(name);
  return it == pools_.end() ? nullptr : it->second.get();
}

Template Engine::find_template(const std::string& name) const {
  auto it = templates_.find(name);
  if (it == templates_.end()) return {name, {}};
  return {name, it->second};
}

// ---- timers ---------------------------------------------------------------------

void Engine::add_timer(Behaviour* owner, std::function<void()> f, double first, double every) {
  Timer t;
  t.owner = owner;
  t.owned = owner != nullptr;
  t.f = std::move(f);
  t.due = first;
  t.every = every;
  t.began = time_.frame;
  timers_.push_back(std::move(t));
}

void Engine::destroy_after(GameObject* o, double seconds) {
  Timer t;
  t.target = o;
  t.due = seconds;
  t.every = -1;
  t.began = time_.frame;
  timers_.push_back(std::move(t));
}

void Engine::cancel_timers(const Behaviour* owner) {
  for (auto& t : timers_) {
    if (t.owned && t.owner.get() == owner) {
      t.f = nullptr;
      t.owned = false;
    }
  }
}

void Engine::run_timers(double scaled_dt) {
  if (timers_.empty()) return;
  const size_t n = timers_.size();
  for (size_t i = 0; i < n; ++i) {
    if (timers_[i].began >= time_.frame) continue;
    timers_[i].acc += scaled_dt;
    // Several firings in one frame when the frame was long; each may add timers.
    while (i < timers_.size() && timers_[i].acc >= timers_[i].due - 1e-6) {
      Timer& t = timers_[i];
      if (t.target) {
        destroy(t.target.get());
        t.target = nullptr;
        t.every = -1;
        break;
      }
      if (!t.f || (t.owned && !t.owner)) {
        t.every = -1;
        t.f = nullptr;
        break;
      }
      auto f = t.f;  // the call may add timers and move the vector
      const bool repeat = t.every > 0;
      if (repeat) {
        t.due += t.every;
      } else {
        t.f = nullptr;
      }
      f();
      if (!repeat) break;
    }
  }
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return !t.f && !t.target; }),
                timers_.end());
}

// ---- misc -----------------------------------------------------------------------

void Engine::send_application_pause(bool paused) {
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b->live_ && !b->game_object()->destroying_) b->on_application_pause(paused);
  }
}

// ---- free functions -------------------------------------------------------------

Random& random() {
  static Random fallback;
  return g_engine ? g_engine->random() : fallback;
}

namespace time {
double delta() { return g_engine ? g_engine->time().delta : 0.0; }
double unscaled_delta() { return g_engine ? g_engine->time().unscaled_delta : 0.0; }
double now() { return g_engine ? g_engine->time().time : 0.0; }
double realtime() { return g_engine ? g_engine->time().unscaled_time : 0.0; }
uint64_t frame_count() { return g_engine ? g_engine->time().frame : 0; }
float scale() { return g_engine ? g_engine->time().scale : 1.0f; }
void set_scale(float s) {
  if (!g_engine) return;
  if (!(s >= 0)) {
    log::warn("time scale {} refused; keeping {}", s, g_engine->time().scale);
    return;
  }
  g_engine->time().scale = s;
}
}  // namespace time

GameObject* instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation, GameObject* parent) {
  if (!g_engine) return nullptr;
  if (!t.build) {
    log::warn("template '{}' does not exist; nothing was made", t.name);
    return nullptr;
  }
  g_engine->begin_batch();
  GameObject* o = t.build();
  if (o) {
    if (parent) o->set_parent(parent, false);
    o->transform.set_position(position);
    o->transform.set_rotation(rotation);
  }
  g_engine->end_batch();
  return o;
}

Template find_template(const std::string& name) {
  return g_engine ? g_engine->find_template(name) : Template{name, {}};
}
void load_scene(const std::string& name) {
  if (g_engine) g_engine->load_scene(name);
}
Input& input() { return g_engine->input(); }
int screen_width() { return g_engine ? g_engine->screen_width() : 540; }
int screen_height() { return g_engine ? g_engine->screen_height() : 960; }
void set_target_frame_rate(int fps) {
  if (g_engine) g_engine->set_target_frame_rate(fps);
}
void quit() {
  if (g_engine) g_engine->request_quit();
}

}  // namespace engine
