// The settings' keys on the command line: --set takes them like every saved value, in their
// ranges, and refuses (exit 2, naming the key) what the game would refuse to read.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/reliability/run_quillo.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

std::string quillo() { return (fs::read_symlink("/proc/self/exe").parent_path() / "quillo").string(); }

using reliability::Ran;

// Folds standard error into the output, where the refusal messages are looked for.
Ran run(const std::string& args) {
  return reliability::run_shell("'" + quillo() + "' --headless --scene mainlv " + args + " 2>&1");
}

// A null refusal marks a value that must be taken. In the refused rows stored is not read.
struct Case {
  const char* set;  // KEY=VALUE
  int stored;       // what the dump shows, when taken
  const char* refusal = nullptr;
};

TEST(SettingsOnTheCommandLine, SetTakesTheirValuesInRangeAndRefusesTheRest) {
  if (!fs::exists(quillo())) GTEST_SKIP() << "no quillo executable beside the test";
  testing_support::TempDir dir;
  const Case cases[] = {
      {"musicvolume=0", 0},
      {"musicvolume=100", 100},
      {"effectsvolume=35", 35},
      {"largetext=1", 1},
      {"largetext=0", 0},
      {"musicvolume=101", 0, "musicvolume takes 0 to 100, not 101"},
      {"effectsvolume=-1", 0, "effectsvolume takes 0 to 100, not -1"},
      {"largetext=2", 0, "largetext takes 0 to 1, not 2"},
      {"musicvolume=loud", 0, "needs a whole number"},
      {"effectsvolume=50.5", 0, "needs a whole number"},
      {"largetext=99999999999", 0, "needs a whole number"},
  };
  for (const Case& c : cases) {
    const std::string data = dir.str() + "/data";
    // Each row starts without saved values, so one stored by an earlier row cannot pass for this
    // one's.
    fs::remove_all(data);
    const std::string dump = dir.str() + "/d.json";
    // An accepted row leaves a dump behind. Without this, the row musicvolume=101 would find the
    // one from largetext=0 and seem to have started the game.
    fs::remove(dump);
    const Ran r = run("--data-dir '" + data + "' --frames 2 --set " + c.set + " --dump '" + dump + "'");
    if (c.refusal) {
      EXPECT_EQ(r.code, 2) << c.set << "\n" << r.out;
      EXPECT_NE(r.out.find(c.refusal), std::string::npos) << c.set << "\n" << r.out;
      EXPECT_FALSE(fs::exists(dump)) << c.set << ": the game must not start";
      continue;
    }
    // A failed run may leave no dump to parse, so this stops the test, while a wrong refusal lets
    // the remaining rows run.
    ASSERT_EQ(r.code, 0) << c.set << "\n" << r.out;
    std::ifstream f(dump);
    const auto d = nlohmann::json::parse(f);
    // The key is what stands before the equals sign: "musicvolume=100" is cut at position 11 to
    // "musicvolume".
    const std::string key = std::string(c.set).substr(0, std::string(c.set).find('='));
    EXPECT_EQ(d.at("store").at(key), c.stored) << c.set;
  }
}

}  // namespace
