#pragma once
// The saved progress: a key-value store of ints and texts kept in one SQLite file.
//
// Reads and writes go to memory; nothing touches the disk until flush(), which writes every
// pending change in one transaction. The game flushes at the moments it has decided are safe
// (end of a run, a purchase), so a crash in between loses the unflushed part and nothing else.
//
// The store never stops the game and never silently loses what was saved:
// - one running game holds a data folder (a lock file beside the store); a second copy is told
//   so and keeps its values in memory only;
// - a file that cannot be used as the store is moved aside and replaced by the last good copy
//   (kept beside it after flushes, at most once a minute, and at exit), or by a fresh store;
// - when saving stops (a file that cannot be opened or written), the values live in memory,
//   saving is retried every few seconds, and it resumes when the file can be written again;
// - a store, journal, lock or copy that is a symbolic link is refused (memory only).
// What the player should know of this (saving stopped, progress restored) is queued as a short
// notice for the screen. Main thread only.
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/text.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A subsystem with no frame hooks: whoever sets up the engine adds it first (the driver with the
// player's file, tests with a temporary one), so every other part may read saved values.
class Store : public Subsystem {
 public:
  Store() = default;
  // Opens `path` at once (see open()).
  explicit Store(const std::string& path);
  ~Store() override;
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Attaches the store to the file at `path`, creating it and its folders as needed, and loads
  // every saved value; a store already open is closed first, losing its unflushed writes.
  // Returns false when the values live in memory only for this session (the log says why);
  // the store stays usable either way.
  bool open(const std::string& path);
  // Reads the file's values without taking the folder or ever writing (writes stay in memory):
  // for looking at the file of a game that is running. False when it cannot be read.
  bool peek(const std::string& path);
  // Detaches from the file and forgets every value. Unflushed writes are dropped on purpose:
  // closing without flushing must behave exactly like the process dying there.
  void close();
  // True while a file backs the store.
  bool is_open() const { return db_ != nullptr; }
  // The path given to the last open() (empty before).
  const std::string& path() const { return path_; }

  bool has_key(const std::string& key) const;
  // True when the key holds an int (false for a text or a missing key).
  bool is_int(const std::string& key) const;
  // A key holding the other kind reads as the default, as it would on the phone.
  int get_int(const std::string& key, int def = 0) const;
  std::string get_string(const std::string& key, const std::string& def = "") const;
  // Sorted byte-wise.
  std::vector<std::string> keys() const;

  void set_int(const std::string& key, int value);
  // Text that is not UTF-8 is refused (logged, false): nothing downstream could write it out.
  bool set_string(const std::string& key, std::string value);
  void delete_key(const std::string& key);
  void delete_all();

  // Writes every pending change in one transaction and waits for it to reach the disk.
  // On failure the changes stay pending (a later flush retries them) and false is returned.
  bool flush();

  // At exit: a last flush, a fresh last good copy, and a log line naming what stayed unsaved.
  void shutdown();
  // Retries saving while it is stopped (every few seconds of real time; tests set 0).
  void frame_begin() override;
  void set_retry_interval(double seconds) { retry_seconds_ = seconds; }

  // True while changes are waiting because saving failed (not merely not yet flushed).
  bool saving_stopped() const { return failing_ || (retry_open_ && !db_); }
  // True when another running game holds the folder: this one never writes it.
  bool locked_out() const { return locked_out_; }

  // Texts for the player, each once (saving stopped, saving again, progress restored).
  std::vector<std::string> take_notices();

  // After a successful flush the last good copy is refreshed when it is older than this.
  void set_backup_interval(double seconds) { backup_interval_ = seconds; }
  static std::string backup_path(const std::string& path) { return path + ".bak"; }
  static std::string lock_path(const std::string& path) { return path + ".lock"; }

  // Each flush is announced on this file descriptor (-1: none), one line each, written straight
  // to the descriptor: `begin N {"set":{...},"del":[...],"clear":false}` before its transaction
  // and `done N` once it is on the disk. A test kills the game and checks every done flush.
  void report_flushes_to(int fd) { report_fd_ = fd; }

  // $XDG_DATA_HOME/quillo/progress.db, else ~/.local/share/quillo/progress.db; empty when
  // neither variable gives an absolute folder.
  static std::string default_path();
  static std::string path_in(const std::string& dir);

 private:
  using Value = std::variant<int, std::string>;

  enum class Attach { ok, damaged, unavailable, refused };
  Attach attach(const std::string& path);
  bool take_lock(const std::string& path);
  void release_lock();
  bool reattach();
  bool restore_backup(const std::string& path);
  void make_backup();
  void load_read_only(const std::string& path);
  void notice(std::string text);
  void report(const std::string& line);
  std::string pending_json() const;
  void recovered(size_t saved = 0);
  bool load_values();
  bool prepare_statements();
  void release_db();
  bool move_aside(const std::string& path);

  std::string path_;
  // The last good copy's paths, made once per open: a copy in the middle of a run builds no
  // text.
  std::string backup_, backup_fresh_, folder_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* erase_all_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;

  // What reads see: the saved values with every pending change applied.
  std::map<std::string, Value> values_;
  // Changes since the last flush; an empty optional is a deletion. `clear_pending_` means the
  // whole table goes before these are applied.
  using Pending = std::map<std::string, std::optional<Value>>;
  Pending pending_;
  // Entries of flushed changes, kept for the next ones: a save in the middle of a run then
  // allocates nothing.
  std::vector<Pending::node_type> spare_;
  std::optional<Value>& pending_entry(const std::string& key);
  void forget_pending();
  bool clear_pending_ = false;
  // Why the last attach failed, for the log.
  std::string problem_;

  using Clock = std::chrono::steady_clock;
  int lock_fd_ = -1;
  bool locked_out_ = false;
  bool retry_open_ = false;        // the file could not be opened yet; keep trying
  bool values_from_file_ = false;  // values_ started from the file (else from nothing)
  bool failing_ = false;           // the last save failed; logged once until it works again
  Clock::time_point next_retry_{};
  bool backed_up_ = false;
  bool flushed_since_backup_ = false;
  Clock::time_point last_backup_{};
  double backup_interval_ = 60.0;
  double retry_seconds_ = 2.0;
  int report_fd_ = -1;
  uint64_t flushes_ = 0;
  std::vector<std::string> notices_;
};

// The current engine's store. Without one (a set-up that forgot it) the log says so once and
// the values live in a memory-only store that no file ever sees.
Store& store();

}  // namespace engine
