#include "engine/platform/driver.h"

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/platform/replay.h"
#include "engine/platform/state_dump.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/services/clock.h"
#include "engine/services/http.h"
#include "engine/services/services.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/notice.h"

namespace engine {

namespace fs = std::filesystem;

std::string asset_path(const std::string& relative) {
  std::vector<fs::path> bases;
  if (const char* env = std::getenv("QUILLO_ASSETS"); env && *env) bases.emplace_back(env);
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    bases.push_back(exe.parent_path().parent_path() / "assets");
    bases.push_back(exe.parent_path() / "assets");
    // Installed: <prefix>/bin/quillo beside <prefix>/share/quillo, wherever the prefix was moved.
    bases.push_back(exe.parent_path().parent_path() / "share" / "quillo");
  }
#ifdef QUILLO_INSTALL_DATA_DIR
  bases.emplace_back(QUILLO_INSTALL_DATA_DIR);
#endif
  bases.emplace_back("assets");
  for (const auto& b : bases) {
    if (fs::exists(b / relative, ec)) return (b / relative).string();
  }
  return (bases.back() / relative).string();
}

namespace {

// A whole number that fits an int, written plainly: no sign but '-', no spaces, no decimals.
std::optional<int> plain_int(const std::string& value) {
  int n = 0;
  const char* b = value.data();
  const char* e = b + value.size();
  auto r = std::from_chars(b, e, n);
  if (value.empty() || r.ec != std::errc() || r.ptr != e) return std::nullopt;
  return n;
}

void apply_sets(const Options& o, const GameHooks& hooks) {
  for (const auto& [key, value] : o.sets) {
    const bool text = hooks.text_store_key ? hooks.text_store_key(key) : !plain_int(value);
    if (text) {
      store().set_string(key, value);
    } else {
      store().set_int(key, *plain_int(value));
    }
  }
  if (!o.sets.empty()) store().flush();
}

// Everything that reaches the game between two frames, and the frames themselves. The events
// script, a replay and the built-in player all act here, so a recording made of any of them
// holds what the game saw and nothing else.
class Session {
 public:
  Session(Engine& eng, const GameHooks& hooks) : eng_(eng), hooks_(hooks) {}

  std::vector<InputEvent> script;  // --events, swipes expanded
  const Recording* replay = nullptr;
  Recording* record = nullptr;
  std::unique_ptr<Autoplayer> bot;
  std::ofstream* trace = nullptr;  // --trace
  int64_t shots_every = 0;         // --screenshots-every
  std::string shots_dir;
  bool draws_each_frame = false;  // a window renders every frame by itself

  int64_t frame_index() const { return frame_; }
  const PadMenu& pad_menu() const { return hooks_.pad_menu; }
  bool replay_done() const { return replay && static_cast<size_t>(frame_) >= replay->frame_times.size(); }
  double replay_dt() const { return replay->frame_times[static_cast<size_t>(frame_)]; }

  // Presses the button held in the behaviour field `name`, or else the button object `name`,
  // the way a finger would (nothing happens to a hidden or disabled one); or else the visible
  // button bound to the operation `name`, by a tap on it that a recording keeps as the pointer
  // events it is made of.
  bool press(const std::string& name) {
    GameObject* o = hooks_.field_object ? hooks_.field_object(name) : nullptr;
    Button* b = o ? o->get<Button>() : nullptr;
    if (!b) b = find_button(name);
    if (!b && press_operation(name)) return true;
    note(InputEvent::Kind::button, name);
    return b ? b->click() : click_button(name);
  }

  void pause(bool paused) {
    note(InputEvent::Kind::pause, paused ? "1" : "0");
    eng_.send_application_pause(paused);
  }

  // What arrives before the next frame: scripted or replayed input, then the built-in player.
  void before_frame() {
    if (record && (eng_.screen_width() != last_w_ || eng_.screen_height() != last_h_)) {
      InputEvent e;
      e.frame = frame_;
      e.kind = InputEvent::Kind::size;
      e.x = static_cast<float>(eng_.screen_width());
      e.y = static_cast<float>(eng_.screen_height());
      record->events.push_back(e);
    }
    last_w_ = eng_.screen_width();
    last_h_ = eng_.screen_height();
    for (; script_i_ < script.size() && script[script_i_].frame <= frame_; ++script_i_) apply(script[script_i_]);
    if (replay) {
      for (; replay_i_ < replay->events.size() && replay->events[replay_i_].frame <= frame_; ++replay_i_) {
        apply(replay->events[replay_i_]);
      }
    }
    if (bot) bot->before_frame(eng_, [this](const std::string& n) { return press(n); });
  }

  void frame(double dt) {
    eng_.frame(dt);
    if (record) {
      record->frame_times.push_back(dt);
      for (const PointerEvent& p : eng_.input().frame_events()) {
        InputEvent e;
        e.frame = frame_;
        e.kind = p.kind == PointerEvent::Kind::down   ? InputEvent::Kind::down
                 : p.kind == PointerEvent::Kind::move ? InputEvent::Kind::move
                                                      : InputEvent::Kind::up;
        e.x = p.position.x;
        e.y = p.position.y;
        // Arrived before this frame: replayed before it, after this frame's presses.
        record->events.push_back(e);
      }
      for (Key k : eng_.input().frame_keys()) note(InputEvent::Kind::key, std::string(key_name(k)));
    }
    if (trace) trace_line();
    if (shots_every > 0 && eng_.time().frame % shots_every == 0) screenshot();
    ++frame_;
  }

 private:
  void trace_line() {
    nlohmann::json line = {{"frame", eng_.time().frame}, {"time", eng_.time().time}, {"time_scale", eng_.time().scale}};
    if (hooks_.trace_state) hooks_.trace_state(line);
    *trace << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  }

  void screenshot() {
    Renderer* found = Renderer::find();
    if (!found || !found->gl_ready()) return;
    Renderer& r = *found;
    if (!draws_each_frame) {
      r.set_enabled(true);
      r.render();
      r.set_enabled(false);
    }
    char name[32];
    std::snprintf(name, sizeof name, "%06lld.png", static_cast<long long>(eng_.time().frame));
    if (!r.write_screenshot((fs::path(shots_dir) / name).string())) log::error("screenshot {} not written", name);
  }

  void note(InputEvent::Kind kind, const std::string& name) {
    if (!record) return;
    InputEvent e;
    e.frame = frame_;
    e.kind = kind;
    e.name = name;
    record->events.push_back(std::move(e));
  }

  void apply(const InputEvent& e) {
    switch (e.kind) {
      case InputEvent::Kind::button:
        if (!press(e.name)) log::warn("frame {}: no visible button '{}' to press", frame_, e.name);
        break;
      case InputEvent::Kind::pause:
        pause(e.name == "1");
        break;
      case InputEvent::Kind::pad:
        // What it becomes (keys, taps) is what a recording keeps.
        if (const auto a = pad_action_named(e.name)) {
          deliver_pad_action(*a, eng_.input(), hooks_.pad_menu);
        } else {
          log::warn("frame {}: no controller action '{}'", frame_, e.name);
        }
        break;
      case InputEvent::Kind::size:
        eng_.set_screen_size(static_cast<int>(e.x), static_cast<int>(e.y));
        last_w_ = eng_.screen_width();
        last_h_ = eng_.screen_height();
        break;
      default:
        push_input(eng_.input(), e);
        break;
    }
  }

  Engine& eng_;
  const GameHooks& hooks_;
  int64_t frame_ = 0;
  size_t script_i_ = 0, replay_i_ = 0;
  int last_w_ = -1, last_h_ = -1;
};

// The window's events, the controllers' taken out on the way: their moves and presses reach the
// game as keys and taps on the buttons shown, before the next frame.
void pump_events(Engine& eng, Window& window, Gamepads& pads, const PadMenu& menu) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (!pads.handle(ev)) window.handle_event(ev, eng);
  }
  pads.deliver(eng.input(), menu);
}

// The windowed loop: real frame times, paced to the target frame rate, idle while suspended.
void run_windowed(Engine& eng, Window& window, Session& session, const Options& o) {
  using clock = std::chrono::steady_clock;
  const int64_t frame_limit = o.frames ? *o.frames : -1;
  Gamepads pads;
  pads.open();
  auto last = clock::now();
  auto next = last;
  for (int64_t ran = 0; (frame_limit < 0 || ran < frame_limit) && !eng.quit_requested();) {
    if (o.seconds && eng.time().unscaled_time >= *o.seconds) break;
    const bool was_suspended = window.suspended();
    const auto now = clock::now();
    // Nothing of the time spent suspended reaches the game.
    double dt = was_suspended ? 0.0 : std::chrono::duration<double>(now - last).count();
    last = now;
    // Window::step's order, with the session between the events and the frame.
    pump_events(eng, window, pads, session.pad_menu());
    if (eng.quit_requested()) break;
    bool run_frame = true;
    if (const auto change = window.take_pause_change()) {
      session.pause(*change);
      // The frame in which the game is suspended still runs, with no time, so its reaction shows.
      if (*change) dt = 0.0;
    } else if (window.suspended()) {
      run_frame = false;
    }
    if (!run_frame) {
      SDL_WaitEventTimeout(nullptr, 100);  // wake on the next event; no frames meanwhile
      next = last = clock::now();
      continue;
    }
    session.before_frame();
    session.frame(dt);
    ++ran;
    window.swap();
    // Vsync at the target rate paces by itself; anything else sleeps to the next frame's time.
    const int fps = eng.target_frame_rate();
    const int hz = window.refresh_rate();
    if (fps > 0 && !(window.vsync() && hz > 0 && std::abs(hz - fps) <= 1)) {
      next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
      const auto after = clock::now();
      if (next < after - std::chrono::milliseconds(100)) next = after;  // far behind: do not race to catch up
      std::this_thread::sleep_until(next);
    }
  }
}

#ifdef __EMSCRIPTEN__
// In a page the browser owns the loop: each animation frame is one pass of the windowed loop,
// and the end of the run follows its last frame. A run of a fixed number of frames (the page's
// `?frames=F`, with the built-in player) takes steps of 1/60 s on the screen it was given and
// ignores the page's focus, so its state hash matches a headless run of the same seed.
struct PageLoop {
  Engine& eng;
  Window& window;
  Session& session;
  const Options& o;
  std::function<int()> finish;
  bool fixed = false;
  int64_t ran = 0;
  int waited = 0;  // animation frames held back for the services' answers
  double last_ms = 0.0;
  Gamepads pads{};
};

void page_frame(void* arg) {
  PageLoop& p = *static_cast<PageLoop*>(arg);
  Engine& eng = p.eng;
  bool over = eng.quit_requested() || (p.o.frames && p.ran >= *p.o.frames) ||
              (p.o.seconds && eng.time().unscaled_time >= *p.o.seconds);
  if (!over) {
    // As a headless run waits at each frame for the services' answers, a fixed run holds its
    // next frame while a request is out (ten seconds at most), so they arrive at the same frame.
    if (p.fixed && http_in_flight() > 0 && p.waited < 600) {
      ++p.waited;
      return;
    }
    p.waited = 0;
    const double now = emscripten_get_now();
    const bool was_suspended = p.window.suspended();
    double dt = p.fixed ? 1.0 / 60.0 : was_suspended ? 0.0 : (now - p.last_ms) / 1000.0;
    p.last_ms = now;
    if (p.fixed) {
      p.window.poll_events(eng);
    } else {
      pump_events(eng, p.window, p.pads, p.session.pad_menu());
    }
    bool run_frame = !eng.quit_requested();
    if (p.fixed) {
      // Only the player's input counts (a close still closes), on the screen it was given.
      eng.input().clear();
      eng.set_screen_size(p.o.width, p.o.height);
    } else if (const auto change = p.window.take_pause_change()) {
      p.session.pause(*change);
      if (*change) dt = 0.0;
    } else if (p.window.suspended()) {
      run_frame = false;
    }
    // A tab in the background gets no animation frames: its first one back is no long step.
    dt = std::min(dt, 0.25);
    if (run_frame) {
      p.session.before_frame();
      p.session.frame(dt);
      ++p.ran;
      p.window.swap();
    }
    return;
  }
  emscripten_cancel_main_loop();
  const int code = p.finish();
  std::cout << "quillo: done (status " << code << ")" << std::endl;
}

// Does not return: the page's main loop takes over, and `run`'s frame (everything the loop
// refers to) stays as it is, as Emscripten keeps the stack of a simulated infinite loop.
void run_in_page(Engine& eng, Window& window, Session& session, const Options& o, std::function<int()> finish) {
  auto* loop = new PageLoop{eng, window, session, o, std::move(finish)};
  loop->fixed = o.frames.has_value() && o.autoplay;
  loop->last_ms = emscripten_get_now();
  if (!loop->fixed) loop->pads.open();
  emscripten_set_main_loop_arg(page_frame, loop, 0, 1);
}
#endif

// An events script is a line per input; 16 MB is hours of dense input.
constexpr uintmax_t kMaxScriptBytes = 16u << 20;

// What the command line asks for, read and checked before anything starts.
struct Plan {
  bool replaying = false;
  Recording replay;                // --replay
  std::vector<InputEvent> script;  // --events, as written
  EngineConfig engine;
};

int refuse(const std::string& why) {
  std::cerr << "quillo: " << why << "\n";
  return 2;
}

// The reason to refuse the command line, or nothing; fills `plan` from the files it names.
std::optional<std::string> check_options(const Options& o, const GameHooks& hooks, Plan& plan) {
  plan.replaying = !o.replay.empty();
  if (plan.replaying) {
    // A recording already holds every input and the saved values: anything more would make a
    // different run.
    if (o.autoplay || !o.events.empty() || !o.sets.empty()) return "--replay takes no --autoplay, --events or --set";
    std::string error;
    if (!load_recording(o.replay, plan.replay, error)) return "--replay: " + error;
  }
  if (!o.events.empty()) {
    std::string text, error;
    if (!read_input_file(o.events, kMaxScriptBytes, text, error)) return "--events: " + error;
    ScriptParse parsed = parse_event_script(text);
    if (!parsed.error.empty()) return "--events " + o.events + ": " + parsed.error;
    plan.script = std::move(parsed.events);
  }
  if (o.autoplay && !hooks.make_autoplayer) return "--autoplay: this build has no built-in player";
  for (const auto& [key, value] : o.sets) {
    if (hooks.valid_store_key && !hooks.valid_store_key(key)) return "--set " + key + ": not a saved value of the game";
    const bool text = hooks.text_store_key ? hooks.text_store_key(key) : !plain_int(value);
    // A number key holding text would read as 0 everywhere: the balance would vanish.
    if (!text && !plain_int(value))
      return "--set " + key + ": needs a whole number that fits an int, not '" + value + "'";
    if (!text && hooks.store_value_problem) {
      if (auto why = hooks.store_value_problem(key, *plain_int(value))) return "--set " + key + ": " + *why;
    }
    if (text && !valid_utf8(value)) return "--set " + key + ": the value is not UTF-8 text";
  }
  if (o.report_flushes_fd >= 0 && fcntl(o.report_flushes_fd, F_GETFD) == -1) {
    return "--report-flushes: " + std::to_string(o.report_flushes_fd) + " is not an open file descriptor";
  }
  if (!o.data_dir.empty() && !plan.replaying) {
    std::error_code ec;
    fs::create_directories(o.data_dir, ec);
    if (ec || !fs::is_directory(o.data_dir, ec)) {
      return "--data-dir: cannot use '" + o.data_dir + "' as a folder" + (ec ? " (" + ec.message() + ")" : "");
    }
  }
  plan.engine.seed = plan.replaying ? plan.replay.seed : o.seed;
  plan.engine.width = plan.replaying ? plan.replay.width : o.width;
  plan.engine.height = plan.replaying ? plan.replay.height : o.height;
  return std::nullopt;
}

// The store comes first of the subsystems, so the game's set-up finds it.
void add_store(Engine& eng, const Options& o, const Plan& plan) {
  // A replay starts from the recorded values and keeps them in memory: it never touches the
  // player's saved progress.
  if (plan.replaying) {
    eng.add_system<Store>();
  } else {
    eng.add_system<Store>(o.data_dir.empty() ? Store::default_path() : Store::path_in(o.data_dir));
  }
}

// The recorded values for a replay, else the player's own with --set written over them.
void seed_store(const Options& o, const GameHooks& hooks, const Plan& plan) {
  if (!plan.replaying) {
    apply_sets(o, hooks);
    return;
  }
  store().delete_all();
  for (const auto& [key, value] : plan.replay.store) {
    if (const int* i = std::get_if<int>(&value)) {
      store().set_int(key, *i);
    } else {
      store().set_string(key, std::get<std::string>(value));
    }
  }
}

// The scene to open: the one asked for, else the game's first, else an empty one made here.
// False when the one asked for does not exist.
bool choose_scene(Engine& eng, const Options& o, const GameHooks& hooks, const Plan& plan, std::string& scene) {
  scene = plan.replaying ? plan.replay.scene : o.scene.empty() ? hooks.first_scene : o.scene;
  if (!scene.empty()) return eng.has_scene(scene);
  eng.register_scene("empty", [] {});
  scene = "empty";
  return true;
}

// Where the frames go: a window, an offscreen one for pictures, or nowhere.
struct Target {
  bool headless = false;
  bool gl = false;  // the renderer draws
};

Target open_target(Engine& eng, Window& window, const Options& o, const Plan& plan) {
  Target t;
  t.headless = o.headless;
  // A headless run needs GL only for pictures, and then draws offscreen.
  if (t.headless && o.screenshot.empty() && o.screenshots_every <= 0) return t;
  if (t.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowConfig wc;
  wc.width = plan.engine.width;
  wc.height = plan.engine.height;
  wc.fullscreen = o.fullscreen && !t.headless;
  wc.hidden = t.headless;
  // Smooth edges, except when playing on a CPU rasteriser, where they would halve the frame
  // rate (a screenshot is one frame: it keeps them). The "msaa" setting decides otherwise.
  const int msaa = settings().get_int("msaa", -1, -1, 16);
  wc.samples = msaa >= 0 ? msaa : 4;
  wc.multisample_on_software = msaa >= 0 || t.headless;
#ifdef __EMSCRIPTEN__
  // A page's fixed-frame run keeps its canvas at the size asked for, pixel for pixel (the page
  // may scale it); otherwise the canvas follows the page's layout.
  if (o.frames && o.autoplay) wc.resizable = wc.high_dpi = false;
#endif
  const bool opened = window.open(wc);
  if (!opened) {
    log::warn("{}; running headless", window.error());
    t.headless = true;
    return t;
  }
  Renderer* renderer = Renderer::find();
  if (!renderer) log::warn("the game set up no renderer; nothing will be drawn");
  t.gl = renderer && renderer->attach_gl();
  const glm::ivec2 d = window.drawable_size();
  // A replay keeps the recorded screen: swipe lengths and button hits depend on it.
  if (d.x > 0 && d.y > 0 && !plan.replaying) eng.set_screen_size(d.x, d.y);
  // Headless frames are all alike to the game, so only the pictures asked for are drawn.
  if (t.gl && t.headless) renderer->set_enabled(false);
  return t;
}

// The run's input: the recording's header and starting store, the script with its swipes
// expanded, or the replay.
void build_input(Engine& eng, Session& session, Plan& plan, Recording& recording, const Options& o,
                 const std::string& scene) {
  if (!o.record.empty()) {
    recording.seed = plan.engine.seed;
    recording.width = eng.screen_width();
    recording.height = eng.screen_height();
    recording.scene = scene;
    Store& st = store();
    for (const std::string& k : st.keys()) {
      if (st.is_int(k)) {
        recording.store.emplace_back(k, st.get_int(k));
      } else {
        recording.store.emplace_back(k, st.get_string(k));
      }
    }
    session.record = &recording;
  }
  for (const InputEvent& e : plan.script) {
    if (e.kind == InputEvent::Kind::swipe) {
      for (InputEvent& part : expand_swipe(e.frame, e.name, eng.screen_width(), eng.screen_height())) {
        session.script.push_back(std::move(part));
      }
    } else {
      session.script.push_back(e);
    }
  }
  std::stable_sort(session.script.begin(), session.script.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  if (plan.replaying) session.replay = &plan.replay;
}

// The trace file and the pictures' folder; the reason to refuse when one cannot be written.
std::optional<std::string> open_outputs(Session& session, std::ofstream& trace_file, const Options& o,
                                        const Target& target) {
  if (!o.trace.empty()) {
    trace_file.open(o.trace, std::ios::binary | std::ios::trunc);
    if (!trace_file) return "--trace: cannot write '" + o.trace + "'";
    session.trace = &trace_file;
  }
  if (o.screenshots_every > 0) {
    std::error_code ec;
    fs::create_directories(o.screenshots_dir, ec);
    if (ec) return "--screenshots-every: cannot make '" + o.screenshots_dir + "'";
    if (!target.gl) log::warn("--screenshots-every: no OpenGL to draw with; no pictures");
    session.shots_every = o.screenshots_every;
    session.shots_dir = o.screenshots_dir;
    session.draws_each_frame = !target.headless;
  }
  return std::nullopt;
}

int64_t headless_frames(const Options& o) {
  if (o.frames) return *o.frames;
  if (o.seconds) return std::llround(*o.seconds * 60.0);
  return 3600;
}

// The frames: replayed at the recorded times, headless at 1/60 s, or in the window.
void run_loop(Engine& eng, Window& window, Session& session, const Options& o, const Target& target, const Plan& plan) {
  if (plan.replaying) {
    while (!session.replay_done() && !eng.quit_requested()) {
      if (!target.headless) {
        // Only the recorded input counts; the window's own is dropped (but a close still closes).
        window.poll_events(eng);
        eng.input().clear();
        eng.set_screen_size(plan.replay.width, plan.replay.height);
      }
      session.before_frame();
      session.frame(session.replay_dt());
      if (!target.headless) window.swap();
    }
  } else if (target.headless) {
    const int64_t frames = headless_frames(o);
    for (int64_t i = 0; i < frames && !eng.quit_requested(); ++i) {
      session.before_frame();
      session.frame(1.0 / 60.0);
    }
  } else {
    run_windowed(eng, window, session, o);
  }
  log::info("ran {} frames, {:.2f} s of game time", eng.time().frame, eng.time().time);
}

// --dump and the state hash (printed, recorded, or checked against the replay); 1 when a file
// was not written or the replay differs.
int write_dump_and_hash(Engine& eng, const Options& o, const GameHooks& hooks, const Plan& plan, Recording& recording) {
  int code = 0;
  nlohmann::json game_state = nlohmann::json::object();
  if (hooks.dump_state) hooks.dump_state(game_state);
  if (!o.dump.empty()) {
    nlohmann::json out = nlohmann::json::object();
    dump_engine_state(eng, out, o.dump_objects, hooks.field_object);
    const Notices* notices = Notices::find();
    out["notice"] = notices ? notices->showing() : "";
    for (auto& [k, v] : game_state.items()) out[k] = v;
    std::ofstream f(o.dump, std::ios::binary | std::ios::trunc);
    // Text the game could not have written as UTF-8 comes out replaced rather than aborting.
    f << out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    f.close();
    if (!f) {
      log::error("dump '{}' not written", o.dump);
      code = 1;
    }
  }
  // A page has no file to record to: its fixed-frame runs print the hash to compare with a
  // headless run's recording.
#ifdef __EMSCRIPTEN__
  const bool page_run = o.frames.has_value();
#else
  const bool page_run = false;
#endif
  if (o.record.empty() && !plan.replaying && !page_run) return code;
  const std::string hash = hash_text(state_hash(eng, game_state));
  std::cout << "state hash " << hash << "\n";
  if (!o.record.empty()) {
    recording.state_hash = hash;
    std::string error;
    if (!save_recording(recording, o.record, error)) {
      log::error("--record: {}", error);
      code = 1;
    }
  }
  if (plan.replaying && !plan.replay.state_hash.empty()) {
    if (hash == plan.replay.state_hash) {
      std::cout << "replay matches the recording\n";
    } else {
      std::cout << "replay differs from the recording (recorded " << plan.replay.state_hash << ")\n";
      code = 1;
    }
  }
  return code;
}

// The last frame drawn again and written as --screenshot; false when it could not be.
bool write_screenshot(const Options& o, const Target& target) {
  if (!target.gl) {
    log::error("screenshot '{}' not written: no OpenGL to draw with", o.screenshot);
    return false;
  }
  Renderer& r = *Renderer::find();
  r.set_enabled(true);
  r.render();
  if (!r.write_screenshot(o.screenshot)) return false;
  log::info("screenshot written to '{}'", o.screenshot);
  return true;
}

struct RunState {
  Plan plan;
  // The window outlives the engine: the renderer frees its GL objects in the window's context.
  Window window;
  std::optional<Engine> eng;
  Target target;
  Recording recording;
  std::optional<Session> session;
  std::ofstream trace_file;
};

}  // namespace

int run(const Options& o, const GameHooks& hooks) {
  const std::string log_path = log::default_file_path();
  log::init(log_path);
  const std::string settings_path = o.settings_file.empty() ? asset_path("settings.json") : o.settings_file;
  // Someone looking for their progress or a bug report's log finds both named on the first lines.
  std::string progress = o.data_dir.empty() ? Store::default_path() : Store::path_in(o.data_dir);
  if (!o.replay.empty()) progress = "memory only (a replay)";
  if (progress.empty()) progress = "memory only (no HOME)";
  log::info("quillo {}: progress in {}, log in {}, settings from {}", QUILLO_VERSION, progress,
            log_path.empty() ? std::string("stderr only (no HOME)") : log_path, settings_path);
  if (!o.settings_file.empty()) {
    // Asked for by name, so a file that cannot be one is a mistake to stop at; what is inside
    // is still only warned about.
    std::string text, error;
    if (!read_input_file(o.settings_file, Settings::kMaxFileBytes, text, error)) return refuse("--settings: " + error);
  }
  settings().load_file(settings_path);

  // What a run holds while its frames go on. A page's loop goes on after run() has handed the
  // page back to the browser, whose exception for that also frees run()'s stack: there it lives
  // on the heap, for as long as the page.
#ifdef __EMSCRIPTEN__
  RunState& st = *new RunState;
#else
  RunState run_state;
  RunState& st = run_state;
#endif
  Plan& plan = st.plan;
  if (auto why = check_options(o, hooks, plan)) return refuse(*why);

  Window& window = st.window;
  Engine& eng = st.eng.emplace(plan.engine);
  eng.set_target_frame_rate(settings().get_int("target_frame_rate", 60, 10, 1000));
  add_store(eng, o, plan);
  if (o.report_flushes_fd >= 0) store().report_flushes_to(o.report_flushes_fd);
  // Headless runs (tests, soaks, benchmarks) have nobody listening: no device is opened, so
  // nothing mixes on a real-time thread or complains about missing sound hardware.
  if (hooks.setup) hooks.setup(eng, o.headless ? AudioOutput::null : AudioOutput::device);
  // After the game's UI, so its notice draws over the game's screens.
  eng.add_system<Notices>();
  seed_store(o, hooks, plan);
  std::string scene;
  if (!choose_scene(eng, o, hooks, plan, scene)) return refuse("no scene named '" + scene + "'");

  st.target = open_target(eng, window, o, plan);
  const Target& target = st.target;
#ifdef __EMSCRIPTEN__
  // A page's fixed-frame run plays the game a headless run plays (its loop waits for the answers).
  const bool page_fixed = o.frames.has_value() && o.autoplay;
#else
  const bool page_fixed = false;
#endif
  if (target.headless || plan.replaying || page_fixed) {
    if (Services* services = Services::find()) {
      services->set_lockstep(true);
      services->set_clock(
          std::make_unique<SteppedClock>(std::chrono::system_clock::now(), [] { return time::realtime(); }));
    }
  }

  Recording& recording = st.recording;
  Session& session = st.session.emplace(eng, hooks);
  build_input(eng, session, plan, recording, o, scene);
  if (auto why = open_outputs(session, st.trace_file, o, target)) return refuse(*why);

  eng.load_scene_now(scene);
  // Made after the scene, as a person looks at the screen only once it is there.
  if (o.autoplay) session.bot = hooks.make_autoplayer();
  auto finish = [&]() -> int {
    // The last save, the last good copy, and a line for whatever could not be saved.
    store().shutdown();
    const int code = write_dump_and_hash(eng, o, hooks, plan, recording);
    if (session.bot) session.bot->report(std::cout);
    if (!o.screenshot.empty() && !write_screenshot(o, target)) return 2;
    return code;
  };
#ifdef __EMSCRIPTEN__
  // `o` and `hooks` are main()'s, whose frame the browser leaves as it is.
  if (!target.headless) run_in_page(eng, window, session, o, finish);
#endif
  run_loop(eng, window, session, o, target, plan);
  return finish();
}

}  // namespace engine
