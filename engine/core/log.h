#pragma once
// One logger for the whole program: stderr plus a file in the user's state directory.
#include <spdlog/spdlog.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine::log {

// Sets up stderr and, when `file_path` is not empty, a log file (its folder is created). The file
// rotates: past kFileBytes it becomes quillo.1.log (and .1 becomes .2 ...), kFiles kept in all.
// A path that is a symbolic link is refused (stderr only), so the log cannot be pointed at
// another file.
constexpr size_t kFileBytes = 1u << 20;
constexpr size_t kFiles = 3;
void init(const std::string& file_path, size_t file_bytes = kFileBytes);

// `name` in the game's state folder, $XDG_STATE_HOME/quillo (or ~/.local/state/quillo); empty
// when neither variable is set.
std::string state_file_path(const std::string& name);
// The default path: $XDG_STATE_HOME/quillo/quillo.log (or ~/.local/state/quillo/quillo.log).
std::string default_file_path();

// The last lines logged (kept in memory), newest last. Tests read them to check that bad input
// was reported.
std::vector<std::string> recent(size_t count = 200);
void clear_recent();
bool recent_contains(const std::string& needle);

// Writes one line; control characters and bytes that are not UTF-8 are escaped first, since
// messages carry outside text (saved values, file contents, names).
void emit(spdlog::level::level_enum level, std::string_view message);

template <typename... Args>
void logf(spdlog::level::level_enum level, spdlog::format_string_t<Args...> fmt, Args&&... args) {
  if (!spdlog::should_log(level)) return;
  emit(level, fmt::format(fmt, std::forward<Args>(args)...));
}

template <typename... Args>
void info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  logf(spdlog::level::info, fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  logf(spdlog::level::warn, fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  logf(spdlog::level::err, fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  logf(spdlog::level::debug, fmt, std::forward<Args>(args)...);
}

}  // namespace engine::log
