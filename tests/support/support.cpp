/*
 * Gives each test its own folder and an engine whose store lives there, so tests share no saved
 * state. Process id, counter and random number together keep folder names apart. The view is added
 * separately, on request.
 */
#include "tests/support/support.h"

#include <unistd.h>

#include <atomic>
#include <random>

#include "engine/render/renderer.h"
#include "engine/store/store.h"
#include "engine/ui/ui_system.h"

namespace testing_support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("quillo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

EngineFixture::EngineFixture(uint64_t seed) {
  engine::EngineConfig cfg;
  cfg.seed = seed;
  engine = std::make_unique<engine::Engine>(cfg);
  engine->add_system<engine::Store>(engine::Store::path_in(dir.str()));
}

void EngineFixture::add_view() {
  auto& ui = engine->add_system<engine::UISystem>();
  engine->add_system<engine::Renderer>().set_overlay(&ui);
}

EngineFixture::~EngineFixture() { engine.reset(); }

}  // namespace testing_support
