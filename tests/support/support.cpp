#include "tests/support/support.h"

#include <unistd.h>

#include <atomic>
#include <random>

#include "engine/store/store.h"

namespace testing_support {

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  path_ = std::filesystem::temp_directory_path() /
          ("quillo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

EngineFixture::EngineFixture(uint64_t seed) {
  engine::EngineConfig cfg;
  cfg.seed = seed;
  cfg.store_path = engine::Store::path_in(dir.str());
  engine = std::make_unique<engine::Engine>(cfg);
}

EngineFixture::~EngineFixture() { engine.reset(); }

}  // namespace testing_support
