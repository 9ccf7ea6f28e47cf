/*
 * These tests drive Store against real files on disk: values are set, flushed, and read back
 * through a second Store opened on the same path. A change is readable at once from the object
 * that made it, but reaches the file only through flush, so reopening shows what was truly saved.
 * Some tests kill a forked child in the middle of its work, and others plant broken bytes before
 * open, to see what the next open finds. The fixture gives each of its tests a folder of its own,
 * and the log's recent lines serve as evidence of what open reported.
 */
#include "engine/store/store.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using engine::Store;

namespace {

// Binary mode keeps the bytes exact for whole-file comparisons. A file that cannot be opened reads
// as an empty string, because the stream iterator starts at its end.
std::string read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncation leaves no tail of a longer earlier file. The stream closes as the function returns,
// so a Store opened next sees the whole content.
void write_bytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs `body` in a child that then kills itself with SIGKILL: no destructors, no atexit, no
// buffered stdio, exactly like the game being killed. Returns the child's wait status.
int run_then_sigkill(const std::function<bool()>& body) {
  // The child works on a copy of the test's memory, so whatever the body changes in captured
  // variables stays in the child. The store file is the one thing the parent can examine
  // afterwards.
  pid_t pid = fork();
  if (pid == 0) {
    // _exit also skips gtest's own clean-up in the child. Code 3 marks a body that failed, and
    // since that is an ordinary exit, killed_by_sigkill turns it into a failure in the parent.
    if (!body()) _exit(3);
    raise(SIGKILL);
    _exit(4);
  }
  // Waiting here means the child and its file locks are gone before the caller opens the same
  // store. The starting value 0 would read as a normal exit, so a failed wait cannot pass for a
  // kill.
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// WTERMSIG means something only once WIFSIGNALED holds, so the order of the two tests matters.
bool killed_by_sigkill(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

// Fixture with a fresh temporary folder per test. After SetUp there is no store file at path_ yet:
// each test decides whether open meets nothing, a real store or planted bytes.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "quillo-store-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, which is why the template is a mutable
    // string and dir_ is taken from it afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    path_ = Store::path_in(dir_.string());
    // The recent lines belong to the whole process, so without this a message from an earlier test
    // could satisfy or break a log check.
    engine::log::clear_recent();
  }
  void TearDown() override {
    // The error_code overload keeps a failed clean-up from throwing out of TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::vector<fs::path> damaged_files() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      if (e.path().filename().string().find(".damaged-") != std::string::npos) out.push_back(e.path());
    }
    // Directory iteration has no fixed order, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
  }

  // A real store file with enough rows to span many pages.
  std::string make_real_db() {
    // The flush has to come before close, because close drops what is pending. The 400 texts of
    // 200 bytes make 80,000 bytes of values, so a cut at half the file loses real pages.
    Store s;
    EXPECT_TRUE(s.open(path_));
    for (int i = 0; i < 400; ++i) s.set_string("row" + std::to_string(i), std::string(200, 'a' + i % 26));
    EXPECT_TRUE(s.flush());
    s.close();
    return read_bytes(path_);
  }

  fs::path dir_;
  std::string path_;
};

TEST_F(StoreTest, ValuesSurviveReopenWithTheirKind) {
  // If the key were pasted into the SQL text, its quote would end the literal and the rest would
  // run as a statement.
  const std::string hostile_key = "x'); DROP TABLE kv; --";
  // The explicit length keeps the byte after the NUL; built from the bare literal, the string
  // would stop at "a".
  const std::string with_nul("a\0b", 3);
  {
    Store s;
    ASSERT_TRUE(s.open(path_));
    EXPECT_TRUE(s.is_open());
    EXPECT_EQ(s.path(), path_);
    s.set_int("coins", 1250);
    s.set_int("min", INT_MIN);
    s.set_int("max", INT_MAX);
    s.set_int("zero", 0);
    s.set_string("name", "Quillo ✓");
    s.set_string("empty", "");
    s.set_string("digits", "42");
    s.set_string(hostile_key, "still here");
    s.set_string(with_nul, with_nul);
    ASSERT_TRUE(s.flush());
  }
  Store s;
  ASSERT_TRUE(s.open(path_));
  EXPECT_EQ(s.get_int("coins"), 1250);
  EXPECT_EQ(s.get_int("min"), INT_MIN);
  EXPECT_EQ(s.get_int("max"), INT_MAX);
  // has_key tells a stored zero from a missing key, which the value alone may not do.
  EXPECT_TRUE(s.has_key("zero"));
  EXPECT_TRUE(s.is_int("zero"));
  EXPECT_EQ(s.get_string("name"), "Quillo ✓");
  EXPECT_TRUE(s.has_key("empty"));
  EXPECT_FALSE(s.is_int("empty"));
  // A text of digits is still a text: it must not come back as an int.
  EXPECT_FALSE(s.is_int("digits"));
  EXPECT_EQ(s.get_int("digits", -1), -1);
  EXPECT_EQ(s.get_string(hostile_key), "still here");
  EXPECT_EQ(s.get_string(with_nul), with_nul);
  // Four ints and five texts: nothing was lost and nothing was added.
  EXPECT_EQ(s.keys().size(), 9u);
}

TEST_F(StoreTest, MissingKeysAndKindMismatchGiveTheDefault) {
  // With both optionals empty nothing is stored, so the wanted results are the defaults
  // themselves. The mismatch rows show that neither kind is converted: a stored 5 read as text
  // gives "dflt", and a stored "5" read as int gives 9.
  struct Case {
    const char* name;
    std::optional<int> stored_int;
    std::optional<std::string> stored_text;
    int int_default;
    int want_int;
    std::string text_default;
    std::string want_text;
  };
  const Case cases[] = {
      {"missing, plain defaults", {}, {}, 0, 0, "", ""},
      {"missing, given defaults", {}, {}, 7, 7, "none", "none"},
      {"int read as text", 5, {}, 0, 5, "dflt", "dflt"},
      {"text read as int", {}, "5", 9, 9, "", "5"},
  };
  ASSERT_TRUE(Store().open(path_));  // creates the file so every case reopens a real store
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      Store s;
      ASSERT_TRUE(s.open(path_));
      // The cases share one file and one key, so the value of the case before has to go first.
      s.delete_all();
      if (c.stored_int) s.set_int("k", *c.stored_int);
      if (c.stored_text) s.set_string("k", *c.stored_text);
      // Pending and saved values must read the same way.
      for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 reads before any flush and saves at its end, so pass 1 reads the same values once
        // saved. The second flush has no new change to write and must still succeed.
        SCOPED_TRACE(pass == 0 ? "pending" : "flushed");
        EXPECT_EQ(s.get_int("k", c.int_default), c.want_int);
        EXPECT_EQ(s.get_string("k", c.text_default), c.want_text);
        ASSERT_TRUE(s.flush());
      }
    }
    Store s;
    ASSERT_TRUE(s.open(path_));
    SCOPED_TRACE("reopened");
    EXPECT_EQ(s.has_key("k"), c.stored_int || c.stored_text);
    EXPECT_EQ(s.is_int("k"), c.stored_int.has_value());
    EXPECT_EQ(s.get_int("k", c.int_default), c.want_int);
    EXPECT_EQ(s.get_string("k", c.text_default), c.want_text);
  }
}

TEST_F(StoreTest, RewritingAKeyWithTheOtherKindReplacesIt) {
  {
    Store s;
    ASSERT_TRUE(s.open(path_));
    s.set_int("skin", 3);
    ASSERT_TRUE(s.flush());
    // The flush before this line puts the int on disk, so the text has to replace a saved row and
    // not just a pending change.
    s.set_string("skin", "amongus");
    ASSERT_TRUE(s.flush());
  }
  Store s;
  ASSERT_TRUE(s.open(path_));
  EXPECT_FALSE(s.is_int("skin"));
  EXPECT_EQ(s.get_string("skin"), "amongus");
  EXPECT_EQ(s.get_int("skin", -1), -1);
}

TEST_F(StoreTest, WritesAreReadAtOnceButCloseWithoutFlushDropsThem) {
  {
    Store s;
    ASSERT_TRUE(s.open(path_));
    s.set_int("kept", 1);
    ASSERT_TRUE(s.flush());
    s.set_int("dropped", 2);
    s.set_int("kept", 10);
    // Two changes to "kept" are now pending, 10 and then the deletion. The latest one decides, so
    // has_key is false although the file still holds 1.
    s.delete_key("kept");
    EXPECT_FALSE(s.has_key("kept"));
    EXPECT_EQ(s.get_int("dropped"), 2);
    s.close();
    EXPECT_FALSE(s.is_open());
    // Closing discards the pending changes from memory as well, not just from what would be saved.
    EXPECT_FALSE(s.has_key("dropped"));
  }
  Store s;
  ASSERT_TRUE(s.open(path_));
  // The value 1 comes from the single flush: neither the later 10 nor the deletion reached the
  // file.
  EXPECT_EQ(s.get_int("kept"), 1);
  EXPECT_FALSE(s.has_key("dropped"));
}

TEST_F(StoreTest, DeletionsPersistOnceFlushed) {
  {
    Store s;
    ASSERT_TRUE(s.open(path_));
    s.set_int("a", 1);
    s.set_int("b", 2);
    s.set_string("c", "three");
    ASSERT_TRUE(s.flush());
    s.delete_key("b");
    ASSERT_TRUE(s.flush());
  }
  {
    // This session starts from the file, so it proves that "b" was deleted on disk while its
    // neighbours stayed.
    Store s;
    ASSERT_TRUE(s.open(path_));
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"a", "c"}));
    // Wiping and then writing before one flush: the wipe must not take the new value with it.
    s.delete_all();
    s.set_int("fresh", 5);
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"fresh"}));
    ASSERT_TRUE(s.flush());
  }
  // The order of wipe and write must hold in the file too, not only in the view the last session
  // had before its flush.
  Store s;
  ASSERT_TRUE(s.open(path_));
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"fresh"}));
  EXPECT_EQ(s.get_int("fresh"), 5);
}

TEST_F(StoreTest, LaterChangesAfterAFlushCarryNothingOfTheEarlierOnes) {
  // The entries of flushed changes are used again for later ones: none may bring back its old
  // key or value.
  {
    Store s;
    ASSERT_TRUE(s.open(path_));
    s.set_string("a key long enough to live on the heap", "a text long enough to live on the heap too");
    s.set_int("a", 1);
    s.set_int("z", 26);
    ASSERT_TRUE(s.flush());
    // This batch has three changes like the first, but of other kinds: an int follows a text, a
    // deletion follows an int and a text follows an int. An entry that kept its old kind, key or
    // value would show up in the checks after reopening.
    s.set_int("b", 2);
    s.delete_key("a");
    s.set_string("c", "three");
    ASSERT_TRUE(s.flush());
    // A single change after a batch of three: the two entries left over must not be written again.
    s.set_int("z", 27);
    ASSERT_TRUE(s.flush());
  }
  Store s;
  ASSERT_TRUE(s.open(path_));
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"a key long enough to live on the heap", "b", "c", "z"}));
  EXPECT_EQ(s.get_string("a key long enough to live on the heap"), "a text long enough to live on the heap too");
  EXPECT_TRUE(s.is_int("b"));
  EXPECT_EQ(s.get_int("b"), 2);
  EXPECT_EQ(s.get_string("c"), "three");
  EXPECT_EQ(s.get_int("z"), 27);
}

TEST_F(StoreTest, KeysAreSortedAcrossSavedAndPending) {
  Store s;
  ASSERT_TRUE(s.open(path_));
  s.set_int("magnet", 1);
  s.set_int("Zebra", 1);
  ASSERT_TRUE(s.flush());
  s.set_string("alpha", "x");
  s.set_int("magnet10", 1);
  // Order is by byte value, so the capital Z comes before every lower-case letter, and "magnet"
  // precedes "magnet10" as its prefix. "Zebra" and "magnet" are saved here while the other two are
  // pending, so keys() has to merge both sets.
  EXPECT_EQ(s.keys(), (std::vector<std::string>{"Zebra", "alpha", "magnet", "magnet10"}));
}

TEST_F(StoreTest, FlushedWriteSurvivesSigkill) {
  int status = run_then_sigkill([&] {
    // The Store is opened inside the child because an SQLite connection must not be carried across
    // a fork.
    Store s;
    if (!s.open(path_)) return false;
    s.set_int("best", 9001);
    s.set_string("who", "quillo");
    return s.flush();
  });
  ASSERT_TRUE(killed_by_sigkill(status)) << "child status " << status;
  Store s;
  ASSERT_TRUE(s.open(path_));
  EXPECT_EQ(s.get_int("best"), 9001);
  EXPECT_EQ(s.get_string("who"), "quillo");
}

TEST_F(StoreTest, UnflushedWriteIsLostOnSigkillAndTheFileStaysSound) {
  int status = run_then_sigkill([&] {
    Store s;
    if (!s.open(path_)) return false;
    s.set_int("best", 100);
    s.set_string("who", "before");
    if (!s.flush()) return false;
    // The pending changes cover an overwrite, a new key and a deletion, and none of them may show
    // after the kill.
    s.set_int("best", 200);
    s.set_int("extra", 1);
    s.delete_key("who");
    return true;
  });
  ASSERT_TRUE(killed_by_sigkill(status)) << "child status " << status;
  Store s;
  ASSERT_TRUE(s.open(path_));
  // Checked after open, since open is the step that moves a damaged file aside.
  EXPECT_TRUE(damaged_files().empty());
  EXPECT_FALSE(engine::log::recent_contains("moved it to"));
  EXPECT_EQ(s.get_int("best"), 100);
  EXPECT_EQ(s.get_string("who"), "before");
  EXPECT_FALSE(s.has_key("extra"));
}

TEST_F(StoreTest, SigkillDuringFlushesLeavesOneWholeFlush) {
  // The child keeps rewriting every key with the round number; wherever the kill lands, the
  // file must hold one round whole, never a mix of two.
  constexpr int kKeys = 300;
  // The pipe lets the child report that its first round has been flushed.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    Store s;
    if (!s.open(path_)) _exit(3);
    // The loop has no end of its own: the child leaves by the parent's kill or by one of the error
    // exits.
    for (int round = 1;; ++round) {
      for (int k = 0; k < kKeys; ++k) s.set_int("k" + std::to_string(k), round);
      if (!s.flush()) _exit(5);
      if (round == 1 && write(ready[1], "1", 1) != 1) _exit(6);
    }
  }
  // With the parent's write end closed, a child that dies early makes the read below return 0
  // instead of blocking for good.
  close(ready[1]);
  // Only kill once a first round is on disk, so the check below always has a round to check.
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  close(ready[0]);
  // The pause lets more rounds run, so the kill lands at an arbitrary point of a later one.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(killed_by_sigkill(status)) << "child status " << status;

  Store s;
  ASSERT_TRUE(s.open(path_));
  EXPECT_TRUE(damaged_files().empty());
  ASSERT_EQ(s.keys().size(), static_cast<size_t>(kKeys));
  // The first key sets the round for the rest: if "k0" holds 12, the other 299 keys must hold 12
  // as well.
  int round = s.get_int("k0");
  EXPECT_GT(round, 0);
  for (int k = 0; k < kKeys; ++k) ASSERT_EQ(s.get_int("k" + std::to_string(k)), round) << "key " << k;
}

TEST_F(StoreTest, DamagedFileIsMovedAsideAndTheStoreStartsFresh) {
  // The bytes come from a function because some cases build a real database at path_, which has to
  // happen after the folder is remade for that case.
  struct Case {
    const char* name;
    std::function<std::string()> bytes;
  };
  const Case cases[] = {
      {"garbage",
       [] {
         std::string junk;
         // The sequence starts 7, 138, 18, so it cannot be taken for the text that opens an SQLite
         // file.
         for (int i = 0; i < 8192; ++i) junk += static_cast<char>((i * 131 + 7) % 251);
         return junk;
       }},
      {"real db cut in half",
       [this] {
         auto b = make_real_db();
         // The front of the file is intact, so it still looks like a database while its later
         // pages are gone. The next case keeps 60 bytes, less than SQLite's 100-byte header.
         return b.substr(0, b.size() / 2);
       }},
      {"real db cut inside its header", [this] { return make_real_db().substr(0, 60); }},
      {"a database with another kv table",
       [this] {
         sqlite3* db = nullptr;
         // SQLite itself finds nothing wrong with this file: what does not fit is the columns of
         // its kv table. Closing before the read lets the finished file be copied.
         sqlite3_open(path_.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE kv(id INTEGER PRIMARY KEY, blob BLOB); INSERT INTO kv VALUES(1, x'00');",
                      nullptr, nullptr, nullptr);
         sqlite3_close(db);
         return read_bytes(path_);
       }},
  };
  const std::regex aside_name(R"(progress\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder per case keeps the files set aside by one case out of the next one's count.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::log::clear_recent();
    const std::string original = c.bytes();
    write_bytes(path_, original);
    // No last good copy: the store must start fresh (the copy's own test is beside this one).
    fs::remove(Store::backup_path(path_));

    Store s;
    ASSERT_TRUE(s.open(path_));
    EXPECT_TRUE(s.keys().empty());

    auto aside = damaged_files();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(), aside_name)) << aside[0];
    EXPECT_EQ(read_bytes(aside[0]), original);
    bool logged = false;
    for (const auto& line : engine::log::recent()) {
      // The moved file's path begins with path_ too, so the space after path_ is what proves the
      // old path was named in its own right.
      logged |= line.rfind("warning", 0) == 0 && line.find(path_ + " ") != std::string::npos &&
                line.find(aside[0].string()) != std::string::npos;
    }
    EXPECT_TRUE(logged) << "no warning naming " << path_ << " and " << aside[0];

    // The fresh store at the old path is a working one.
    s.set_int("after", 1);
    ASSERT_TRUE(s.flush());
    s.close();
    ASSERT_TRUE(s.open(path_));
    EXPECT_EQ(s.get_int("after"), 1);
    // Still one file aside: the replacement store was not itself taken for damage when reopened.
    EXPECT_EQ(damaged_files().size(), 1u);
  }
}

TEST_F(StoreTest, EmptyFileIsAFreshStoreNotDamage) {
  // SQLite treats a file of no bytes as a new database, so there is nothing to set aside.
  write_bytes(path_, "");
  Store s;
  ASSERT_TRUE(s.open(path_));
  EXPECT_TRUE(damaged_files().empty());
  s.set_int("a", 1);
  EXPECT_TRUE(s.flush());
}

TEST_F(StoreTest, SecondDamageInTheSameSecondKeepsTheFirstAside) {
  write_bytes(path_, std::string(4096, 'x'));
  { Store().open(path_); }
  // The first open left a fresh store at this path, and these bytes overwrite it to cause a second
  // damage.
  write_bytes(path_, std::string(4096, 'y'));
  { Store().open(path_); }
  auto aside = damaged_files();
  ASSERT_EQ(aside.size(), 2u);
  // The names carry the time to the second, so two moves can want the same one. Comparing contents
  // as a set shows both files survived, whichever name sorts first.
  std::set<std::string> contents{read_bytes(aside[0]), read_bytes(aside[1])};
  EXPECT_EQ(contents, (std::set<std::string>{std::string(4096, 'x'), std::string(4096, 'y')}));
}

TEST_F(StoreTest, UnwritableFolderFallsBackToMemory) {
  // A plain file where a folder should be: no folder can be made beneath it, even as root.
  write_bytes(dir_ / "blocker", "not a folder");
  const std::string path = Store::path_in((dir_ / "blocker" / "quillo").string());
  Store s;
  EXPECT_FALSE(s.open(path));
  EXPECT_FALSE(s.is_open());
  EXPECT_TRUE(engine::log::recent_contains("error"));
  EXPECT_TRUE(engine::log::recent_contains(path));
  // The game goes on: the session's values still work.
  s.set_int("coins", 3);
  s.set_string("name", "q");
  EXPECT_EQ(s.get_int("coins"), 3);
  EXPECT_EQ(s.get_string("name"), "q");
  // Values held in memory have nowhere to go, so flush reports failure while the reads above keep
  // working.
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(read_bytes(dir_ / "blocker"), "not a folder");
}

TEST(StorePaths, DefaultPathFollowsXdgDataHome) {
  struct Case {
    const char* xdg;  // null: unset
    const char* home;
    std::string want;
  };
  const Case cases[] = {
      {"/data", "/home/q", "/data/quillo/progress.db"},
      {nullptr, "/home/q", "/home/q/.local/share/quillo/progress.db"},
      {"", "/home/q", "/home/q/.local/share/quillo/progress.db"},
      {"relative/dir", "/home/q", "/home/q/.local/share/quillo/progress.db"},
      {nullptr, nullptr, ""},
  };
  // The value is copied into a string because the pointer from getenv may not outlive a later
  // setenv.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto old_xdg = saved("XDG_DATA_HOME");
  const auto old_home = saved("HOME");
  // Null has to unset the variable, as unset and empty are separate cases in the table.
  auto put = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
  for (const Case& c : cases) {
    put("XDG_DATA_HOME", c.xdg);
    put("HOME", c.home);
    // EXPECT rather than ASSERT, so a failing case still reaches the lines that restore the
    // environment.
    EXPECT_EQ(Store::default_path(), c.want) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
  }
  put("XDG_DATA_HOME", old_xdg ? old_xdg->c_str() : nullptr);
  put("HOME", old_home ? old_home->c_str() : nullptr);
  EXPECT_EQ(Store::path_in("/tmp/q"), "/tmp/q/progress.db");
  EXPECT_EQ(Store::path_in("/tmp/q/"), "/tmp/q/progress.db");
}

}  // namespace

namespace {

// Bytes that are not UTF-8 would make every later dump and recording unwritable.
TEST(StoreText, TextThatIsNotUtf8IsRefusedOnTheWayIn) {
  // This Store is never opened, so the check on text does not depend on a file.
  Store s;
  EXPECT_TRUE(s.set_string("nowcharacter", "nvgirl"));
  EXPECT_FALSE(s.set_string("nowcharacter", "nv\xffgirl"));
  // Here the key is the bad text: C0 AF is an overlong form of the slash, which UTF-8 forbids. The
  // FF above cannot occur in UTF-8 at all.
  EXPECT_FALSE(s.set_string("bad\xc0\xaf", "x"));
  // A refused write leaves the earlier value as it was.
  EXPECT_EQ(s.get_string("nowcharacter"), "nvgirl");
  EXPECT_FALSE(s.has_key("bad\xc0\xaf"));
  EXPECT_TRUE(engine::log::recent_contains("not UTF-8"));
}

}  // namespace
