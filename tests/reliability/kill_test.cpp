// The game killed with SIGKILL at random moments while it saves, again and again on one data
// folder. It announces each flush on a pipe (--report-flushes); after every kill the file must
// open, pass SQLite's integrity check, and hold every value of every flush it finished, with the
// flush the kill cut either wholly there or wholly absent.
//
// QUILLO_KILLS=N sets the number of kills (50 here; scripts/kill-test runs a thousand).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/store.h"
#include "tests/reliability/run_quillo.h"
#include "tests/support/support.h"

namespace {

namespace fs = std::filesystem;
using Value = std::variant<int64_t, std::string>;
using Values = std::map<std::string, Value>;

struct Flush {
  Values set;
  std::vector<std::string> del;
  bool clear = false;
};

void apply(Values& v, const Flush& f) {
  if (f.clear) v.clear();
  for (const auto& k : f.del) v.erase(k);
  for (const auto& [k, x] : f.set) v[k] = x;
}

std::string show(const Values& v) {
  std::string out;
  for (const auto& [k, x] : v) {
    out += k + "=" +
           (std::holds_alternative<int64_t>(x) ? std::to_string(std::get<int64_t>(x)) : std::get<std::string>(x)) + " ";
  }
  return out;
}

// What the file holds, after SQLite's own full check; nothing when either fails.
std::optional<Values> read_store(const std::string& path, std::string& why) {
  sqlite3* db = nullptr;
  // Read-write, as the game opens it: a journal left by the kill is rolled back on the way in.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    why = "cannot open: " + std::string(sqlite3_errmsg(db));
    sqlite3_close(db);
    return std::nullopt;
  }
  std::optional<Values> out;
  sqlite3_stmt* s = nullptr;
  std::string verdict;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
    verdict = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
  }
  sqlite3_finalize(s);
  if (verdict != "ok") {
    why = "integrity check: " + verdict;
  } else if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &s, nullptr) == SQLITE_OK) {
    out.emplace();
    while (sqlite3_step(s) == SQLITE_ROW) {
      const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      if (sqlite3_column_type(s, 1) == SQLITE_INTEGER) {
        (*out)[key] = static_cast<int64_t>(sqlite3_column_int64(s, 1));
      } else {
        (*out)[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
      }
    }
    sqlite3_finalize(s);
  } else {
    why = "no kv table";
  }
  sqlite3_close(db);
  return out;
}

Flush parse_flush(const std::string& json) {
  const auto j = nlohmann::json::parse(json);
  Flush f;
  for (const auto& [k, v] : j.at("set").items()) {
    if (v.is_number_integer()) {
      f.set[k] = v.get<int64_t>();
    } else {
      f.set[k] = v.get<std::string>();
    }
  }
  for (const auto& k : j.at("del")) f.del.push_back(k.get<std::string>());
  f.clear = j.at("clear").get<bool>();
  return f;
}

struct Life {
  std::vector<Flush> done;   // finished, in order
  std::optional<Flush> cut;  // begun, not finished
  int begun = 0;
};

// One life of the game: started, killed `after` its first finished flush (a loaded machine starts
// slowly; the clock starts once it saves) or at the `at_begin`-th flush it begins.
Life live_and_die(const std::string& data, const std::string& state, uint64_t seed, std::chrono::milliseconds after,
                  int at_begin) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 3);  // dup2 clears close-on-exec on the copy
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    const std::string s = std::to_string(seed);
    const std::string coin = "coin=" + std::to_string(seed * 7 % 100000);
    const std::string key = "key=" + std::to_string(seed % 50);
    execl(reliability::quillo().c_str(), "quillo", "--headless", "--autoplay", "--frames", "200000", "--seed",
          s.c_str(), "--data-dir", data.c_str(), "--report-flushes", "3", "--set", coin.c_str(), "--set", key.c_str(),
          "--set", "nowcharacter=nvgau", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  Life life;
  std::string buf;
  std::map<int, Flush> open;
  // Until the first save: long enough for any start.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool killed = false, saved = false;
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (!killed && left.count() <= 0) {
      kill(pid, SIGKILL);
      killed = true;
    }
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, killed ? 2000 : static_cast<int>(std::max<int64_t>(1, left.count()))) <= 0) {
      if (killed) break;
      continue;
    }
    char chunk[4096];
    const ssize_t n = read(fds[0], chunk, sizeof chunk);
    if (n <= 0) break;  // the game is gone and the pipe drained
    buf.append(chunk, static_cast<size_t>(n));
    for (size_t nl; (nl = buf.find('\n')) != std::string::npos;) {
      const std::string line = buf.substr(0, nl);
      buf.erase(0, nl + 1);
      if (line.rfind("begin ", 0) == 0) {
        const size_t sp = line.find(' ', 6);
        open[std::stoi(line.substr(6, sp - 6))] = parse_flush(line.substr(sp + 1));
        if (++life.begun == at_begin && !killed) {
          kill(pid, SIGKILL);
          killed = true;
        }
      } else if (line.rfind("done ", 0) == 0) {
        const int id = std::stoi(line.substr(5));
        life.done.push_back(open.at(id));
        open.erase(id);
        if (!saved) deadline = std::chrono::steady_clock::now() + after;
        saved = true;
      }
    }
  }
  if (!killed) kill(pid, SIGKILL);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Lines are written whole, a begin before its transaction and a done after it, so at most one
  // flush is open when the game dies.
  if (!open.empty()) life.cut = open.rbegin()->second;
  return life;
}

TEST(KillWhileSaving, EveryFinishedFlushSurvivesAndACutOneIsWholeOrAbsent) {
  if (!fs::exists(reliability::quillo())) GTEST_SKIP() << "no quillo executable beside the test";
  int kills = 50;
  if (const char* n = std::getenv("QUILLO_KILLS")) kills = std::max(1, std::atoi(n));
  testing_support::TempDir dir;
  const std::string data = dir.str() + "/data", state = dir.str() + "/state";
  const std::string db = engine::Store::path_in(data);
  std::mt19937_64 rng(20261224);
  Values model;  // what the folder held after the last check
  int cut_there = 0, cut_absent = 0, flushes = 0;
  for (int i = 0; i < kills; ++i) {
    const auto after = std::chrono::milliseconds(rng() % 300);
    const int at_begin = rng() % 2 ? static_cast<int>(2 + rng() % 12) : 0;
    const Life life = live_and_die(data, state, static_cast<uint64_t>(i + 1), after, at_begin);
    Values expected = model;
    for (const Flush& f : life.done) apply(expected, f);
    flushes += static_cast<int>(life.done.size());
    if (!fs::exists(db)) {
      // Killed before the store was made: nothing was reported done either.
      EXPECT_TRUE(life.done.empty()) << "kill " << i;
      continue;
    }
    std::string why;
    const auto got = read_store(db, why);
    ASSERT_TRUE(got) << "kill " << i << ": " << why;
    Values with_cut = expected;
    if (life.cut) apply(with_cut, *life.cut);
    if (*got == expected) {
      cut_absent += life.cut ? 1 : 0;
    } else if (life.cut && *got == with_cut) {
      ++cut_there;
    } else {
      FAIL() << "kill " << i << ": the file holds\n  " << show(*got) << "\nbut the finished flushes give\n  "
             << show(expected) << (life.cut ? "\nand with the cut one\n  " + show(with_cut) : std::string());
    }
    model = *got;
  }
  std::printf("%d kills, %d flushes finished, cut flushes: %d wholly there, %d wholly absent\n", kills, flushes,
              cut_there, cut_absent);
  EXPECT_GE(flushes, kills);  // every life saved at least once before it was killed
}

}  // namespace
