/*
 * Feeds scripts, recordings and plain files to the replay code and checks both what comes back and
 * how bad input is refused. Script text goes through the parser into a frame-ordered event list,
 * which one test pushes into a real Input frame by frame. Recordings are saved to a temporary
 * folder and loaded back, or saved once and then spoiled in a single place before parsing.
 * Refusals are judged by a fragment of the error text, so a change of wording in the engine must
 * be matched in the tables here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include <cmath>

#include "engine/input/input.h"
#include "engine/platform/replay.h"
#include "tests/support/support.h"

using engine::InputEvent;
using Kind = engine::InputEvent::Kind;

// Eight lines give six events, since the comment line and the blank one yield none. The frame 5
// key is written fifth among them but must come first, ahead of frame 30. The indented line and
// the one with a trailing comment must parse like the others.
TEST(EventScriptTest, ReadsEveryInputAndSortsByFrame) {
  const auto r = engine::parse_event_script(
      "# start\n"
      "30 down 270 480.5\n"
      "  31 move 300 480   # drag\n"
      "\n"
      "32 up\n"
      "5 key space\n"
      "40 button btnplay\n"
      "50 swipe left\n");
  ASSERT_EQ(r.error, "");
  // Fatal on a wrong count, because the checks below index up to events[5].
  ASSERT_EQ(r.events.size(), 6u);
  EXPECT_EQ(r.events[0].frame, 5);
  EXPECT_EQ(r.events[0].kind, Kind::key);
  EXPECT_EQ(r.events[0].name, "space");
  EXPECT_EQ(r.events[1].kind, Kind::down);
  EXPECT_FLOAT_EQ(r.events[1].y, 480.5f);
  EXPECT_EQ(r.events[3].kind, Kind::up);
  EXPECT_EQ(r.events[4].name, "btnplay");
  EXPECT_EQ(r.events[5].kind, Kind::swipe);
  EXPECT_EQ(r.events[5].name, "left");
}

TEST(EventScriptTest, AReleaseLiftsThePointerWhereItIs) {
  // A drag ended by `up`: released at the last place, not at the screen's corner (which would
  // fling whatever was being dragged), also when it comes in the same frame as the move.
  const auto r = engine::parse_event_script("1 down 270 280\n2 move 320 280\n3 move 425 281\n3 up\n");
  ASSERT_EQ(r.error, "");
  // The script's `up` carries no coordinates, so the place of the release has to come from what
  // Input remembers of the earlier moves.
  engine::Input in;
  std::vector<glm::vec2> ups;
  for (int64_t frame = 1; frame <= 3; ++frame) {
    for (const InputEvent& e : r.events) {
      // Scanning the list in order keeps the script's order within a frame: in frame 3 the move to
      // 425, 281 is pushed before the release. Pushing comes before begin_frame, after which the
      // frame's events are read.
      if (e.frame == frame) engine::push_input(in, e);
    }
    in.begin_frame();
    for (const engine::PointerEvent& p : in.frame_events()) {
      if (p.kind == engine::PointerEvent::Kind::up) ups.push_back(p.position);
    }
  }
  // Also guards ups[0] below, which would read past the end if no release had arrived.
  ASSERT_EQ(ups.size(), 1u);
  EXPECT_EQ(ups[0], glm::vec2(425, 281));
}

TEST(EventScriptTest, AMalformedLineIsNamedByItsNumber) {
  struct Case {
    const char* text;
    const char* says;
  };
  for (const Case& c :
       {Case{"1 up\n2 jump\n", "line 2: unknown input 'jump'"},
        Case{"# a\n\nx down 1 2\n", "line 3: 'x' is not a frame number"},
        Case{"-4 up\n", "line 1: '-4' is not a frame"}, Case{"7\n", "line 1: a frame number needs an input"},
        Case{"1 down 5\n", "line 1: 'down' takes X Y"}, Case{"1 move 5 y\n", "line 1: 'move' needs two numbers"},
        Case{"1 up now\n", "line 1: 'up' takes nothing"}, Case{"1 key\n", "line 1: 'key' takes a key name"},
        Case{"1 key hyper\n", "line 1: unknown key 'hyper'"},
        Case{"1 swipe sideways\n", "line 1: a swipe goes left, right, up or down"},
        Case{"1 pad jump\n", "line 1: a controller gives up, down, left, right, a, b or start, not 'jump'"},
        Case{"1 pad\n", "line 1: 'pad' takes up, down"}, Case{"1 button a b\n", "line 1: 'button' takes"},
        Case{"1 pause 1\n", "line 1: unknown input 'pause'"}, Case{"1 up\n2 up\n3 down 1 inf\n", "line 3:"},
        Case{"9223372036854775807 swipe left\n", "line 1: '9223372036854775807' is not a frame"},
        Case{"1000000000001 up\n", "line 1:"}, Case{"1 down 1e300 5\n", "line 1: 'down' needs two numbers"}}) {
    const auto r = engine::parse_event_script(c.text);
    EXPECT_NE(r.error.find(c.says), std::string::npos) << c.text << " -> " << r.error;
    // One bad line voids the whole script: in the first case the valid `1 up` is dropped along
    // with the unknown `jump`.
    EXPECT_TRUE(r.events.empty());
  }
}

// On a 540 by 960 screen the swipe starts in the centre, at 270, 480. It presses in frame 10, has
// moved by frame 11 and lets go in frame 12, so four events span three frames.
TEST(EventScriptTest, ASwipeIsADragOverThreeFramesLongerThanTheSwipeThreshold) {
  struct Case {
    const char* dir;
    float dx, dy;
  };
  for (const Case& c : {Case{"right", 1, 0}, Case{"left", -1, 0}, Case{"up", 0, 1}, Case{"down", 0, -1}}) {
    const auto ev = engine::expand_swipe(10, c.dir, 540, 960);
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, Kind::down);
    EXPECT_EQ(ev[0].frame, 10);
    EXPECT_EQ(ev[1].frame, 11);
    EXPECT_EQ(ev[3].kind, Kind::up);
    EXPECT_EQ(ev[3].frame, 12);
    EXPECT_FLOAT_EQ(ev[0].x, 270);
    EXPECT_FLOAT_EQ(ev[0].y, 480);
    // Measured from press to release, so this is the full length of the drag; the first move is
    // held to its own minimum of 540 / 15 = 36 pixels below.
    const float dx = ev[3].x - ev[0].x, dy = ev[3].y - ev[0].y;
    // 108 is a fifth of the width, 540 / 5. Vertical swipes use the same length and not a fifth of
    // the height, which would be 192.
    EXPECT_FLOAT_EQ(dx, c.dx * 108) << c.dir;
    EXPECT_FLOAT_EQ(dy, c.dy * 108) << c.dir;
    // Already past w / 15 on the first move, so the reader fires during the drag.
    EXPECT_GT(std::hypot(ev[1].x - ev[0].x, ev[1].y - ev[0].y), 540.0f / 15.0f);
  }
}

TEST(RecordingTest, ReadsBackToTheBit) {
  testing_support::TempDir dir;
  engine::Recording r;
  // Needs all 64 bits: it is above the signed 64-bit maximum, and a double, with 53 bits of
  // precision, would round it.
  r.seed = 0xfedcba9876543210ull;
  r.width = 720;
  r.height = 1280;
  r.scene = "mainlv";
  // The quotes inside the name must be escaped in the JSON and restored. The lowest int is written
  // as a subtraction because 2147483648 by itself does not fit an int.
  r.store = {{"key", 3}, {"name", std::string("a \"quoted\" name")}, {"neg", -2147483647 - 1}};
  // Values that break under short decimal output: 0.1 + 0.2 differs from 0.3 only in its last bits
  // and needs 17 significant digits, and 1e-300 needs its exponent. Zero is a valid frame time.
  r.frame_times = {1.0 / 60.0, 0.0, 0.1 + 0.2, 1e-300, 0.3333333333333333};
  InputEvent down;
  down.frame = 2;
  down.kind = Kind::down;
  down.x = 0.1f;
  down.y = 959.999f;
  InputEvent press;
  press.frame = 3;
  press.kind = Kind::button;
  press.name = "btnplay";
  // A recording may hold a pause although the script parser refuses the word as an unknown input;
  // its value travels in `name`.
  InputEvent pause;
  pause.frame = 4;
  pause.kind = Kind::pause;
  pause.name = "1";
  r.events = {down, press, pause};
  r.state_hash = "0123456789abcdef";
  const std::string path = dir.str() + "/rec.json";
  std::string error;
  ASSERT_TRUE(engine::save_recording(r, path, error)) << error;
  engine::Recording back;
  ASSERT_TRUE(engine::load_recording(path, back, error)) << error;
  EXPECT_EQ(back.seed, r.seed);
  EXPECT_EQ(back.width, 720);
  EXPECT_EQ(back.scene, "mainlv");
  // Compares keys, values, value types and order in one go.
  EXPECT_EQ(back.store, r.store);
  ASSERT_EQ(back.frame_times.size(), r.frame_times.size());
  // EXPECT_EQ on doubles allows no rounding at all, unlike EXPECT_DOUBLE_EQ. A replay fed slightly
  // different frame times could drift from the recorded run.
  for (size_t i = 0; i < r.frame_times.size(); ++i) EXPECT_EQ(back.frame_times[i], r.frame_times[i]) << i;
  ASSERT_EQ(back.events.size(), 3u);
  EXPECT_EQ(back.events[0].x, 0.1f);
  EXPECT_EQ(back.events[0].y, 959.999f);
  EXPECT_EQ(back.events[1].name, "btnplay");
  EXPECT_EQ(back.events[2].kind, Kind::pause);
  EXPECT_EQ(back.state_hash, r.state_hash);
}

TEST(RecordingTest, RefusesWhatIsNotARecording) {
  testing_support::TempDir dir;
  std::string error;
  engine::Recording r;
  EXPECT_FALSE(engine::load_recording(dir.str() + "/none.json", r, error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
  // Three stages of refusal: text that is no JSON, JSON of another format, and the right format
  // with most of its fields absent.
  for (const char* text : {"not json", "{\"format\":\"other\"}", "{\"format\":\"quillo-recording-1\",\"seed\":1}"}) {
    const std::string path = dir.str() + "/bad.json";
    FILE* f = std::fopen(path.c_str(), "w");
    std::fputs(text, f);
    std::fclose(f);
    // Emptied before each load, so that a message left by the previous case cannot pass for this
    // one's.
    error.clear();
    EXPECT_FALSE(engine::load_recording(path, r, error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// Numbers that would overflow an int or make no sense as a screen are named, not converted.
TEST(RecordingTest, RefusesNumbersOutOfRange) {
  engine::Recording good;
  good.scene = "mainlv";
  good.frame_times = {1.0 / 60};
  good.store.emplace_back("coin", 5);
  testing_support::TempDir dir;
  std::string error;
  // Starts from a file the engine wrote itself. Width and height are not set, so the 540 and 960
  // replaced below are the Recording's defaults.
  ASSERT_TRUE(engine::save_recording(good, dir.str() + "/good.json", error)) << error;
  std::ifstream in(dir.str() + "/good.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  engine::Recording r;
  // The untouched text must parse, otherwise the cases below could be refused for a reason that
  // has nothing to do with their edit.
  ASSERT_TRUE(engine::parse_recording(text, r, error, "good")) << error;
  struct Case {
    const char* from;
    const char* to;
    const char* says;
  };
  // 99999999999 is above the int maximum of 2147483647, and 1e300 is far above the largest float,
  // about 3.4e38. The last frame number does fit 64 bits and is refused all the same.
  for (const Case& c : {Case{"\"width\":540", "\"width\":0", "width is out of range"},
                        Case{"\"width\":540", "\"width\":-540", "width is out of range"},
                        Case{"\"width\":540", "\"width\":99999999999", "width is out of range"},
                        Case{"\"height\":960", "\"height\":960.5", "height is not a whole number"},
                        Case{"[\"coin\",5]", "[\"coin\",99999999999]", "saved value is out of range"},
                        Case{"[\"coin\",5]", "[\"coin\",5.5]", "saved value is not a whole number"},
                        Case{"\"frame_times\":[", "\"frame_times\":[-1,", "frame time is out of range"},
                        Case{"\"events\":[]", "\"events\":[[0,\"size\",0,0]]", "screen width is out of range"},
                        Case{"\"events\":[]", "\"events\":[[0,\"down\",1e300,0]]", "pointer position is out"},
                        Case{"\"events\":[]", "\"events\":[[9223372036854775807,\"up\",0,0]]", "frame is out"}}) {
    std::string bad = text;
    const size_t at = bad.find(c.from);
    // The search relies on the writer putting no spaces in the JSON. If its layout changes, this
    // stops the test instead of parsing an unspoiled text.
    ASSERT_NE(at, std::string::npos) << c.from << " in " << text;
    bad.replace(at, std::strlen(c.from), c.to);
    error.clear();
    EXPECT_FALSE(engine::parse_recording(bad, r, error, "bad")) << bad;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.to << " -> " << error;
  }
}

// Folders, endless devices and pipes are not input files; a file past the cap is named so.
TEST(InputFileTest, OnlyAPlainFileWithinTheCapIsRead) {
  testing_support::TempDir dir;
  std::string text, error;
  struct Case {
    std::string path;
    const char* says;
  };
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // file is read.
  std::ofstream(dir.str() + "/big.txt") << std::string(2000, 'x');
  std::ofstream(dir.str() + "/small.txt") << "12 up\n";
  // With the cap at 1000 bytes, the 2000-byte file is too large. /dev/zero must be refused by its
  // kind, since reading it to the end would never finish.
  for (const Case& c : {Case{dir.str(), "not a regular file"}, Case{"/dev/zero", "not a regular file"},
                        Case{dir.str() + "/none", "cannot read"}, Case{dir.str() + "/big.txt", "larger than"}}) {
    error.clear();
    EXPECT_FALSE(engine::read_input_file(c.path, 1000, text, error)) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.path << " -> " << error;
  }
  // `text` is shared with the refused reads, so the exact match also shows that nothing of theirs
  // is left in it.
  ASSERT_TRUE(engine::read_input_file(dir.str() + "/small.txt", 1000, text, error)) << error;
  EXPECT_EQ(text, "12 up\n");
}
