// The store's guards: one game per folder, the last good copy, saving that stops and resumes,
// links refused, and what is left unsaved named in the log.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/store/store.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using engine::Store;

std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

bool has_notice(Store& s, const std::string& fragment) {
  for (const std::string& n : s.take_notices()) {
    if (n.find(fragment) != std::string::npos) return true;
  }
  return false;
}

class StoreGuard : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::clear_recent(); }
  testing_support::TempDir dir;
  std::string path = Store::path_in(dir.str());
};

// Two copies each writing back their own values lost one copy's progress: the second is now
// told, shows the saved values and writes nothing.
TEST_F(StoreGuard, ASecondStoreOnTheFolderIsLockedOutAndWritesNothing) {
  Store first(path);
  ASSERT_TRUE(first.is_open());
  first.set_int("coin", 500);
  ASSERT_TRUE(first.flush());
  {
    Store second(path);
    EXPECT_FALSE(second.is_open());
    EXPECT_TRUE(second.locked_out());
    EXPECT_EQ(second.get_int("coin"), 500) << "the saved progress still shows";
    EXPECT_TRUE(has_notice(second, "already running"));
    second.set_int("coin", 1);
    EXPECT_FALSE(second.flush());
  }
  EXPECT_TRUE(engine::log::recent_contains("in use by another copy"));
  first.set_int("key", 3);
  EXPECT_TRUE(first.flush());
  first.close();
  Store again(path);
  ASSERT_TRUE(again.is_open()) << "the lock goes with the store that held it";
  EXPECT_EQ(again.get_int("coin"), 500);
  EXPECT_EQ(again.get_int("key"), 3);
}

TEST_F(StoreGuard, ADamagedFileIsRestoredFromTheLastGoodCopy) {
  {
    Store s(path);
    s.set_int("coin", 1234);
    s.set_string("nowcharacter", "nvgau");
    ASSERT_TRUE(s.flush());
  }
  ASSERT_TRUE(fs::exists(Store::backup_path(path)));
  write_bytes(path, std::string(8192, 'x'));
  Store s(path);
  ASSERT_TRUE(s.is_open());
  EXPECT_EQ(s.get_int("coin"), 1234);
  EXPECT_EQ(s.get_string("nowcharacter"), "nvgau");
  EXPECT_TRUE(has_notice(s, "restored"));
  size_t aside = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    if (e.path().filename().string().find(".damaged-") != std::string::npos) {
      ++aside;
      EXPECT_EQ(read_bytes(e.path()), std::string(8192, 'x'));
    }
  }
  EXPECT_EQ(aside, 1u) << "the damaged file is kept aside";
}

TEST_F(StoreGuard, WhenTheCopyIsDamagedTooTheStoreStartsFreshAndSaysSo) {
  {
    Store s(path);
    s.set_int("coin", 9);
    ASSERT_TRUE(s.flush());
  }
  write_bytes(path, std::string(8192, 'x'));
  write_bytes(Store::backup_path(path), std::string(8192, 'y'));
  Store s(path);
  ASSERT_TRUE(s.is_open());
  EXPECT_FALSE(s.has_key("coin"));
  EXPECT_TRUE(has_notice(s, "could not be restored"));
  s.set_int("coin", 1);
  EXPECT_TRUE(s.flush());
}

// At most once an interval after a flush, and always at exit.
TEST_F(StoreGuard, TheCopyFollowsFlushesAtMostOnceAnIntervalAndAtExit) {
  Store s(path);
  s.set_backup_interval(3600);
  s.set_int("coin", 1);
  ASSERT_TRUE(s.flush());
  const std::string first = read_bytes(Store::backup_path(path));
  s.set_int("coin", 2);
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(read_bytes(Store::backup_path(path)), first) << "not again within the interval";
  s.shutdown();
  EXPECT_NE(read_bytes(Store::backup_path(path)), first);
  fs::copy_file(Store::backup_path(path), dir.path() / "check.db");
  Store check((dir.path() / "check.db").string());
  EXPECT_EQ(check.get_int("coin"), 2);
}

// A lock held at start left the game in memory for good; now saving is retried and resumes,
// and the saved values win over first-start defaults written while they could not be read.
TEST_F(StoreGuard, SavingStoppedAtStartResumesAndKeepsTheSavedProgress) {
  {
    Store s(path);
    s.set_int("coin", 5000);
    ASSERT_TRUE(s.flush());
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  Store s;
  s.set_retry_interval(0);
  EXPECT_FALSE(s.open(path));
  EXPECT_TRUE(s.saving_stopped());
  EXPECT_TRUE(has_notice(s, "can't be saved"));
  s.set_int("coin", 0);    // what a first start writes when it finds nothing
  s.set_int("newkey", 7);  // and a value the file never had
  EXPECT_FALSE(s.flush());
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(s.flush());
  EXPECT_FALSE(s.saving_stopped());
  EXPECT_TRUE(has_notice(s, "saved again"));
  EXPECT_EQ(s.get_int("coin"), 5000);
  s.close();
  Store after(path);
  EXPECT_EQ(after.get_int("coin"), 5000);
  EXPECT_EQ(after.get_int("newkey"), 7);
}

// A save that fails once the store is open (here: the folder gone from under it) is retried,
// logged once, and the changes reach the disk when it can be written again.
TEST_F(StoreGuard, AFailingSaveIsLoggedOnceAndRetriedUntilItWorks) {
  const fs::path sub = dir.path() / "sub";
  const std::string p = Store::path_in(sub.string());
  Store s(p);
  s.set_retry_interval(0);
  s.set_int("coin", 1);
  ASSERT_TRUE(s.flush());
  // A journal that cannot be made: a folder in its place.
  fs::create_directories(p + "-journal");
  engine::log::clear_recent();
  for (int i = 2; i < 6; ++i) {
    s.set_int("coin", i);
    EXPECT_FALSE(s.flush());
  }
  const auto lines = engine::log::recent();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("cannot write") != std::string::npos; }),
            1);
  EXPECT_TRUE(s.saving_stopped());
  EXPECT_TRUE(has_notice(s, "can't be saved"));
  fs::remove(p + "-journal");
  s.frame_begin();  // the retry a frame makes
  EXPECT_FALSE(s.saving_stopped());
  EXPECT_TRUE(engine::log::recent_contains("saving works again"));
  s.close();
  EXPECT_EQ(Store(p).get_int("coin"), 5);
}

TEST_F(StoreGuard, LinksAreRefusedAndWhatTheyPointAtIsLeftAlone) {
  const fs::path elsewhere = dir.path() / "elsewhere.db";
  write_bytes(elsewhere, "someone else's file");
  for (const std::string& link : {path, path + "-journal", Store::lock_path(path)}) {
    SCOPED_TRACE(link);
    fs::remove(link);
    fs::create_symlink(elsewhere, link);
    engine::log::clear_recent();
    Store s(path);
    EXPECT_FALSE(s.is_open());
    EXPECT_TRUE(engine::log::recent_contains("symbolic link"));
    s.set_int("coin", 1);
    EXPECT_FALSE(s.flush());
    s.close();
    EXPECT_EQ(read_bytes(elsewhere), "someone else's file");
    fs::remove(link);
  }
}

TEST_F(StoreGuard, ChangesLeftUnsavedAreNamedInTheLog) {
  Store s;
  s.set_int("coin", 3);
  s.set_int("key", 1);
  s.close();
  EXPECT_TRUE(engine::log::recent_contains("2 change(s) not saved (coin, key)"));
}

}  // namespace
