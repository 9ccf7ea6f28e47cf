// The log as outside text reaches it: escaped into single lines, in a few bounded files, never
// through a link.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;

TEST(LogText, ControlCharactersAndBadBytesAreEscaped) {
  struct Case {
    std::string in, out;
    bool utf8;
  };
  // The two checks differ on purpose: control characters, including the two-byte U+009B, are valid
  // UTF-8 but still escaped. Truncated, overlong and surrogate sequences are invalid, and each of
  // their bytes is written out as \xNN.
  for (const Case& c :
       {Case{"plain text, é and 漢", "plain text, é and 漢", true}, Case{"two\nlines\r", "two\\nlines\\r", true},
        Case{"tab\there", "tab\\there", true}, Case{"\x1b[2J clear", "\\x1b[2J clear", true},
        Case{"bad \xff\xfe bytes", "bad \\xff\\xfe bytes", false}, Case{"cut \xe6\xbc", "cut \\xe6\\xbc", false},
        Case{"c1 \xc2\x9b csi", "c1 \\xc2\\x9b csi", true}, Case{"overlong \xc0\xaf", "overlong \\xc0\\xaf", false},
        Case{"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80", false}, Case{"del\x7f", "del\\x7f", true}}) {
    EXPECT_EQ(engine::escape_control(c.in), c.out) << c.in;
    EXPECT_EQ(engine::valid_utf8(c.in), c.utf8) << c.in;
  }
}

class LogFile : public ::testing::Test {
 protected:
  // Runs before the `dir` member is destroyed, and also after a failed ASSERT, so the log no
  // longer points into the directory by then.
  void TearDown() override { engine::log::init(""); }
  testing_support::TempDir dir;
};

TEST_F(LogFile, AnOutsideNewlineCannotForgeALine) {
  const std::string path = dir.str() + "/quillo.log";
  engine::log::init(path);
  engine::log::warn("saved value '{}'", "x\n[2026-01-01 00:00:00.000] [error] forged");
  // The log is moved off the file before the test reads it back.
  engine::log::init("");
  std::ifstream f(path);
  int lines = 0;
  for (std::string line; std::getline(f, line);) {
    ++lines;
    EXPECT_NE(line.find("x\\n[2026"), std::string::npos) << line;
  }
  // The count must be exact: the forged entry has to stay inside the one real line, with its
  // newline as a visible \n.
  EXPECT_EQ(lines, 1);
}

TEST_F(LogFile, RotatesIntoAFewBoundedFiles) {
  const std::string path = dir.str() + "/quillo.log";
  engine::log::init(path, 10000);
  const std::string filler(500, 'z');
  // Over 100,000 bytes go in against a limit of 10,000 a file, enough to rotate several times and
  // push out the oldest.
  for (int i = 0; i < 200; ++i) engine::log::info("line {} {}", i, filler);
  engine::log::init("");
  size_t files = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    ++files;
    // The extra 600 bytes leave room for one whole line past the limit.
    EXPECT_LE(fs::file_size(e.path()), 10000u + 600u) << e.path();
  }
  // The directory holds nothing but the log's files, so this count includes the current one as
  // well as the numbered ones.
  EXPECT_EQ(files, engine::log::kFiles);
  EXPECT_TRUE(fs::exists(dir.path() / "quillo.1.log"));
}

TEST_F(LogFile, ALinkIsNotFollowed) {
  const fs::path target = dir.path() / "elsewhere.txt";
  std::ofstream(target) << "keep me\n";
  fs::create_symlink(target, dir.path() / "quillo.log");
  // The recent lines outlive a single test, so they are emptied to make sure the message found
  // below comes from this `init`.
  engine::log::clear_recent();
  engine::log::init((dir.path() / "quillo.log").string());
  engine::log::warn("something");
  engine::log::init("");
  std::ifstream f(target);
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // Neither opening the log nor the warning may truncate or extend the link's target.
  EXPECT_EQ(all, "keep me\n");
  EXPECT_TRUE(engine::log::recent_contains("is a symbolic link"));
}

}  // namespace
