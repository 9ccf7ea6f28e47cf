#pragma once
// What a run is made of besides its code: the seed, the saved values it started from, each
// frame's duration and the inputs that arrived before each frame. The same four give the same
// run to the bit, so a recording replays exactly, and a text script of inputs drives a run.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Input;

// One input, applied just before the frame `frame` (counted from 0, the first frame after the
// scene was built).
struct InputEvent {
  enum class Kind : uint8_t { down, move, up, key, button, swipe, pause, size, pad };
  int64_t frame = 0;
  Kind kind = Kind::down;
  float x = 0, y = 0;  // down/move/up: pointer pixels, y = 0 at the bottom; size: width, height
  std::string name;    // key: key name; button: field or object name; swipe: direction; pause: "1"/"0";
                       // up: kWherePointerIs for a release at the pointer's last place; pad: its action
};
inline constexpr const char* kWherePointerIs = "here";

struct ScriptParse {
  std::vector<InputEvent> events;  // in frame order (a stable sort of the lines)
  std::string error;               // "line N: ..." when a line is malformed
};

// The `--events` text: `FRAME down X Y`, `FRAME move X Y`, `FRAME up`, `FRAME key NAME`,
// `FRAME button NAME`, `FRAME swipe left|right|up|down`, `FRAME pad up|down|left|right|a|b|start` (a
// game controller's move or button); `#` starts a comment.
ScriptParse parse_event_script(const std::string& text);

// A swipe is a drag through the middle of a width x height screen: down, halfway, and the full
// length with the release, on three frames in a row. The length is a fifth of the width, well
// past the swipe reader's threshold of a fifteenth.
std::vector<InputEvent> expand_swipe(int64_t frame, const std::string& direction, int width, int height);

using StoreValue = std::variant<int, std::string>;

struct Recording {
  uint64_t seed = 1;
  int width = 540, height = 960;
  std::string scene;
  std::vector<std::pair<std::string, StoreValue>> store;  // the saved values at the start
  std::vector<double> frame_times;                        // real duration of every frame
  std::vector<InputEvent> events;                         // by frame, in arrival order
  std::string state_hash;                                 // printed at the end of the recorded run
};

// JSON, doubles written so they read back to the same bits.
bool save_recording(const Recording& r, const std::string& path, std::string& error);
// Every number is range-checked (sizes 16 to 16384, saved values fit an int, frame times 0 to
// 3600 s); the file must be a plain one of at most 256 MB.
bool load_recording(const std::string& path, Recording& r, std::string& error);
bool parse_recording(std::string_view text, Recording& r, std::string& error, const std::string& origin);

// Reads a plain file of at most `max_bytes` (not a folder, device or pipe); false with the reason.
bool read_input_file(const std::string& path, uintmax_t max_bytes, std::string& out, std::string& error);

// Pointer and key events go into the input queue; others are the driver's business.
void push_input(Input& in, const InputEvent& e);

}  // namespace engine
