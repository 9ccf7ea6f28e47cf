#pragma once
// Helpers shared by the tests: temporary folders and a running engine.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"

namespace testing_support {

// A fresh folder under the system temp folder, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The frames of `s` seconds at 60 a second, to the nearest frame.
inline int frames_in(double s) { return static_cast<int>(std::lround(s * 60.0)); }

// A headless engine with its store in a temp folder. Frames run at 1/60 s unless told otherwise.
// It has no other subsystem: a test adds what it exercises (game tests: game::add_subsystems).
struct EngineFixture {
  explicit EngineFixture(uint64_t seed = 1);
  ~EngineFixture();
  // The UI and the renderer drawing its list, for engine tests of what is on screen.
  void add_view();
  TempDir dir;
  std::unique_ptr<engine::Engine> engine;
  void frames(int n, double dt = 1.0 / 60.0) { engine->run_frames(n, dt); }
  void seconds(double s) { frames(frames_in(s)); }
};

}  // namespace testing_support
