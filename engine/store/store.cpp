/*
 * Keeps the game's progress as int and text values in memory and mirrors them to one SQLite table.
 * Reads are answered from values_; a change goes into values_ at once and into pending_ beside it,
 * and flush() writes what is pending in one transaction. Opening takes a lock file first, then
 * attaches and checks the database; a damaged one is moved aside and the last good copy tried.
 * Without a usable file the store goes on in memory, and flush() attaches again later if
 * retry_open_ is set. close() drops unsaved changes, so shutdown() has to run before it.
 */
#include "engine/store/store.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/platform/page.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {
namespace detail {
// Whether SQLite's memory comes from the engine's block pool (sqlite_memory.cpp).
bool sqlite_memory_pooled();
}  // namespace detail

namespace {

// The files SQLite may keep beside the database. They belong to the database they sit next to,
// so a file moved aside takes them along, and a fresh store never inherits a stale journal.
constexpr const char* kSidecars[] = {"-journal", "-wal", "-shm"};

// The handle holds the detailed text of its latest error, so this must run before release_db()
// closes it. Without a handle only the general text for the code is left.
std::string errmsg(sqlite3* db, int rc) {
  if (db) return sqlite3_errmsg(db);
  return sqlite3_errstr(rc);
}

// Bad contents mean the file is not our store and must be moved aside; anything else (locks,
// permissions, full disk) is the machine's problem, and the file is left alone for next time.
bool is_damage(int rc) {
  // The low byte is the primary code. attach() turns extended codes on, so a damaged index arrives
  // as 779 (11 + 3 * 256) and is masked back to 11, SQLITE_CORRUPT.
  switch (rc & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:  // schema statements failing: a table of ours shaped like something else
      return true;
    default:
      return false;
  }
}

std::string timestamp_now() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
  return buf;
}

// Renames without ever replacing an existing file. Returns 0 or an errno.
int rename_no_replace(const std::string& from, const std::string& to) {
#ifndef __EMSCRIPTEN__  // a page's file system has no renameat2
  // The kernel checks and renames in one step, so no file can appear at the target in between.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int err = errno;
  // EINVAL and ENOSYS mean that the flag or the call is not supported here. Any other error,
  // EEXIST among them, is the real answer and goes to the caller.
  if (err != EINVAL && err != ENOSYS) return err;
#endif
  // Some file systems lack the no-replace flag; a checked plain rename is the best left.
  std::error_code ec;
  // A check that itself fails counts as "taken": better to try another name than to overwrite a
  // file.
  if (fs::exists(to, ec) || ec) return EEXIST;
  if (std::rename(from.c_str(), to.c_str()) != 0) return errno;
  return 0;
}

}  // namespace

// The result is dropped because a failed open still leaves a store that works in memory.
Store::Store(const std::string& path) { open(path); }

Store::~Store() { close(); }

Store& store() {
  Engine* e = Engine::current();
  // Looked up at each call, so callers get the engine's store as soon as there is one. The
  // fallback below is one shared object, so values set through it are still there at the next
  // call.
  if (Store* s = e ? e->system<Store>() : nullptr) return *s;
  static bool told = false;
  if (!told) log::error("the engine has no store; saved values are kept in memory only");
  told = true;
  static Store memory_only;
  return memory_only;
}

// True means the database is attached and can be written. After false the store still takes values
// in memory, and retry_open_ decides whether flush() will try the file again.
bool Store::open(const std::string& path) {
  [[maybe_unused]] static const bool pooled = [] {
    const bool ok = detail::sqlite_memory_pooled();
    if (!ok) log::info("saved progress: SQLite was set up before the game and keeps its own allocator");
    return ok;
  }();
  // Gives up the earlier database and its lock, and logs any changes that were never flushed.
  close();
  path_ = path;
  backup_ = backup_path(path);
  backup_fresh_ = backup_ + "-new";
  // make_backup() syncs this folder after its rename. A bare file name has no parent, so the
  // current folder is used.
  folder_ = fs::path(backup_).parent_path().string();
  if (folder_.empty()) folder_ = ".";
  if (path.empty()) {
    log::error("no folder for the saved progress; progress is kept in memory only this session");
    return false;
  }
  // A refusal here leaves retry_open_ false, so the file is not tried again this session.
  if (!take_lock(path)) return false;
  Attach result = attach(path);
  if (result == Attach::ok) {
    values_from_file_ = true;
    return true;
  }
  // The order matters: the bad file must be out of the way before a copy can take its name. If the
  // move fails, result stays "damaged" and control falls through to the retry branch at the end.
  // If only the restore fails, the second attach() creates an empty database.
  if (result == Attach::damaged && move_aside(path)) {
    if (restore_backup(path)) return true;
    result = attach(path);
    if (result == Attach::ok) {
      values_from_file_ = true;
      notice("Saved progress was damaged and could not be restored; starting afresh");
      return true;
    }
  }
  if (result == Attach::refused) {
    log::error("saved progress {} cannot be used ({}); progress is kept in memory only this session", path, problem_);
    notice("Progress can't be saved this session");
    return false;
  }
  log::error("saved progress {} cannot be used for now ({}); progress is kept in memory and saving is retried", path,
             problem_);
  notice("Progress can't be saved right now");
  // flush() attaches again only when this is set. failing_ makes the first flush that succeeds
  // announce the recovery.
  retry_open_ = true;
  failing_ = true;
  // The cast is needed because a clock's time point can't take a duration in floating-point
  // seconds.
  next_retry_ =
      Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(retry_seconds_));
  return false;
}

// True means "go on", not "locked": lock_fd_ stays -1 when the lock file can't be opened or the
// file system has no locks. False means that the lock file is a link or another copy holds it.
bool Store::take_lock(const std::string& path) {
  const std::string lock = lock_path(path);
  std::error_code ec;
  fs::path parent = fs::path(path).parent_path();
  // An error is ignored here, since attach() creates the same folder and reports the failure.
  if (!parent.empty()) fs::create_directories(parent, ec);
  // Tested before opening, because O_NOFOLLOW would only make the open fail, and that is taken
  // below as having nothing to lock with.
  if (fs::is_symlink(lock, ec)) {
    log::error("saved progress: {} is a symbolic link; progress is kept in memory only this session", lock);
    notice("Progress can't be saved this session");
    return false;
  }
  int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  // A folder we may not write still has a lock file from an earlier start to read-lock.
  if (fd < 0) fd = ::open(lock.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return true;  // nothing to lock with; the store's own checks decide
  // LOCK_NB answers at once instead of holding up the start until the other copy exits. The lock
  // belongs to this opening of the file, so a second Store in the same process is shut out too.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    if (err != EWOULDBLOCK) return true;
    // Lasts until close(): reattach() refuses while it is set, even if the other copy has exited
    // since.
    locked_out_ = true;
    log::error(
        "saved progress {} is in use by another copy of the game; this one shows it but keeps its own changes in "
        "memory only",
        path);
    notice("The game is already running elsewhere; progress here won't be saved");
    load_read_only(path);
    return false;
  }
  // The open descriptor is the lock, so it is kept until release_lock().
  lock_fd_ = fd;
  return true;
}

void Store::release_lock() {
  if (lock_fd_ >= 0) ::close(lock_fd_);  // closing drops the lock
  lock_fd_ = -1;
}

// Reads a store without taking its lock. db_ is null again afterwards and close() has cleared
// retry_open_, so a later flush() returns false and writes nothing.
bool Store::peek(const std::string& path) {
  close();
  path_ = path;
  load_read_only(path);
  return values_from_file_;
}

void Store::load_read_only(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec) || fs::is_symlink(path, ec)) return;
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
    // Waits up to 2 s if another copy is just committing.
    sqlite3_busy_timeout(db_, 2000);
    if (load_values()) values_from_file_ = true;
  }
  // Runs after a failed open too, since SQLite may hand out a handle along with the error.
  release_db();
}

// Sorts the outcome for the caller: damaged files may be moved aside, refused ones are not tried
// again, unavailable ones are retried, and problem_ says why. db_ must be null on entry, or its
// handle would be lost. values_ is emptied, so a caller that still needs the old values takes them
// out first.
Store::Attach Store::attach(const std::string& path) {
  problem_.clear();
  values_.clear();
  std::error_code ec;
  // SQLite would follow a link to wherever it points and keep its journal beside that.
  for (const std::string& p : {path, path + "-journal", path + "-wal", path + "-shm"}) {
    if (fs::is_symlink(p, ec)) {
      problem_ = p + " is a symbolic link";
      return Attach::refused;
    }
  }
  // A missing file passes this test, and the open below creates it.
  fs::file_status status = fs::status(path, ec);
  if (fs::exists(status) && !fs::is_regular_file(status)) {
    problem_ = "not a regular file";
    return Attach::refused;
  }
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) {
    fs::create_directories(parent, ec);
    if (ec) {
      problem_ = "cannot create folder " + parent.string() + ": " + ec.message();
      return Attach::unavailable;
    }
  }

  int rc =
      sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  // The message is already a copy by the time release_db() closes the handle it came from. Values
  // are cleared because a load may have stopped halfway.
  auto fail = [&](int code, std::string what) {
    problem_ = std::move(what);
    bool damaged = is_damage(code);
    release_db();
    values_.clear();
    return damaged ? Attach::damaged : Attach::unavailable;
  };
  if (rc != SQLITE_OK) return fail(rc, errmsg(db_, rc));
  sqlite3_extended_result_codes(db_, 1);
  // Another copy of the game briefly holding the file is not a reason to give up on it.
  sqlite3_busy_timeout(db_, 2000);

  // quick_check reads every page, so this is also where a file that is not a database at all,
  // or one cut short, shows itself.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc, errmsg(db_, rc));
  std::string verdict;
  int rows = 0;
  // A sound file gives the single row "ok", a bad one a row for each problem found. All rows are
  // counted, but only the first is kept for the message.
  while ((rc = sqlite3_step(check)) == SQLITE_ROW) {
    if (rows++ == 0) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
  }
  // Finalized before any return, because a statement still alive would keep the connection from
  // really closing.
  sqlite3_finalize(check);
  if (rc != SQLITE_DONE) return fail(rc, errmsg(db_, rc));
  if (rows != 1 || verdict != "ok") return fail(SQLITE_CORRUPT, "integrity check failed: " + verdict);

  // SQLite falls back to read-only when it may not write the file. Tested before the set-up below,
  // which has to write. With values_from_file_ true, a later reattach() can lay this session's
  // changes over the file's values.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    // The progress is still worth showing even though this session's changes cannot be kept.
    values_from_file_ = load_values();
    if (!values_from_file_) values_.clear();
    problem_ = "the file is read-only";
    release_db();
    return Attach::unavailable;
  }

  // Rollback journal: when closed the store is the one file and nothing else.
  const char* setup =
      "PRAGMA journal_mode=DELETE;"
      "PRAGMA synchronous=FULL;"
      "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;";
  // The value column has no type, so an int comes back as an int and a text as a text; a TEXT
  // column would turn 5 into "5". IF NOT EXISTS accepts a kv table of any shape, hence the layout
  // check further down.
  char* err = nullptr;
  rc = sqlite3_exec(db_, setup, nullptr, nullptr, &err);
  if (rc != SQLITE_OK) {
    std::string what = err ? err : errmsg(db_, rc);
    sqlite3_free(err);
    return fail(rc, what);
  }

  // A table called kv that is not ours would take our writes and lose them later.
  sqlite3_stmt* info = nullptr;
  // pk is the column's place in the primary key counting from 1, or 0 outside it, so our table
  // reads as key 1, value 0.
  rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('kv') ORDER BY cid", -1, &info, nullptr);
  if (rc != SQLITE_OK) return fail(rc, errmsg(db_, rc));
  std::vector<std::pair<std::string, int>> columns;
  while ((rc = sqlite3_step(info)) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(info, 0);
    columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "", sqlite3_column_int(info, 1));
  }
  sqlite3_finalize(info);
  if (rc != SQLITE_DONE) return fail(rc, errmsg(db_, rc));
  const std::vector<std::pair<std::string, int>> expected{{"key", 1}, {"value", 0}};
  // SQLITE_ERROR is a code that is_damage() accepts, so a file with a foreign kv table is moved
  // aside rather than written to.
  if (columns != expected) return fail(SQLITE_ERROR, "table kv has an unexpected layout");

  // Both helpers return only a bool and leave the reason in problem_, so the code passed here is
  // what makes their failure count as damage.
  if (!load_values()) return fail(SQLITE_CORRUPT, problem_);
  if (!prepare_statements()) return fail(SQLITE_ERROR, problem_);
  return Attach::ok;
}

// Adds to values_ without clearing it first. After false, the rows read before the error may still
// be in there.
bool Store::load_values() {
  sqlite3_stmt* select = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    problem_ = errmsg(db_, rc);
    return false;
  }
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    // The length comes from SQLite and not from a terminator, so a key containing a zero byte is
    // read whole.
    std::string key(reinterpret_cast<const char*>(sqlite3_column_blob(select, 0)),
                    static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    switch (sqlite3_column_type(select, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(select, 1);
        // SQLite integers have 64 bits: 2147483648 is one more than an int holds and would change
        // its value in the cast. The key then counts as missing, while its row stays in the file.
        if (v < INT_MIN || v > INT_MAX) {
          log::warn("saved progress: key '{}' holds {} which is out of range; ignoring it", key, v);
          continue;
        }
        values_[key] = static_cast<int>(v);
        break;
      }
      case SQLITE_TEXT: {
        // The text is fetched before its byte count, because fetching may convert the value and
        // change its length.
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        values_[key] = std::string(text, static_cast<size_t>(sqlite3_column_bytes(select, 1)));
        break;
      }
      default:
        // Only this game writes the file; a value of another kind came from outside.
        log::warn("saved progress: key '{}' holds neither an int nor a text; ignoring it", key);
        break;
    }
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) {
    problem_ = errmsg(db_, rc);
    return false;
  }
  return true;
}

// Compiles the statements once for every flush() to reuse. If one fails, those already made are
// freed by release_db(), which attach() reaches through fail().
bool Store::prepare_statements() {
  struct Entry {
    sqlite3_stmt** stmt;
    const char* sql;
  };
  // INSERT OR REPLACE serves new and existing keys alike. BEGIN IMMEDIATE asks for the write lock
  // at once, so a locked file fails before any row is touched.
  const Entry entries[] = {
      {&put_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)"},
      {&erase_, "DELETE FROM kv WHERE key = ?1"},
      {&erase_all_, "DELETE FROM kv"},
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
  };
  for (const Entry& e : entries) {
    int rc = sqlite3_prepare_v3(db_, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.stmt, nullptr);
    if (rc != SQLITE_OK) {
      problem_ = errmsg(db_, rc);
      return false;
    }
  }
  return true;
}

// May run twice or after a partial set-up: finalizing a null statement does nothing, and each
// pointer is nulled. Statements go before the connection they belong to.
void Store::release_db() {
  for (sqlite3_stmt** stmt : {&put_, &erase_, &erase_all_, &begin_, &commit_, &rollback_}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool Store::move_aside(const std::string& path) {
  const std::string base = path + ".damaged-" + timestamp_now();
  std::string target = base;
  int err = 0;
  // Tries the plain name first, then "-2", "-3" and so on up to "-998". If all are taken, err is
  // still EEXIST after the loop and the move fails.
  for (int n = 2; n < 1000; ++n) {
    err = rename_no_replace(path, target);
    if (err != EEXIST && err != ENOTEMPTY) break;
    target = base + "-" + std::to_string(n);
  }
  if (err != 0) {
    log::error(
        "saved progress {} cannot be used as the store ({}) and cannot be moved aside to {} ({}); "
        "leaving it untouched",
        path, problem_, target, std::strerror(err));
    return false;
  }
  // Sidecars take the new name with their suffix kept, so "x-journal" becomes
  // "x.damaged-...-journal" and SQLite can still pair it with the moved file.
  for (const char* suffix : kSidecars) {
    const std::string from = path + suffix;
    std::error_code ec;
    if (!fs::exists(from, ec)) continue;
    if (int e = rename_no_replace(from, target + suffix); e != 0) {
      // Left in place it would be replayed into the fresh store, so it goes rather than stays.
      log::warn("saved progress: cannot move {} beside {} ({}); removing it", from, target, std::strerror(e));
      fs::remove(from, ec);
    }
  }
  log::warn(
      "saved progress {} cannot be used as the store ({}); moved it to {}; the last good copy is tried next, else a "
      "fresh store",
      path, problem_, target);
  return true;
}

void Store::close() {
  // Nothing is written here, only logged: this also runs from the destructor and at the start of
  // open().
  if (!pending_.empty() || clear_pending_) {
    std::string keys;
    size_t shown = 0;
    for (const auto& [key, change] : pending_) {
      // Eight names are listed; a ninth change turns into "..." while the count still covers them
      // all.
      if (shown++ == 8) {
        keys += ", ...";
        break;
      }
      keys += (keys.empty() ? "" : ", ") + key;
    }
    log::warn("saved progress {}: {} change(s) not saved ({})", path_.empty() ? "(memory)" : path_, pending_.size(),
              keys);
  }
  // The database is closed while the lock is still held, so another copy can't come in before this
  // one is done.
  release_db();
  release_lock();
  path_.clear();
  values_.clear();
  pending_.clear();
  clear_pending_ = false;
  // Back to the state before open(). notices_ is left alone, so messages not yet taken outlive the
  // close.
  locked_out_ = retry_open_ = values_from_file_ = failing_ = false;
  backed_up_ = flushed_since_backup_ = false;
}

void Store::shutdown() {
  if (!pending_.empty() || clear_pending_) {
    // The retry pause is for a busy frame loop; at exit there is no later.
    next_retry_ = {};
    flush();
  }
  // Skipped when the flush above has just made a copy. Otherwise the copy catches up with later
  // writes, or is made if this session has none yet.
  if (db_ && (flushed_since_backup_ || !backed_up_)) make_backup();
  if (db_) page::persist_saved_files();
}

// Only retries after a failure; ordinary saving is left to whoever calls flush(). Without a
// database it goes on to flush() even with nothing pending, since that is what attaches the file
// again.
void Store::frame_begin() {
  if (!saving_stopped() || Clock::now() < next_retry_) return;
  if (pending_.empty() && !clear_pending_ && db_) {
    failing_ = false;
    return;
  }
  flush();
}

// The swap empties the list, so each notice is handed out once.
std::vector<std::string> Store::take_notices() {
  std::vector<std::string> out;
  out.swap(notices_);
  return out;
}

void Store::notice(std::string text) { notices_.push_back(std::move(text)); }

void Store::report(const std::string& line) {
  if (report_fd_ < 0) return;
  const std::string out = line + "\n";
  // A pipe may take only part of the line, so the rest is sent in further rounds. A signal (EINTR)
  // just repeats the write; other errors end reporting for good.
  for (size_t done = 0; done < out.size();) {
    const ssize_t n = ::write(report_fd_, out.data() + done, out.size() - done);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      report_fd_ = -1;  // nobody listens any more
      return;
    }
    done += static_cast<size_t>(n);
  }
}

// Gives one line such as {"set":{"coins":5},"del":["hat"],"clear":false}. An entry without a value
// stands for a deletion.
std::string Store::pending_json() const {
  // By hand: the engine's store does not pull in the JSON library for one line.
  auto quote = [](const std::string& t) {
    std::string q = "\"";
    // Unsigned, so that the bytes of non-ASCII letters are not negative and taken for control
    // characters; they pass through as UTF-8.
    for (unsigned char c : t) {
      if (c == '"' || c == '\\') {
        q += '\\';
        q += static_cast<char>(c);
      } else if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        q += buf;
      } else {
        q += static_cast<char>(c);
      }
    }
    return q + "\"";
  };
  std::string set, del;
  for (const auto& [key, change] : pending_) {
    if (!change) {
      del += (del.empty() ? "" : ",") + quote(key);
    } else if (const int* v = std::get_if<int>(&*change)) {
      set += (set.empty() ? "" : ",") + quote(key) + ":" + std::to_string(*v);
    } else {
      set += (set.empty() ? "" : ",") + quote(key) + ":" + quote(std::get<std::string>(*change));
    }
  }
  return "{\"set\":{" + set + "},\"del\":[" + del + "],\"clear\":" + (clear_pending_ ? "true" : "false") + "}";
}

// The file came back: its values are read again and this session's changes go on top of them
// where that loses nothing. Changes made while the file's values were never known (the store
// was unreadable from the start) would overwrite real progress with first-start defaults, so
// for keys the file has, the file wins.
bool Store::reattach() {
  if (locked_out_) return false;
  // If the first opening got no lock, another copy may have started since, so it is asked for
  // again.
  if (lock_fd_ < 0 && !take_lock(path_)) return false;
  // Both are taken out because attach() clears values_ and pending_ is rebuilt below. If attaching
  // fails they go back, and clear_pending_ has not been touched.
  auto session = std::move(values_);
  auto changes = std::move(pending_);
  const bool clear = clear_pending_;
  const Attach result = attach(path_);
  if (result != Attach::ok) {
    values_ = std::move(session);
    pending_ = std::move(changes);
    if (result == Attach::refused) {
      log::error("saved progress {} cannot be used ({}); no more retries this session", path_, problem_);
      retry_open_ = false;
    }
    return false;
  }
  size_t dropped = 0;
  pending_.clear();
  // values_from_file_ still tells here whether the saved values were known while the changes were
  // made; it is set only after the loop. A delete_all() made without knowing them is not carried
  // out on the file.
  clear_pending_ = clear && values_from_file_;
  if (clear_pending_) values_.clear();
  for (auto& [key, change] : changes) {
    // If the file holds coins = 500 and the session, unable to read it, set coins to 0, then 500
    // stays. A key the file lacks is still taken from the session.
    if (!values_from_file_ && values_.count(key)) {
      ++dropped;
      continue;
    }
    if (change) {
      values_[key] = *change;
    } else {
      values_.erase(key);
    }
    // Moved last, after values_ has received its copy.
    pending_[key] = std::move(change);
  }
  if (dropped > 0) {
    log::warn(
        "saved progress {}: readable again; kept its saved values over {} change(s) made while they could not be read",
        path_, dropped);
  }
  retry_open_ = false;
  values_from_file_ = true;
  return true;
}

// The name `path` must be free, which move_aside() sees to: copy_file without options fails on an
// existing file.
bool Store::restore_backup(const std::string& path) {
  const std::string copy = backup_path(path);
  std::error_code ec;
  if (!fs::is_regular_file(copy, ec) || fs::is_symlink(copy, ec)) return false;
  const auto when = fs::last_write_time(copy, ec);
  fs::copy_file(copy, path, fs::copy_options::none, ec);
  if (ec) {
    log::error("saved progress: cannot restore the last good copy {} ({})", copy, ec.message());
    return false;
  }
  // The restored file passes the same checks as any other, and its values are loaded by them.
  if (attach(path) != Attach::ok) {
    log::error("saved progress: the last good copy {} cannot be used either ({}); starting fresh", copy, problem_);
    release_db();
    values_.clear();
    // Only the restored file is removed, so the caller can create a fresh one; the copy it came
    // from stays.
    fs::remove(path, ec);
    return false;
  }
  values_from_file_ = true;
  std::string at;
  if (!ec) {
    // File times run on a clock of their own, so the age is carried over: a copy 90 s old becomes
    // the system time minus 90 s.
    const auto sys = std::chrono::time_point_cast<std::chrono::seconds>(when - fs::file_time_type::clock::now() +
                                                                        std::chrono::system_clock::now());
    const std::time_t t = std::chrono::system_clock::to_time_t(sys);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local);
    at = buf;
  }
  log::warn("saved progress {} was damaged; restored the last good copy {} (saved {})", path, copy, at);
  notice("Saved progress was damaged; restored it as of " + at);
  return true;
}

// The last good copy: SQLite's online backup into a new file, checked, synced, then renamed over
// the old copy, so a crash at any point leaves one whole copy.
void Store::make_backup() {
  if (!db_) return;
  const std::string& copy = backup_;
  const std::string& fresh = backup_fresh_;
  auto is_link = [](const std::string& p) {
    // lstat looks at the link itself, where stat would report on its target.
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  };
  if (is_link(copy) || is_link(fresh)) {
    log::warn("saved progress: {} is a symbolic link; no copy kept", is_link(copy) ? copy : fresh);
    // Counts as done, so the warning comes back after the backup interval and not at each flush.
    backed_up_ = true;
    last_backup_ = Clock::now();
    return;
  }
  ::unlink(fresh.c_str());
  sqlite3* dst = nullptr;
  int rc =
      sqlite3_open_v2(fresh.c_str(), &dst, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc == SQLITE_OK)
    rc = sqlite3_exec(dst, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* b = sqlite3_backup_init(dst, "main", db_, "main");
    if (!b) {
      rc = sqlite3_errcode(dst);
    } else {
      // -1 copies all pages in one call, and SQLITE_DONE is its success code. The finish call must
      // follow in either case, as it frees the backup object.
      rc = sqlite3_backup_step(b, -1);
      const int fin = sqlite3_backup_finish(b);
      rc = rc == SQLITE_DONE ? fin : rc;
    }
  }
  if (rc == SQLITE_OK) {
    sqlite3_stmt* check = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(dst, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
        sqlite3_step(check) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(check, 0);
      ok = t && std::strcmp(reinterpret_cast<const char*>(t), "ok") == 0;
    }
    sqlite3_finalize(check);
    if (!ok) rc = SQLITE_CORRUPT;
  }
  // Closed before the rename, so the file that takes the copy's name is complete and no longer in
  // use.
  if (dst) sqlite3_close_v2(dst);
  if (rc == SQLITE_OK && std::rename(fresh.c_str(), copy.c_str()) != 0) rc = SQLITE_IOERR;
  if (rc == SQLITE_OK) {
    // The rename is only durable once the folder is synced.
    const int dfd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      fsync(dfd);
      ::close(dfd);
    }
  } else {
    log::warn("saved progress: could not refresh the last good copy {} ({})", copy, sqlite3_errstr(rc));
    ::unlink(fresh.c_str());
  }
  // Set after a failure as well, so a copy that can't be written is tried again at the interval
  // rather than with each save.
  backed_up_ = true;
  flushed_since_backup_ = false;
  last_backup_ = Clock::now();
}

bool Store::has_key(const std::string& key) const { return values_.count(key) != 0; }

bool Store::is_int(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<int>(it->second);
}

// A key that holds a text gives the default; "7" is not converted.
int Store::get_int(const std::string& key, int def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : def;
}

std::string Store::get_string(const std::string& key, const std::string& def) const {
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : def;
}

std::vector<std::string> Store::keys() const {
  std::vector<std::string> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) out.push_back(key);
  return out;
}

// Finds or makes the entry for a key, which the caller then assigns. Nodes kept by
// forget_pending() are used again, so a repeated save needs no new map node. A node's key may be
// changed only while it is outside the map, and the old value is reset before it goes in.
std::optional<Store::Value>& Store::pending_entry(const std::string& key) {
  auto it = pending_.find(key);
  if (it != pending_.end()) return it->second;
  if (spare_.empty()) return pending_[key];
  Pending::node_type node = std::move(spare_.back());
  spare_.pop_back();
  node.key() = key;
  node.mapped().reset();
  return pending_.insert(std::move(node)).position->second;
}

void Store::forget_pending() {
  const size_t entries = spare_.size() + pending_.size();
  // Room for all nodes is made up front: 3 spare and 40 pending give 43, so a smaller list grows
  // to 86, and never to fewer than 64.
  if (spare_.capacity() < entries) spare_.reserve(std::max<size_t>(64, 2 * entries));
  while (!pending_.empty()) spare_.push_back(pending_.extract(pending_.begin()));
}

void Store::set_int(const std::string& key, int value) {
  values_[key] = value;
  // There is one entry per key, so a value set a hundred times between two flushes is written
  // once, with the last value.
  pending_entry(key) = Value(value);
}

bool Store::set_string(const std::string& key, std::string value) {
  // The value is later bound as UTF-8 text, so other bytes are turned away here. On refusal the
  // old value stays, both in memory and in the file.
  if (!valid_utf8(value) || !valid_utf8(key)) {
    log::warn("saved progress: refusing a value for '{}' that is not UTF-8 text", key);
    return false;
  }
  values_[key] = value;
  pending_entry(key) = Value(std::move(value));
  return true;
}

void Store::delete_key(const std::string& key) {
  values_.erase(key);
  // Recorded even if the key is not in memory, because the file may have a row that loading
  // ignored.
  pending_entry(key) = std::nullopt;
}

void Store::delete_all() {
  values_.clear();
  // Earlier changes no longer matter once everything is erased. Those made after this call are
  // kept, because flush() erases first and then writes them.
  forget_pending();
  clear_pending_ = true;
}

// True means nothing is left to write. After false the changes stay pending for a later call.
bool Store::flush() {
  if (!db_) {
    // A store that is locked out, refused or only peeked at has retry_open_ false and ends here
    // each time.
    if (!retry_open_ || Clock::now() < next_retry_) return false;
    if (!reattach()) {
      next_retry_ =
          Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(retry_seconds_));
      return false;
    }
    log::info("saved progress {} can be used again", path_);
  }
  if (pending_.empty() && !clear_pending_) {
    if (failing_) recovered();
    return true;
  }
  const uint64_t number = ++flushes_;
  // The number pairs this line with its "done"; a "begin" without one marks a write that was not
  // confirmed.
  if (report_fd_ >= 0) report("begin " + std::to_string(number) + " " + pending_json());

  // The statement must be reset before its next use, and clearing the bindings lets go of the
  // strings bound to it. The step's code is kept, since it is the one that counts.
  auto run = [this](sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  };
  auto bind_text = [](sqlite3_stmt* stmt, int index, const std::string& s) {
    // SQLITE_STATIC means SQLite makes no copy, so the string must live until run() has finished.
    // The strings bound here sit in pending_, which the loop does not change.
    return sqlite3_bind_text64(stmt, index, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  };

  int rc = run(begin_);
  // Erasing comes before the rows: delete_all() followed by setting coins to 5 leaves a table with
  // coins alone.
  if (rc == SQLITE_OK && clear_pending_) rc = run(erase_all_);
  // The first error ends the loop and skips the commit, so the file never gets half of the
  // changes.
  for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it) {
    const auto& [key, change] = *it;
    if (!change) {
      rc = bind_text(erase_, 1, key);
      if (rc == SQLITE_OK) rc = run(erase_);
      continue;
    }
    rc = bind_text(put_, 1, key);
    if (rc == SQLITE_OK) {
      if (const int* v = std::get_if<int>(&*change)) {
        rc = sqlite3_bind_int(put_, 2, *v);
      } else {
        rc = bind_text(put_, 2, std::get<std::string>(*change));
      }
    }
    if (rc == SQLITE_OK) rc = run(put_);
  }
  if (rc == SQLITE_OK) rc = run(commit_);
  if (rc != SQLITE_OK) {
    // Once per streak: a full disk would otherwise log at every coin.
    if (!failing_) {
      log::error("saved progress {}: cannot write {} change(s) ({}); they stay in memory and saving is retried", path_,
                 pending_.size(), errmsg(db_, rc));
      notice("Progress can't be saved right now");
    }
    failing_ = true;
    next_retry_ =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(retry_seconds_));
    // Autocommit is on outside a transaction. If BEGIN failed, or SQLite has already rolled back
    // by itself, a ROLLBACK would only be one more error.
    if (!sqlite3_get_autocommit(db_)) run(rollback_);
    return false;
  }
  if (report_fd_ >= 0) report("done " + std::to_string(number));
  // Counted before forget_pending() empties the map.
  const size_t saved = pending_.size();
  forget_pending();
  clear_pending_ = false;
  if (failing_) recovered(saved);
  flushed_since_backup_ = true;
  // The first flush that writes in a session makes a copy, later ones only once the interval has
  // passed.
  if (!backed_up_ || Clock::now() - last_backup_ >= std::chrono::duration<double>(backup_interval_)) make_backup();
  // In a page the files live in memory until the browser's storage has them too.
  page::persist_saved_files();
  return true;
}

void Store::recovered(size_t saved) {
  log::info("saved progress {}: saving works again ({} change(s) saved)", path_, saved);
  notice("Progress is being saved again");
  // Ends the streak, so the next failure is logged and announced again.
  failing_ = false;
}

// With HOME=/home/u and no XDG folder this gives /home/u/.local/share/quillo/progress.db. With
// neither set to an absolute path it is empty, which open() takes as "memory only".
std::string Store::default_path() {
  // Relative XDG folders are to be ignored, not resolved against wherever the game was started.
  fs::path base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') {
    base = data;
  } else if (const char* home = std::getenv("HOME"); home && *home == '/') {
    base = fs::path(home) / ".local" / "share";
  } else {
    return {};
  }
  return (base / "quillo" / "progress.db").string();
}

std::string Store::path_in(const std::string& dir) { return (fs::path(dir) / "progress.db").string(); }

}  // namespace engine
