#pragma once
// Command-line options of the `quillo` executable.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct Options {
  bool headless = false;
  bool fullscreen = false;
  bool show_help = false;
  bool show_version = false;
  bool autoplay = false;
  bool show_fps = false;  // the frame-rate label, a developer's aid
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  uint64_t seed = 1;
  bool seed_given = false;
  int width = 540, height = 960;
  std::string data_dir;
  std::string settings_file;
  std::string scene;
  std::string screenshot;
  std::string record, replay, events, dump;
  std::vector<std::string> dump_objects;
  std::string trace;              // one JSON line per frame
  int64_t screenshots_every = 0;  // a numbered PNG every N frames into screenshots_dir
  std::string screenshots_dir;
  std::vector<std::pair<std::string, std::string>> sets;  // --set KEY=VALUE, in order
  int report_flushes_fd = -1;                             // each finished flush of the store announced here (tests)
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was good
};

ParseResult parse_options(const std::vector<std::string>& args);
std::string usage();

}  // namespace engine
