#pragma once
// One logger for the whole program: stderr plus a file in the user's state directory.
#include <spdlog/spdlog.h>

#include <string>
#include <vector>

namespace engine::log {

// Sets up stderr and, when `file_path` is not empty, a log file (its folder is created).
void init(const std::string& file_path);

// The default path: $XDG_STATE_HOME/quillo/quillo.log (or ~/.local/state/quillo/quillo.log).
std::string default_file_path();

// The last lines logged (kept in memory), newest last. Tests read them to check that bad input
// was reported.
std::vector<std::string> recent(size_t count = 200);
void clear_recent();
bool recent_contains(const std::string& needle);

template <typename... Args>
void info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::info(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::warn(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::error(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::debug(fmt, std::forward<Args>(args)...);
}

}  // namespace engine::log
