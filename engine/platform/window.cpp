/*
 * Owns one SDL window with its OpenGL context and turns SDL events into engine input, size, quit
 * and pause changes. Opening sets up video, window and context in that order, and closing undoes
 * them in reverse. Each step drains the event queue first, then reports a pause change, then runs
 * a frame. A serial number identifies the context, so GL calls on the frame fence are made only
 * while this window's context is the current one. Mouse and touch feed a single pointer in
 * drawable pixels counted from the bottom left.
 */
#include "engine/platform/window.h"

#include <SDL2/SDL.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/page.h"
#include "engine/render/gl.h"

namespace engine {

namespace {

// The three ranges are mapped by offset, so Key must keep its letters, digits and function keys
// consecutive: SDLK_c is 2 past SDLK_a and becomes Key::a + 2.
Key key_from_sdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::a) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::num0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::f1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_LEFT:
      return Key::left;
    case SDLK_RIGHT:
      return Key::right;
    case SDLK_UP:
      return Key::up;
    case SDLK_DOWN:
      return Key::down;
    case SDLK_SPACE:
      return Key::space;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:  // the phone's back button reads as Escape
      return Key::escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::enter;
    case SDLK_BACKSPACE:
      return Key::backspace;
    case SDLK_TAB:
      return Key::tab;
    default:
      return Key::unknown;
  }
}

// SDL reads these attributes when a window is created, so this must run before SDL_CreateWindow.
// They persist between windows, which is why every one is set each time, zeros included.
void request_context(int samples, bool gles) {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// Looks for the names of known CPU rasterisers anywhere in the GL renderer string; an empty string
// matches none.
bool software_renderer(const std::string& name) {
  return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
         name.find("SwiftShader") != std::string::npos;
}

// Whether GL rasterises on the CPU here, asked of a hidden 1x1 window's context. A page has one
// canvas and no second window to ask with: there the browser decides.
bool software_gl(bool gles) {
#ifdef __EMSCRIPTEN__
  (void)gles;
  return false;
#else
  request_context(0, gles);
  SDL_Window* w = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                   SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  // When the probe cannot be made the answer is "not software", and the requested multisampling is
  // kept.
  if (!w) return false;
  bool software = false;
  if (SDL_GLContext c = SDL_GL_CreateContext(w)) {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The string belongs to GL, so it is examined while the context still exists.
    software = name && software_renderer(name);
    SDL_GL_MakeCurrent(w, nullptr);
    SDL_GL_DeleteContext(c);
  }
  SDL_DestroyWindow(w);
  return software;
#endif
}

}  // namespace

Window::~Window() { close(); }

// Can be called again on an open window, as it closes the old one first. Each failure undoes what
// was set up so far and leaves the reason in error_.
bool Window::open(const WindowConfig& cfg) {
  close();
  // One touch is one pointer: SDL must not turn the mouse into touches or touches into a mouse.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("no video: ") + SDL_GetError();
    return false;
  }
  int samples = cfg.samples;
  // Needs video to be initialised already, and runs only when multisampling was asked for and
  // could be dropped.
  if (samples > 0 && !cfg.multisample_on_software && software_gl(cfg.gles)) {
    log::info("software rendering: multisampling off for speed");
    samples = 0;
  }
  // Has to follow the probe, which leaves the attributes set to no samples.
  request_context(samples, cfg.gles);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (cfg.high_dpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  if (cfg.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (cfg.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= cfg.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ =
      SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width, cfg.height, flags);
  if (!window_ && samples > 0) {
    // No multisampled surface here: plain edges rather than no window.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
    window_ = SDL_CreateWindow(cfg.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, cfg.width, cfg.height,
                               flags);
  }
  if (!window_) {
    error_ = std::string("no window: ") + SDL_GetError();
    // SDL counts subsystem initialisations, so every failure after the init gives back its one
    // count; close() does so only for an existing window.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string(cfg.gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") + SDL_GetError();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  // A new number for each context lets close() and swap() tell whether the current context is this
  // one. It must be set before make_current(), which publishes it.
  serial_ = gl::new_context_serial();
  make_current();
#ifdef __EMSCRIPTEN__
  // The browser's animation frame paces the page (the main loop asks for it), and setting a swap
  // interval before that loop exists only earns a console warning.
  vsync_ = true;
#else
  // Adaptive vsync tears a late frame instead of halving the rate; plain vsync where it is not.
  vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  // Reached when both intervals were refused; swaps then do not wait for the display.
  if (!vsync_) SDL_GL_SetSwapInterval(0);
#endif
  // Clears what an earlier window may have left, such as a held button or a tracked finger.
  focused_ = true;
  minimised_ = false;
  reported_suspended_ = false;
  mouse_down_ = false;
  finger_.reset();
  const glm::ivec2 d = drawable_size();
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // glGetString can return null, which a std::string must not be built from.
  gpu_ = name ? name : "";
  // Asks for the count actually granted, which may differ from the one requested.
  if (SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &samples_) != 0) samples_ = 0;
  log::info("window {}x{} (drawable {}x{}), {}, {}x multisampling{}", cfg.width, cfg.height, d.x, d.y, gpu_, samples_,
            vsync_ ? ", vsync" : "");
  return true;
}

// The order is fence, context, window, subsystem, since each depends on the next. Pointers are
// cleared along the way, so a second call does nothing.
void Window::close() {
  // Deleting a fence acts on the current context, so it is done only when that is ours; otherwise
  // the fence goes with its context.
  if (in_flight_ && context_ && gl::context_serial() == serial_) glDeleteSync(static_cast<GLsync>(in_flight_));
  in_flight_ = nullptr;
  if (context_) {
    // Another window's context may be current, and its registration must then stay.
    if (gl::context_serial() == serial_) gl::set_current_context(0);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    serial_ = 0;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
}

bool Window::software() const { return software_renderer(gpu_); }

// SDL's current context and the serial kept by gl must change together, or the comparisons in
// swap() and close() would mislead.
void Window::make_current() {
  if (!window_ || !context_) return;
  SDL_GL_MakeCurrent(window_, context_);
  gl::set_current_context(serial_);
}

// Real pixels, which can outnumber the window's own units on a high-density screen. Without a
// window it is 0 x 0.
glm::ivec2 Window::drawable_size() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

// Zero means unknown, which callers must handle before dividing by it.
int Window::refresh_rate() const {
  if (!window_) return 0;
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0;
  return mode.refresh_rate;
}

// Each swap waits for the fence set by the swap before it, so the CPU gets at most about one frame
// ahead of the GPU and input delay does not build up.
void Window::swap() {
  if (!window_) return;
  SDL_GL_SwapWindow(window_);
#ifdef __EMSCRIPTEN__
  // WebGL waits on no fence (its longest client wait is 0), and the browser composites at most
  // one frame behind by itself.
#else
  if (gl::context_serial() != serial_) return;
  if (in_flight_) {
    // A second at most: a frame that takes longer than that is not worth hanging the game for.
    auto* fence = static_cast<GLsync>(in_flight_);
    // The flush bit makes sure the fence has been submitted, or the wait could run to its limit.
    // The limit is in nanoseconds.
    glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000u);
    glDeleteSync(fence);
  }
  // Placed after this frame's swap, to be waited on in the next one.
  in_flight_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
#endif
}

// Reports each change once. A suspension that starts and ends between two calls leaves the state
// equal to the last report and goes unnoticed.
std::optional<bool> Window::take_pause_change() {
  if (suspended() == reported_suspended_) return std::nullopt;
  reported_suspended_ = suspended();
  return reported_suspended_;
}

// Returns whether a frame ran. False means either quitting or suspended, so a caller has to ask
// the engine which.
bool Window::step(Engine& eng, double real_dt) {
  // Comes before the frame so that the frame sees this step's input.
  poll_events(eng);
  if (eng.quit_requested()) return false;
  if (const auto change = take_pause_change()) {
    eng.send_application_pause(*change);
    if (*change) {
      // The pause notice is followed by one frame of zero length; later steps stop at the
      // suspended test below. A resume falls through to a normal frame.
      eng.frame(0.0);
      return true;
    }
  }
  if (suspended()) return false;
  eng.frame(real_dt);
  return true;
}

// Scales window units to drawable pixels and flips y. With a 540 x 960 window and a 1080 x 1920
// drawable, the mouse at (0, 0) becomes (1, 1919). A window side of zero uses a scale of 1 to
// avoid dividing by it.
glm::vec2 Window::to_drawable(float x, float y) const {
  int ww = 0, wh = 0;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  const glm::ivec2 d = drawable_size();
  const float sx = ww > 0 ? static_cast<float>(d.x) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(d.y) / static_cast<float>(wh) : 1.0f;
  // Pixel centres, counted from the bottom row.
  return {(x + 0.5f) * sx, static_cast<float>(d.y) - (y + 0.5f) * sy};
}

void Window::resized(Engine& eng) {
  const glm::ivec2 d = drawable_size();
  // A size with a zero side is ignored, so the engine keeps its last usable one.
  if (d.x > 0 && d.y > 0) eng.set_screen_size(d.x, d.y);
}

void Window::poll_events(Engine& eng) {
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) handle_event(ev, eng);
}

void Window::handle_event(const SDL_Event& ev, Engine& eng) {
  Input& in = eng.input();
  switch (ev.type) {
    case SDL_QUIT:
      eng.request_quit();
      break;
    case SDL_WINDOWEVENT:
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          eng.request_quit();
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          // The event's own numbers are in window units, so the drawable size is asked for afresh
          // instead.
          resized(eng);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focused_ = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focused_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          minimised_ = false;
          break;
        default:
          break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND:
      minimised_ = true;
      break;
    case SDL_APP_DIDENTERFOREGROUND:
      minimised_ = false;
      focused_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL made from touches are dropped, and so is a press while a finger is
      // the pointer.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || finger_) break;
      mouse_down_ = true;
      page::audio_gesture();
      in.push_pointer_down(to_drawable(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      // Only a press that was accepted may be released; one ignored because of a finger must not
      // lift the pointer.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouse_down_) break;
      mouse_down_ = false;
      in.push_pointer_up(to_drawable(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
      break;
    case SDL_MOUSEMOTION:
      // Moves are passed on with no button held too, so the pointer's place follows a hovering
      // mouse.
      if (ev.motion.which == SDL_TOUCH_MOUSEID || finger_) break;
      in.push_pointer_move(to_drawable(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fingers come in window fractions; only the first finger down is the pointer.
      const glm::ivec2 d = drawable_size();
      // Touch fractions run from the top, hence the flip: 0.25 on a drawable 1920 high gives y =
      // 1440.
      const glm::vec2 p(ev.tfinger.x * static_cast<float>(d.x), (1.0f - ev.tfinger.y) * static_cast<float>(d.y));
      const int64_t id = static_cast<int64_t>(ev.tfinger.fingerId);
      if (ev.type == SDL_FINGERDOWN) {
        // A second finger, or a finger during a mouse press, is ignored for its whole stay because
        // its id is never stored.
        if (finger_ || mouse_down_) break;
        finger_ = id;
        page::audio_gesture();
        in.push_pointer_down(p);
      } else if (finger_ && *finger_ == id) {
        if (ev.type == SDL_FINGERUP) {
          // Forgetting the id lets the next finger down, or the mouse, become the pointer.
          finger_.reset();
          in.push_pointer_up(p);
        } else {
          in.push_pointer_move(p);
        }
      }
      break;
    }
    case SDL_KEYDOWN:
      // Auto-repeat is dropped, so holding a key pushes it once.
      if (ev.key.repeat) break;
      page::audio_gesture();
      // A key without a mapping still counts as a gesture for audio above, but nothing is pushed.
      if (Key k = key_from_sdl(ev.key.keysym.sym); k != Key::unknown) in.push_key(k);
      break;
    default:
      break;
  }
}

}  // namespace engine
