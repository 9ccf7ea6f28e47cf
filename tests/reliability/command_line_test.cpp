// Hostile command lines and input files: each is refused with a reason and exit 2, and none
// touches the saved progress.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sqlite3.h>
#include <nlohmann/json.hpp>

#include "engine/store/store.h"
#include "tests/reliability/run_quillo.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using reliability::quoted;
using reliability::Ran;

// Each test gets its own temporary folder, and with it separate data and state folders, so no test
// sees what another saved. The tests judge a run from outside, by its exit code, its output and
// the files it leaves. Several then open the store themselves to see what really reached the disk.
class HostileCommandLine : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(reliability::quillo())) GTEST_SKIP() << "no quillo executable beside the test";
  }
  Ran run(const std::string& args) { return reliability::run_quillo(args, dir.str() + "/state"); }
  // Ends in a space so that further options can be appended directly.
  std::string data() const { return "--data-dir " + quoted(dir.str() + "/data") + " "; }
  testing_support::TempDir dir;
};

TEST_F(HostileCommandLine, RefusedWithExitTwoAndAReason) {
  fs::create_directories(dir.path() / "folder");
  // A plain file given as the data folder, so nothing can be created beneath it; "folder" is the
  // reverse, a directory given where an events file belongs.
  std::ofstream(dir.path() / "file") << "x";
  struct Case {
    std::string args;
    const char* says;
  };
  // The arguments are shell text: the shell performs the "< /dev/zero" redirection and expands the
  // printf, which yields the bytes ff and fe, neither ever valid in UTF-8. 99999999999 is all
  // digits but too big for a 32-bit int, whose limit is 2147483647.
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
    // The frame limit comes with every case, so a command line that is accepted by mistake ends
    // after one frame and fails on its exit code.
    const Ran r = run("--frames 1 " + c.args);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
    // The code alone would also pass for a refusal made for some other reason, so the message has
    // to match the case.
    EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << "\n" << r.out;
  }
  // Nothing was written to the data folder by any of them.
  engine::Store s(engine::Store::path_in(dir.str() + "/data"));
  // Five of the cases try to set this key.
  EXPECT_FALSE(s.has_key("coin"));
}

TEST_F(HostileCommandLine, ANumberKeyTakesAnIntAndATextKeyTakesText) {
  const Ran r =
      run(data() + "--frames 1 --set coin=-12 --set nowcharacter=nvgau --dump " + quoted(dir.str() + "/d.json"));
  ASSERT_EQ(r.code, 0) << r.out;
  engine::Store s(engine::Store::path_in(dir.str() + "/data"));
  // The type is checked as well as the value: a number stored as the text "-12" would not do.
  EXPECT_TRUE(s.is_int("coin"));
  EXPECT_EQ(s.get_int("coin"), -12);
  EXPECT_EQ(s.get_string("nowcharacter"), "nvgau");
}

// The runs that draw a picture open GL (the `gl` label of the test list).
using CommandLinePictures = HostileCommandLine;

// A damaged font and a broken settings file cost their tuning, never the game.
TEST_F(CommandLinePictures, DamagedFontsAndSettingsAreLoggedAndTheGameGoesOn) {
  {
    // The file starts like a real font and stops after 6000 bytes. Where the system font is
    // missing, the buffer stays all zeros, which is no font either.
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::string head(6000, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    std::ofstream(dir.path() / "half.ttf", std::ios::binary) << head;
  }
  // The bold font is the folder itself, so one run meets both a cut file and a path that is no
  // file.
  std::ofstream(dir.path() / "fonts.json")
      << "{\"font\": \"" << dir.str() << "/half.ttf\", \"font_bold\": \"" << dir.str() << "\"}";
  // 1e400 is well-formed JSON but beyond a double's range of about 1.8e308, so reading the file
  // itself fails. The next file reads well and has its values faulted one by one.
  std::ofstream(dir.path() / "huge.json") << "{\"target_frame_rate\": 1e400}";
  std::ofstream(dir.path() / "absurd.json") << "{\"target_frame_rate\": 0, \"msaa\": -7}";
  struct Case {
    std::string file;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"fonts.json", {"half.ttf' could not be read", dir.str() + "' could not be read"}},
      {"huge.json", {"number overflow", "using defaults"}},
      {"absurd.json", {"'target_frame_rate' is 0, outside 10 to 1000", "'msaa' is -7"}},
  };
  for (const Case& c : cases) {
    // Pictures make the game open the fonts even headless.
    const Ran r = run(data() + "--frames 30 --settings " + quoted(dir.str() + "/" + c.file) + " --screenshot " +
                      quoted(dir.str() + "/shot.png"));
    EXPECT_EQ(r.code, 0) << c.file << "\n" << r.out;
    for (const std::string& s : c.says)
      EXPECT_NE(r.out.find(s), std::string::npos) << c.file << ": " << s << "\n" << r.out;
  }
}

// Text put into the file by something else: the dump still comes out whole, the bad bytes
// replaced, and the log line escapes them.
TEST_F(HostileCommandLine, TextThatIsNotUtf8InTheFileStillDumps) {
  {
    // Opening the store once creates the file and its kv table for the raw insert below; the scope
    // closes it before SQLite opens the same file directly.
    engine::Store s(engine::Store::path_in(dir.str() + "/data"));
    ASSERT_TRUE(s.is_open());
  }
  const std::string path = engine::Store::path_in(dir.str() + "/data");
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The cast turns the blob into text without checking it, which is how a byte like ff gets into a
  // text value.
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO kv VALUES('selectedvan', CAST(x'ff0a1b5b326a' AS TEXT))", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const Ran r = run(data() + "--frames 2 --dump " + quoted(dir.str() + "/d.json") + " --record " +
                    quoted(dir.str() + "/run.rec"));
  ASSERT_EQ(r.code, 0) << r.out;
  EXPECT_GT(fs::file_size(dir.path() / "run.rec"), 0u);
  std::ifstream f(dir.path() / "d.json");
  // The parser throws on text that is not UTF-8, so getting past this line shows that the bad
  // bytes were replaced.
  const auto d = nlohmann::json::parse(f);
  EXPECT_TRUE(d.contains("store")) << d.dump().substr(0, 200);
}

TEST_F(CommandLinePictures, AScreenshotOnAFullDiskIsAnError) {
  // /dev/full opens normally and fails each write with "no space left", so the error can only be
  // noticed while writing.
  const Ran r = run(data() + "--frames 2 --screenshot /dev/full");
  EXPECT_EQ(r.code, 2) << r.out;
  EXPECT_NE(r.out.find("could not be written"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("screenshot written"), std::string::npos) << r.out;
}

// Two copies on one data folder: the second is told, shows the saved values, and nothing it
// does reaches the file; the first goes on saving.
TEST_F(HostileCommandLine, TwoCopiesOnOneFolderTheSecondIsToldAndSavesNothing) {
  const std::string folder = dir.str() + "/data";
  ASSERT_EQ(run(data() + "--frames 1 --set coin=321").code, 0);
  const pid_t first = fork();
  if (first == 0) {
    setenv("XDG_STATE_HOME", (dir.str() + "/state").c_str(), 1);
    // Started by hand because the test needs the process id to kill it later; the huge frame count
    // keeps it running meanwhile.
    execl(reliability::quillo().c_str(), "quillo", "--headless", "--frames", "100000000", "--data-dir", folder.c_str(),
          static_cast<char*>(nullptr));
    // Reached only if execl fails. _exit leaves without running the test program's own exit
    // handlers in the child.
    _exit(127);
  }
  // Held once the first copy's store is open.
  const std::string lock = engine::Store::lock_path(engine::Store::path_in(folder));
  bool held = false;
  // Waits up to 500 times 10 ms, about five seconds. Starting the second copy earlier could let it
  // take the folder first and swap the roles.
  for (int i = 0; i < 500 && !held; ++i) {
    const int fd = ::open(lock.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      // A refused non-blocking lock means that the first copy has it. If the probe gets the lock
      // instead, the close below gives it up at once.
      held = flock(fd, LOCK_EX | LOCK_NB) != 0;
      ::close(fd);
    }
    if (!held) usleep(10000);
  }
  ASSERT_TRUE(held) << "the first copy never took the folder";
  const Ran second = run(data() + "--frames 5 --set coin=999 --dump " + quoted(dir.str() + "/d.json"));
  kill(first, SIGKILL);
  // Waiting makes sure the first copy is gone, and its lock with it, before the store is opened
  // again below.
  waitpid(first, nullptr, 0);
  EXPECT_EQ(second.code, 0) << second.out;
  EXPECT_NE(second.out.find("in use by another copy of the game"), std::string::npos) << second.out;
  std::ifstream f(dir.path() / "d.json");
  const auto d = nlohmann::json::parse(f);
  EXPECT_NE(d.at("notice").get<std::string>().find("already running"), std::string::npos) << d.at("notice");
  engine::Store after(engine::Store::path_in(folder));
  // 321 comes from the opening run; 999 would mean that the second copy had written.
  EXPECT_EQ(after.get_int("coin"), 321);
}

}  // namespace
