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

}  // namespace
