// The command line as support and scripts use it: the quillo executable built beside this test,
// run headless on the game level with a fresh data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/store.h"
#include "tests/reliability/run_quillo.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

using reliability::Ran;

// The path comes from the link to the running test binary, so the executable is found beside the
// test whatever the working directory is. It needs Linux's /proc.
std::string quillo() { return (fs::read_symlink("/proc/self/exe").parent_path() / "quillo").string(); }

// The arguments go through a shell as they are, so callers quote their own paths. Standard error
// is folded into standard output, which lets the tests look for error messages in the same text as
// the state hash.
Ran run(const std::string& args) {
  return reliability::run_shell("'" + quillo() + "' --headless --scene mainlv " + args + " 2>&1");
}

// The stream is a temporary: it is flushed and closed at the end of the statement, so the file is
// complete before a run is started on it. An existing file is replaced.
void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// Parsing throws when the file is absent or not JSON, so the callers assert the exit code first
// and fail with the run's output instead.
nlohmann::json read_json(const fs::path& path) {
  std::ifstream f(path);
  return nlohmann::json::parse(f);
}

// The marker "state hash " is 11 characters long, and the 16 after it are the hash. Without the
// marker the result is an empty string.
std::string hash_in(const std::string& out) {
  const size_t at = out.find("state hash ");
  return at == std::string::npos ? "" : out.substr(at + 11, 16);
}

class CommandLineTest : public ::testing::Test {
 protected:
  // A skip raised in SetUp also keeps the test body from running, so no test goes on to start a
  // program that isn't there.
  void SetUp() override {
    if (!fs::exists(quillo())) GTEST_SKIP() << "no quillo executable beside the test";
  }
  testing_support::TempDir dir;
  // The data folder is a subfolder of the temporary one, which keeps the scripts, dumps and
  // recordings outside it. The trailing space lets callers append further options directly.
  std::string data() const { return "--data-dir '" + dir.str() + "/data' "; }
};

TEST_F(CommandLineTest, TapPlayWaitSwipeRightPutsTheRunnerInTheRightLane) {
  write(dir.path() / "ev.txt",
        "# the menu is up after the loading bar\n"
        "400 button btnplay\n"
        "900 swipe right   # the run is on by now\n");
  // The swipe at frame 900 has 100 frames to carry the runner across before the run ends at 1000
  // and the dump is compared.
  const Ran r = run(data() + "--frames 1000 --events '" + dir.str() + "/ev.txt' --dump '" + dir.str() + "/d.json'");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto d = read_json(dir.path() / "d.json");
  EXPECT_EQ(d.at("isplay"), true);
  // The right lane is at x 2.5; the middle one is at 0, as the test without the swipe checks.
  EXPECT_FLOAT_EQ(d.at("runner").at("x").get<float>(), 2.5f);
  EXPECT_GT(d.at("runner").at("z").get<float>(), 1.0f);
  EXPECT_EQ(d.at("frame"), 1000);
  EXPECT_EQ(d.at("panels").at("panelmain"), false);
  EXPECT_EQ(d.at("panels").at("panelcoin"), true);
}

// Purchases scripted by the names of the operations their buttons are bound to, each a tap on
// the button; a recording of them replays to the same state.
TEST_F(CommandLineTest, PurchasesScriptedByTheirOperationsAndReplayed) {
  write(dir.path() / "ev.txt",
        "400 button onpenshop\n"
        "410 button ClicBuyHoverboardInShop\n"
        "420 button ClicBuyHesdstart\n"
        "430 button BuyitemJetpack   # 100 coins left: refused\n"
        "440 button play             # under the shop: no one could tap it\n");
  const std::string rec = (dir.path() / "shop.rec").string();
  // Starting from 2400 coins, the two purchases that succeed take 2300 together. The 100 left
  // cannot pay for the jetpack, so its count stays 0 and the coins stay at 100.
  const Ran r = run(data() + "--frames 460 --set coin=2400 --events '" + dir.str() + "/ev.txt' --record '" + rec +
                    "' --dump '" + dir.str() + "/d.json'");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto d = read_json(dir.path() / "d.json");
  EXPECT_EQ(d.at("store").at("coin"), 100);
  EXPECT_EQ(d.at("store").at("van"), 1);
  EXPECT_EQ(d.at("store").at("fly"), 1);
  EXPECT_EQ(d.at("store").at("itemfly"), 0);
  EXPECT_EQ(d.at("panels").at("shoppanel"), true);
  EXPECT_EQ(d.at("panels").at("panel_main_shop"), true);
  EXPECT_EQ(d.at("isplay"), false);
  // A tap on a button that is covered is reported in the output but does not fail the run: the
  // exit code above is still 0.
  EXPECT_NE(r.out.find("no visible button 'play'"), std::string::npos) << r.out;
  // Only the recording is passed: the coins, the events and the frame count are not given again.
  const Ran again = run("--replay '" + rec + "'");
  EXPECT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(hash_in(again.out), hash_in(r.out));
  EXPECT_NE(again.out.find("replay matches"), std::string::npos) << again.out;
}

TEST_F(CommandLineTest, AScriptBuysACharacterInTheShopByDragAndButtons) {
  // The carousel in the middle of a 540x960 screen at y 280: nvgirl on the marker, nvchinh one
  // card (155 pixels) to her left; dragged right by that much and released.
  write(dir.path() / "ev.txt",
        "360 button btnMe\n"
        "365 button AdClose   # the first opening of the shop shows an advert\n"
        "380 down 270 280\n"
        "384 move 320 280\n"
        "388 move 370 280\n"
        "392 move 425 280\n"
        "396 up\n"
        "460 button ClicBuyvan\n");
  // The drag goes from x 270 to 425, which is the 155 pixels of one card. The buy tap comes 64
  // frames after the release.
  const Ran r =
      run(data() + "--frames 470 --set coin=600 --events '" + dir.str() + "/ev.txt' --dump '" + dir.str() + "/d.json'");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto d = read_json(dir.path() / "d.json");
  EXPECT_EQ(d.at("store").at("nvchinh"), 1);
  // Buying also makes the character the current one; no separate tap selects him.
  EXPECT_EQ(d.at("store").at("nowcharacter"), "nvchinh");
  EXPECT_EQ(d.at("store").at("coin"), 100);
  const auto& panels = d.at("panels");
  EXPECT_EQ(panels.at("Canvatbuyshop"), true);
  EXPECT_EQ(panels.at("panebuycharacter"), true);
  // The button tapped is called ClicBuyvan, yet what it bought here is the character on the
  // marker, and the van panel is not up.
  EXPECT_EQ(panels.at("panebuyvan"), false);
  EXPECT_EQ(panels.at("panelmain"), false);
}

// The counterpart of the swipe test: the same tap and the same 1000 frames, so the x of 2.5 there
// can only come from the swipe.
TEST_F(CommandLineTest, WithoutTheSwipeTheRunnerStaysInTheMiddle) {
  write(dir.path() / "ev.txt", "400 button btnplay\n");
  const Ran r = run(data() + "--frames 1000 --events '" + dir.str() + "/ev.txt' --dump '" + dir.str() + "/d.json'");
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_FLOAT_EQ(read_json(dir.path() / "d.json").at("runner").at("x").get<float>(), 0.0f);
}

TEST_F(CommandLineTest, AMalformedEventsLineStopsTheRunNamingTheLine) {
  write(dir.path() / "ev.txt", "400 button btnplay\n# fine so far\n500 swipe sideways\n");
  const Ran r = run(data() + "--frames 10 --events '" + dir.str() + "/ev.txt' --dump '" + dir.str() + "/d.json'");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("line 3"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir.path() / "d.json"));
}

TEST_F(CommandLineTest, TheDumpHoldsEveryKeyOfTheStoreAndTheSetValues) {
  const Ran r = run(data() + "--frames 30 --set key=3 --set nowcharacter=nvgirl --dump '" + dir.str() + "/d.json'");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto d = read_json(dir.path() / "d.json");
  const auto& store = d.at("store");
  EXPECT_EQ(store.at("key"), 3);
  EXPECT_EQ(store.at("nowcharacter"), "nvgirl");
  // What the run left on disk is all in the dump, with the same values.
  engine::Store saved;
  // The store is opened only after the run has exited, so what is compared is what reached the
  // disk.
  ASSERT_TRUE(saved.open(engine::Store::path_in(dir.str() + "/data")));
  const auto keys = saved.keys();
  // With no keys the loop below would pass without comparing anything.
  ASSERT_FALSE(keys.empty());
  for (const std::string& k : keys) {
    ASSERT_TRUE(store.contains(k)) << k;
    // Whole numbers must appear in the dump as JSON numbers and the rest as strings; a 3 written
    // as "3" would not compare equal.
    if (saved.is_int(k)) {
      EXPECT_EQ(store.at(k), saved.get_int(k)) << k;
    } else {
      EXPECT_EQ(store.at(k), saved.get_string(k)) << k;
    }
  }
  for (const char* k :
       {"frame", "time", "time_scale", "isplay", "speedmuving", "flags", "coinmuving", "coin_", "die"}) {
    EXPECT_TRUE(d.contains(k)) << k;
  }
  EXPECT_EQ(d.at("flags").size(), 9u);
}

TEST_F(CommandLineTest, SetRefusesAKeyTheGameDoesNotSave) {
  const Ran r = run(data() + "--frames 1 --set nosuchkey=3");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.out.find("nosuchkey"), std::string::npos) << r.out;
}

TEST_F(CommandLineTest, DumpObjectReadsAFieldOrAnObjectName) {
  const Ran r =
      run(data() + "--frames 30 --dump-object btnplay --dump-object Map1 --dump-object no_such_thing --dump '" +
          dir.str() + "/d.json'");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto d = read_json(dir.path() / "d.json");
  const auto& objects = d.at("objects");
  // Only btnplay is certain to be required here, so the count has a lower bound. A name that
  // matches nothing is left out of the list and does not fail the run.
  ASSERT_GE(objects.size(), 1u);
  EXPECT_EQ(objects[0].at("name"), "btnplay");
  for (const auto& o : objects) EXPECT_NE(o.at("name"), "no_such_thing");
}

TEST_F(CommandLineTest, ARecordedRunReplaysToTheSameStateHash) {
  const std::string rec = "'" + dir.str() + "/run.json'";
  const Ran first = run(data() + "--seed 7 --seconds 30 --autoplay --record " + rec);
  ASSERT_EQ(first.code, 0) << first.out;
  const std::string recorded = hash_in(first.out);
  // A missing hash comes back empty, and two empty strings would compare equal below; the length
  // check rules that out.
  ASSERT_EQ(recorded.size(), 16u) << first.out;
  const Ran again = run("--replay " + rec);
  ASSERT_EQ(again.code, 0) << again.out;
  EXPECT_EQ(hash_in(again.out), recorded);
  EXPECT_NE(again.out.find("replay matches"), std::string::npos) << again.out;
  // Another seed is another run: the hash tells them apart.
  const Ran other = run("--data-dir '" + dir.str() + "/other' --seed 8 --seconds 30 --autoplay --record '" + dir.str() +
                        "/other.json'");
  EXPECT_NE(hash_in(other.out), recorded);
}

TEST_F(CommandLineTest, AReplayThatDiffersSaysSoAndFails) {
  const std::string rec = dir.str() + "/run.json";
  ASSERT_EQ(run(data() + "--seconds 10 --autoplay --record '" + rec + "'").code, 0);
  auto j = read_json(rec);
  // Ten seconds at 60 frames a second give about 600 frame times, so entry 200 lies well inside
  // the recording.
  j["frame_times"][200] = 0.25;  // one long frame changes the run
  write(rec, j.dump());
  const Ran r = run("--replay '" + rec + "'");
  // A replay that differs exits with 1, apart from the 2 that a bad option or script gives.
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("replay differs"), std::string::npos) << r.out;
}

}  // namespace

namespace {

// Each line is parsed as a JSON document of its own, so a line cut short or left blank throws.
std::vector<nlohmann::json> read_lines(const fs::path& path) {
  std::vector<nlohmann::json> out;
  std::ifstream f(path);
  for (std::string line; std::getline(f, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

struct Shot {
  int seed, width, height;
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base. The skip in SetUp holds here as well.
class TracedRun : public CommandLineTest, public ::testing::WithParamInterface<Shot> {};

// Three minutes of the built-in player, frame by frame, in portrait and landscape: once the
// hand-over has eased in, the middle of the hero stays well inside the picture and the whole of
// him, feet to head, on it; nothing solid hides him for more than a quarter second; the score
// never reads below zero.
TEST_P(TracedRun, TheHeroStaysInViewAndTheScoreNeverGoesNegative) {
  const Shot shot = GetParam();
  const fs::path trace = dir.path() / "trace.jsonl";
  const Ran r =
      run(data() + "--autoplay --seed " + std::to_string(shot.seed) + " --width " + std::to_string(shot.width) +
          " --height " + std::to_string(shot.height) + " --seconds 180 --trace '" + trace.string() + "'");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto lines = read_lines(trace);
  // 180 seconds at 60 frames a second make 10800 lines, so a run that stops early fails here.
  ASSERT_EQ(lines.size(), 180u * 60u);
  int followed = 0;
  // Game time of the first frame of the current hidden stretch, or -1 while nothing hides him.
  double blocked_since = -1;
  for (const auto& l : lines) {
    SCOPED_TRACE(testing::Message() << "frame " << l.at("frame"));
    ASSERT_GE(l.at("score").get<int>(), 0);
    const auto& runner = l.at("runner");
    // Outside a run only the score is checked. Resetting the mark keeps a stretch from one run
    // from being counted into the next.
    if (!l.at("isplay").get<bool>()) {
      blocked_since = -1;
      continue;
    }
    if (l.at("camera").at("following").get<bool>()) {
      ++followed;
      const float sx = runner.at("screen_x").get<float>();
      ASSERT_GE(sx, 0.15f) << "runner x " << runner.at("x");
      ASSERT_LE(sx, 0.85f) << "runner x " << runner.at("x");
      // The low corner comes first, then the high one, in fractions of the picture: left, bottom,
      // right, top.
      const auto box = runner.at("screen_body").get<std::array<float, 4>>();
      ASSERT_GE(box[0], 0.0f) << runner;
      ASSERT_GE(box[1], 0.0f) << runner << l.at("camera");
      ASSERT_LE(box[2], 1.0f) << runner;
      ASSERT_LE(box[3], 1.0f) << runner << l.at("camera");
    }
    const double t = l.at("time").get<double>();
    if (runner.at("blocked_by").is_null()) {
      blocked_since = -1;
    } else {
      // The mark is set once per stretch and then kept. Hidden from 10.00 on, he may still be
      // hidden at 10.25, but at 10.27 the test fails.
      if (blocked_since < 0) blocked_since = t;
      ASSERT_LE(t - blocked_since, 0.25) << "hidden by " << runner.at("blocked_by");
    }
  }
  // Most of the run is the run itself.
  EXPECT_GT(followed, 150 * 60);
}

// Seeds 1 to 3 run in both shapes, so a failure in just one of them points to the shape and not to
// the course.
INSTANTIATE_TEST_SUITE_P(SeedsAndShapes, TracedRun,
                         ::testing::Values(Shot{1, 540, 960}, Shot{2, 540, 960}, Shot{3, 540, 960}, Shot{1, 1280, 720},
                                           Shot{2, 1280, 720}, Shot{3, 1280, 720}, Shot{5, 1920, 1080}),
                         [](const ::testing::TestParamInfo<Shot>& i) {
                           // Gives names such as seed1_540x960. Test names must be unique, and
                           // seed 1 appears at two sizes, so the size has to be part of them.
                           return "seed" + std::to_string(i.param.seed) + "_" + std::to_string(i.param.width) + "x" +
                                  std::to_string(i.param.height);
                         });

}  // namespace

TEST_F(CommandLineTest, TraceWritesOneLinePerFrameWithTheRunnerCameraAndPanels) {
  const fs::path trace = dir.path() / "t.jsonl";
  const Ran r = run(data() + "--autoplay --seconds 12 --trace '" + trace.string() + "'");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto lines = read_lines(trace);
  ASSERT_EQ(lines.size(), 12u * 60u);
  for (const char* k :
       {"frame", "time", "time_scale", "score", "isplay", "runner", "camera", "chaser_gap", "panels", "flags"}) {
    EXPECT_TRUE(lines.back().contains(k)) << k;
  }
  for (const char* k : {"x", "y", "z", "screen_x", "screen_y", "screen_body", "blocked_by"}) {
    EXPECT_TRUE(lines.back().at("runner").contains(k)) << k;
  }
  // Frames count from 1, so the last of the 720 lines is frame 720.
  EXPECT_EQ(lines.front().at("frame"), 1);
  EXPECT_EQ(lines.back().at("frame"), 720);
  EXPECT_TRUE(lines.back().at("isplay").get<bool>());
  // In the run the hero is on the screen, the in-run display is up.
  const float sy = lines.back().at("runner").at("screen_y").get<float>();
  EXPECT_GT(sy, 0.0f);
  EXPECT_LT(sy, 1.0f);
  const auto& panels = lines.back().at("panels");
  // The trace lists the names of the panels that are up, while the dump maps each name to true or
  // false.
  EXPECT_NE(std::find(panels.begin(), panels.end(), "panelcoin"), panels.end()) << panels;
  EXPECT_TRUE(lines.back().at("flags").is_array());
  const Ran bad = run(data() + "--frames 1 --trace /nonexistent/dir/t.jsonl");
  EXPECT_EQ(bad.code, 2);
}

TEST_F(CommandLineTest, DumpObjectShowsChildrenAngleAndTheAnimator) {
  const Ran r = run(data() + "--autoplay --seconds 10 --dump-object playermodol --dump-object camerafolow --dump '" +
                    dir.str() + "/d.json'");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto d = read_json(dir.path() / "d.json");
  const auto& objects = d.at("objects");
  // The objects come in the order they were asked for: the model first, then the camera rig.
  ASSERT_EQ(objects.size(), 2u);
  const auto& model = objects[0];
  for (const char* k : {"euler", "active_in_hierarchy", "children", "animator"}) EXPECT_TRUE(model.contains(k)) << k;
  EXPECT_EQ(model.at("euler").size(), 3u);
  EXPECT_TRUE(model.at("animator").at("parameters").at("play").get<bool>());
  EXPECT_EQ(model.at("animator").at("states")[0], "run");
  const auto& rig = objects[1];
  bool has_camera = false;
  // The camera may stand anywhere among the children, so all of them are looked at.
  for (const auto& c : rig.at("children")) has_camera |= c.at("name") == "Main Camera";
  EXPECT_TRUE(has_camera) << rig.at("children");
}

// Pictures need GL: its own suite, so the GL label (and its sanitizer settings) reach it.
class CommandLinePictures : public CommandLineTest {};

TEST_F(CommandLinePictures, ScreenshotsEveryNFramesAreNumberedPictures) {
  const fs::path shots = dir.path() / "shots";
  const Ran r = run(data() + "--frames 90 --screenshots-every 30 '" + shots.string() + "'");
  ASSERT_EQ(r.code, 0) << r.out;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(shots)) names.push_back(e.path().filename().string());
  // A directory is listed in no particular order. With the numbers padded to six digits, sorting
  // by name is sorting by frame.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"000030.png", "000060.png", "000090.png"}));
  // The size bound catches files that were created but hold next to no picture.
  for (const auto& n : names) EXPECT_GT(fs::file_size(shots / n), 1000u) << n;
}
