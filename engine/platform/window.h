#pragma once
// The game's window and its OpenGL 3.3 core context, through SDL2 (OpenGL ES 3.0, WebGL 2, in a
// page). With SDL's offscreen video driver the same code renders on Mesa's llvmpipe without any
// display (tests, screenshots, CI).
#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

union SDL_Event;
struct SDL_Window;

namespace engine {

class Engine;

struct WindowConfig {
  std::string title = "Quillo Hero";
  int width = 540, height = 960;  // in the desktop's points; the drawable may be larger (high DPI)
  bool fullscreen = false;
  bool hidden = false;  // offscreen runs: nothing is shown
  bool resizable = true;
  bool high_dpi = true;  // the drawable in the display's pixels rather than in points
  int samples = 4;       // multisampling for smooth edges; 0 when the driver offers none
  // On a CPU rasteriser multisampling would halve the frame rate: unless this is set, a small
  // hidden probe asks the driver first and the window is opened once, without it.
  bool multisample_on_software = true;
  // OpenGL ES 3.0 instead of 3.3 core: always in a page (WebGL 2); on the desktop, Mesa's ES
  // contexts run the same shaders through the path a browser takes.
#ifdef __EMSCRIPTEN__
  bool gles = true;
#else
  bool gles = false;
#endif
};

class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its context current; false (the reason in error()) otherwise.
  bool open(const WindowConfig& cfg);
  void close();
  bool is_open() const { return window_ != nullptr; }
  const std::string& error() const { return error_; }

  glm::ivec2 drawable_size() const;
  // Makes this window's context the one GL calls go to (after another window took it).
  void make_current();
  // What draws: the driver's renderer string, and whether it rasterises on the CPU.
  const std::string& gpu() const { return gpu_; }
  bool software() const;
  int samples() const { return samples_; }
  // Whether swaps wait for the display (adaptive vsync or plain vsync).
  bool vsync() const { return vsync_; }
  // The display's refresh rate, 0 when unknown (offscreen).
  int refresh_rate() const;
  // Shows the frame. At most one frame waits in the driver: the swap waits for the one before
  // it to be drawn, so a driver that queues frames cannot pile up their memory.
  void swap();

  // Reads SDL's queue: pointer, keys, size changes, focus, quit.
  void poll_events(Engine& eng);
  // One event; the SDL queue and tests come through here.
  void handle_event(const SDL_Event& ev, Engine& eng);

  // Focus lost or minimised: the game is suspended and its time stands still.
  bool suspended() const { return !focused_ || minimised_; }
  bool minimised() const { return minimised_; }
  // The pause change since the last call (true: suspended), to send before the frame's updates.
  std::optional<bool> take_pause_change();

  // One pass of the windowed loop: events, then the pause change (before that frame's updates),
  // then a frame of `real_dt` unless the game is suspended. The frame in which the game is
  // suspended still runs, with no time, so its reaction (a pause menu) is drawn. Returns
  // whether a frame ran.
  bool step(Engine& eng, double real_dt);

 private:
  glm::vec2 to_drawable(float x, float y) const;  // window points, y down → drawable pixels, y up
  void resized(Engine& eng);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  uint64_t serial_ = 0;
  void* in_flight_ = nullptr;  // the fence of the frame shown last
  std::string error_;
  std::string gpu_;
  int samples_ = 0;
  bool vsync_ = false;
  bool focused_ = true, minimised_ = false;
  bool reported_suspended_ = false;
  bool mouse_down_ = false;
  std::optional<int64_t> finger_;  // the first finger down is the pointer until it lifts
};

}  // namespace engine
