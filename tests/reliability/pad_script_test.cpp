// A controller's moves and buttons in an events script (`FRAME pad NAME`), through the whole
// game: A starts the run, the stick changes lane, start pauses; a recording of it replays
// without any controller, since it keeps the keys and taps they became.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/reliability/run_quillo.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using reliability::quoted;

TEST(PadScript, StartsSteersPausesAndReplays) {
  if (!fs::exists(reliability::quillo())) GTEST_SKIP() << "no quillo executable beside the test";
  testing_support::TempDir dir;
  // The menu shows after the 5 s loading bar; the run is up to speed about 4 s after PLAY.
  std::ofstream(dir.path() / "pad.txt") << "330 pad a\n560 pad left\n600 pad start\n";
  const std::string common = "--scene mainlv --frames 640 --set hd=1 --data-dir " + quoted(dir.str() + "/data");
  const auto ran =
      reliability::run_quillo(common + " --events " + quoted(dir.str() + "/pad.txt") + " --dump " +
                                  quoted(dir.str() + "/dump.json") + " --record " + quoted(dir.str() + "/run.json"),
                              dir.str() + "/state");
  ASSERT_EQ(ran.code, 0) << ran.out;
  const auto dump = nlohmann::json::parse(std::ifstream(dir.path() / "dump.json"));
  EXPECT_TRUE(dump["isplay"].get<bool>());
  EXPECT_NEAR(dump["runner"]["x"].get<double>(), -2.5, 1e-2);
  EXPECT_EQ(dump["time_scale"].get<double>(), 0.0);  // paused

  const auto replayed = reliability::run_quillo("--replay " + quoted(dir.str() + "/run.json"), dir.str() + "/state");
  EXPECT_EQ(replayed.code, 0) << replayed.out;
  EXPECT_NE(replayed.out.find("replay matches the recording"), std::string::npos) << replayed.out;
}

// Without a finger a full-screen advert at the end of a run would hold the player for ever.
TEST(PadScript, BClosesTheAdvertAfterARunAndAPlaysAgain) {
  if (!fs::exists(reliability::quillo())) GTEST_SKIP() << "no quillo executable beside the test";
  testing_support::TempDir dir;
  // Nobody steers: the run ends in a crash, the paced advert comes up over the tally.
  std::ofstream(dir.path() / "pad.txt") << "330 pad a\n1300 pad b\n1500 pad a\n";
  const auto ran = reliability::run_quillo(
      "--scene mainlv --frames 1560 --set hd=1 --set coinmuving=1000000 --data-dir " + quoted(dir.str() + "/data") +
          " --events " + quoted(dir.str() + "/pad.txt") + " --trace " + quoted(dir.str() + "/trace.jsonl"),
      dir.str() + "/state");
  ASSERT_EQ(ran.code, 0) << ran.out;
  ASSERT_NE(ran.out.find("house ad: interstitial"), std::string::npos) << "no advert to close:\n" << ran.out;
  std::ifstream in(dir.path() / "trace.jsonl");
  int runs = 0;
  bool was_on = false;
  double scale_before_b = -1, scale_after_b = -1;
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    const int64_t frame = j.at("frame").get<int64_t>();
    const bool on = j.value("isplay", false);
    if (on && !was_on) ++runs;
    was_on = on;
    if (frame == 1299) scale_before_b = j.at("time_scale").get<double>();
    if (frame == 1302) scale_after_b = j.at("time_scale").get<double>();
  }
  EXPECT_EQ(scale_before_b, 0.0);  // the advert holds the game
  EXPECT_GT(scale_after_b, 0.0);
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(was_on);
}

}  // namespace
