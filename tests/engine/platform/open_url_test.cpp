/*
 * Checks which addresses may be opened and that an accepted one reaches the opener program
 * unchanged. The first test runs a table through the address check alone. The others point
 * QUILLO_URL_OPENER at a program in a temporary folder, call open_url and look at the files a
 * small script leaves there. The script may finish after open_url has returned, so the tests poll
 * for its file. The environment variable and the recent log belong to the whole process, so each
 * test sets them up afresh.
 */
#include "engine/platform/open_url.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

namespace fs = std::filesystem;

namespace {

TEST(OpenUrl, OnlyPlainWebAddressesAreOpenable) {
  struct Case {
    // A std::string with an explicit length keeps the row with a NUL inside whole: 8 bytes of
    // scheme, then a, NUL and b make 11. A char pointer would end at the NUL and test a different
    // address.
    std::string url;
    bool ok;
  };
  const Case cases[] = {
      {"http://example.com", true},
      {"https://example.com/rate?id=quillo&hl=en#top", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"hTtP://a", true},
      {"https://user@host:8080/x", true},
      {"http://[::1]:8080/", true},
      {"https://example.com/?q=$(id)';\"", true},  // odd but harmless once no shell is involved
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"ftp://example.com", false},
      {"mailto:a@example.com", false},
      {"http://", false},
      {"https://", false},
      {"https:///path", false},
      {"http://@/", false},
      {"http://:80/", false},
      {"http://host:port/", false},
      {"http://[]/", false},
      {"https://x y", false},
      {" https://example.com", false},
      {"https://example.com\n", false},
      {"https://exa\tmple.com", false},
      {std::string("https://a\0b", 11), false},
      {"https://example.com\x7f", false},
      {"; rm -rf ~", false},
      {"http:/example.com", false},
      {"httpsx://a", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::is_openable_url(c.url), c.ok) << '"' << c.url << '"';
  }
}

class OpenUrlWithOpener : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so it needs a writable buffer.
    std::string tmpl = (fs::temp_directory_path() / "quillo-url-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    // Copied, because the pointer from getenv may not survive the setenv below.
    if (const char* old = std::getenv("QUILLO_URL_OPENER")) old_opener_ = old;
    // Records each call's arguments NUL-separated, one file per call, renamed into place so
    // the test never reads half a file.
    const fs::path script = dir_ / "opener.sh";
    // The temporary stream closes at the end of this statement, so the script is complete before
    // anything runs it. The shell's $$ is its process id, which gives each call its own file name,
    // and printf repeats its format for each argument.
    std::ofstream(script) << "#!/bin/sh\n"
                          << "f=\"" << (dir_ / "call").string() << ".$$\"\n"
                          << "printf '%s\\0' \"$@\" > \"$f.part\" && mv \"$f.part\" \"$f\"\n";
    fs::permissions(script, fs::perms::owner_all);
    setenv("QUILLO_URL_OPENER", script.c_str(), 1);
    engine::log::clear_recent();
  }
  void TearDown() override {
    // A variable that was not set before is removed again, not left behind as an empty one.
    if (old_opener_) {
      setenv("QUILLO_URL_OPENER", old_opener_->c_str(), 1);
    } else {
      unsetenv("QUILLO_URL_OPENER");
    }
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing out of the teardown.
    fs::remove_all(dir_, ec);
  }

  std::vector<fs::path> calls() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      // Skips the script itself and files still being written: call.123 counts, call.123.part does
      // not.
      if (name.rfind("call.", 0) == 0 && name.find(".part") == std::string::npos) out.push_back(e.path());
    }
    return out;
  }

  // The arguments of the one call the opener recorded, waiting for it to run.
  std::optional<std::vector<std::string>> wait_for_call() const {
    // Polls up to 500 times, 10 ms apart, so it gives up after about five seconds.
    for (int i = 0; i < 500; ++i) {
      auto found = calls();
      if (!found.empty()) {
        std::ifstream in(found[0], std::ios::binary);
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::vector<std::string> args;
        size_t start = 0;
        // Each argument ends at its NUL, so empty arguments and ones with spaces or newlines come
        // back intact.
        for (size_t nul; (nul = bytes.find('\0', start)) != std::string::npos; start = nul + 1) {
          args.push_back(bytes.substr(start, nul - start));
        }
        // Removed so that the next wait finds only a newer call; the loop over several addresses
        // depends on it.
        fs::remove(found[0]);
        return args;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
  }

  fs::path dir_;
  std::optional<std::string> old_opener_;
};

TEST_F(OpenUrlWithOpener, AddressArrivesAsExactlyOneArgument) {
  // This file appears only if a shell expands one of the addresses. ${IFS} stands in for the
  // space, which an address may not contain.
  const std::string pwned = (dir_ / "pwned").string();
  const std::string cases[] = {
      "https://example.com/",
      "HTTPS://EXAMPLE.COM/Rate",
      "https://example.com/?q=$(touch${IFS}" + pwned + ")",
      "https://example.com/?q=`touch${IFS}" + pwned + "`",
      "https://example.com/a'b\"c",
      "https://example.com/;touch${IFS}" + pwned + ";",
      "https://example.com/?a=1&b=2|x>y",
  };
  for (const std::string& url : cases) {
    SCOPED_TRACE(url);
    ASSERT_TRUE(engine::open_url(url));
    // Both forks are reaped before open_url returns: no child of ours is left, zombie or not.
    int status = 0;
    // A child still running would give 0 and a zombie its process id; -1 with ECHILD means there
    // is none.
    EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    auto args = wait_for_call();
    ASSERT_TRUE(args.has_value()) << "the opener never ran";
    EXPECT_EQ(*args, std::vector<std::string>{url});
  }
  EXPECT_FALSE(fs::exists(pwned)) << "the address went through a shell";
}

TEST_F(OpenUrlWithOpener, RefusedAddressNeverReachesTheOpener) {
  const char* refused[] = {"javascript:alert(1)", "file:///etc/passwd", "http://", "https://x y", "; rm -rf ~"};
  for (const char* url : refused) {
    SCOPED_TRACE(url);
    // Cleared for each address, so an earlier refusal cannot satisfy the check for this one.
    engine::log::clear_recent();
    EXPECT_FALSE(engine::open_url(url));
    EXPECT_TRUE(engine::log::recent_contains("refusing to open address"));
  }
  // A good address afterwards is the only call the opener ever sees.
  ASSERT_TRUE(engine::open_url("https://example.com/ok"));
  auto args = wait_for_call();
  ASSERT_TRUE(args.has_value());
  EXPECT_EQ(*args, std::vector<std::string>{"https://example.com/ok"});
  // The expected call's file is already gone, so after this pause for stragglers any file left
  // would come from a refused address.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(calls().empty());
}

TEST_F(OpenUrlWithOpener, OpenerThatCannotStartIsReported) {
  const std::string missing = (dir_ / "no-such-opener").string();
  // The failure must come back to the caller as false, with the path in the log, and this way out
  // must leave no child either.
  setenv("QUILLO_URL_OPENER", missing.c_str(), 1);
  EXPECT_FALSE(engine::open_url("https://example.com/"));
  EXPECT_TRUE(engine::log::recent_contains(missing));
  int status = 0;
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
}

}  // namespace
