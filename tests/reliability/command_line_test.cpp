// Hostile command lines and input files: each is refused with a reason and exit 2, and none
// touches the saved progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "engine/store/store.h"
#include "tests/reliability/run_quillo.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using reliability::quoted;
using reliability::Ran;

class HostileCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(reliability::quillo())) GTEST_SKIP() << "no quillo executable beside the test";
  }
  Ran run(const std::string& args) { return reliability::run_quillo(args, dir.str() + "/state"); }
  std::string data() const { return "--data-dir " + quoted(dir.str() + "/data") + " "; }
  testing_support::TempDir dir;
};

TEST_F(HostileCommandLine, RefusedWithExitTwoAndAReason) {
  fs::create_directories(dir.path() / "folder");
  std::ofstream(dir.path() / "file") << "x";
  struct Case {
    std::string args;
    const char* says;
  };
  const Case cases[] = {
      {"--data-dir ''", "--data-dir needs a folder"},
      {"--data-dir " + quoted(dir.str() + "/file"), "cannot use"},
      {"--seconds 1e300", "--seconds needs a number from 0 to 1e9"},
      {data() + "--events " + quoted(dir.str() + "/folder"), "not a regular file"},
      {data() + "--events /dev/zero", "not a regular file"},
      {data() + "--events /dev/stdin < /dev/zero", "not a regular file"},
      {data() + "--settings /dev/zero", "--settings: '/dev/zero' is not a regular file"},
      {data() + "--settings " + quoted(dir.str() + "/none.json"), "--settings: cannot read"},
      {data() + "--replay /dev/zero", "not a regular file"},
      {data() + "--set coin=abc", "--set coin: needs a whole number"},
      {data() + "--set coin=", "--set coin: needs a whole number"},
      {data() + "--set coin=+5", "--set coin: needs a whole number"},
      {data() + "--set coin=99999999999", "--set coin: needs a whole number"},
      {data() + "--set coin=5.0", "--set coin: needs a whole number"},
      {data() + "--set \"nowcharacter=$(printf '\\377\\376')\"", "not UTF-8"},
  };
  for (const Case& c : cases) {
    const Ran r = run("--frames 1 " + c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
  // Nothing was written to the data folder by any of them.
  engine::Store s(engine::Store::path_in(dir.str() + "/data"));
  EXPECT_FALSE(s.has_key("coin"));
}

TEST_F(HostileCommandLine, ANumberKeyTakesAnIntAndATextKeyTakesText) {
  const Ran r =
      run(data() + "--frames 1 --set coin=-12 --set nowcharacter=nvgau --dump " + quoted(dir.str() + "/d.json"));
  ASSERT_EQ(r.code, 0) << r.out;
  engine::Store s(engine::Store::path_in(dir.str() + "/data"));
  EXPECT_TRUE(s.is_int("coin"));
  EXPECT_EQ(s.get_int("coin"), -12);
  EXPECT_EQ(s.get_string("nowcharacter"), "nvgau");
}

// Text put into the file by something else: the dump still comes out whole, the bad bytes
// replaced, and the log line escapes them.
TEST_F(HostileCommandLine, TextThatIsNotUtf8InTheFileStillDumps) {
  {
    engine::Store s(engine::Store::path_in(dir.str() + "/data"));
    ASSERT_TRUE(s.is_open());
  }
  const std::string path = engine::Store::path_in(dir.str() + "/data");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO kv VALUES('selectedvan', CAST(x'ff0a1b5b326a' AS TEXT))", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const Ran r = run(data() + "--frames 2 --dump " + quoted(dir.str() + "/d.json") + " --record " +
                    quoted(dir.str() + "/run.rec"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_GT(fs::file_size(dir.path() / "run.rec"), 0u);
  std::ifstream f(dir.path() / "d.json");
  const auto d = nlohmann::json::parse(f);
  EXPECT_TRUE(d.contains("store")) << d.dump().substr(0, 200);
}

TEST(CommandLinePictures, AScreenshotOnAFullDiskIsAnError) {
  if (!fs::exists(reliability::quillo())) GTEST_SKIP() << "no quillo executable beside the test";
  testing_support::TempDir dir;
  const Ran r = reliability::run_quillo(
      "--frames 2 --data-dir " + quoted(dir.str() + "/data") + " --screenshot /dev/full", dir.str() + "/state");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("could not be written"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("screenshot written"), std::string::npos) << r.out;
}

}  // namespace
