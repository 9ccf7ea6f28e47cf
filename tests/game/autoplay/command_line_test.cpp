// The command line as support and scripts use it: the quillo executable built beside this test,
// run headless on the game level with a fresh data folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/store/store.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

struct Ran {
  int code = -1;
  std::string out;  // stdout and stderr
};

std::string quillo() { return (fs::read_symlink("/proc/self/exe").parent_path() / "quillo").string(); }

Ran run(const std::string& args) {
  Ran r;
  const std::string cmd = "'" + quillo() + "' --headless --scene mainlv " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

void write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

nlohmann::json read_json(const fs::path& path) {
  std::ifstream f(path);
  return nlohmann::json::parse(f);
}

std::string hash_in(const std::string& out) {
  const size_t at = out.find("state hash ");
  return at == std::string::npos ? "" : out.substr(at + 11, 16);
}

class CommandLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(quillo())) GTEST_SKIP() << "no quillo executable beside the test";
  }
  testing_support::TempDir dir;
  std::string data() const { return "--data-dir '" + dir.str() + "/data' "; }
};

TEST_F(CommandLineTest, TapPlayWaitSwipeRightPutsTheRunnerInTheRightLane) {
  write(dir.path() / "ev.txt",
        "# the menu is up after the loading bar\n"
        "400 button btnplay\n"
        "900 swipe right   # the run is on by now\n");
  const Ran r = run(data() + "--frames 1000 --events '" + dir.str() + "/ev.txt' --dump '" + dir.str() + "/d.json'");
  ASSERT_EQ(r.code, 0) << r.out;
  const auto d = read_json(dir.path() / "d.json");
  EXPECT_EQ(d.at("isplay"), true);
  EXPECT_FLOAT_EQ(d.at("runner").at("x").get<float>(), 2.5f);
  EXPECT_GT(d.at("runner").at("z").get<float>(), 1.0f);
  EXPECT_EQ(d.at("frame"), 1000);
  EXPECT_EQ(d.at("panels").at("panelmain"), false);
  EXPECT_EQ(d.at("panels").at("panelcoin"), true);
}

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
  ASSERT_TRUE(saved.open(engine::Store::path_in(dir.str() + "/data")));
  const auto keys = saved.keys();
  ASSERT_FALSE(keys.empty());
  for (const std::string& k : keys) {
    ASSERT_TRUE(store.contains(k)) << k;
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
  ASSERT_GE(objects.size(), 1u);
  EXPECT_EQ(objects[0].at("name"), "btnplay");
  for (const auto& o : objects) EXPECT_NE(o.at("name"), "no_such_thing");
}

TEST_F(CommandLineTest, ARecordedRunReplaysToTheSameStateHash) {
  const std::string rec = "'" + dir.str() + "/run.json'";
  const Ran first = run(data() + "--seed 7 --seconds 30 --autoplay --record " + rec);
  ASSERT_EQ(first.code, 0) << first.out;
  const std::string recorded = hash_in(first.out);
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
  j["frame_times"][200] = 0.25;  // one long frame changes the run
  write(rec, j.dump());
  const Ran r = run("--replay '" + rec + "'");
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("replay differs"), std::string::npos) << r.out;
}

}  // namespace
