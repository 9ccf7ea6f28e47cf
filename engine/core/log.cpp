/*
 * Builds the program's default spdlog logger and keeps the latest 512 lines it accepts in memory.
 * A logger for stderr and the ring is installed during static initialisation. A call to init
 * replaces it with one that may also write a rotating file, but hands over the same ring, so
 * earlier lines stay readable. logf sends its text through emit, and recent and recent_contains
 * read the ring back.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/core/text.h"

namespace engine::log {
namespace {

std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt>& ring() {
  static auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512);
  return sink;
}

// Ensures a usable logger exists even when nothing called init (tests, early errors).
struct DefaultSetup {
  DefaultSetup() {
    auto err = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    ring()->set_pattern("%l %v");
    auto logger = std::make_shared<spdlog::logger>("quillo", spdlog::sinks_init_list{err, ring()});
    logger->set_pattern("[%H:%M:%S.%e] [%l] %v");
    // Setting the logger's pattern overwrites that of every sink it holds, so the ring's short one
    // is set again here.
    ring()->set_pattern("%l %v");
    spdlog::set_default_logger(logger);
    if (const char* lvl = std::getenv("QUILLO_LOG_LEVEL")) spdlog::set_level(spdlog::level::from_str(lvl));
  }
};
DefaultSetup& default_setup() {
  static DefaultSetup setup;
  return setup;
}
[[maybe_unused]] DefaultSetup& force_setup = default_setup();

}  // namespace

std::string state_file_path(const std::string& name) {
  std::filesystem::path base;
  // A variable set to an empty string counts as unset; it would otherwise yield a path relative to
  // the working directory.
  if (const char* s = std::getenv("XDG_STATE_HOME"); s && *s) {
    base = s;
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    base = std::filesystem::path(h) / ".local" / "state";
  } else {
    return {};
  }
  return (base / "quillo" / name).string();
}

std::string default_file_path() { return state_file_path("quillo.log"); }

void init(const std::string& file_path, size_t file_bytes) {
  default_setup();
  std::vector<spdlog::sink_ptr> sinks;
  sinks.push_back(std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  sinks.push_back(ring());
  std::string file_problem;
  if (!file_path.empty()) {
    try {
      // A failure to create the folder stays in ec; if the file then cannot be opened, the sink
      // throws and the catch below records why.
      std::error_code ec;
      std::filesystem::create_directories(std::filesystem::path(file_path).parent_path(), ec);
      // A link, or a rotated copy that is one, would have the game write into whatever it names.
      for (size_t n = 0; n < kFiles && file_problem.empty(); ++n) {
        const std::string shown = spdlog::sinks::rotating_file_sink_mt::calc_filename(file_path, n);
        if (std::filesystem::is_symlink(shown, ec)) file_problem = shown + " is a symbolic link";
      }
      if (file_problem.empty()) {
        // spdlog counts only the rotated copies here: with kFiles at 3, that is the current file
        // plus two.
        sinks.push_back(std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file_path, file_bytes, kFiles - 1));
      }
    } catch (const std::exception& e) {
      file_problem = e.what();
    }
  }
  auto logger = std::make_shared<spdlog::logger>("quillo", sinks.begin(), sinks.end());
  logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
  ring()->set_pattern("%l %v");
  // A new logger starts at info, so the level chosen earlier through QUILLO_LOG_LEVEL must be
  // copied over.
  logger->set_level(spdlog::get_level());
  logger->flush_on(spdlog::level::warn);
  spdlog::set_default_logger(logger);
  if (!file_problem.empty())
    spdlog::warn("log file {} cannot be written ({}); logging to stderr only", file_path, file_problem);
}

void emit(spdlog::level::level_enum level, std::string_view message) {
  default_setup();
  for (unsigned char c : message) {
    if (c < 0x20 || c >= 0x7F) {
      spdlog::log(level, "{}", escape_control(message));
      return;
    }
  }
  // Passed as an argument, so braces in the message are printed, not read as format fields.
  spdlog::log(level, "{}", message);
}

std::vector<std::string> recent(size_t count) {
  default_setup();
  return ring()->last_formatted(count);
}

void clear_recent() {
  default_setup();
  // The ring sink has no clear; a fresh sink of the same size replaces it in the logger.
  auto fresh = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512);
  fresh->set_pattern("%l %v");
  auto logger = spdlog::default_logger();
  for (auto& s : logger->sinks()) {
    if (s == ring()) s = fresh;
  }
  // Must follow the loop, which finds the old sink by comparing with ring().
  ring() = fresh;
}

bool recent_contains(const std::string& needle) {
  for (const auto& line : recent(512)) {
    if (line.find(needle) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine::log
