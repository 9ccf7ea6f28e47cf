#pragma once
// The engine: owns objects, time, routines, input and the subsystems, and runs the frame.
// One Engine exists at a time; game code reaches it through the free functions below.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scheduler.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/template_pool.h"

namespace engine {

// A subsystem (store, physics, animation, audio, UI, renderer) plugs into fixed points of the
// frame. Nothing makes one on first use: whoever sets up the engine adds each one, and their
// hooks run in the order they were added.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void frame_begin() {}               // input sampled, before physics
  virtual void physics_step(float /*dt*/) {}  // after every fixed_update of this step
  virtual void animation_pass(float /*scaled_dt*/, float /*real_dt*/) {}
  virtual void late_pass() {}        // after every late_update
  virtual void render() {}           // after destroys and scene loads
  virtual void scene_unloading() {}  // before the old scene's objects go
  virtual void scene_loaded() {}
};

struct Time {
  double delta = 0;           // scaled frame time; 0.02 while in the physics phase
  double unscaled_delta = 0;  // real frame time after the clamp
  double time = 0;            // scaled time since start
  double unscaled_time = 0;
  double fixed_time = 0;
  float scale = 1.0f;
  uint64_t frame = 0;
  bool in_physics = false;
};

struct EngineConfig {
  uint64_t seed = 1;
  int width = 540, height = 960;  // drawable size in pixels
};

// A named factory of a fresh object tree (scenery piece, obstacle, coin...).
struct Template {
  std::string name;
  std::function<GameObject*()> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

class Engine {
 public:
  static constexpr double kPhysicsStep = 0.02;
  static constexpr double kMaxFrameTime = 1.0 / 3.0;

  explicit Engine(EngineConfig cfg = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  static Engine* current();

  // One frame of `real_dt` seconds (clamped to 1/3 s), in the fixed order of the frame.
  void frame(double real_dt);
  void run_frames(int n, double dt = 1.0 / 60.0);
  void run_seconds(double seconds, double dt = 1.0 / 60.0);

  Time& time() { return time_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  Scheduler& scheduler() { return scheduler_; }

  template <typename T, typename... Args>
  T& add_system(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    systems_.push_back(std::move(s));
    system_index_[std::type_index(typeid(T))] = &ref;
    return ref;
  }
  template <typename T>
  T* system() const {
    auto it = system_index_.find(std::type_index(typeid(T)));
    return it == system_index_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Scenes.
  void register_scene(const std::string& name, std::function<void()> builder);
  bool has_scene(const std::string& name) const { return scenes_.count(name) != 0; }
  void load_scene(const std::string& name);      // at the end of this frame
  void load_scene_now(const std::string& name);  // builds it at once (start-up, tests)
  const std::string& scene_name() const { return scene_name_; }

  // Templates.
  void register_template(const std::string& name, std::function<GameObject*()> build);
  Template find_template(const std::string& name) const;
  // A template whose destroyed copies are recycled (engine/scene/template_pool.h); `reset`
  // puts back what game code may change inside the copy's components. Registering the name
  // again keeps the pool and swaps its builder.
  void register_pooled_template(const std::string& name, std::function<GameObject*()> build,
                                std::function<void(GameObject*)> reset = {});
  TemplatePool* pool(const std::string& name) const;
  // Keeps `n` copies of a pooled template built ahead and idle, made at the end of the scene
  // load in progress, or else at the end of this frame; later copies are still built on demand.
  void reserve_copies(const std::string& name, size_t n);

  // Builds objects as one batch: awake runs for all of them once the batch is complete.
  void begin_batch();
  void end_batch();

  // Objects.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  size_t object_count() const { return objects_.size(); }

  void send_application_pause(bool paused);
  void request_quit() { quit_ = true; }
  bool quit_requested() const { return quit_; }
  int target_frame_rate() const { return target_fps_; }
  void set_target_frame_rate(int fps) { target_fps_ = fps; }
  int screen_width() const { return width_; }
  int screen_height() const { return height_; }
  void set_screen_size(int w, int h) {
    width_ = w;
    height_ = h;
  }

  // Engine timers (scaled time).
  void add_timer(Behaviour* owner, std::function<void()> f, double first, double every);
  void cancel_timers(const Behaviour* owner);
  void destroy_after(GameObject* o, double seconds);

  // Internal: objects and behaviours report themselves here.
  GameObject* adopt(std::unique_ptr<GameObject> o);
  // Builds what pools keep in reserve (outside any batch, between frames).
  void fill_pools();
  void behaviour_attached(Behaviour* b);
  void queue_start(Behaviour* b);
  void destroy(GameObject* o);
  void awake_if_needed(Behaviour* b);

 private:
  template <typename F>
  void pass(std::vector<Behaviour*>& list, F call);
  void run_pending_starts();
  void flush_destroys();
  void finish_object(GameObject* o, bool run_disable);
  void compact();
  void unload_scene();
  void run_timers(double scaled_dt);

  EngineConfig cfg_;
  Time time_;
  Random random_;
  Input input_;
  Scheduler scheduler_;
  std::vector<std::unique_ptr<Subsystem>> systems_;
  std::map<std::type_index, Subsystem*> system_index_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<std::unique_ptr<GameObject>> dying_;  // compact()'s, kept for its capacity
  std::vector<Behaviour*> behaviours_, update_list_, fixed_list_, late_list_;
  std::vector<Ref<Behaviour>> pending_start_, start_work_;
  std::vector<Behaviour*> batch_;
  int batch_depth_ = 0;
  std::vector<GameObject*> destroy_queue_;
  std::vector<TemplatePool*> claiming_pools_;  // compact()'s, kept for its capacity
  bool pools_short_ = false;                   // a pool has fewer idle copies than it keeps
  std::map<std::string, std::unique_ptr<TemplatePool>> pools_;
  bool needs_compact_ = false;
  uint32_t next_creation_ = 1;

  struct Timer {
    Ref<Behaviour> owner;
    bool owned = false;
    Ref<GameObject> target;  // destroy_after
    std::function<void()> f;
    double acc = 0, due = 0, every = 0;
    uint64_t began = 0;
  };
  std::vector<Timer> timers_;

  std::map<std::string, std::function<void()>> scenes_;
  std::map<std::string, std::function<GameObject*()>> templates_;
  std::string scene_name_, pending_scene_;
  double fixed_acc_ = 0;
  int target_fps_ = 60;
  int width_, height_;
  bool quit_ = false;
};

// ---- what game code calls ---------------------------------------------------
namespace time {
double delta();
double unscaled_delta();
double now();
double realtime();
uint64_t frame_count();
float scale();
void set_scale(float s);
constexpr double fixed_delta() { return Engine::kPhysicsStep; }
}  // namespace time

GameObject* instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation = {1, 0, 0, 0},
                        GameObject* parent = nullptr);
Template find_template(const std::string& name);
void load_scene(const std::string& name);
Input& input();
int screen_width();
int screen_height();
void set_target_frame_rate(int fps);
void quit();

}  // namespace engine
