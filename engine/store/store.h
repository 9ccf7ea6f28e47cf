#pragma once
// The saved progress: a key-value store of ints and texts kept in one SQLite file.
//
// Reads and writes go to memory; nothing touches the disk until flush(), which writes every
// pending change in one transaction. The game flushes at the moments it has decided are safe
// (end of a run, a purchase), so a crash in between loses the unflushed part and nothing else.
//
// The store never stops the game: a file that cannot be used as the store is moved aside and
// replaced by a fresh one, and when even that fails the store keeps working in memory only.
// Main thread only.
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

  // $XDG_DATA_HOME/quillo/progress.db, else ~/.local/share/quillo/progress.db; empty when
  // neither variable gives an absolute folder.
  static std::string default_path();
  static std::string path_in(const std::string& dir);

 private:
  using Value = std::variant<int, std::string>;

  enum class Attach { ok, damaged, unavailable };
  Attach attach(const std::string& path);
  bool load_values();
  bool prepare_statements();
  void release_db();
  bool move_aside(const std::string& path);

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* erase_ = nullptr;
  sqlite3_stmt* erase_all_ = nullptr;

  // What reads see: the saved values with every pending change applied.
  std::map<std::string, Value> values_;
  // Changes since the last flush; an empty optional is a deletion. `clear_pending_` means the
  // whole table goes before these are applied.
  std::map<std::string, std::optional<Value>> pending_;
  bool clear_pending_ = false;
  // Why the last attach failed, for the log.
  std::string problem_;
};

// The current engine's store. Without one (a set-up that forgot it) the log says so once and
// the values live in a memory-only store that no file ever sees.
Store& store();

}  // namespace engine
