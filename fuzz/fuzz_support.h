#pragma once
// What every fuzz target shares: no log on the terminal (millions of inputs), and a scratch
// folder of this process for targets that need files.
#include <unistd.h>

#include <filesystem>
#include <string>

#include <spdlog/spdlog.h>

namespace fuzz_support {

inline void quiet() {
  static const bool once = [] {
    spdlog::set_level(spdlog::level::off);
    return true;
  }();
  (void)once;
}

inline std::string scratch(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() / ("quillo-fuzz-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

}  // namespace fuzz_support
